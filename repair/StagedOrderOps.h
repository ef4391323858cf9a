#pragma once
// The stations of a staged repair order (wx_bs "0") after reception:
// dispatch (state "2" to "3"), requisition (parts issued, "3" to "4"),
// completion with the staged settlement ("4" to "5"), and the ways back.
// Every state change names the state the screen showed; a head no longer in
// it (another workstation moved it meanwhile) raises OrderChangedElsewhere
// and nothing of the action stays. Stock moves only through the repair issue
// posting (RepairLineOps::issueParts), in the same transaction as the state.

#include "repair/RepairOrderOps.h"
#include "repair/RepairSettlement.h"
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

// What the staged settlement writes into the head besides the figures it
// computes: the texts of the dialog, the terms it computed with (the typed
// discounts, the chosen rates as shown, the amount written off) with the
// order's sums it read, and what it showed.
struct StagedSettlement {
    QString fkfs, fplx, zph, jsrq, skr, bz, bxgs, sbcs, spy;
    StagedInputs inputs;  // the terms and the sums the dialog computed from
    StagedAmounts shown;  // the figures the dialog showed
    Decimal receivedNow;  // 本次收款, as typed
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

// The head columns the staged settlement writes besides the state and the
// time, by name, from the settlement's terms, its figures (`s.shown`) and
// the order's sums (`s.inputs.totals`): the settlement form prints the same
// figures before they are stored.
QList<std::pair<QString, QVariant>> settlementColumns(const StagedSettlement &s);
// The staged settlement, in one transaction: the head locked in "4", the
// order's sums read from its lines and the figures computed from them with
// the settlement's terms; when they differ from what the dialog showed
// (`s.inputs.totals`, `s.shown`: another workstation changed a line since)
// refused with DocumentChangedElsewhere and nothing written. Then the parts
// not yet issued posted with the settlement date and the head from "4" to
// "5" with the settlement columns. Refused (std::invalid_argument) when a
// discount or a rate is no number or the payment method is empty.
void settle(const OrderKey &key, const StagedSettlement &s);

} // namespace StagedOrderOps
