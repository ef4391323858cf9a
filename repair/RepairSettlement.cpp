/*
 * Computes the amounts of a repair order's settlement from its totals and the typed terms, without
 * touching the database or keeping state. Both quick() and staged() start from sharesOf() and tax
 * the kinds picked by taxBase(), but differ in order: quick() taxes the plain shares and may round
 * to whole yuan, while staged() first applies discounts and surcharges to each kind, taxes the
 * results and does not round to yuan.
 */
#include "repair/RepairSettlement.h"

using namespace RepairOrder;

namespace {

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

// A rate as shown in its list: empty is none; a text that is no number is
// refused (false).
bool readRate(const QString &text, std::optional<Decimal> &rate)
{
    const QString t = text.trimmed();
    rate.reset();
    if (t.isEmpty())
        return true;
    rate = Decimal::parse(t);
    return rate.has_value();
}

} // namespace

DiscountText DiscountText::read(const QString &text)
{
    DiscountText d;
    QString t = text.trimmed();
    // Must come before the padding below, which would turn a lone point into a zero and so into a
    // discount that wipes out the amount.
    if (QString(t).remove(QLatin1Char('.')).isEmpty())
        return d; // empty or a lone point: no discount
    // Completes half-typed numbers before parsing: "9." becomes "9.0" and factor 0.9, ".5" becomes
    // "0.5" and 0.05, "-.5" becomes "-0.5".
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

SettlementShares RepairSettlement::sharesOf(const OrderTotals &t)
{
    SettlementShares s;
    // What insurer and warranty maker bear is taken off each kind, so the five shares add up to LT
    // + PT + FT again. With LT 500, LB 300 and LS 50 the customer's labour is 150.
    s.labour = t.LT - (t.LB + t.LS);
    s.parts = t.PT - (t.PB + t.PS);
    s.fees = t.FT - (t.FB + t.FS);
    s.insurer = t.LB + t.PB + t.FB;
    s.warranty = t.LS + t.PS + t.FS;
    return s;
}

SettlementShares RepairSettlement::faceSharesOf(const OrderTotals &t)
{
    SettlementShares s;
    // The customer's face amounts are taken directly from the totals, not derived by subtraction
    // as in sharesOf().
    s.labour = t.LFK;
    s.parts = t.PFK;
    s.fees = t.FK;
    s.insurer = t.LFB + t.PFB + t.FB;
    s.warranty = t.LFS + t.PFS + t.FS;
    return s;
}

RepairSettlement::PrintedShares RepairSettlement::printedShares(const OrderTotals &t, bool face)
{
    if (face)
        return {t.LFK + t.PFK, t.LFB + t.PFB, t.LFS + t.PFS};
    return {t.LK + t.PK, t.LB + t.PB, t.LS + t.PS};
}

Decimal RepairSettlement::taxBase(const QString &setting, const Decimal &labour, const Decimal &parts, const Decimal &fees)
{
    // The setting is compared as a whole, so letter order and case matter: "CX" matches nothing
    // and gives a zero base.
    if (setting == QLatin1String("XCQ"))
        return labour + parts + fees;
    if (setting == QLatin1String("XC"))
        return labour + parts;
    if (setting == QLatin1String("XQ"))
        return labour + fees;
    if (setting == QLatin1String("CQ"))
        return parts + fees;
    if (setting == QLatin1String("X"))
        return labour;
    if (setting == QLatin1String("C"))
        return parts;
    if (setting == QLatin1String("Q"))
        return fees;
    return {};
}

Decimal RepairSettlement::receivedNow(bool paidNow, const Decimal &due) { return paidNow ? due : Decimal(); }

Decimal RepairSettlement::wholeYuan(const Decimal &amount) { return amount.rounded(0, Decimal::Rounding::HalfEven); }

Decimal RepairSettlement::faceReceived(const Decimal &faceAmount, const Decimal &faceDiscount, bool inWholeYuan)
{
    // The discount comes off before rounding: 1000.8 less 0.4 is 1000.4, so 1000 yuan, and the
    // result stays whole.
    const Decimal t = faceAmount - faceDiscount;
    return inWholeYuan ? wholeYuan(t) : t;
}

SettlementAmounts RepairSettlement::quick(const SettlementInputs &in)
{
    const OrderTotals &t = in.totals;
    const SettlementShares s = sharesOf(t);
    SettlementAmounts a;
    a.gsf = s.labour;
    a.clf = s.parts;
    a.fjf = s.fees;
    a.ysje = s.customer();
    a.bxjs = s.insurer;
    a.sbjs = s.warranty;
    // The face base takes the whole fee amount, not the customer's share.
    const Decimal b = taxBase(in.taxBase, a.gsf, a.clf, a.fjf);
    const Decimal bf = taxBase(in.taxBase, t.LFK, t.PFK, t.FT);
    // Without a rate both tax amounts stay zero.
    if (in.rate) {
        a.se = *in.rate * b;
        a.se_dd = *in.rate * bf;
    }
    // Subtracting hxje after the tax means it does not lower the tax: shares of 300, all taxed at
    // 0.06, less 0.5 give 317.5, which whole yuan turns into 318. Rounding precedes bcsk so that
    // the amount received equals the amount shown. jsje_dd itself stays unrounded.
    a.jsje = a.se + a.ysje - in.hxje;
    a.jsje_dd = t.faceTotal() + a.se_dd;
    if (in.wholeYuan)
        a.jsje = wholeYuan(a.jsje);
    a.bcsk = receivedNow(in.paidNow, a.jsje);
    a.jsje_dd_true = faceReceived(a.jsje_dd, in.yhje_dd, in.wholeYuan);
    return a;
}

StagedAmounts RepairSettlement::staged(const StagedInputs &in)
{
    StagedAmounts a;
    const std::pair<const QString *, SettlementField> discounts[] = {{&in.labourDiscount, SettlementField::LabourDiscount},
                                                                     {&in.partsDiscount, SettlementField::PartsDiscount},
                                                                     {&in.feesDiscount, SettlementField::FeesDiscount},
                                                                     {&in.overallDiscount, SettlementField::OverallDiscount}};
    DiscountText d[4];
    // Boxes are read in a fixed order, discounts before rates, and the first unreadable one ends
    // the work; the amounts are then still at their defaults, so callers must look at ok first.
    for (int i = 0; i < 4; ++i) {
        d[i] = DiscountText::read(*discounts[i].first);
        if (!d[i].valid) {
            a.ok = false;
            a.badField = discounts[i].second;
            return a;
        }
    }
    std::optional<Decimal> labourRate, partsRate, taxRate;
    const std::pair<const QString *, std::pair<std::optional<Decimal> *, SettlementField>> rates[] = {
        {&in.labourRate, {&labourRate, SettlementField::LabourRate}},
        {&in.partsRate, {&partsRate, SettlementField::PartsRate}},
        {&in.taxRate, {&taxRate, SettlementField::TaxRate}}};
    for (const auto &[text, target] : rates)
        if (!readRate(*text, *target.first)) {
            a.ok = false;
            a.badField = target.second;
            return a;
        }
    a.shares = sharesOf(in.totals);
    a.labourDue = discounted(a.shares.labour, d[0].factor, labourRate);
    a.partsDue = discounted(a.shares.parts, d[1].factor, partsRate);
    // Fees have a discount but no surcharge rate.
    a.feesDue = discounted(a.shares.fees, d[2].factor, std::nullopt);
    a.sum = a.labourDue + a.partsDue + a.feesDue;
    const Decimal base = taxBase(in.taxBase, a.labourDue, a.partsDue, a.feesDue);
    const std::optional<Decimal> &g = d[3].factor;
    // The overall factor also scales the tax base, so tax falls on the discounted amount. With sum
    // 300, base 180, factor 0.9 and tax rate 0.06 the total is 270 + 162 × 0.06 = 279.72.
    if (g && taxRate)
        a.total = *g * a.sum + base * *g * *taxRate;
    else if (taxRate)
        a.total = *taxRate * base + a.sum;
    else if (g)
        a.total = *g * a.sum;
    else
        a.total = a.sum;
    // The written-off amount comes off last, so it changes neither discount nor tax.
    a.due = a.total - in.writtenOff;
    return a;
}
