#pragma once
// The lists the purchasing screens show besides the histories: the part
// history of received lines, the lines of one purchase order and the
// receipt lines made from it, the lines of a received document.

#include "core/common/ScreenSettings.h"
#include "toolkit/ListSource.h"

#include <QDate>
#include <optional>

// The part history windows (入库历史, 出库历史): the part's fields equal to
// the caller's (an empty field adds no condition), optionally one party,
// within the dates.
struct PartLinesFilter {
    QString party;
    PartQuery part;
    std::optional<QDate> from, to;
};

// The shop's lines of `view` (current and archived documents) that meet
// `f`, the party compared with `partyColumn`, in id order. The received
// and sold part histories are this over their views.
ListSource PartLinesOf(const QString &view, const QString &partyColumn, const PartLinesFilter &f);

namespace PurchaseLists {

// Received lines of the part (supplier gysmc), current and archived.
ListSource receivedPartLines(const PartLinesFilter &f);
// The shop's lines of a received document, current or archived (with its
// return lines), in id order.
ListSource documentLines(const QString &number);
// The shop's lines of purchase order `number`, in id order.
ListSource orderLines(const QString &number);
// The shop's receipt lines made from purchase order `number` (ywdh_dh),
// the order's own lines left out, in id order.
ListSource receiptLinesOfOrder(const QString &number);

// The part popup under the entry screen's code and name boxes: the parts
// whose code (`byCode`) or name matches `typed` by the search settings, by
// that column, from the part catalogue (JCDA001, its purchase and sales
// prices as jhdj and xsdj) or from the stock of the ordinary warehouses
// (KCGL001, ck_bs "0").
ListSource partMatches(const QString &typed, bool byCode, bool fromCatalogue);

} // namespace PurchaseLists
