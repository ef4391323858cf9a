#pragma once
// The lines of a sales return (kind "TH"): each names the sold line it takes
// back (glth_id its id, ywdh_bj its document, glkc_id the stock row it was
// sold from) and may bring back at most that line's returnable quantity
// sl_kt. Adding and changing a line saves the head in the same transaction;
// neither touches stock or sl_kt (the settlement posts the return through
// StockPosting::postSalesReturn, which lowers sl_kt only while it covers
// the return).
//
// Only posted lines of settled or approved sales orders (and, with
// "查询调拨单", sales transfers) can be returned: never lines of parked or
// pending documents, quotations or other returns.

#include "core/common/Decimal.h"
#include "purchasing/ReturnLineOps.h"
#include "sales/SalesDocumentOps.h"
#include "toolkit/ListSource.h"

#include <QDate>
#include <optional>

// The filters of the sold-line search; empty texts add no term.
struct SoldLineFilter {
    QString customer, number, partCode, partName, model, origin;
    bool withFaceValues = false; // "查询虚拟开单配件": the printed face values match too
    bool withTransfers = false;  // "查询调拨单": sales transfers too
    std::optional<QDate> from, to;
};

namespace SalesReturnOps {

// The shop's returnable sold lines (VIEW_XSGL001_JOIN_XSGL002) under the
// filters, newest number first, then in line order. No term on sl_kt: a
// line returned in full is listed with what was returned, and the line
// dialog refuses it.
ListSource soldLines(const QString &shop, const SoldLineFilter &filter);

// Whether the return already has a line for the sold line.
bool hasLineFor(const SalesDocumentRef &doc, qint64 soldId);

// The returnable quantity of a sold line of the shop now; 0 when the line
// is no longer among the returnable sold lines.
Decimal returnableNow(const QString &shop, qint64 soldId, const QString &conn = Db::kConn);

// The target kind ck_dd of a warehouse flag: "CCK" "1", "SBK" "2", else "0"
// (back to the stock row the goods were sold from).
QString targetKind(const QString &ck_bs);

// Adds a return line for the sold line `soldId` and saves the head by the
// line-change rule. Refused (DbError with the user's text) when the
// quantity is 0 or less or above the sold line's sl_kt, when the sold line
// is not returnable, when the return already has a line for it, or when
// the head moved away from `expected`. Returns the new head state.
QString addLine(const SalesDocumentRef &doc, const SalesHead &head, qint64 soldId, const ReturnLineInput &input,
                const QString &expected);

// Rewrites target warehouse, quantity, price and remark of an unposted
// return line under the same limit (sl_kt read afresh) and saves the head.
// Returns the new head state.
QString editLine(const SalesDocumentRef &doc, const SalesHead &head, qint64 lineId, const ReturnLineInput &input,
                 const QString &expected);

} // namespace SalesReturnOps
