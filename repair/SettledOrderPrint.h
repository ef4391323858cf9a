#pragma once
// The printed forms of a settled repair order, read from its stored head
// and lines: the settlement form (the real one and the face 大单 one) in
// the two layouts of the parameter wxjsdprint_ys, and the financial parts
// requisition (lld_cw.grf). The settled-order query reprints with them; the
// completion screen prints through them while its settlement dialog is
// open, handing the figures the dialog shows in place of stored columns.
//
// The lines are read from the views of current and archived lines, so an
// order moved to the archive prints the same as a current one.

#include "repair/RepairOrderOps.h"
#include "repair/StagedOrderOps.h"
#include "report/Report.h"

#include <QHash>
#include <QVariant>

namespace SettledOrderPrint {

// Head columns by lower-case name.
using HeadValues = QHash<QString, QVariant>;

// Every column of the order's head, from WXGL001 or (fromArchive) from the
// current and archived heads together; empty when there is none.
HeadValues loadHead(const OrderKey &key, bool fromArchive);

// The completion's head as the staged settlement `s` would store it: the
// stored head with the settlement's columns laid over it.
HeadValues completionHead(const OrderKey &key, const StagedSettlement &s);

// Who prints: the settled-order query reprinting, or the completion screen
// while its settlement dialog is open (whose first layout has a form of its
// own, jsd_main1.grf with the headers jsd_head1/jsd_head2).
enum class Use { Reprint, Completion };
// The settlement form; `face` the 大单 variant. `sums`: the order's sums
// the completion's figures were computed from (read from the lines when
// not given).
Report settlement(const OrderKey &key, const HeadValues &head, bool face, Use use,
                  const RepairOrder::OrderTotals *sums = nullptr);
// The head with the figures the database derives from the stored ones
// (khjs_je_true, wx_jsje_true, wx_jsje_yjk) computed from the values in it,
// and a staged order's face total and amount received where the forms
// read the quick order's.
HeadValues withDerivedFigures(HeadValues head);
// "财务领料单": the order's part lines other than face-only ones.
Report financialRequisition(const OrderKey &key, const HeadValues &head);

// A discount as printed: the text, or "-" when it is empty or "0".
QString discountText(const QString &text);
// A rate as printed: "-" when the text holds nothing but zeros and points,
// else the rate times 100 followed by "%" (0.06 gives "6%").
QString percentText(const QString &text);

} // namespace SettledOrderPrint
