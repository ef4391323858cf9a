#pragma once
// The later settlement of sales receivables (XSGL001, receipts XSGL005) and
// purchase payables (JHGL001, payments JHGL003): the list of done documents
// that still owe something, the check that the chosen documents have one
// party, one payment spread over them by the one allocation
// (core/common/ReceivablesAllocation.h, rules in docs/RECEIVABLES.md), and
// the receipt history. The two sides differ only by their SettlementSide
// row.
//
// Returns (sales returns "TH", returns to supplier "RT") are money the other
// way: their amounts count negative in the list, its sums and the due
// amount. A discount is written off on the documents (hxje), never counted
// as money received; the received column holds money only.
//
// The chosen documents are this workstation's own: the screens hold their
// ticks in memory and hand the ids over; nothing is ticked in the database.

#include "core/common/ReceivablesAllocation.h"
#include "core/data/Sql.h"
#include "toolkit/ListSource.h"

#include <QDate>
#include <QStringList>
#include <optional>

struct SettlementSide {
    enum class Kind { Sales, Purchase };
    Kind kind = Kind::Sales;
    QString heads;          // XSGL001 / JHGL001
    QString party;          // khmc / gysmc
    QString due;            // ysje / yfje
    QString received;       // yisje / sfje
    QString receipts;       // XSGL005 / JHGL003
    QString receiptPerson;  // skr / fkr
    QString receiptDate;    // skrq / fkrq
    QString receiptRemark;  // jkbz / fkbz
    QStringList prefixes;   // the three kinds the list shows, in the order of its boxes
    QString severalParties; // the message for a choice of several parties

    static const SettlementSide &sales();
    static const SettlementSide &purchase();
    static const SettlementSide &of(Kind kind);
};

struct SettlementFilter {
    SettlementSide::Kind side = SettlementSide::Kind::Sales;
    bool exact = true;
    QString ywdh, party, fkfs, fplx;
    // Which of the side's three kinds are listed (XS/DB/TH or RK/RD/RT).
    bool kinds[3] = {true, true, true};
    std::optional<QDate> from, to; // ywrq
    bool anyKind() const { return kinds[0] || kinds[1] || kinds[2]; }
};

struct SettlementSelection {
    enum class Outcome { Nothing, SeveralParties, Ready };
    Outcome outcome = Outcome::Nothing;
    SettlementSide::Kind side = SettlementSide::Kind::Sales;
    QList<qint64> ids; // the chosen documents found, ascending id
    Decimal due;       // signed sum of what they owe
    QString party;
};

// What happens with a payment above the net due amount (sales only; the
// payables record an overpayment whole, as the receipt says).
enum class Overpayment {
    GiveChange, // the change is handed back: the receipt records the amount kept
    Prepay,     // kept as the customer's prepayment: the receipt records the amount received
};

struct SettlementPayment {
    SettlementSide::Kind side = SettlementSide::Kind::Sales;
    QList<qint64> ids;
    Decimal due;   // the due amount the user saw; refused when it changed
    QString party;
    Decimal discount;
    Decimal payment; // signed, as typed
    Overpayment overpayment = Overpayment::GiveChange;
    // Sales only: the payment is taken from the customer's prepayment
    // (KHGL001 row `customerId`); the receipt's method is "预存款".
    bool fromPrepayment = false;
    qint64 customerId = 0; // the customer row whose prepayment changes
    QString method, person, remark;
    QDate date;
};

struct SettlementResult {
    enum class Outcome { Paid, NothingFound, DueChanged, SeveralParties, Refused, PrepaymentShort };
    Outcome outcome = Outcome::NothingFound;
    ReceivableAllocation allocation;
    qint64 receiptId = 0;
    Decimal recorded;        // bcjk of the receipt
    Decimal prepaymentChange; // added to KHGL001.yck (negative when used)
    QString message() const;
};

struct SettlementHistoryFilter {
    SettlementSide::Kind side = SettlementSide::Kind::Sales;
    bool exact = true;
    QString documentNumber; // handed over by the list: receipts whose ywdh list holds it
    QString ywdh, party, person;
    std::optional<QDate> from, to;
};

// The customer row a settlement's prepayment belongs to.
struct PrepaymentAccount {
    qint64 id = 0; // 0 when no customer row has the name
    Decimal amount;
};

namespace SettlementOps {

// The text of a refused kind choice ("[销售] [调拨] [退货] 必须选择一项才能查询!").
QString noKindText(SettlementSide::Kind side);
// Done documents (states "2" and "4") of the shop of the ticked kinds that
// still owe something, with the signed columns due / received / sqje,
// ascending id; the tick column js_bs is always 0 here.
ListSource listSource(const SettlementFilter &filter);

// Reads the chosen documents of the shop once. Raises DbError.
SettlementSelection select(SettlementSide::Kind side, const QList<qint64> &ids, const QString &conn = Db::kConn);

// The customer row (lowest id) named `name` and its prepayment.
PrepaymentAccount prepayment(const QString &name, const QString &conn = Db::kConn);

// Records one payment in one transaction: locks and re-reads the chosen
// documents, refuses when the due amount changed or the rule of signs is
// broken, writes each document's money and write-off, changes the
// prepayment relatively and writes the receipt. Nothing is written unless
// everything is. Raises DbError.
SettlementResult pay(const SettlementPayment &payment, const QString &conn = Db::kConn);

// The receipts (payments) of the shop, newest first.
ListSource historySource(const SettlementHistoryFilter &filter);
// Deletes one receipt of the shop; the documents keep what they received.
bool removeReceipt(SettlementSide::Kind side, qint64 id, const QString &conn = Db::kConn);

} // namespace SettlementOps
