#include "stock/StocktakingOps.h"

#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "core/data/DbError.h"
#include "core/data/HeadLock.h"
#include "core/data/Transaction.h"
#include "stock/StockPosting.h"
#include "toolkit/SearchClause.h"

namespace {

// The line columns copied from the stock row when a line is added, and
// the values the line takes from the sheet and the operator.
const QString kLineColumns = QStringLiteral(
    "ywdh, glkc_id, pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, cd, ck, dw, sl, sl_pd_s, jhdj, SOFT_ZFDMC, sys_Code, sys_Name");
const QString kLineValues = QStringLiteral(
    "?, id, pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, cd, ck, dw, sl, sl, jhdj, SOFT_ZFDMC, ?, ?");

QVariantList stamp(const StocktakeSheet &sheet)
{
    // The operator stamp of the line: the login of the screen that adds it.
    return {sheet.number, LoginContext().OperatorCode, LoginContext().OperatorName};
}

// A reserved head becomes temporary with the clerk of the screen.
void markTemporary(const StocktakeSheet &sheet, const QString &conn)
{
    Sql::exec(QStringLiteral("UPDATE KCGL004 SET rk_bs = '1', zdy = ? WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = '0'"),
              {sheet.clerk, sheet.shop, sheet.number}, conn);
}

// Lines may be added, changed or deleted only while the sheet is open
// ("0" or "1"); a sheet another desk completed or that is gone is refused.
// The head-lock rule: the head is locked inside the caller's transaction
// before its state is read.
void requireOpen(const StocktakeSheet &sheet, const QString &conn)
{
    HeadLock::lock({HeadLock::Table::KCGL004, sheet.shop, sheet.number, conn}, {QStringLiteral("0"), QStringLiteral("1")},
                   [&](const QString &found) {
                       throw DocumentChangedElsewhere(
                           found.isEmpty() ? QStringLiteral("盘点单【%1】已不存在！").arg(sheet.number)
                                           : QStringLiteral("盘点单【%1】已盘点，不能再修改！").arg(sheet.number));
                   });
}

QString bookTotal()
{
    return QStringLiteral("(SELECT COALESCE(SUM(jhje), 0) FROM KCGL005 WHERE SOFT_ZFDMC = ? AND ywdh = ?)");
}

void copyCounts(const StocktakeSheet &sheet, const QString &conn)
{
    Sql::exec(QStringLiteral("UPDATE KCGL005 SET sl_pd = sl_pd_s WHERE SOFT_ZFDMC = ? AND ywdh = ? AND sl_pd_s IS NOT NULL"),
              {sheet.shop, sheet.number}, conn);
}

// A stock row is counted on at most one open sheet ("0" or "1"): completion
// applies count minus the book quantity the line recorded, so two open
// sheets counting one row would apply the difference twice. Raises DbError
// naming the part and the other sheet when one of the rows `rows` (a
// subquery of stock row ids, its values in `values`) is on another open
// sheet. The caller holds the stock lock, so two desks adding the same row
// to two sheets take turns and the second sees the first's line.
void refuseRowsOnOtherSheet(const StocktakeSheet &sheet, const QString &rows, const QVariantList &values,
                            const QString &text, const QString &conn)
{
    SqlQuery q(conn);
    q.run(QStringLiteral("SELECT l.pjmc, l.ywdh FROM KCGL005 l"
                         " JOIN KCGL004 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh"
                         " WHERE l.SOFT_ZFDMC = ? AND l.ywdh <> ? AND h.rk_bs IN ('0', '1') AND l.glkc_id IN (")
              + rows + QStringLiteral(") ORDER BY l.id"),
          QVariantList{sheet.shop, sheet.number} + values);
    if (q.next())
        throw DbError(text.arg(q.text(0), q.text(1)));
}

QString onOtherSheetText() { return QStringLiteral("配件[%1]已在未盘点的盘点单【%2】中，不能再加入本盘点单！"); }

} // namespace

SqlCondition StocktakeSearch::condition() const
{
    // Both callers read the stock rows, KCGL001, without an alias.
    const QString stock = QStringLiteral("KCGL001");
    return TextFilter(QStringLiteral("pjbm"), pjbm, false, Initials::None, stock)
        && TextFilter(QStringLiteral("pjmc"), pjmc, false, Initials::Pinyin, stock)
        && TextFilter(QStringLiteral("cx"), cx, true) && TextFilter(QStringLiteral("cd"), cd, true)
        && TextFilter(QStringLiteral("ck"), ck, true) && TextFilter(QStringLiteral("hw"), hw, false)
        && TextFilter(QStringLiteral("pjfl"), pjfl, false);
}

namespace StocktakingOps {

QString state(const QString &shop, const QString &number, const QString &conn)
{
    return Sql::scalar(QStringLiteral("SELECT rk_bs FROM KCGL004 WHERE SOFT_ZFDMC = ? AND ywdh = ?"), {shop, number}, conn)
        .toString();
}

void writeCounts(const StocktakeSheet &sheet, const QList<CountEdit> &edits, const QString &conn)
{
    if (edits.isEmpty())
        return;
    Transaction tx(conn);
    requireOpen(sheet, conn);
    SqlQuery q(conn);
    q.prepare(QStringLiteral("UPDATE KCGL005 SET sl_pd_s = ROUND(CAST(? AS NUMERIC), 4), bz = ?"
                             " WHERE id = ? AND SOFT_ZFDMC = ? AND ywdh = ?"));
    for (const CountEdit &e : edits) {
        QVariant count;
        const QString typed = e.count.trimmed();
        if (!typed.isEmpty()) {
            const std::optional<Decimal> d = Decimal::parse(typed);
            const auto part = [&] {
                return Sql::scalar(QStringLiteral("SELECT pjmc FROM KCGL005 WHERE id = ?"), {e.line}, conn).toString();
            };
            if (!d)
                throw DbError(QStringLiteral("配件[%1]的盘点库存[%2]不是数字，请重新输入！").arg(part(), typed));
            if (d->isNegative())
                throw DbError(QStringLiteral("配件[%1]的盘点库存不能为负数！").arg(part()));
            count = d->toVariant();
        }
        q.bind(count).bind(e.remark).bind(QVariant(e.line)).bind(sheet.shop).bind(sheet.number).exec();
    }
    tx.commit();
}

AddResult addRow(const StocktakeSheet &sheet, qint64 row, const QList<CountEdit> &edits, const QString &conn)
{
    Transaction tx(conn);
    requireOpen(sheet, conn);
    writeCounts(sheet, edits, conn);
    if (Sql::scalar(QStringLiteral("SELECT 1 FROM KCGL005 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND glkc_id = ?"),
                    {sheet.shop, sheet.number, row}, conn)
            .isValid()) {
        tx.commit();
        return AddResult::AlreadyOnSheet;
    }
    StockPosting::lockStock(conn);
    refuseRowsOnOtherSheet(sheet, QStringLiteral("?"), {row}, onOtherSheetText(), conn);
    QVariantList v = stamp(sheet);
    v << row << sheet.shop;
    if (Sql::exec(QStringLiteral("INSERT INTO KCGL005 (") + kLineColumns + QStringLiteral(") SELECT ") + kLineValues
                      + QStringLiteral(" FROM KCGL001 WHERE id = ? AND SOFT_ZFDMC = ?"),
                  v, conn)
        != 1)
        throw DbError(QStringLiteral("库存记录已不存在，请重新查询！"));
    markTemporary(sheet, conn);
    tx.commit();
    return AddResult::Added;
}

int addFound(const StocktakeSheet &sheet, const StocktakeSearch &search, const QList<CountEdit> &edits,
             const QString &conn)
{
    Transaction tx(conn);
    requireOpen(sheet, conn);
    writeCounts(sheet, edits, conn);
    const SqlCondition found = search.condition();
    // the stock rows found that are not on this sheet yet
    const QString rows = QStringLiteral(" FROM KCGL001 WHERE SOFT_ZFDMC = ?")
                       + (found.isEmpty() ? QString() : QStringLiteral(" AND (") + found.text() + QStringLiteral(")"))
                       + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM KCGL005 l WHERE l.SOFT_ZFDMC = ? AND l.ywdh = ?"
                                        " AND l.glkc_id = KCGL001.id)");
    QVariantList rowValues{sheet.shop};
    rowValues << found.values();
    rowValues << sheet.shop << sheet.number;
    StockPosting::lockStock(conn);
    refuseRowsOnOtherSheet(sheet, QStringLiteral("SELECT id") + rows, rowValues, onOtherSheetText(), conn);
    const int added = Sql::exec(QStringLiteral("INSERT INTO KCGL005 (") + kLineColumns + QStringLiteral(") SELECT ") + kLineValues
                                    + rows + QStringLiteral(" ORDER BY id"),
                                stamp(sheet) + rowValues, conn);
    markTemporary(sheet, conn);
    tx.commit();
    return added;
}

void deleteLine(const StocktakeSheet &sheet, qint64 line, const QList<CountEdit> &edits, const QString &conn)
{
    Transaction tx(conn);
    requireOpen(sheet, conn);
    writeCounts(sheet, edits, conn);
    Sql::exec(QStringLiteral("DELETE FROM KCGL005 WHERE id = ? AND SOFT_ZFDMC = ? AND ywdh = ?"), {line, sheet.shop, sheet.number},
              conn);
    tx.commit();
}

void park(const StocktakeSheet &sheet, const QList<CountEdit> &edits, const QString &conn)
{
    Transaction tx(conn);
    requireOpen(sheet, conn);
    writeCounts(sheet, edits, conn);
    const int n = Sql::exec(QStringLiteral("UPDATE KCGL004 SET rk_bs = '1', ywrq = ?, ywsj = ?, zmzje = ") + bookTotal()
                                + QStringLiteral(", zdy = ?, pdy = ?, zy = ? WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs IN ('0', '1')"),
                            {sheet.date, Clock::now().toString(QStringLiteral("hh:mm:ss")), sheet.shop, sheet.number,
                             sheet.clerk, sheet.counter, sheet.summary, sheet.shop, sheet.number},
                            conn);
    if (n != 1)
        requireOpen(sheet, conn); // says why
    tx.commit();
}

void fixCounts(const StocktakeSheet &sheet, const QList<CountEdit> &edits, const QString &conn)
{
    Transaction tx(conn);
    requireOpen(sheet, conn);
    writeCounts(sheet, edits, conn);
    copyCounts(sheet, conn);
    tx.commit();
}

int complete(const StocktakeSheet &sheet, const QList<CountEdit> &edits, const StocktakeCompletion &c, const QString &conn)
{
    Transaction tx(conn);
    requireOpen(sheet, conn);
    StockPosting::lockStock(conn);
    // A row also on another open sheet (counted on two sheets before rows
    // were kept to one) would take its difference twice: refused until it
    // is deleted from one of them.
    if (c.updateStock)
        refuseRowsOnOtherSheet(sheet, QStringLiteral("SELECT glkc_id FROM KCGL005 WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
                               {sheet.shop, sheet.number},
                               QStringLiteral("配件[%1]也在未盘点的盘点单【%2】中，请先从其中一张盘点单删除！"), conn);
    writeCounts(sheet, edits, conn);
    copyCounts(sheet, conn);
    const int n = Sql::exec(
        QStringLiteral("UPDATE KCGL004 SET rk_bs = '2', ywrq = ?, ywsj = ?, zmzje = ") + bookTotal()
            + QStringLiteral(", zdy = ?, pdy = ?, zy = ?, shy = ?, shrq = ?, shbz = ?, gxkc = ?"
                             " WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs IN ('0', '1')"),
        {sheet.date, Clock::now().toString(QStringLiteral("hh:mm:ss")), sheet.shop, sheet.number, sheet.clerk, sheet.counter,
         sheet.summary, c.approver, c.date, c.note, c.updateStock ? QStringLiteral("1") : QStringLiteral("0"), sheet.shop,
         sheet.number},
        conn);
    if (n != 1)
        throw DbError(QStringLiteral("盘点单【%1】已盘点或已不存在，不能再次盘点！").arg(sheet.number));
    int changed = 0;
    if (c.updateStock) {
        // Each stock row of the shop takes the newest counted line naming it.
        SqlQuery q(conn);
        q.run(QStringLiteral("SELECT l.glkc_id, l.sl, l.sl_pd, l.pjmc FROM KCGL005 l"
                             " WHERE l.SOFT_ZFDMC = ? AND l.ywdh = ? AND l.sl_pd IS NOT NULL"
                             " AND EXISTS (SELECT 1 FROM KCGL001 k WHERE k.id = l.glkc_id AND k.SOFT_ZFDMC = l.SOFT_ZFDMC)"
                             " AND l.id = (SELECT MAX(m.id) FROM KCGL005 m WHERE m.SOFT_ZFDMC = l.SOFT_ZFDMC"
                             " AND m.ywdh = l.ywdh AND m.glkc_id = l.glkc_id AND m.sl_pd IS NOT NULL)"),
              {sheet.shop, sheet.number});
        QMap<qint64, Decimal> differences;
        QMap<qint64, QString> parts;
        while (q.next()) {
            const Decimal delta = q.dec(2) - q.dec(1);
            if (delta.isZero())
                continue;
            differences.insert(q.integer(0), delta);
            parts.insert(q.integer(0), q.text(3));
        }
        StockPosting::changeQuantities(sheet.shop, differences, parts, QStringLiteral("盘点"), conn);
        changed = int(differences.size());
    }
    tx.commit();
    return changed;
}

void dropReserved(const QString &shop, const QString &number, const QString &conn)
{
    if (!number.isEmpty())
        Sql::exec(QStringLiteral("DELETE FROM KCGL004 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = '0'"), {shop, number}, conn);
}

ReportQuery linesQuery(const QString &shop, const QString &number)
{
    return ReportQuery{QStringLiteral("SELECT * FROM KCGL005 WHERE SOFT_ZFDMC = ? AND ywdh = ? ORDER BY id"), {shop, number}};
}

} // namespace StocktakingOps

std::optional<StocktakeSheet> StocktakingOps::storedHead(const QString &shop, const QString &number, const QString &conn)
{
    SqlQuery q(conn);
    q.run(QStringLiteral("SELECT ywrq, pdy, zy FROM KCGL004 WHERE SOFT_ZFDMC = ? AND ywdh = ?"), {shop, number});
    if (!q.next())
        return std::nullopt;
    StocktakeSheet h;
    h.shop = shop;
    h.number = number;
    h.date = q.text(0);
    h.counter = q.text(1);
    h.summary = q.text(2);
    return h;
}
