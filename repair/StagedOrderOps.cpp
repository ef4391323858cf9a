/*
 * Moves a staged repair order through its stations and, at the end, writes its settlement into the
 * head. The actions that touch more than the head run in one Transaction, which first checks or
 * locks the head in the expected state and commits last, so an exception on the way skips the
 * commit. settle recomputes the figures from the current lines and stores them through
 * settlementColumns. The two source functions only describe a list query and change nothing.
 */
#include "repair/StagedOrderOps.h"

#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "core/data/HeadLock.h"
#include "core/data/Transaction.h"
#include "repair/RepairLineOps.h"

#include <stdexcept>

using namespace RepairOrder;

namespace {

const QString kLabourStarted = QStringLiteral("正在修理");
const QString kLabourAssigned = QStringLiteral("己派工");

// Amounts, and the commission rate of a mechanic, are stored with at most four decimals.
QVariant money(const Decimal &d) { return d.rounded(4).toVariant(); }

} // namespace

ListSource StagedOrderOps::stationSource(const QString &state, const QString &plateText, const QString &numberText)
{
    SqlCondition c = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode)
                  && SqlCondition::equals(QStringLiteral("wx_bs"), kStaged) && SqlCondition::equals(QStringLiteral("rk_bs"), state);
    const QString plate = plateText.trimmed(), number = numberText.trimmed();
    // The alternatives on the right are joined first and then narrow the conditions so far, so a
    // hit on the initials still has to match shop, kind and state.
    if (!plate.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("cphm"), plate) || SqlCondition::contains(QStringLiteral("cphm_jm"), plate);
    if (!number.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("ywdh"), number);
    ListSource src;
    src.from = QStringLiteral("WXGL001");
    src.where = c;
    src.orderBy = plate.isEmpty() && number.isEmpty() ? QStringLiteral("id DESC") : QStringLiteral("id ASC");
    return src;
}

void StagedOrderOps::startWork(const OrderKey &key)
{
    Transaction tx;
    // Comes before the lines are touched, so an order that has left kReceived stops here with its
    // lines unwritten.
    RepairOrderOps::changeState(key, {kReceived}, kInWork);
    Sql::exec(QStringLiteral("UPDATE WXGL002 SET xmjd = ? WHERE SOFT_ZFDMC = ? AND ywdh = ?"), {kLabourStarted, key.shop, key.ywdh});
    tx.commit();
}

void StagedOrderOps::sendBack(const OrderKey &key, const QString &shownState, const QString &newState)
{
    RepairOrderOps::changeState(key, {shownState}, newState);
}

ListSource StagedOrderOps::mechanicSource(const MechanicFilter &f)
{
    SqlCondition c = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode)
                  && SqlCondition::contains(QStringLiteral("lb"), QStringLiteral("修理工"));
    if (!f.xm.trimmed().isEmpty())
        c &= SqlCondition::contains(QStringLiteral("xm"), f.xm) || SqlCondition::contains(QStringLiteral("xm_jm"), f.xm);
    if (!f.gh.trimmed().isEmpty())
        c &= SqlCondition::contains(QStringLiteral("gh"), f.gh);
    if (!f.wxbz.trimmed().isEmpty())
        c &= SqlCondition::contains(QStringLiteral("wxbz"), f.wxbz);
    ListSource src;
    src.select = QStringLiteral("id, gh, xm, wxbz, tcbl");
    src.from = QStringLiteral("WXGL009");
    src.where = c;
    src.orderBy = QStringLiteral("id ASC");
    return src;
}

bool StagedOrderOps::assignMechanic(const OrderKey &key, const QString &shownState, qint64 lineId, const Mechanic &m)
{
    Transaction tx;
    // The lock keeps the head in shownState until the commit, so the order cannot move on while
    // its line is being assigned.
    RepairOrderOps::lockHeadForChange(key, {shownState});
    // Shop and number are tested besides the id, so an id belonging to another order changes
    // nothing and gives false.
    const bool changed =
        Sql::exec(QStringLiteral("UPDATE WXGL002 SET xmjd = ?, wxbz = ?, tcbl = ?, zxr = ? WHERE SOFT_ZFDMC = ? AND ywdh = ? AND id = ?"),
                  {kLabourAssigned, m.wxbz, money(m.tcbl), m.xm, key.shop, key.ywdh, lineId})
        == 1;
    tx.commit();
    return changed;
}

int StagedOrderOps::assignMechanicToAll(const OrderKey &key, const QString &shownState, const Mechanic &m)
{
    Transaction tx;
    RepairOrderOps::lockHeadForChange(key, {shownState});
    // Every line of this shop's order: numbers repeat across shops.
    const int n = Sql::exec(QStringLiteral("UPDATE WXGL002 SET xmjd = ?, wxbz = ?, tcbl = ?, zxr = ? WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
                            {kLabourAssigned, m.wxbz, money(m.tcbl), m.xm, key.shop, key.ywdh});
    tx.commit();
    return n;
}

RepairIssueResult StagedOrderOps::issueAndPass(const OrderKey &key, const QString &issueDate)
{
    Transaction tx;
    // Has to run before changeState, because it is told to expect the head in kInWork.
    const RepairIssueResult r = RepairLineOps::issueParts(key, kInWork, issueDate);
    RepairOrderOps::changeState(key, {kInWork}, kPartsOut);
    tx.commit();
    return r;
}

QList<std::pair<QString, QVariant>> StagedOrderOps::settlementColumns(const StagedSettlement &s)
{
    const StagedInputs &in = s.inputs;
    const StagedAmounts &a = s.shown;
    const OrderTotals &t = in.totals;
    // The face figures come from the order's sums, not from the figures shown, so they do not
    // depend on the typed discounts.
    const SettlementShares face = RepairSettlement::faceSharesOf(t);
    // The tax is what the total adds to the sum: a sum of 1000 and a total of 1060 give 60. It
    // goes into both wx_se and wx_se_dd.
    const Decimal tax = a.total - a.sum;
    // Some figures are written twice on purpose of the table's columns: the due amount to wx_jsje
    // and khjs_je, the written-off amount to khjs_je_yh and wx_yhje_dd. Discounts and rates go in
    // as the dialog's own values, without the rounding of money.
    const std::pair<const char *, QVariant> columns[] = {
        {"fkfs", s.fkfs}, {"fplx", s.fplx}, {"zph", s.zph}, {"jsrq", s.jsrq}, {"skr", s.skr}, {"bz", s.bz},
        {"bxgs", s.bxgs}, {"sbcs", s.sbcs}, {"spy", s.spy},
        {"wxxm_bzje", money(a.shares.labour)}, {"wxxm_zk", in.labourDiscount}, {"wxxm_sl", in.labourRate},
        {"wxxm_jsje", money(a.labourDue)}, {"wxxm_nbje", money(t.LN)}, {"wxxm_bzje_dd", money(t.LF)},
        {"wxll_xsje", money(a.shares.parts)}, {"wxll_zk", in.partsDiscount}, {"wxll_sl", in.partsRate},
        {"wxll_jsje", money(a.partsDue)}, {"wxll_jhje", money(t.PC)}, {"wxll_xsje_dd", money(t.PF)},
        {"fjfy_je", money(a.shares.fees)}, {"fjfy_zk", in.feesDiscount}, {"fjfy_jsje", money(a.feesDue)},
        {"wx_je", money(a.sum)}, {"wx_zk", in.overallDiscount}, {"wx_sl", in.taxRate},
        {"wx_jsje", money(a.due)}, {"khjs_je", money(a.due)},
        {"khjs_je_yh", money(in.writtenOff)}, {"wx_yhje_dd", money(in.writtenOff)}, {"khjs_je_yjk", money(s.receivedNow)},
        {"bxjs_je", money(a.shares.insurer)}, {"sbjs_je", money(a.shares.warranty)},
        {"wx_se", money(tax)}, {"wx_se_dd", money(tax)}, {"wx_jsje_dd_true", money(t.faceTotal())},
        {"khjs_je_dd", money(face.customer())}, {"bxjs_je_dd", money(face.insurer)},
        {"sbjs_je_dd", money(face.warranty)}};
    QList<std::pair<QString, QVariant>> out;
    for (const auto &[name, value] : columns)
        out.append({QLatin1String(name), value});
    return out;
}

void StagedOrderOps::settle(const OrderKey &key, const StagedSettlement &s)
{
    // Tested before the transaction opens, so this refusal locks nothing.
    if (s.fkfs.trimmed().isEmpty())
        throw std::invalid_argument("no payment method");
    Transaction tx;
    RepairOrderOps::lockHeadForChange(key, {kPartsOut});
    // The figures stored are computed here, from the lines as they are now;
    // the dialog's are only compared with them.
    StagedSettlement fresh = s;
    // The copy keeps the dialog's texts and terms; only the sums and the figures are replaced.
    fresh.inputs.totals = RepairOrderOps::loadTotals(key);
    fresh.shown = RepairSettlement::staged(fresh.inputs);
    if (!fresh.shown.ok)
        throw std::invalid_argument("a discount or a rate is not a number");
    // Both are compared. If a line of 100 was added after the dialog read the order, the sums no
    // longer match and the user has to look again before anything is stored.
    if (fresh.inputs.totals != s.inputs.totals || fresh.shown != s.shown)
        throw DocumentChangedElsewhere(HeadLock::changedText());
    // sets and v grow in step: the n-th placeholder takes the n-th value. The state and the time
    // come first, then the settlement columns.
    QStringList sets{QStringLiteral("rk_bs = ?"), QStringLiteral("jssj = ?")};
    QVariantList v{kSettled, Clock::now().toString(QStringLiteral("hh:mm:ss"))};
    for (const auto &[column, value] : settlementColumns(fresh)) {
        sets << column + QStringLiteral(" = ?"); // column names from code
        v << value;
    }
    // These four fill the WHERE placeholders, so they must come last and in that order.
    v << key.shop << key.ywdh << kStaged << kPartsOut;
    // The parts not yet issued go out with the settlement date, while the
    // head (locked first) is still the completed order the screen shows.
    RepairLineOps::issueParts(key, kPartsOut, s.jsrq);
    // The old state is tested once more in the WHERE, and requireHeadChanged is given the number
    // of rows changed. The update follows issueParts because that call expects the head still in
    // kPartsOut.
    RepairOrderOps::requireHeadChanged(Sql::exec(QStringLiteral("UPDATE WXGL001 SET ") + sets.join(QStringLiteral(", "))
                                                     + QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ? AND wx_bs = ? AND rk_bs = ?"),
                                                 v),
                                       key);
    tx.commit();
}
