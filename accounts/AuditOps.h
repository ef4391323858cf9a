#pragma once
// The financial approval of purchase documents (JHGL001/JHGL002) and sales
// documents (XSGL001/XSGL002) left in state "3" (awaiting approval): the
// list of those documents and the approval of one.
//
// An approval is one transaction: it first claims the head ("3" -> "4",
// with approver, date and note; a head no longer in "3" is refused and
// nothing is posted), then posts through StockPosting (receipts and
// transfers in: postReceipt; returns to supplier: postReturn; sales orders
// and transfers: postSalesIssue; sales returns: postSalesReturn into the
// warehouse their lines name; orders and quotations only mark their
// lines), then commits. Two workstations never post one document twice,
// and a failure rolls the claim back with the posting.

#include "core/common/Decimal.h"
#include "core/common/ScreenSettings.h"
#include "core/data/Sql.h"
#include "toolkit/ListSource.h"

#include <QDate>
#include <functional>
#include <optional>

enum class AuditSide { Purchase, Sales };

// The kind of a document awaiting approval, worked out from its number.
enum class AuditKind {
    Receipt,    // 入库 (purchase) / 销售 (sales)
    Transfer,   // 调拨
    Order,      // 订货 (purchase order) / 报价 (quotation): no stock
    Return,     // 入退 / 退货
};

struct AuditFilter {
    AuditSide side = AuditSide::Purchase;
    DocumentFilter opener;  // what the menu or the business guide handed over
    QString ywdh;           // number contains
    QString party;          // supplier or customer: name or initials, whole
    std::optional<QDate> from, to; // ywrq
};

struct AuditRequest {
    AuditSide side = AuditSide::Purchase;
    QString number;
    QString approver;
    QDate date;
    QString note;
    // The lines' total (jhje or xsje) as the screen showed it; when given, a
    // different sum of the lines under the lock refuses the approval with
    // HeadLock::changedText() (DocumentChangedElsewhere) and nothing is written.
    std::optional<Decimal> shownTotal{};
};

struct AuditResult {
    enum class Outcome { Approved, AlreadyApproved };
    Outcome outcome = Outcome::AlreadyApproved;
    AuditKind kind = AuditKind::Receipt;
    // The message for the user.
    QString message(AuditSide side) const;
};

namespace AuditOps {

AuditKind kindOf(AuditSide side, const QString &number);
// 类型 of the list: 入库/调拨/订货/入退, or 销售/调拨/报价/退货.
QString kindLabel(AuditSide side, AuditKind kind);

// The heads of the shop in state "3" by the filter, ascending id, with the
// kind label djlx.
ListSource listSource(const AuditFilter &filter);
// The lines of one document of the shop, in id order.
ListSource lineSource(AuditSide side, const QString &number);

// Approves one document of the login's shop in one transaction. Raises
// DbError on a database failure (nothing is then changed).
AuditResult approve(const AuditRequest &request, const QString &conn = Db::kConn);

} // namespace AuditOps
