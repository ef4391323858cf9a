/*
 * Changes KCGL001 rows directly: one row from the editor, one price column across many rows, the
 * merging of identical rows, and deletion. Typed input is checked before a transaction opens, and
 * the work is committed as the last step, so a DbError on the way leaves the rows as they were.
 * saveRow, changePrices and mergeSameParts take the stock lock before their first write.
 * sameGroupCondition defines what counts as identical, both for the merge here and for the
 * duplicates list in StockLists.
 */
#include "stock/StockMaintenanceOps.h"

#include "core/common/Messages.h"
#include "core/common/ShortCodes.h"
#include "core/data/DbError.h"
#include "core/data/Transaction.h"
#include "stock/StockPosting.h"

#include <QStringList>

namespace {

// Ids per UPDATE in a bulk change, each taking one bound value: 1000 ids run as 400, 400 and 200.
constexpr int kChunk = 400;

const QStringList &priceColumns()
{
    // The columns a bulk change may write. The chosen name is put into the SQL text, so it must
    // appear here exactly, case included. jhdj is also the base of the calculation: changing it
    // twice compounds, while the other prices are worked out afresh from jhdj each time.
    static const QStringList c{QStringLiteral("jhdj"), QStringLiteral("xsdj"), QStringLiteral("ycdj"),
                               QStringLiteral("pfdj"), QStringLiteral("dbdj"), QStringLiteral("wbdj")};
    return c;
}

} // namespace

QString StockMaintenanceOps::sameGroupCondition(const QString &b, const QString &a)
{
    QStringList parts{b + QStringLiteral(".SOFT_ZFDMC = ") + a + QStringLiteral(".SOFT_ZFDMC"),
                      b + QStringLiteral(".jhdj = ") + a + QStringLiteral(".jhdj")};
    // Gives terms such as "b.pjbm = KCGL001.pjbm". Adding or dropping a column here changes both
    // which rows the merge deletes and which rows the duplicates list shows.
    for (const char *c : {"pjbm", "pjmc", "cx", "cd", "ck"})
        parts << QStringLiteral("%1.%3 = %2.%3").arg(b, a, QLatin1String(c));
    return parts.join(QStringLiteral(" AND "));
}

void StockMaintenanceOps::saveRow(const StockRowEdit &e, const QString &conn)
{
    // Checked in every mode, so the caller must fill in name and warehouse even when saving just
    // prices or the bin.
    if (e.pjmc.isEmpty())
        throw DbError(QStringLiteral("[配件名称]不能为空!"));
    if (e.ck.isEmpty())
        throw DbError(QStringLiteral("[仓库]不能为空!"));
    Transaction tx(conn);
    StockPosting::lockStock(conn);
    QStringList cols;
    QVariantList vals;
    // Adds column and value together, because the placeholders are bound by position. A column
    // appended directly to cols, such as qcsl = sl, must not contain a placeholder.
    auto set = [&](const char *c, const QVariant &v) {
        cols << QLatin1String(c) + QStringLiteral(" = ?");
        vals << v;
    };
    const bool all = e.mode == StockEditMode::All;
    // Compares with the quantity the editor showed, not the stored one. If 5 was shown and left at
    // 5 while a sale lowered the row to 3, sl is not written and the sale stands.
    const bool quantityChanged = (all || e.mode == StockEditMode::Quantity) && e.sl != e.shownQuantity;
    if (all) {
        set("pjbm", e.pjbm);
        set("pjmc", e.pjmc);
        set("pjmc_jm", e.pjmc_jm);
        set("pjmc_wbjm", e.pjmc_wbjm);
        set("cx", e.cx);
        set("cx_jm", PinyinInitials(e.cx));
        set("tycx", e.tycx);
        set("cd", e.cd);
        set("dw", e.dw);
        set("pjfl", e.pjfl);
        set("gg", e.gg);
        set("ycbm", e.ycbm);
        set("hhm", e.hhm);
        set("ck", e.ck);
        set("hw", e.hw);
        set("kcsx", e.kcsx.toVariant());
        set("kcxx", e.kcxx.toVariant());
        set("bz", e.bz);
        // The opening figure follows the quantity the row keeps.
        if (quantityChanged)
            set("qcsl", e.sl.toVariant());
        else
            cols << QStringLiteral("qcsl = sl");
    }
    if (quantityChanged)
        set("sl", e.sl.toVariant());
    if (all || e.mode == StockEditMode::Prices) {
        set("jhdj", e.jhdj.toVariant());
        set("xsdj", e.xsdj.toVariant());
        set("ycdj", e.ycdj.toVariant());
        set("pfdj", e.pfdj.toVariant());
        set("dbdj", e.dbdj.toVariant());
        set("wbdj", e.wbdj.toVariant());
    }
    if (e.mode == StockEditMode::Model)
        set("cx", e.cx);
    if (e.mode == StockEditMode::Origin)
        set("cd", e.cd);
    if (e.mode == StockEditMode::Bin)
        set("hw", e.hw);
    // An UPDATE without assignments would be invalid SQL. Leaving without a commit loses nothing,
    // as no row has been written.
    if (cols.isEmpty())
        return; // quantity mode, quantity unchanged: nothing to write
    QString sql = QStringLiteral("UPDATE KCGL001 SET ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" WHERE id = ?");
    vals << e.id;
    // The stored quantity must still be the shown one. With 5 shown, 8 typed and 4 now stored, no
    // row matches and the save is refused instead of overwriting the other change. The value
    // follows the id in vals, as its placeholder does in the text.
    if (quantityChanged) {
        sql += QStringLiteral(" AND sl = CAST(? AS NUMERIC)");
        vals << e.shownQuantity.toVariant();
    }
    // With the quantity condition, zero rows can mean a changed quantity or a deleted row, so the
    // message names both. Without it the row must be gone.
    if (Sql::exec(sql, vals, conn) != 1) {
        if (quantityChanged)
            throw DbError(QStringLiteral("库存数量已被其他业务改变或记录已删除，请重新查询后再修改！"));
        throw DbError(QStringLiteral("此库存记录已不存在，请重新查询！"));
    }
    tx.commit();
}

Decimal StockMaintenanceOps::bulkValue(const QString &text)
{
    const QString t = text.trimmed();
    const std::optional<Decimal> v = Decimal::parse(t);
    // Empty text is refused whatever the parser makes of it. Zero and negative values pass, so
    // "-5" with "+" lowers the price by 5.
    if (t.isEmpty() || !v)
        throw DbError(QStringLiteral("无效的运算值,请重新输入!"));
    return *v;
}

int StockMaintenanceOps::changePrices(const BulkPriceChange &c, const QList<qint64> &ids, const QString &conn)
{
    if (c.column.trimmed().isEmpty())
        throw DbError(QStringLiteral("无效的价格,请重新选择!"));
    // The operator also goes into the SQL text and cannot be bound, so nothing but these two is
    // let through.
    if (c.op != QLatin1String("+") && c.op != QLatin1String("*"))
        throw DbError(QStringLiteral("无效的运算符,请重新选择!"));
    const Decimal value = bulkValue(c.valueText);
    // Only a price column that the dictionary offers and the stock table has.
    const bool offered = Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM FZ003 WHERE jgzd = ?"), {c.column}, conn).toInt() > 0;
    if (!offered || !priceColumns().contains(c.column))
        throw DbError(QStringLiteral("无效的价格,请重新选择!"));
    Transaction tx(conn);
    StockPosting::lockStock(conn);
    int changed = 0;
    for (qsizetype from = 0; from < ids.size(); from += kChunk) {
        const QList<qint64> part = ids.mid(from, kChunk);
        QStringList marks;
        QVariantList vals{value.toVariant()};
        for (qint64 id : part) {
            marks << QStringLiteral("?");
            vals << id;
        }
        // The new price comes from the stored cost jhdj, not from the column's old value: cost
        // 12.5 with "*" and 1.2 gives 15, with "+" 13.7. The value is bound first because its
        // placeholder precedes the id list.
        changed += Sql::exec(QStringLiteral("UPDATE KCGL001 SET %1 = ROUND(jhdj %2 CAST(? AS NUMERIC), 4) WHERE id IN (%3)")
                                 .arg(c.column, c.op, marks.join(QStringLiteral(", "))),
                             vals, conn);
    }
    // Counts the rows changed, not the ids passed in, so ids that no longer exist leave no log
    // entry.
    for (qsizetype i = 0; i < changed; ++i)
        WriteSystemLog(QStringLiteral("整批调整库存中的[") + c.caption + QStringLiteral("]"), QStringLiteral("整批调价"));
    tx.commit();
    return changed;
}

int StockMaintenanceOps::mergeSameParts(const QString &shop, bool keepNewest, bool addQuantities, const QString &conn)
{
    Transaction tx(conn);
    StockPosting::lockStock(conn);
    const QString pick = keepNewest ? QStringLiteral("MAX") : QStringLiteral("MIN");
    // Evaluated for each outer row, this yields the id its group keeps; a row without duplicates
    // gets its own id.
    const QString survivor = QStringLiteral("(SELECT %1(b.id) FROM KCGL001 b WHERE %2)").arg(pick, sameGroupCondition(QStringLiteral("b"), QStringLiteral("KCGL001")));
    // Must run before the delete, while the group's rows still exist to be summed. For ids 3, 7
    // and 9 with quantities 2, 1 and 4, keeping the newest sets row 9 to 7, then rows 3 and 7 are
    // deleted and 2 is returned. Without addQuantities the deleted rows' quantities are dropped.
    if (addQuantities)
        Sql::exec(QStringLiteral("UPDATE KCGL001 SET sl = (SELECT ROUND(SUM(b.sl), 4) FROM KCGL001 b WHERE %1)"
                                 " WHERE SOFT_ZFDMC = ? AND id = %2")
                      .arg(sameGroupCondition(QStringLiteral("b"), QStringLiteral("KCGL001")), survivor),
                  {shop}, conn);
    // A row with NULL in a compared column belongs to no group: its survivor is NULL, the
    // comparison is not true, and the row stays.
    const int deleted = Sql::exec(QStringLiteral("DELETE FROM KCGL001 WHERE SOFT_ZFDMC = ? AND id <> %1").arg(survivor), {shop}, conn);
    WriteSystemLog(QStringLiteral("合并库存中相同配件"), QStringLiteral("合并配件"));
    tx.commit();
    return deleted;
}

void StockMaintenanceOps::deleteRow(qint64 id, const QString &conn)
{
    Transaction tx(conn);
    SqlQuery q(conn);
    // RETURNING supplies the name for the log from the deletion itself; no returned row means the
    // id was already gone.
    q.run(QStringLiteral("DELETE FROM KCGL001 WHERE id = ? RETURNING pjmc"), {id});
    if (!q.next())
        throw DbError(QStringLiteral("此库存记录已不存在，请重新查询！"));
    WriteSystemLog(QStringLiteral("删除配件名称为[") + q.text(0) + QStringLiteral("]的配件"), QStringLiteral("删除"));
    tx.commit();
}

QList<StockMaintenanceOps::PriceColumn> StockMaintenanceOps::offeredPrices(const QString &conn)
{
    SqlQuery q(conn);
    // The names are not checked against priceColumns here; changePrices refuses one that is not in
    // that list.
    q.run(QStringLiteral("SELECT jgzd, jgmc FROM FZ003 ORDER BY id"));
    QList<PriceColumn> out;
    while (q.next())
        out << PriceColumn{q.text(0), q.text(1)};
    return out;
}
