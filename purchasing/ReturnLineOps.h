#pragma once
// The lines of a purchase return (kind "RT"): each names the received line
// it sends back (glth_id, ywdh_dh) and may take out at most that line's
// returnable quantity sl_kt. Adding and changing a line saves the head in
// the same transaction; neither touches stock or sl_kt (the posting does).

#include "core/common/Decimal.h"
#include "purchasing/PurchaseDocumentOps.h"
#include "toolkit/ListSource.h"

#include <QDate>
#include <optional>

// What the add and edit dialogs collect.
struct ReturnLineInput {
    QString ck;       // the warehouse the parts leave from
    QString ck_bs;    // its code: "0", "CCK" or "SBK"
    Decimal quantity; // 退回数量
    Decimal price;    // 退回单价
    QString remark;   // 退货备注
};

// The filters of the received-line query; empty texts add no term.
struct ReceivedLineFilter {
    QString supplier, number, partCode, partName, model, origin;
    bool withTransfers = false; // "查询调拨单": every kind but orders
    std::optional<QDate> from, to;
};

namespace ReturnLineOps {

// The shop's done purchase lines a return may choose from
// (VIEW_JHGL001_JOIN_JHGL002): receipts, or with withTransfers every kind
// but orders; newest number first, then in line order. No term on sl_kt:
// a line returned in full is listed, and the add dialog refuses it.
ListSource receivedLines(const QString &shop, const ReceivedLineFilter &filter);

// Whether the return already has a line for the received line.
bool hasLineFor(const PurchaseDocumentRef &doc, qint64 receivedId);

// The returnable quantity sl_kt of a received line of the shop now; 0 when
// the line is no longer listed among the done purchase lines.
Decimal returnableNow(const QString &shop, qint64 receivedId, const QString &conn = Db::kConn);

// The warehouse kind ck_dd of a warehouse code: "CCK" "1", "SBK" "2", else "0".
QString warehouseKind(const QString &ck_bs);

// What the return line dialogs' boxes refuse (purchase and sales returns):
// a text longer than its box, an amount beyond the limit (DbError).
void checkInput(const ReturnLineInput &input);

// The refusal for a quantity, or empty when it may be returned.
QString quantityRefusal(const Decimal &quantity, const Decimal &returnable);

// Adds a return line for the received line `receivedId` of the shop and
// saves the head. Refused (DbError with the user's text) when the quantity
// is 0 or less or more than the received line's sl_kt, when the return
// already has a line for it, or when the head is no longer changeable.
qint64 addLine(const PurchaseDocumentRef &doc, const PurchaseHead &head, qint64 receivedId, const ReturnLineInput &input);

// Rewrites warehouse, quantity, price and remark of an unposted return line
// under the same limit, and saves the head.
void editLine(const PurchaseDocumentRef &doc, const PurchaseHead &head, qint64 lineId, const ReturnLineInput &input);

} // namespace ReturnLineOps
