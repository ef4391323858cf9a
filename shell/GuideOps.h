#pragma once
// What the business guide counts: the 21 counters of its first page (each
// the number of rows of one table of the shop under fixed conditions,
// "today" as "yyyy-MM-dd" compared as text) and the month-end closing
// reminder.

#include <QDate>
#include <QList>
#include <QString>

namespace Guide {

enum class Counter {
    Received,        // 进厂车辆
    InWork,          // 在修车辆
    RepairChase,     // 维修追款
    RepairVisit,     // 维修回访
    Insurance,       // 保险提醒
    Compulsory,      // 交强险提醒
    Inspection,      // 车检提醒
    Licence,         // 驾照年审
    Birthday,        // 生日提醒
    Appointments,    // 预约接车
    SalesChase,      // 销售追款
    Overstock,       // 库存积压
    Shortage,        // 库存缺货
    SalesApproval,   // 销售审核
    TransferApproval,// 调拨审核
    QuoteApproval,   // 报价审核
    ReturnApproval,  // 退货审核
    ReceiptApproval, // 入库审核
    TransferInApproval, // 入调审核
    OrderApproval,   // 订货审核
    PurchaseReturnApproval, // 入退审核
};
inline constexpr int kCounterCount = 21;

struct CounterInfo {
    Counter counter;
    const char *objectName; // the label's object name
    const char *label;      // "进厂车辆"
    const char *group;      // "系统提醒 →", "业务审核 →"
};
const QList<CounterInfo> &counters();

// The number of rows the counter stands for, for the login's shop.
int count(Counter counter, const QDate &today);

// The closing reminder: the shop's closing day (latest parameter row's
// `kcjc`) in the current month, a day beyond the month's length being its
// last day; due from that date on until the shop's newest closing carries it.
struct ClosingReminder {
    bool due = false;
    QDate date; // invalid when no closing day is set (empty or not a number)
    QString text() const; // "库存结存日为[yyyy-MM-dd]请您结存库存" or "未到结存日"
};
ClosingReminder closingReminder(const QDate &today);

} // namespace Guide
