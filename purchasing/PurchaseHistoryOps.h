#pragma once
// The queries of the purchase history lists: the done documents of one kind
// (current, archived or both) with their filters, and the values a reprint
// of one listed document reads. Filters are typed values; every one is bound.

#include "core/common/Decimal.h"
#include "core/data/Sql.h"
#include "toolkit/ListSource.h"
#include "toolkit/RecallPage.h"
#include "toolkit/SqlCondition.h"

#include <QDate>
#include <QString>
#include <optional>

enum class HistorySource { Current, Archive, Both }; // "当前记录", "历史记录", "关联查询"

// The documents tab's filters; empty texts add no term.
struct PurchaseHistoryFilter {
    QString kind;                 // number prefix: "RK", "RD", "DH", "RT"
    HistorySource source = HistorySource::Current;
    bool exact = true;            // "精确查询"; false: "模糊查询"
    QString supplier, number, payMethod, invoiceType, payState, salesman, clerk;
    // Purchase orders: "全部未入", "部分转入", "全部己入" by dh_bs.
    QString orderState;
    std::optional<QDate> from, to;
    QStringList columns; // what the grid shows (the key id is always read); none reads every column
};

// The lines tab's filters; empty texts add no term.
struct PurchaseLinesFilter {
    QString kind;
    HistorySource source = HistorySource::Current;
    bool exact = true;
    QString partCode, partName, model, origin, warehouse, supplier;
    std::optional<QDate> from, to;
};

// The documents of one kind awaiting approval (state "3") or parked ("1").
struct PendingDocumentsFilter {
    QString kind;
    QString state;  // "3" or "1"
    bool exact = true;
    QString number, supplier, clerk, salesman;
    std::optional<QDate> from, to;
};

// What a reprint prints of one listed document.
struct PurchaseReprintHead {
    QString ywdh, ywrq, ywsj, gysmc, lxdh, fkfs, fplx, bz, ywy, zdy;
    Decimal taxRate, zjje, yfyf, hxje;
    bool vat() const { return taxRate == Decimal(17); }
};

namespace PurchaseHistoryOps {

// The head table or view of a source.
QString documentsTable(HistorySource source);

// The condition of the documents query for the shop: the kind in the
// number, states "2" and "4", and a term per filter given. 付款状态:
// "全部付清" nothing owed, "部分付款" part owed, "尚未付款" all owed.
SqlCondition documentsCondition(const QString &shop, const PurchaseHistoryFilter &filter);

// The full documents query, newest first.
QString documentsSql(const QString &shop, const PurchaseHistoryFilter &filter, QVariantList *values);
ListSource documents(const QString &shop, const PurchaseHistoryFilter &filter);

// The line view of a source.
QString linesTable(HistorySource source);
// The lines of done documents of the kind (the views hold only those),
// ordered by number, then newest line first.
ListSource lines(const QString &shop, const PurchaseLinesFilter &filter);

// The current heads awaiting approval or parked, newest first, and the
// lines of one of them in line order.
ListSource pendingDocuments(const QString &shop, const PendingDocumentsFilter &filter);
ListSource documentLines(const QString &shop, const QString &number);

// The recall dialog's pages: the parked ("1") or, for `awaiting`, the
// awaiting ("3") heads of the kind `prefix` (the operator's own when the
// login keeps to them), and the purchase orders open to a transfer (done,
// not wholly received), both of the login's shop, newest first.
ListSource recallDocuments(const QString &prefix, bool awaiting, const RecallPageFilter &filter);
ListSource recallOrders(const RecallPageFilter &filter);

// The listed document `number` of the shop from the source, for a reprint.
// Raises DbError when it is not there.
PurchaseReprintHead reprintHead(const QString &shop, const QString &number, HistorySource source,
                                const QString &conn = Db::kConn);

// The lines of a reprint: current and archived lines of the document, in id order.
QString reprintLinesSql();

} // namespace PurchaseHistoryOps
