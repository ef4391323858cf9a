#pragma once
// One payment spread over several open documents (repair orders, sales or
// purchase documents): the amount each document receives, and the amount
// the receipt records. Pure arithmetic on exact decimals; the callers read
// the open amounts inside their transaction and write the results.
//
// The rule for signs (docs/RECEIVABLES.md): the due amount D is the sum of
// the documents' open amounts and S its sign (+1 when D >= 0). The payment
// must be 0 or carry the sign S, the discount is a size between 0 and |D|.
// Anything else is refused before a document is touched. Within that rule
// the documents are walked in the order given:
//   - full payment when |P| >= |D| - Y: every document receives its whole
//     open amount;
//   - otherwise the remainder R = |P| walks the documents while R > 0 (the
//     first document is reached also when only a discount is given); a
//     document's open amount O is counted in the sign S (the first one less
//     the discount); R >= O pays it in full, else it receives R (plus the
//     discount when it is the first); then R := R - O. A document whose open
//     amount has the other sign is therefore settled in full and gives its
//     size back to the remainder.
// So a document never receives more than it owes, and the documents
// together receive |P| + Y in the sign S unless the payment covers them all.

#include "core/common/Decimal.h"

#include <QList>
#include <QString>

struct ReceivableAllocation {
    enum class Refusal {
        None,
        PaymentAgainstDue,  // payment of the other sign than the due amount
        NegativeDiscount,
        DiscountAboveDue,   // discount larger than the due amount's size
    };

    Refusal refusal = Refusal::None;
    Decimal due;          // D: the sum of the open amounts
    Decimal netDue;       // N: D less the discount, in the sign of D
    bool fullPayment = false;
    // Per document, in the order given: the amount it receives (added to
    // its received column) and whether it is now paid in full.
    QList<Decimal> received;
    QList<bool> paidInFull;
    // Per document, the part of `received` that is the discount rather than
    // money (in the sign of the due amount): the discount is written off on
    // the first documents that receive anything, each at most what it
    // receives. received - writtenOff is the money a document received.
    QList<Decimal> writtenOff;
    Decimal receiptAmount; // what the receipt records as paid

    bool refused() const { return refusal != Refusal::None; }
    // The message that tells the user why a payment was refused.
    QString refusalText() const;
};

// Sign of a due amount: -1 below zero, else +1.
int DueSign(const Decimal &due);
// The size of an amount, |d|.
Decimal Magnitude(const Decimal &d);
// N: the due amount less the discount (a size), in the sign of the due.
Decimal NetDue(const Decimal &due, const Decimal &discount);

// Spreads `payment` and `discount` over the documents whose open amounts
// are `open`, in that order.
ReceivableAllocation AllocateReceivable(const QList<Decimal> &open, const Decimal &discount, const Decimal &payment);
