#pragma once
// The sales document family: sales orders, quotations, sales transfers and
// sales returns share the head XSGL001 and the lines XSGL002 and differ only
// by the data kept here (number prefix, captions, the view of the last price
// to a customer, what settling does to stock), so the quotation and transfer
// screens are members of the family, not copies of the sales order.
//
// The family's head states, as a table (SalesStates): sales reopen documents
// on purpose. A line change sends a done document ("2", "4") back to "1" so
// that it is settled again, park and close keep "2", "3" and "4", settlement
// runs from any state, approval moves "3" to "4" only.

#include <QString>

struct SalesFamily {
    enum class StockEffect { Out, In, None };

    QString prefix;         // number prefix, also the document kind
    QString caption;        // window caption
    QString screen;         // window class name
    QString lastPriceView;  // view of the lines with their head's customer
    QString logName;        // the document's name in the system log
    StockEffect stock = StockEffect::None;
    bool countsAsDebt = true; // quotations owe nothing

    static const SalesFamily &order();      // XS 销售单
    static const SalesFamily &quotation();  // BJ 报价单
    static const SalesFamily &transfer();   // DB 调拨单
    static const SalesFamily &returnIn();   // TH 销售退货单
    // The member whose prefix starts `number`, or nullptr.
    static const SalesFamily *ofNumber(const QString &number);
};

namespace SalesStates {

enum class Action {
    LineChange, // a line added, edited or deleted
    Park,       // park, and closing a screen with lines
    Settle,     // settlement without approval
    SettleForApproval,
    Approve,    // financial audit
};

// The state a head in `from` takes by `action`; empty when the action is
// not allowed from that state (only approval is limited, to "3").
QString next(Action action, const QString &from);

} // namespace SalesStates
