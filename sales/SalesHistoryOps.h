#pragma once
// The queries of the sales history lists, the lists of temporary and
// pending documents and the chase of open sales debts, with the two changes
// the chase makes (a new repayment date, an end to the chase). Every filter
// is a typed value turned into a condition of fixed text with bound values.

#include "core/common/ScreenSettings.h"
#include "toolkit/ListSource.h"
#include "toolkit/RecallPage.h"
#include "toolkit/RecordModeBox.h"

#include <QDate>
#include <optional>

// The heads tab of a sales (XS/DB/TH) or quotation (BJ) history.
struct SalesHistoryFilter {
    QString kind; // number prefix
    RecordMode mode = RecordMode::Current;
    bool exact = true;
    QString customer, number, payMethod, invoiceType, salesman, clerk;
    // 付款状态: "全部结清", "部分结款", "尚未结款"; for quotations 单据状态:
    // "全部未入", "部分转入", "全部己入". Other text adds nothing.
    QString state;
    std::optional<QDate> from, to;
};

// The lines tab.
struct SalesHistoryLineFilter {
    QString kind;
    RecordMode mode = RecordMode::Current;
    bool exact = true;
    QString partCode, partName, model, origin, warehouse, customer;
    std::optional<QDate> from, to;
};

// The temporary ("1") or pending ("3") documents of one kind.
struct OpenSalesFilter {
    QString kind;
    QString state; // "1" temporary, "3" awaiting approval
    bool exact = true;
    QString number, customer, clerk, salesman;
    std::optional<QDate> from, to;
};

// The chase list: the opener's filter (all, or repayment date up to a day)
// and the screen's own boxes.
struct SalesChaseFilter {
    DocumentFilter opener;
    QString customer;
    std::optional<QDate> from, to;
};

namespace SalesHistoryOps {

// Done heads ("2", "4") of the kind and the shop, newest first: the columns
// the heads grid shows, with the id.
ListSource heads(const SalesHistoryFilter &f);
// Lines of the kind and the shop, in any head state, by number then newest.
ListSource lines(const SalesHistoryLineFilter &f);
// Every line of one document of the shop, current or archived, in id order.
ListSource documentLines(const QString &number);

// Temporary or pending heads of the kind (current tables only), newest first.
ListSource openHeads(const OpenSalesFilter &f);
// The lines of one current document of the shop, in id order.
ListSource openLines(const QString &number);

// The recall dialog's pages: the heads of the kind `prefix` in the chosen
// state (the operator's own when the login keeps to them), and the
// quotations open to a conversion (done, not wholly converted), both of the
// login's shop, newest first.
enum class RecallChoice { Parked, Done, Awaiting }; // "己暂存" "1", done "2"/"4", "未审核" "3"
ListSource recallDocuments(const QString &prefix, RecallChoice choice, const RecallPageFilter &filter);
ListSource recallQuotations(const RecallPageFilter &filter);

// Heads of the shop still chased: settled or approved, not quotations,
// hkbs "1", something owed; newest first.
ListSource chaseList(const SalesChaseFilter &f);

// Ends the chase of head `id` (hkbs "1" -> "0") and logs it, in one
// transaction. False when the head is not chased any more (changed
// elsewhere) or not of this shop. Raises DbError.
bool stopChase(qint64 id, const QString &customer);

// Sets the repayment date of head `id`; with `mark` the head is chased
// again (hkbs "1"), as the receivables settlement asks. Logged in the same
// transaction. False when no head of this shop has the id.
bool setChaseDate(qint64 id, const QDate &date, const QString &customer, bool mark);

// The latest price the customer paid for stock row `stockRow` in the view
// `lastPriceView` (a family's fixed name); invalid when none. Raises DbError.
QVariant lastPrice(const QString &lastPriceView, const QString &customer, const QVariant &stockRow);

} // namespace SalesHistoryOps
