#pragma once
// Borrowing and lending of parts between the shops that share one database:
// the same part moves from one shop's stock row to the other's and the
// movement is recorded in XSGL004, all in one transaction.

#include "core/common/Decimal.h"
#include "toolkit/ListSource.h"

#include <QDate>
#include <QStringList>
#include <optional>

enum class BorrowDirection { In, Out }; // "R" borrowed in, "C" lent out

struct BorrowRequest {
    BorrowDirection direction = BorrowDirection::In;
    qint64 ownRow = 0;      // the own shop's stock row
    qint64 partnerRow = 0;  // the other shop's stock row of the same part
    Decimal quantity;       // may not be 0
    Decimal price;          // agreed price; 0: the giving row's cost price
    QDate date;
    QString operatorName;
};

struct BorrowListFilter {
    BorrowDirection direction = BorrowDirection::In;
    bool exact = true;
    QString partCode, partName, operatorName;
    std::optional<QDate> from, to;
};

namespace BorrowLendOps {

// The other shops' names (SJWH001.zfdjc other than the login's shop).
QStringList otherShops();
// The other shop's stock rows of the same part (code, name, model, origin)
// as the own row, in id order.
ListSource partnerRows(qint64 ownRow, const QString &shop);
// The same part's rows in every other shop, by shop then id.
ListSource otherShopPrices(qint64 ownRow);

// Records the borrowing or lending and moves the quantity between the two
// rows (borrowing: partner - q, own + q; lending: partner + q, own - q),
// relative to the stored quantities. What the dialog refuses is refused
// with its text (a quantity of 0: "[借入数量]不能为零!" or "[借出数量]不能为零!";
// an amount beyond the limit), and a row that is gone raises DbError; then
// nothing is written. Returns the record's id.
qint64 record(const BorrowRequest &request);

// The shop's records of one direction, in id order.
ListSource list(const BorrowListFilter &filter);
// Deletes one record of the shop (the stock rows keep their quantities)
// with its log entry; false when it is gone.
bool remove(qint64 id, BorrowDirection direction);

} // namespace BorrowLendOps
