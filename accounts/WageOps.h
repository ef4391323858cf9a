#pragma once
// Wage payments (ZYGL002): one row per employee and pay month, paid for all
// employees at once without an amount, or for one employee with the amount
// paid; the amount and note can be changed later. The wage due is copied
// from the employee record (JCDA004.yfje) when the row is written.

#include "core/common/Decimal.h"
#include "toolkit/ListSource.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// What the payment screen writes into every row of a pay month.
struct WagePayMonth {
    int year = 0;
    int month = 0;
    QDate payDate;   // zfrq
    QString method;  // zffs
    QString handler; // jbr
};

// The payment states of the query screen.
inline const QString kWagePaid = QStringLiteral("付清");
inline const QString kWagePartlyPaid = QStringLiteral("部分付清");
inline const QString kWageUnpaid = QStringLiteral("未付");

// The filters of the payment query.
struct WageQuery {
    QString ygxm, jbr, zffs;
    QString year;  // typed text of the year box
    bool exact = false;
    QString state; // kWagePaid, kWagePartlyPaid, kWageUnpaid or empty
    std::optional<int> monthFrom, monthTo;
    std::optional<QDate> dateFrom, dateTo;
    QStringList shops; // shop codes; the login's shop when empty
};

namespace WageOps {

// Writes a row for every employee of the shop (in name order) with the wage
// due and no amount paid, all in one transaction: an error leaves no row of
// the month behind. Returns the number of rows written.
int payAll(const WagePayMonth &month);
// Writes the payment of one employee (JCDA004.id) with the amount paid.
// Raises DbError when the employee is not one of the shop's. Like the
// amount dialog, payOne and changePayment refuse a zero amount ("[支付金额]
// 不能为零!") or one beyond the limit, and every write refuses texts longer
// than their boxes.
void payOne(const WagePayMonth &month, qint64 employeeId, const Decimal &amount, const QString &note);
// Sets the amount paid and note of a payment of the shop.
void changePayment(qint64 id, const Decimal &amount, const QString &note);
// Deletes a payment of the shop; with `log` the system log records it.
void removePayment(qint64 id, bool log);

// The payments of one pay month (the payment screen's list).
SqlCondition monthCondition(int year, int month);
// The year as typed: exact compares the number, fuzzy looks for the typed
// digits in the year's text. The year is stored as a number, so the column
// is cast to text rather than handed to a text function.
SqlCondition yearCondition(const QString &typed, bool exact);
// Every filter of the query screen.
SqlCondition queryCondition(const WageQuery &query);
// The payments the query screen lists, by employee name then id.
ListSource payments(const WageQuery &query);
// The shop's payments of one pay month, in id order.
ListSource monthPayments(int year, int month);

} // namespace WageOps
