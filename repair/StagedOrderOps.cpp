#include "repair/StagedOrderOps.h"

#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "core/data/Transaction.h"
#include "repair/RepairLineOps.h"

#include <stdexcept>

using namespace RepairOrder;

namespace {

const QString kLabourStarted = QStringLiteral("正在修理");
const QString kLabourAssigned = QStringLiteral("己派工");

QVariant money(const Decimal &d) { return d.rounded(4).toVariant(); }

Decimal ten() { return Decimal::fromString(QStringLiteral("10")); }

// The kind amount after its discount factor f and its surcharge rate r:
// f × a + f × a × r, r × a + a, f × a, or a.
Decimal discounted(const Decimal &amount, const std::optional<Decimal> &f, const std::optional<Decimal> &r)
{
    if (f && r)
        return *f * amount + *f * amount * *r;
    if (r)
        return *r * amount + amount;
    if (f)
        return *f * amount;
    return amount;
}

} // namespace

DiscountText DiscountText::read(const QString &text)
{
    DiscountText d;
    QString t = text.trimmed();
    if (QString(t).remove(QLatin1Char('.')).isEmpty())
        return d; // empty or a lone point: no discount
    if (t.endsWith(QLatin1Char('.')))
        t += QLatin1Char('0');
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    else if (t.startsWith(QLatin1String("-.")))
        t.insert(1, QLatin1Char('0'));
    const std::optional<Decimal> v = Decimal::parse(t);
    if (!v) {
        d.valid = false;
        return d;
    }
    d.factor = *v / ten();
    return d;
}

ListSource StagedOrderOps::stationSource(const QString &state, const QString &plateText, const QString &numberText)
{
    SqlCondition c = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode)
                  && SqlCondition::equals(QStringLiteral("wx_bs"), kStaged) && SqlCondition::equals(QStringLiteral("rk_bs"), state);
    const QString plate = plateText.trimmed(), number = numberText.trimmed();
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
    RepairOrderOps::lockHead(key, {shownState});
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
    RepairOrderOps::lockHead(key, {shownState});
    // Every line of this shop's order: numbers repeat across shops.
    const int n = Sql::exec(QStringLiteral("UPDATE WXGL002 SET xmjd = ?, wxbz = ?, tcbl = ?, zxr = ? WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
                            {kLabourAssigned, m.wxbz, money(m.tcbl), m.xm, key.shop, key.ywdh});
    tx.commit();
    return n;
}

RepairIssueResult StagedOrderOps::issueAndPass(const OrderKey &key, const QString &issueDate)
{
    Transaction tx;
    const RepairIssueResult r = RepairLineOps::issueParts(key, kInWork, issueDate);
    RepairOrderOps::changeState(key, {kInWork}, kPartsOut);
    tx.commit();
    return r;
}

Decimal StagedOrderOps::taxBaseAmount(const QString &taxBase, const Decimal &labour, const Decimal &parts, const Decimal &fees)
{
    if (taxBase == QLatin1String("XCQ"))
        return labour + parts + fees;
    if (taxBase == QLatin1String("XC"))
        return labour + parts;
    if (taxBase == QLatin1String("XQ"))
        return labour + fees;
    if (taxBase == QLatin1String("CQ"))
        return parts + fees;
    if (taxBase == QLatin1String("X"))
        return labour;
    if (taxBase == QLatin1String("C"))
        return parts;
    if (taxBase == QLatin1String("Q"))
        return fees;
    return {};
}

StagedAmounts StagedOrderOps::computeStaged(const StagedInputs &in)
{
    StagedAmounts a;
    const std::pair<const QString *, const char *> boxes[] = {{&in.labourDiscount, "wxxm_zk"},
                                                              {&in.partsDiscount, "wxll_zk"},
                                                              {&in.feesDiscount, "fjfy_zk"},
                                                              {&in.overallDiscount, "wx_zk"}};
    DiscountText d[4];
    for (int i = 0; i < 4; ++i) {
        d[i] = DiscountText::read(*boxes[i].first);
        if (!d[i].valid) {
            a.ok = false;
            a.badField = QLatin1String(boxes[i].second);
            return a;
        }
    }
    a.labourDue = discounted(in.labour, d[0].factor, in.labourRate);
    a.partsDue = discounted(in.parts, d[1].factor, in.partsRate);
    a.feesDue = discounted(in.fees, d[2].factor, std::nullopt);
    a.sum = a.labourDue + a.partsDue + a.feesDue;
    const Decimal base = taxBaseAmount(in.taxBase, a.labourDue, a.partsDue, a.feesDue);
    const std::optional<Decimal> &g = d[3].factor;
    const std::optional<Decimal> &t = in.taxRate;
    if (g && t)
        a.total = *g * a.sum + base * *g * *t;
    else if (t)
        a.total = *t * base + a.sum;
    else if (g)
        a.total = *g * a.sum;
    else
        a.total = a.sum;
    a.due = a.total - in.writtenOff;
    return a;
}

QList<std::pair<QString, QVariant>> StagedOrderOps::settlementColumns(const StagedSettlement &s, const OrderTotals &t)
{
    const StagedAmounts &a = s.amounts;
    const Decimal tax = a.total - a.sum;
    const std::pair<const char *, QVariant> columns[] = {
        {"fkfs", s.fkfs}, {"fplx", s.fplx}, {"zph", s.zph}, {"jsrq", s.jsrq}, {"skr", s.skr}, {"bz", s.bz},
        {"bxgs", s.bxgs}, {"sbcs", s.sbcs}, {"spy", s.spy},
        {"wxxm_bzje", money(s.labour)}, {"wxxm_zk", s.labourDiscount}, {"wxxm_sl", s.labourRate},
        {"wxxm_jsje", money(a.labourDue)}, {"wxxm_nbje", money(t.LN)}, {"wxxm_bzje_dd", money(t.LF)},
        {"wxll_xsje", money(s.parts)}, {"wxll_zk", s.partsDiscount}, {"wxll_sl", s.partsRate},
        {"wxll_jsje", money(a.partsDue)}, {"wxll_jhje", money(t.PC)}, {"wxll_xsje_dd", money(t.PF)},
        {"fjfy_je", money(s.fees)}, {"fjfy_zk", s.feesDiscount}, {"fjfy_jsje", money(a.feesDue)},
        {"wx_je", money(a.sum)}, {"wx_zk", s.overallDiscount}, {"wx_sl", s.taxRate},
        {"wx_jsje", money(a.due)}, {"khjs_je", money(a.due)},
        {"khjs_je_yh", money(s.writtenOff)}, {"wx_yhje_dd", money(s.writtenOff)}, {"khjs_je_yjk", money(s.receivedNow)},
        {"bxjs_je", money(s.insurer)}, {"sbjs_je", money(s.warranty)},
        {"wx_se", money(tax)}, {"wx_se_dd", money(tax)}, {"wx_jsje_dd_true", money(t.faceTotal())},
        {"khjs_je_dd", money(t.LFK + t.PFK + t.FK)}, {"bxjs_je_dd", money(t.LFB + t.PFB + t.FB)},
        {"sbjs_je_dd", money(t.LFS + t.PFS + t.FS)}};
    QList<std::pair<QString, QVariant>> out;
    for (const auto &[name, value] : columns)
        out.append({QLatin1String(name), value});
    return out;
}

void StagedOrderOps::settle(const OrderKey &key, const StagedSettlement &s, const OrderTotals &t)
{
    if (!s.amounts.ok)
        throw std::invalid_argument("the settlement amounts did not compute");
    if (s.fkfs.trimmed().isEmpty())
        throw std::invalid_argument("no payment method");
    QStringList sets{QStringLiteral("rk_bs = ?"), QStringLiteral("jssj = ?")};
    QVariantList v{kSettled, Clock::now().toString(QStringLiteral("hh:mm:ss"))};
    for (const auto &[column, value] : settlementColumns(s, t)) {
        sets << column + QStringLiteral(" = ?"); // column names from code
        v << value;
    }
    v << key.shop << key.ywdh << kStaged << kPartsOut;
    Transaction tx;
    // The parts not yet issued go out with the settlement date, while the
    // head (locked first) is still the completed order the screen shows.
    RepairLineOps::issueParts(key, kPartsOut, s.jsrq);
    RepairOrderOps::requireHeadChanged(Sql::exec(QStringLiteral("UPDATE WXGL001 SET ") + sets.join(QStringLiteral(", "))
                                                     + QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ? AND wx_bs = ? AND rk_bs = ?"),
                                                 v),
                                       key);
    tx.commit();
}
