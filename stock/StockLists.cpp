/*
 * Turns the filter values of the stock screens into ListSource descriptions (table, columns,
 * condition and order) and runs no SQL itself. The three stock query functions pass their
 * condition to stockQueryRows, which fixes the column list, the order and reading by page. The
 * others fill a ListSource directly or go through ListSource::shopTable. Conditions are
 * SqlCondition values joined with &&, so a filter is added by joining one more term.
 */
#include "stock/StockLists.h"

#include "core/common/MonthEndCalendar.h"
#include "stock/StockMaintenanceOps.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/SearchClause.h"

namespace {

const QString kStock = QStringLiteral("KCGL001");
// Names repeat, so id breaks the tie. Without it a page that starts after the last row's values
// could skip or repeat rows of the same name.
const QString kByName = QStringLiteral("pjmc, id ASC");

// The stock query's rows of `condition`.
ListSource stockQueryRows(const SqlCondition &condition, const QStringList &columns)
{
    // The key and the order's columns (each page after the first starts
    // after the last row's values of them) are always read.
    QStringList read{QStringLiteral("id"), QStringLiteral("pjmc"), QStringLiteral("ck_bs"), QStringLiteral("jjkc_bs")};
    // Column names become part of the SQL text, where no placeholder can stand, so each added one
    // passes through checkedColumn. The comparison ignores case as SQL does: {"PJMC", "", "sl"}
    // adds just sl to the four fixed columns.
    for (const QString &c : columns)
        if (!c.isEmpty() && !read.contains(c, Qt::CaseInsensitive))
            read << SqlCondition::checkedColumn(c);
    ListSource s;
    s.select = read.join(QStringLiteral(", "));
    s.from = kStock;
    s.where = condition;
    s.orderBy = kByName;
    s.byPage = true;
    return s;
}

} // namespace

namespace StockLists {

ListSource stockQuery(const StockFilter &f, const QStringList &columns)
{
    ListSource s = stockQueryRows(f.condition(kStock), columns);
    // Set here because the filter knows how far it narrows; the limit and duplicate lists leave
    // the field at its default.
    s.fewRows = f.narrowsToFew();
    return s;
}

ListSource stockQueryLimits(bool shortage, const QStringList &columns)
{
    // Both comparisons are strict, so a row exactly at its limit is in neither list: with kcxx 5,
    // a quantity of 4 is a shortage and 5 is not. A NULL quantity or limit matches nothing.
    return stockQueryRows(SqlCondition::raw(shortage ? QStringLiteral("sl < kcxx") : QStringLiteral("sl > kcsx")), columns);
}

ListSource stockQueryDuplicates(const QString &shop, const QStringList &columns)
{
    // The outer table has no alias, so the subquery refers to it as KCGL001 and to the other row
    // as b. The id comparison keeps a row from matching itself. Of three identical rows all three
    // are listed, not just the surplus two.
    return stockQueryRows(SqlCondition::raw(QStringLiteral("SOFT_ZFDMC = ? AND EXISTS (SELECT 1 FROM KCGL001 b WHERE ")
                                                + StockMaintenanceOps::sameGroupCondition(QStringLiteral("b"), kStock)
                                                + QStringLiteral(" AND b.id <> KCGL001.id)"),
                                            {shop}),
                          columns);
}

ListSource catalogue() { return ListSource{.from = QStringLiteral("JCDA001"), .orderBy = kByName}; }

ListSource limits(bool shortage)
{
    return ListSource::shopTable(kStock, SqlCondition::raw(shortage ? QStringLiteral("sl < kcxx") : QStringLiteral("sl > kcsx")),
                                 kByName);
}

ListSource records(const StockRecordFilter &f)
{
    // One condition serves both tables because StockMoveOps fills these columns in moves and
    // write-offs alike. The exact flag applies to all three texts.
    const SqlCondition c = TextFilter(QStringLiteral("pjmc"), f.pjmc, f.exact) && TextFilter(QStringLiteral("pjbm"), f.pjbm, f.exact)
                        && TextFilter(QStringLiteral("czy"), f.czy, f.exact) && DateFilterCondition(QStringLiteral("bsrq"), f.from, f.to);
    return ListSource{.from = f.move ? QStringLiteral("KCGL003") : QStringLiteral("KCGL002"), .where = c,
                      .orderBy = QStringLiteral("id DESC")};
}

ListSource monthEnd(const MonthEndStockFilter &f)
{
    const QString table = QStringLiteral("KCJC001");
    SqlCondition c = f.stock.condition(table);
    // A year or month that is not chosen adds no term, so a month alone finds that month in every
    // year.
    if (f.year)
        c = c && SqlCondition::equals(QStringLiteral("nf"), QString::number(*f.year));
    if (f.month)
        c = c && SqlCondition::equals(QStringLiteral("yf"), MonthEndCalendar::twoDigits(*f.month));
    return ListSource{.from = table, .where = c, .orderBy = kByName};
}

ListSource maintenance(const StockFilter &f) { return ListSource{.from = kStock, .where = f.condition(kStock), .orderBy = kByName}; }

ListSource stocktakeLines(const QString &number)
{
    return ListSource::shopTable(QStringLiteral("KCGL005"), SqlCondition::equals(QStringLiteral("ywdh"), number),
                                 QStringLiteral("id ASC"));
}

ListSource stocktakeStock(const StocktakeSearch &search)
{
    return ListSource::shopTable(kStock, search.condition(), QStringLiteral("pjmc ASC"));
}

ListSource openStocktakes(const StocktakeSheetFilter &f)
{
    // Neither f.exact nor f.zdy is read here; setting them has no effect on the open sheets.
    const SqlCondition c = SqlCondition::raw(QStringLiteral("rk_bs = '1'")) && TextFilter(QStringLiteral("pdy"), f.pdy, false)
                        && TextFilter(QStringLiteral("ywdh"), f.ywdh, false) && DateFilterCondition(QStringLiteral("ywrq"), f.from, f.to);
    return ListSource::shopTable(QStringLiteral("KCGL004"), c, QStringLiteral("id DESC"));
}

ListSource doneStocktakes(const StocktakeSheetFilter &f)
{
    // Unlike the open sheets, this list honours f.exact for its texts and also filters by zdy.
    const SqlCondition c = SqlCondition::raw(QStringLiteral("rk_bs = '2'")) && TextFilter(QStringLiteral("ywdh"), f.ywdh, f.exact)
                        && TextFilter(QStringLiteral("pdy"), f.pdy, f.exact) && TextFilter(QStringLiteral("zdy"), f.zdy, f.exact)
                        && DateFilterCondition(QStringLiteral("ywrq"), f.from, f.to);
    return ListSource::shopTable(QStringLiteral("KCGL004"), c, QStringLiteral("id DESC"));
}

} // namespace StockLists
