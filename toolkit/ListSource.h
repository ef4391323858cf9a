#pragma once
// What a list shows: a select assembled from fixed text in code and a
// typed condition. Screens build it from their filter fields; no SQL text
// is ever taken from typed or stored text or handed between screens.

#include "core/data/Sql.h"
#include "toolkit/SqlCondition.h"

struct ListSource {
    QString select = QStringLiteral("*"); // column list, fixed text in code
    QString from{};                       // table, view or join, fixed text in code
    SqlCondition where{};
    QString groupBy{};                    // "pjbm, pjmc"; a plain column list, checked
    QString having{};                     // fixed text in code, no values
    QString orderBy{};                    // "id DESC", "pjmc, id ASC"; checked
    QString connection = Db::kConn;
    int limit = 0;                        // most rows read; 0 for all
    // A result known to stay short (the parked orders, a search by a
    // part's initials): read with one statement instead of a cursor on
    // PostgreSQL, as is any source with a limit.
    bool fewRows = false;
    // A list that can be years long: the grid reads its first screenful at
    // once and the rest as it is scrolled or asked for (ListModel::fetchAll),
    // with its footers' totals from one aggregate statement. Each page is
    // read by a statement of its own (RowSet::Pager), so `orderBy` must
    // order every row (end with a unique key).
    bool byPage = false;

    // Every column of `table` for the rows of the login's shop
    // (SOFT_ZFDMC = ShopCode) that meet `condition`, in `orderBy`.
    static ListSource shopTable(const QString &table, const SqlCondition &condition = {},
                                const QString &orderBy = QStringLiteral("id ASC"));

    bool isValid() const { return !from.trimmed().isEmpty(); }
    // The statement; raises DbError when orderBy is not a plain column list.
    QString sql() const;
    // The same select ordered by `orderText` instead (sorting by a column).
    QString sqlOrderedBy(const QString &orderText) const;

    // One statement for a bounded or short result, else a cursor.
    bool readsAtOnce() const { return limit > 0 || fewRows; }
    // Read a page at a time: a long list that is not bounded.
    bool readsByPage() const { return byPage && !readsAtOnce(); }

    // True for "col [ASC|DESC][, col [ASC|DESC]]...".
    static bool isOrderList(const QString &orderText);
};
