#pragma once
// An order screen as the line dialogs see it. The quick order, the
// reception sheet, the dispatch screen, the completion screen and the
// requisition sheet implement it and hand themselves to the dialogs they
// open (labour, fee, part and urgent-part dialogs, the stock-part picker,
// the issue-date dialogs); after writing, a dialog tells the screen what
// changed and the screen reopens its grid at the same row (the quick order
// also recomputes its totals).

#include "repair/RepairOrderOps.h"

// Which screen opened a dialog; it decides what a dialog writes besides
// the line (xm_add / fj_add of lines added at completion, the head state
// moved by labour and fee lines).
enum class RepairOpener {
    QuickOrder,  // "KXKD"
    Reception,   // "JCD"
    Dispatch,    // "PGD"
    Completion,  // "JSD"
    Requisition, // "LLD"
};
QString RepairOpenerCode(RepairOpener opener);

// The line tables of an order.
enum class RepairLineTable { Labour, Parts, Fees };

class RepairOrderView {
public:
    virtual ~RepairOrderView() = default;
    virtual RepairOpener repairOpener() const = 0;
    // The order shown (the login's shop and the number box).
    virtual OrderKey repairOrder() const = 0;
    // The plate shown; empty when none (no last-price lookups).
    virtual QString repairPlate() const = 0;
    // The head state the screen last read or wrote. A dialog that moves the
    // head names it as the state it expects (changed elsewhere meanwhile:
    // the write is refused and rolled back).
    virtual QString repairHeadState() const = 0;
    // The plate, customer and date of a new order as the screen shows them,
    // which a line write stores on the head; empty when the screen shows an
    // order saved before (a recalled one, the station screens).
    virtual HeadMarks repairNewHead() const { return {}; }
    // A dialog wrote lines of `table`; when it moved the head, `headState`
    // is the new state, else the state is unchanged.
    virtual void repairLinesChanged(RepairLineTable table, const QString &headState) = 0;
};
