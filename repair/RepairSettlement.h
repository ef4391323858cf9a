#pragma once
// The settlement arithmetic of repair orders, in one place: the customer's,
// the insurer's and the warranty maker's shares, the tax base the parameter
// wxslxmsz names, the discounts in tenths and the surcharge rates of the
// staged settlement, the payment rule and the whole-yuan rounding of the
// quick settlement.
//
// The settlement dialogs preview with it; the settlement operations
// (QuickOrderOps::settle, StagedOrderOps::settle) compute what they store
// with it, from the order's lines as they are after the head lock, and
// refuse when the result differs from what the dialog showed.
//
// Amounts are Decimal: every product is rounded to four places (as the
// database stores amounts) and saturates at the limit; nothing else is
// rounded unless said.

#include "repair/RepairOrder.h"

#include <QString>
#include <optional>

// A box of the staged settlement whose text does not read as a number.
enum class SettlementField { None, LabourDiscount, PartsDiscount, FeesDiscount, OverallDiscount, LabourRate, PartsRate, TaxRate };

// A discount typed in tenths ("9" is 90 %): empty (or only points) means no
// discount; a text that is not a number (a lone "-") is refused.
struct DiscountText {
    bool valid = true;
    std::optional<Decimal> factor; // d / 10 when there is a discount
    static DiscountText read(const QString &text);
};

// Who pays what of the order's real lines (labour lines not face-only,
// part lines not face-only).
struct SettlementShares {
    Decimal labour, parts, fees; // the customer's: LT - LB - LS, PT - PB - PS, FT - FB - FS
    Decimal insurer, warranty;   // LB + PB + FB, LS + PS + FS
    Decimal customer() const { return labour + parts + fees; }
    friend bool operator==(const SettlementShares &, const SettlementShares &) = default;
};

// The quick settlement: what it computes from (the order's sums and the
// dialog's terms) and what it shows.
struct SettlementInputs {
    RepairOrder::OrderTotals totals;
    QString taxBase;        // wxslxmsz
    bool wholeYuan = false; // wx_num_bs "0"
    std::optional<Decimal> rate;
    Decimal hxje, yhje_dd;
    bool paidNow = false; // the payment method's bs is "1"
};
struct SettlementAmounts {
    Decimal gsf, clf, fjf, ysje, bxjs, sbjs;
    Decimal se, jsje, bcsk;
    Decimal jsje_dd, se_dd, jsje_dd_true;
    friend bool operator==(const SettlementAmounts &, const SettlementAmounts &) = default;
};

// The staged settlement: the order's sums, the typed discounts, the chosen
// rates as shown (empty when none is chosen) and the tax base.
struct StagedInputs {
    RepairOrder::OrderTotals totals;
    QString labourDiscount, partsDiscount, feesDiscount, overallDiscount;
    QString labourRate, partsRate, taxRate;
    QString taxBase;
    Decimal writtenOff; // 核销金额
};
struct StagedAmounts {
    bool ok = true;
    SettlementField badField = SettlementField::None; // the box that does not read as a number
    SettlementShares shares;                          // 工时费, 材料费, 附加费, 保险金额, 三包金额
    Decimal labourDue, partsDue, feesDue;             // 应收工时费, 应收材料费, 应收附加费
    Decimal sum;                                      // 应收合计 wx_je
    Decimal total;                                    // 应收总金额 wx_jsje
    Decimal due;                                      // 结算金额 khjs_je = total - written off
    friend bool operator==(const StagedAmounts &, const StagedAmounts &) = default;
};

namespace RepairSettlement {

SettlementShares sharesOf(const RepairOrder::OrderTotals &t);
// The face shares (every line, the face values of replacement parts): the
// customer's LFK + PFK + FK, the insurer's LFB + PFB + FB, the warranty
// maker's LFS + PFS + FS.
SettlementShares faceSharesOf(const RepairOrder::OrderTotals &t);

// The row 客付/保险/三包 of the printed settlement forms: the shares of the
// labour and parts lines (fees left out), of the real lines or (`face`) of
// every line with the face values of replacement parts.
struct PrintedShares {
    Decimal customer, insurer, warranty;
};
PrintedShares printedShares(const RepairOrder::OrderTotals &t, bool face);

// The tax base of wxslxmsz ("XCQ", "XC", "XQ", "CQ", "X", "C", "Q"): the sum
// of the kinds it names; anything else ("0") taxes nothing.
Decimal taxBase(const QString &setting, const Decimal &labour, const Decimal &parts, const Decimal &fees);

// The payment rule: a method paid at settlement (its bs "1") takes the
// whole amount due now, any other takes nothing now.
Decimal receivedNow(bool paidNow, const Decimal &due);

// Whole yuan, an exact half to the even yuan: 1234.5 -> 1234, 1235.5 -> 1236.
Decimal wholeYuan(const Decimal &amount);
// 开单实收: the face amount less the face discount, in whole yuan when asked.
Decimal faceReceived(const Decimal &faceAmount, const Decimal &faceDiscount, bool inWholeYuan);

// The quick settlement's figures.
SettlementAmounts quick(const SettlementInputs &in);
// The staged settlement's figures; ok false (and badField) when a discount
// or a rate does not read as a number.
StagedAmounts staged(const StagedInputs &in);

} // namespace RepairSettlement
