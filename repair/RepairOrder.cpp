/*
 * Does the money arithmetic of an order without touching the database. Amounts are rounded to
 * cents line by line, divided among customer, insurer and warranty by claim class, and added up
 * into true and face totals. Both public split functions end in one private helper, so a fee, part
 * or labour line follows the same rule. The remaining functions turn claim classes and checklist
 * keys into display wording, and nothing here keeps state between calls.
 */
#include "repair/RepairOrder.h"

#include "toolkit/SqlCondition.h"

namespace RepairOrder {

Decimal Cents(const Decimal &amount)
{
    return amount.rounded(2);
}

Decimal LabourAmount(const Decimal &hours, const Decimal &price)
{
    return Decimal::product(hours, price, 2);
}

namespace {
// `whole` is the line's amount in cents; the insurer's half is taken of
// `amount` before that rounding.
ClaimShares split(const QString &splb, const Decimal &whole, const Decimal &amount)
{
    ClaimShares s;
    if (splb == kClaimCustomer) {
        s.khjs = whole;
    } else if (splb == kClaimInsurer) {
        s.bxjs = whole;
    } else if (splb == kClaimWarranty) {
        s.sbjs = whole;
    } else if (splb == kClaimHalf) {
        // Halving the unrounded amount can differ from halving `whole`: 10.009 gives a whole of
        // 10.01 and a half of 5.0045, so the insurer gets 5.00 and the customer 5.01, while half
        // of 10.01 would round to 5.01.
        s.bxjs = Cents(amount / Decimal(2));
        // The insurer's half is a whole number of cents, so the rest is too
        // and the two add up to the line's amount.
        s.khjs = whole - s.bxjs;
    }
    return s;
}
} // namespace

ClaimShares ClaimSplit(const QString &splb, const Decimal &amount)
{
    return split(splb, Cents(amount), amount);
}

ClaimShares LabourClaimSplit(const QString &splb, const Decimal &hours, const Decimal &price)
{
    // For 1.5 hours at 33.33 the product is 49.995: the line counts 50.00, the half of 24.9975
    // rounds to 25.00, and the customer gets the remaining 25.00.
    return split(splb, LabourAmount(hours, price), hours * price);
}

QString PrintedClaimClass(const QString &splb)
{
    if (splb == kClaimInsurer)
        return QStringLiteral("保险理赔");
    if (splb == kClaimWarranty)
        return QStringLiteral("三包索赔");
    if (splb == kClaimHalf)
        return QStringLiteral("客付对半");
    // "免费" and an empty class land here too, although ClaimSplit gives such lines no customer
    // share.
    return QStringLiteral("客付");
}

QString PrintedClaimClassSql(const QString &column)
{
    // A column name cannot be bound as a parameter and goes into the statement text, hence the
    // check before it is inserted.
    const QString c = SqlCondition::checkedColumn(column);
    // The class texts are written out again here, so a changed claim class or wording must be
    // changed in PrintedClaimClass as well. A NULL column matches no WHEN and takes the ELSE
    // branch.
    return QStringLiteral("CASE %1 WHEN '保险' THEN '保险理赔' WHEN '三包' THEN '三包索赔' "
                          "WHEN '保险客付对半' THEN '客付对半' ELSE '客付' END")
        .arg(c);
}

// The order of the entries is the order in which the checklist page lays out its boxes, and the
// keys are stored in the rows, so renaming one cuts it off from saved marks.
const std::array<ChecklistItem, 34> kChecklistItems = {{
    {"f1", "大灯"},     {"f2", "转向灯"},   {"f3", "刹车灯"},   {"f4", "示宽灯"},   {"f5", "牌照灯"},
    {"f6", "车内灯"},   {"f7", "收音机"},   {"f8", "天线"},     {"f9", "点烟器"},   {"f10", "烟缸"},
    {"f11", "电扇"},    {"f12", "摇把"},    {"f13", "空调器"},  {"f14", "反光镜"},  {"f15", "室内镜"},
    {"f16", "门窗玻璃"}, {"f17", "雨刷器"}, {"f18", "喇叭"},    {"f19", "车门拉手"}, {"f20", "靠垫座套"},
    {"f21", "脚垫"},    {"f22", "遮阳板"},  {"f23", "轴头亮盖"}, {"f24", "千斤顶"}, {"f25", "备胎"},
    {"f26", "手工具"},  {"f27", "前车牌号"}, {"f28", "后车牌号"}, {"f29", "运营牌"}, {"f30", "徽标"},
    {"f31", "前商标"},  {"f32", "左右商标"}, {"f33", "中后商标"}, {"f34", "右后商标"},
}};

QString ChecklistLabel(const QString &key)
{
    for (const ChecklistItem &item : kChecklistItems) {
        // The comparison is exact and case-sensitive: "F1" finds nothing.
        if (key == QLatin1String(item.key))
            return QString::fromUtf8(item.label);
    }
    return QString();
}

OrderTotals SumOrderLines(const QList<LabourLine> &labour, const QList<PartLine> &parts, const QList<FeeLine> &fees)
{
    OrderTotals t;
    for (const LabourLine &l : labour) {
        ++t.labourLines;
        // Rounding happens before adding: two lines of 10.005 count 10.01 each and give 20.02, not
        // 20.01. The shares are added as stored.
        t.LF += Cents(l.kdje);
        t.LFK += l.khjs;
        t.LFB += l.bxjs;
        t.LFS += l.sbjs;
        // Everything above this test feeds the face sums and the line count, everything below only
        // the true sums, so a new sum must go on the right side of it.
        if (l.xz_bs != kLabourReal)
            continue;
        t.LT += Cents(l.bzje);
        t.LN += Cents(l.nbje);
        t.LK += l.khjs;
        t.LB += l.bxjs;
        t.LS += l.sbjs;
        t.LC += Cents(l.tcje);
    }
    for (const PartLine &p : parts) {
        ++t.partLines;
        const bool replacement = p.dd_bs == kPartReplacement;
        // A replacement with xsje 80 and xsje_dd 100 adds 100 to PF here and 80 to PT further
        // down.
        t.PF += Cents(replacement ? p.xsje_dd : p.xsje);
        t.PFK += replacement ? p.khjs_dd : p.khjs;
        t.PFB += replacement ? p.bxjs_dd : p.bxjs;
        t.PFS += replacement ? p.sbjs_dd : p.sbjs;
        if (p.dd_bs != kPartNormal && p.dd_bs != kPartReplacement && p.dd_bs != kPartUrgent)
            continue;
        t.PC += Cents(p.jhje);
        t.PT += Cents(p.xsje);
        t.PK += p.khjs;
        t.PB += p.bxjs;
        t.PS += p.sbjs;
    }
    for (const FeeLine &f : fees) {
        ++t.feeLines;
        t.FT += Cents(f.je);
        t.FK += f.khjs;
        t.FB += f.bxjs;
        t.FS += f.sbjs;
    }
    return t;
}

} // namespace RepairOrder
