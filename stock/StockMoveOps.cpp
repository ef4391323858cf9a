/*
 * Books goods out of a stock row, either into a new row in another warehouse or as a write-off,
 * and reverses such bookings from their records. A booking checks the typed values, opens a
 * transaction, takes the stock lock, inserts the record and then changes quantities through
 * StockPosting. A restore reads the record, deletes it and applies the opposite changes. The row
 * ids kept in the record (glkc_id, and trkc_id for moves) tell the restore which stock rows to
 * change.
 */
#include "stock/StockMoveOps.h"

#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/ShortCodes.h"
#include "core/data/DbError.h"
#include "core/data/Transaction.h"
#include "stock/StockPosting.h"

namespace {

// The record columns taken from the stored stock row.
const QString kRecordCopy = QStringLiteral("pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cd, dw, ck, jhdj");

QString modelInitials(qint64 row, const QString &conn)
{
    // Worked out from the stored cx instead of copied from the row. A missing row gives an empty
    // text here, and insertRecord then reports it.
    return PinyinInitials(Sql::scalar(QStringLiteral("SELECT cx FROM KCGL001 WHERE id = ?"), {row}, conn).toString());
}

qint64 insertRecord(const QString &table, const QString &kind, const QString &quantityColumn, const StockBooking &b,
                    const Decimal &q, const QString &conn)
{
    const auto &ctx = LoginContext();
    const bool move = table == QLatin1String("KCGL003");
    SqlQuery ins(conn);
    // Selecting from the stock row records its stored attributes, not what the screen showed, and
    // inserts nothing when the row is gone. The value list below must follow the order of the
    // placeholders: the two extra values of a move come after the operator's name, and the row id
    // comes last.
    ins.run(QStringLiteral("INSERT INTO %1 (ywdh, glkc_id, %2, cx_jm, %3, bsrq, pzr, czy, bz, SOFT_ZFDMC, sys_Code, sys_Name%4)"
                           " SELECT ?, id, %2, ?, CAST(? AS NUMERIC), ?, ?, ?, ?, ?, ?, ?%5 FROM KCGL001 WHERE id = ? RETURNING id")
                .arg(table, kRecordCopy, quantityColumn, move ? QStringLiteral(", trck, sl") : QString(),
                     move ? QStringLiteral(", ?, CAST(? AS NUMERIC)") : QString()),
            [&] {
                QVariantList v{kind, modelInitials(b.row, conn), q.toVariant(), b.date, b.approver.trimmed(),
                               ctx.OperatorName, b.remark, ctx.ShopCode, ctx.OperatorCode, ctx.OperatorName};
                if (move)
                    v << b.targetWarehouse.trimmed() << b.shownQuantity.toVariant();
                v << b.row;
                return v;
            }());
    if (!ins.next())
        throw DbError(QStringLiteral("库存记录已不存在，请重新查询！"));
    return ins.integer(0);
}

// Deletes the record and checks that this call deleted it.
void deleteRecordFirst(const QString &table, qint64 record, const QString &conn)
{
    // If another desk removed the record first, zero rows are deleted and the error comes before
    // any stock changes, so one booking cannot be given back twice.
    if (Sql::exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), {record}, conn) != 1)
        throw DbError(QStringLiteral("此记录已被还原或删除，请重新查询！"));
}

} // namespace

Decimal StockMoveOps::checkedQuantity(const QString &text, const Decimal &shown, const QString &what)
{
    const QString t = text.trimmed();
    // Tested before parsing so that "-3" gets the message about negative numbers. Empty,
    // unreadable and zero input share the next message.
    if (t.startsWith(QLatin1Char('-')))
        throw DbError(what + QStringLiteral("数量不能为负数！"));
    const std::optional<Decimal> q = Decimal::parse(t);
    if (!q || q->isZero() || q->isNegative())
        throw DbError(what + QStringLiteral("数量不能为零！"));
    // The whole quantity may be taken: with 5 shown, "5" passes and "5.01" is refused. The
    // comparison uses the figure from the list, not the stored one.
    if (*q > shown)
        throw DbError(what + QStringLiteral("数量不能大于库存数量！"));
    return *q;
}

qint64 StockMoveOps::bookMove(const StockBooking &b, const QString &conn)
{
    const Decimal q = checkedQuantity(b.quantityText, b.shownQuantity, QStringLiteral("调入"));
    // Text made of nothing but spaces counts as empty.
    if (b.targetWarehouse.simplified().isEmpty())
        throw DbError(QStringLiteral("调入仓库不能为空！"));
    if (b.approver.simplified().isEmpty())
        throw DbError(QStringLiteral("批准人不能为空！"));
    Transaction tx(conn);
    StockPosting::lockStock(conn);
    // The record comes first because its id is needed to store the new row's id in it below.
    const qint64 record = insertRecord(QStringLiteral("KCGL003"), QStringLiteral("TC"), QStringLiteral("trsl"), b, q, conn);
    StockPosting::changeQuantity(b.row, Decimal() - q, conn);
    // A move makes a row of its own even if the target warehouse already holds the part, so a
    // restore can find exactly what was moved. Moving 3 out of 10 leaves 7 in the source row and 3
    // in the new one.
    const qint64 created = StockPosting::createRowFrom(b.row, q, b.targetWarehouse.trimmed(), conn);
    Sql::exec(QStringLiteral("UPDATE KCGL003 SET trkc_id = ? WHERE id = ?"), {created, record}, conn);
    tx.commit();
    return record;
}

qint64 StockMoveOps::bookWriteOff(const StockBooking &b, const QString &conn)
{
    const Decimal q = checkedQuantity(b.quantityText, b.shownQuantity, QStringLiteral("报损"));
    if (b.approver.simplified().isEmpty())
        throw DbError(QStringLiteral("批准人不能为空！"));
    Transaction tx(conn);
    StockPosting::lockStock(conn);
    // No second stock row is involved, so the glkc_id in the record is all a restore needs.
    const qint64 record = insertRecord(QStringLiteral("KCGL002"), QStringLiteral("BS"), QStringLiteral("bssl"), b, q, conn);
    StockPosting::changeQuantity(b.row, Decimal() - q, conn);
    tx.commit();
    return record;
}

void StockMoveOps::restoreMove(qint64 record, const QString &conn)
{
    Transaction tx(conn);
    StockPosting::lockStock(conn);
    SqlQuery r(conn);
    r.run(QStringLiteral("SELECT glkc_id, trsl, trkc_id, trck, pjmc, SOFT_ZFDMC FROM KCGL003 WHERE id = ?"), {record});
    if (!r.next())
        throw DbError(QStringLiteral("此记录已被还原或删除，请重新查询！"));
    const qint64 source = r.integer(0);
    const Decimal q = r.dec(1);
    // Zero stands for a record without trkc_id, which sends the restore to the search below.
    qint64 created = r.value(2).isNull() ? 0 : r.integer(2);
    const QString name = r.text(4);
    if (created == 0) {
        // A record from before rows were named: the one row the move made in
        // its target warehouse, or nothing.
        SqlQuery c(conn);
        c.run(QStringLiteral("SELECT id FROM KCGL001 WHERE glkc_id = ? AND ck = ? AND SOFT_ZFDMC = ?"),
              {source, r.text(3), r.text(5)});
        if (c.next())
            created = c.integer(0);
        // The second next() succeeds when two rows fit. Taking either would be a guess, so the
        // restore is refused, as it is when none fits.
        if (created == 0 || c.next())
            throw DbError(QStringLiteral("调入的库存记录已不存在或不唯一，不能还原！"));
    }
    // Everything the restore needs has been read by now, since the record is gone after this call.
    deleteRecordFirst(QStringLiteral("KCGL003"), record, conn);
    try {
        // The row the move created is lowered, not deleted: after moving 3 it goes from 3 to 0 and
        // stays in the table, while the source goes from 7 back to 10. The catch blocks replace
        // the message, which holds just a row number, with one that says which side is missing;
        // the commit is then never reached.
        StockPosting::changeQuantity(created, Decimal() - q, conn);
    } catch (const DbError &) {
        throw DbError(QStringLiteral("调入的库存记录已不存在，不能还原！"));
    }
    try {
        StockPosting::changeQuantity(source, q, conn);
    } catch (const DbError &) {
        throw DbError(QStringLiteral("原库存记录已不存在，不能还原！"));
    }
    WriteSystemLog(QStringLiteral("还原配件调仓中配件名称为[") + name + QStringLiteral("]的配件"), QStringLiteral("还原"));
    tx.commit();
}

void StockMoveOps::restoreWriteOff(qint64 record, const QString &conn)
{
    Transaction tx(conn);
    StockPosting::lockStock(conn);
    SqlQuery r(conn);
    r.run(QStringLiteral("SELECT glkc_id, bssl, pjmc FROM KCGL002 WHERE id = ?"), {record});
    if (!r.next())
        throw DbError(QStringLiteral("此记录已被还原或删除，请重新查询！"));
    const qint64 row = r.integer(0);
    const Decimal q = r.dec(1);
    const QString name = r.text(2);
    deleteRecordFirst(QStringLiteral("KCGL002"), record, conn);
    try {
        // The delta is positive here: a row written down from 10 to 6 gets its 4 back.
        StockPosting::changeQuantity(row, q, conn);
    } catch (const DbError &) {
        throw DbError(QStringLiteral("原库存记录已不存在，不能还原！"));
    }
    WriteSystemLog(QStringLiteral("还原配件报损中配件名称为[") + name + QStringLiteral("]的配件"), QStringLiteral("还原"));
    tx.commit();
}

bool StockMoveOps::removeRecord(bool move, qint64 record)
{
    // No stock lock is needed as no quantity changes. Afterwards the booking can no longer be
    // restored, because both restores start from the record.
    return DeleteAndLog(move ? QStringLiteral("KCGL003") : QStringLiteral("KCGL002"), record, QStringLiteral("pjmc"),
                        move ? QStringLiteral("删除配件调仓中配件名称为[") : QStringLiteral("删除配件报损中配件名称为["),
                        QStringLiteral("]的配件"));
}
