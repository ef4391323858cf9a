#pragma once
// The receivables of settled repair orders: the customer share, the
// insurer share and the warranty maker's share, each with its amount, the
// amount received so far and the open rest (WXGL001). The lists, the check
// that the chosen orders have one payer, the payment over the chosen orders
// with its receipt (WXGL010), and the receipt history.
//
// The chosen orders are this workstation's own: the screens hold their
// ticks in memory and hand the ids over; nothing is ticked in the database.

#include "core/common/ReceivablesAllocation.h"
#include "core/data/Sql.h"
#include "toolkit/ListSource.h"

#include <QDate>
#include <optional>

enum class ReceivableShare { Customer, Insurer, Warranty };

struct ReceivableShareColumns {
    QString amount;   // the share as settled
    QString received; // received so far (written by the payment)
    QString open;     // amount - received (computed by the database)
    QString payer;    // the payer's name
};

// The filters of the two receivables lists.
struct ReceivableFilter {
    ReceivableShare share = ReceivableShare::Customer;
    bool exact = true;
    QString ywdh, sgdh, khbh, khmc, cphm;
    QString fkfs, fplx;  // the customer list
    QString bxgs, sbcs;  // the insurer and warranty list
    std::optional<QDate> from, to; // settlement date jsrq
};

// What the chosen orders owe, read when 结款 is pressed.
struct ReceivableSelection {
    enum class Outcome { Nothing, SeveralPayers, Ready };
    Outcome outcome = Outcome::Nothing;
    ReceivableShare share = ReceivableShare::Customer;
    QList<qint64> orderIds; // the chosen orders found, ascending id
    Decimal due;
    QString payer;
};

// One payment as the dialog confirms it.
struct ReceivablePayment {
    ReceivableShare share = ReceivableShare::Customer;
    QList<qint64> orderIds;
    Decimal due;      // the due amount the user saw; the payment is refused when it changed
    QString payer;
    Decimal discount;
    Decimal payment;
    QString method;   // jsfs
    QString payee;    // skr
    QDate date;       // skrq
    QString remark;   // jkbz
};

struct ReceivablePaymentResult {
    enum class Outcome { Paid, NothingFound, DueChanged, SeveralPayers, Refused };
    Outcome outcome = Outcome::NothingFound;
    ReceivableAllocation allocation;
    qint64 receiptId = 0;
    // The message for every outcome but Paid.
    QString message() const;
};

// The filters of the receipt history.
struct ReceiptHistoryFilter {
    bool exact = true;
    QString orderNumber; // handed over by a receivables list: receipts whose order list holds it
    QString ywdh, cphm, khmc, sgdh, skr;
    std::optional<QDate> from, to; // skrq
};

namespace RepairReceivablesOps {

ReceivableShareColumns columns(ReceivableShare share);
// The "不同...不能在一起结款" message of the share.
QString severalPayersText(ReceivableShare share);

// The orders of the shop in state "5" or "6" whose share is still open,
// by the filter, ascending id. The tick column js_bs is always 0 here.
ListSource listSource(const ReceivableFilter &filter);

// Reads the chosen orders of the shop: more than one payer among those
// with anything open; else the due amount of the share. Raises DbError.
ReceivableSelection select(ReceivableShare share, const QList<qint64> &orderIds,
                           const QString &conn = Db::kConn);

// Records one payment in one transaction: locks and re-reads the chosen
// orders, refuses when the due amount changed meanwhile or the rule of
// signs is broken, raises the received column of each order by its part,
// writes the receipt. Nothing is written unless everything is. Raises DbError.
ReceivablePaymentResult pay(const ReceivablePayment &payment, const QString &conn = Db::kConn);

// The receipts of the shop by the filter, newest first.
ListSource receiptSource(const ReceiptHistoryFilter &filter);
// Deletes one receipt of the shop; the orders keep what they received.
// False when it was gone. Raises DbError.
bool removeReceipt(qint64 id);

} // namespace RepairReceivablesOps
