#pragma once
// The stations of a staged repair order (wx_bs "0") after reception:
// dispatch (state "2" to "3"), requisition (parts issued, "3" to "4"),
// completion with the staged settlement ("4" to "5"), and the ways back.
// Every state change names the state the screen showed; a head no longer in
// it (another workstation moved it meanwhile) raises OrderChangedElsewhere
// and nothing of the action stays. Stock moves only through the repair issue
// posting (RepairLineOps::issueParts), in the same transaction as the state.

#include "repair/RepairOrderOps.h"
#include "stock/StockPosting.h"
#include "toolkit/ListSource.h"

#include <QVariant>
#include <optional>
#include <utility>

// A mechanic as the dispatch dialog assigns him to labour lines.
struct Mechanic {
    QString xm, wxbz;
    Decimal tcbl;
};

// The mechanics dialog's filters (typed texts, matched by containment).
struct MechanicFilter {
    QString xm, gh, wxbz;
};

// A discount typed in tenths ("9" is 90 %): empty (or only points) means no
// discount; a text that is not a number (a lone "-") is refused.
struct DiscountText {
    bool valid = true;
    std::optional<Decimal> factor; // d / 10 when there is a discount
    static DiscountText read(const QString &text);
};

// What the staged settlement computes from: the customer's shares, the
// typed discounts, the chosen rates (nullopt when none is chosen) and the
// tax base parameter wxslxmsz.
struct StagedInputs {
    Decimal labour, parts, fees; // 工时费, 材料费, 附加费
    QString labourDiscount, partsDiscount, feesDiscount, overallDiscount;
    std::optional<Decimal> labourRate, partsRate, taxRate;
    QString taxBase;
    Decimal writtenOff; // 核销金额
};
struct StagedAmounts {
    bool ok = true;
    QString badField; // the discount box that does not read as a number
    Decimal labourDue, partsDue, feesDue; // 应收工时费, 应收材料费, 应收附加费
    Decimal sum;                           // 应收合计 wx_je
    Decimal total;                         // 应收总金额 wx_jsje
    Decimal due;                           // 结算金额 khjs_je = total - written off
};

// What the staged settlement writes into the head besides the order sums.
struct StagedSettlement {
    QString fkfs, fplx, zph, jsrq, skr, bz, bxgs, sbcs, spy;
    QString labourDiscount, labourRate, partsDiscount, partsRate, feesDiscount, overallDiscount, taxRate; // as shown
    Decimal labour, parts, fees;  // the customer's shares
    StagedAmounts amounts;
    Decimal writtenOff, receivedNow;
    Decimal insurer, warranty;    // 保险金额, 三包金额
};

namespace StagedOrderOps {

// Staged heads of the login's shop in `state`, the plate (or its initials)
// or the number containing the typed text when given; newest first without
// a text, oldest first with one.
ListSource stationSource(const QString &state, const QString &plateText = {}, const QString &numberText = {});

// "施工": every labour line of the order becomes "正在修理" and the head
// moves from "2" to "3", together.
void startWork(const OrderKey &key);
// The ways back: the head moves from `shownState` to `newState`; lines,
// issued parts and stock stay as they are.
void sendBack(const OrderKey &key, const QString &shownState, const QString &newState);

// The shop's mechanics (staff whose roles hold "修理工") the filter finds.
ListSource mechanicSource(const MechanicFilter &f);
// Assigns the mechanic to one labour line of the order ("己派工", his name,
// team and commission rate), while the head is still in `shownState`
// (else OrderChangedElsewhere). False when the line is gone.
bool assignMechanic(const OrderKey &key, const QString &shownState, qint64 lineId, const Mechanic &m);
// The same for every labour line of the order; the number of lines.
int assignMechanicToAll(const OrderKey &key, const QString &shownState, const Mechanic &m);

// "领料": the order's parts issued with `issueDate` and the head from "3"
// to "4", together.
RepairIssueResult issueAndPass(const OrderKey &key, const QString &issueDate);

// The amount chain of the staged settlement, as exact decimals (no rounding).
StagedAmounts computeStaged(const StagedInputs &in);
// The tax base of wxslxmsz: which of the three amounts the tax applies to.
Decimal taxBaseAmount(const QString &taxBase, const Decimal &labour, const Decimal &parts, const Decimal &fees);

// The head columns the staged settlement writes besides the state and the
// time, by name: the settlement form prints the same figures before they
// are stored.
QList<std::pair<QString, QVariant>> settlementColumns(const StagedSettlement &s, const RepairOrder::OrderTotals &t);

// The staged settlement: the parts not yet issued posted with the
// settlement date, then the head from "4" to "5" with the settlement columns,
// in one transaction. Refused (std::invalid_argument) when an amount did not
// compute (a discount that is not a number) or the payment method is empty.
void settle(const OrderKey &key, const StagedSettlement &s, const RepairOrder::OrderTotals &t);

} // namespace StagedOrderOps
