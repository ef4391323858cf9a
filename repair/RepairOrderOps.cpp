/*
 * Loads, locks and changes an order's head row and reads its lines, with every statement bound to
 * shop and number. A write runs inside a transaction, locks the head first, checks the state it
 * found and only then changes anything. A refusal is thrown as an exception, so the commit is not
 * reached. Closing a screen builds on the same steps to keep, park or delete a head.
 */
#include "repair/RepairOrderOps.h"

#include "core/common/LoginContext.h"
#include "core/data/DocumentLock.h"
#include "core/data/HeadLock.h"
#include "core/data/Transaction.h"
#include "toolkit/SqlCondition.h"

using namespace RepairOrder;

namespace {

// "SOFT_ZFDMC = ? AND ywdh = ?" of a table, with the key's two values.
const QString kKey = QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ?");

// The values stand in the order of the placeholders in kKey, shop before number.
QVariantList keyValues(const OrderKey &k) { return {k.shop, k.ywdh}; }

} // namespace

OrderKey OrderKey::ofLogin(const QString &ywdh) { return {LoginContext().ShopCode, ywdh}; }

// The base class receives the text as UTF-8 for what(), while m_text keeps the QString for
// display. messageFor is static, so it can be used before the object is complete.
OrderChangedElsewhere::OrderChangedElsewhere(const QString &ywdh)
    : std::runtime_error(messageFor(ywdh).toStdString()), m_text(messageFor(ywdh))
{
}

QString OrderChangedElsewhere::messageFor(const QString &ywdh)
{
    return QStringLiteral("业务单号为[") + ywdh + QStringLiteral("]的维修单己在其他工作站被修改,请重新调出后再操作!");
}

ReceivedSinceSettlement::ReceivedSinceSettlement(const QString &ywdh)
    : std::runtime_error(messageFor(ywdh).toStdString()), m_text(messageFor(ywdh))
{
}

QString ReceivedSinceSettlement::messageFor(const QString &ywdh)
{
    return QStringLiteral("业务单号为[") + ywdh + QStringLiteral("]的维修单结算后己有收款,不能重新结算!");
}

RepairOrder::OrderTotals RepairOrderOps::loadTotals(const OrderKey &key)
{
    QList<LabourLine> labour;
    QList<PartLine> parts;
    QList<FeeLine> fees;
    SqlQuery q;
    // The rows are built by position, so the column order must follow the field order of
    // LabourLine; the same holds for the part and fee reads below. Swapping two amounts would
    // still compile and give wrong sums.
    q.run(QStringLiteral("SELECT xz_bs, bzje, nbje, kdje, tcje, khjs, bxjs, sbjs FROM WXGL002") + kKey, keyValues(key));
    while (q.next())
        labour << LabourLine{q.text(0), q.dec(1), q.dec(2), q.dec(3), q.dec(4), q.dec(5), q.dec(6), q.dec(7)};
    q.run(QStringLiteral("SELECT dd_bs, jhje, xsje, xsje_dd, khjs, bxjs, sbjs, khjs_dd, bxjs_dd, sbjs_dd FROM WXGL003") + kKey,
          keyValues(key));
    while (q.next())
        parts << PartLine{q.text(0), q.dec(1), q.dec(2), q.dec(3), q.dec(4), q.dec(5), q.dec(6), q.dec(7), q.dec(8), q.dec(9)};
    q.run(QStringLiteral("SELECT je, khjs, bxjs, sbjs FROM WXGL004") + kKey, keyValues(key));
    while (q.next())
        fees << FeeLine{q.dec(0), q.dec(1), q.dec(2), q.dec(3)};
    return SumOrderLines(labour, parts, fees);
}

bool RepairOrderOps::hasContent(const OrderKey &key)
{
    // kKey is inserted four times, once per EXISTS, and each copy needs its own shop and number,
    // eight values in all.
    QVariantList values;
    for (int i = 0; i < 4; ++i)
        values << key.shop << key.ywdh;
    return Sql::scalar(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM WXGL002%1) OR EXISTS (SELECT 1 FROM WXGL003%1) "
                                      "OR EXISTS (SELECT 1 FROM WXGL004%1) OR EXISTS (SELECT 1 FROM WXGL005%1) "
                                      "THEN 1 ELSE 0 END")
                           .arg(kKey),
                       values)
               .toInt()
        == 1;
}

QString RepairOrderOps::headState(const OrderKey &key)
{
    // This read takes no lock, so the state may be different a moment later; a write must rely on
    // what lockHead returns.
    return Sql::scalar(QStringLiteral("SELECT rk_bs FROM WXGL001") + kKey, keyValues(key)).toString();
}

QString RepairOrderOps::lockHead(const OrderKey &key, const QStringList &expected)
{
    // The callback ignores the state that was found and throws, so a wrong state and a removed
    // head give the user the same message.
    return HeadLock::lock({HeadLock::Table::WXGL001, key.shop, key.ywdh}, expected,
                          [&](const QString &) { throw OrderChangedElsewhere(key.ywdh); });
}

void RepairOrderOps::requireNothingReceivedSince(const OrderKey &key)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT khjs_je_yjk, khjs_je_dsjke, bxjs_je_yjk, sbjs_je_yjk FROM WXGL001") + kKey, keyValues(key));
    // The customer's two amounts must be equal: 200 at settlement and 200 now passes, 300 now is
    // refused, and so would be a lower figure. For the insurer and the warranty any amount other
    // than zero refuses. A missing head passes here, which is why the head lock has to come first.
    if (q.next() && (q.dec(0) != q.dec(1) || !q.dec(2).isZero() || !q.dec(3).isZero()))
        throw ReceivedSinceSettlement(key.ywdh);
}

QString RepairOrderOps::lockHeadForChange(const OrderKey &key, const QStringList &expected)
{
    const QString state = lockHead(key, expected);
    // Read after the lock: a receipt another workstation posts waits for
    // this transaction, or is seen here.
    if (state == RepairOrder::kSettled || state == RepairOrder::kSettledOld)
        requireNothingReceivedSince(key);
    return state;
}

void RepairOrderOps::changeState(const OrderKey &key, const QStringList &expected, const QString &newState)
{
    Transaction tx;
    // The returned state is not needed, because a head outside `expected` has already raised.
    lockHeadForChange(key, expected);
    QVariantList states;
    for (const QString &s : expected)
        states << s;
    // The update repeats the expected states in its own WHERE, so even apart from the lock it
    // cannot move a head out of another state.
    const SqlCondition guard = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), key.shop)
                            && SqlCondition::equals(QStringLiteral("ywdh"), key.ywdh)
                            && SqlCondition::in(QStringLiteral("rk_bs"), states);
    // The new state comes first because the placeholder of SET precedes those of the guard.
    QVariantList values{newState};
    values += guard.values();
    requireHeadChanged(Sql::exec(QStringLiteral("UPDATE WXGL001 SET rk_bs = ? WHERE ") + guard.text(), values), key);
    tx.commit();
}

void RepairOrderOps::markHead(const OrderKey &key, const HeadMarks &m)
{
    if (m.isEmpty())
        return;
    // The row count is not checked, unlike in changeState: a head that is already past state "1"
    // keeps its values and no error is raised.
    Sql::exec(QStringLiteral("UPDATE WXGL001 SET cphm = ?, cphm_jm = ?, khbh = ?, khmc = ?, khmc_jm = ?, sgdh = ?, jcrq = ?, jcr = ?")
                  + kKey + QStringLiteral(" AND rk_bs IN (?, ?)"),
              {m.cphm, m.cphm_jm, m.khbh, m.khmc, m.khmc_jm, m.sgdh, m.jcrq, m.jcr, key.shop, key.ywdh, kReserved, kSaved});
}

SqlCondition RepairOrderOps::parkedOrLeftCondition(const QString &lockSuffix)
{
    // All three tests must hold for a new order. A NULL plate fails the second one just as an
    // empty plate does, since the comparison is then not true.
    const SqlCondition left = SqlCondition::equals(QStringLiteral("rk_bs"), kReserved)
                           && SqlCondition::raw(QStringLiteral("cphm <> ''"), {})
                           && SqlCondition::raw(QStringLiteral("NOT ") + HeldByRunningProgramSql(QStringLiteral("WXGL001"), lockSuffix),
                                                {RunningProgramCutoff()});
    // The plate and the running-program test belong to `left` alone; a head in state "1" is listed
    // without them.
    return SqlCondition::equals(QStringLiteral("rk_bs"), kSaved) || left;
}

void RepairOrderOps::requireHeadChanged(int rowsAffected, const OrderKey &key)
{
    if (rowsAffected != 1)
        throw OrderChangedElsewhere(key.ywdh);
}

RepairOrderOps::CloseOutcome RepairOrderOps::closeHead(const OrderKey &key, bool typedContent)
{
    Transaction tx;
    // No expected states are named because this routine sorts the states itself; a missing head
    // still raises.
    const QString state = lockHead(key, {});
    if (state != kReserved) {
        tx.commit();
        return CloseOutcome::Kept;
    }
    // Typed content settles the question without the query on the line tables. The state change
    // then runs within this transaction, on the head locked above.
    if (typedContent || hasContent(key)) {
        changeState(key, {kReserved}, kSaved);
        tx.commit();
        return CloseOutcome::Parked;
    }
    Sql::exec(QStringLiteral("DELETE FROM WXGL005") + kKey, keyValues(key));
    // The head goes last and only while still in state "0". If no row is deleted, the exception
    // also takes back the deletion of the checklist rows.
    requireHeadChanged(Sql::exec(QStringLiteral("DELETE FROM WXGL001") + kKey + QStringLiteral(" AND rk_bs = ?"),
                                 {key.shop, key.ywdh, kReserved}),
                       key);
    tx.commit();
    return CloseOutcome::Deleted;
}
