#pragma once
// The printed forms of a repair order: the settlement form and its face
// variant with their sub-reports, the reception, dispatch and requisition
// forms. Each builds a Report from the shown head and the stored lines;
// output() previews or prints it by printpreview.

#include "repair/QuickOrderOps.h"
#include "report/Report.h"

namespace QuickOrderPrint {

// The settlement as stored: its figures (s.shown) and the sums they were
// computed from (s.inputs.totals).
struct SettlementPrint {
    OrderKey key;
    RepairHead head;
    QuickSettlement s;
};

// jsd_main1_A4.grf (or jsd_main1_A4_dd.grf for the face form) with its
// labour, parts, fee and footer sub-reports; a kind without lines hides
// its section.
Report settlement(const SettlementPrint &p);
Report reception(const OrderKey &key, const RepairHead &h, const QuickOrderOps::Checklist &marks);
Report dispatch(const OrderKey &key, const RepairHead &h);
Report requisition(const OrderKey &key, const RepairHead &h);
bool output(const Report &report);

// Writes the print ticks xz_dy of the lines of `table` (WXGL002 or
// WXGL003) back: `on` ids ticked, `off` ids not, in one transaction.
void storeTicks(const OrderKey &key, const QString &table, const QVariantList &on, const QVariantList &off);

} // namespace QuickOrderPrint
