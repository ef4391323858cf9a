/*
 * Checks a payment and discount against the sum of the open amounts, then fills lists that run
 * parallel to the documents. AllocateReceivable either settles everything or walks the documents
 * with a remainder; both ways end in splitDiscount, which needs the received list complete. A
 * refused result has empty lists and carries only the due amounts and the reason.
 */
#include "core/common/ReceivablesAllocation.h"

Decimal Magnitude(const Decimal &d) { return d.isNegative() ? -d : d; }

QString ReceivableAllocation::refusalText() const
{
    switch (refusal) {
    case Refusal::PaymentAgainstDue:
        return QStringLiteral("本次收款与应收金额的正负方向不同，不能结款！");
    case Refusal::NegativeDiscount:
        return QStringLiteral("优惠金额不能小于零！");
    case Refusal::DiscountAboveDue:
        return QStringLiteral("优惠金额不能大于应收金额！");
    case Refusal::None:
        break;
    }
    return {};
}

// Zero counts as positive, so a negative payment against a due of 0 is refused.
int DueSign(const Decimal &due) { return due.isNegative() ? -1 : 1; }

Decimal NetDue(const Decimal &due, const Decimal &discount)
{
    // A due of -100 with a discount of 10 gives -90.
    return DueSign(due) < 0 ? due + discount : due - discount;
}

namespace {

// Spreads the discount over the documents' received parts, first document
// first, each taking at most what it received in the sign of the due.
void splitDiscount(ReceivableAllocation &a, const Decimal &discount, int sign)
{
    Decimal left = discount;
    // With 30 and 80 received and a discount of 50, the parts are 30 and 20. A document of the
    // other sign gets a zero entry, which keeps the lists aligned.
    for (const Decimal &r : a.received) {
        const Decimal size = sign < 0 ? -r : r;
        Decimal take;
        if (left > Decimal() && size > Decimal())
            take = size < left ? size : left;
        left -= take;
        a.writtenOff << (sign < 0 ? -take : take);
    }
}

} // namespace

ReceivableAllocation AllocateReceivable(const QList<Decimal> &open, const Decimal &discount, const Decimal &payment)
{
    ReceivableAllocation a;
    for (const Decimal &o : open)
        a.due += o;
    const int sign = DueSign(a.due);
    const auto inSign = [sign](const Decimal &d) { return sign < 0 ? -d : d; };
    a.netDue = NetDue(a.due, discount);

    if (discount.isNegative())
        a.refusal = ReceivableAllocation::Refusal::NegativeDiscount;
    else if (discount > Magnitude(a.due))
        a.refusal = ReceivableAllocation::Refusal::DiscountAboveDue;
    else if (!payment.isZero() && DueSign(payment) != sign)
        a.refusal = ReceivableAllocation::Refusal::PaymentAgainstDue;
    if (a.refused())
        return a;

    a.receiptAmount = payment;
    const Decimal paid = Magnitude(payment);
    // With 100 due and a discount of 10, a payment of 90 is full. A larger one is too, and the
    // receipt still records all of it.
    a.fullPayment = paid >= Magnitude(a.due) - discount;
    if (a.fullPayment) {
        for (const Decimal &o : open) {
            a.received << o;
            a.paidInFull << true;
        }
        splitDiscount(a, discount, sign);
        return a;
    }

    // Spread, counted in the sign of the due amount.
    Decimal rest = paid;
    for (qsizetype i = 0; i < open.size(); ++i) {
        const Decimal bonus = i == 0 ? discount : Decimal();
        // A discount reaches the first document even without a payment.
        if (rest <= Decimal() && bonus.isZero()) {
            a.received << Decimal();
            a.paidInFull << false;
            continue;
        }
        // This goes negative when the discount exceeds the first document. Open 30 and 100,
        // discount 50, payment 40: the first owes -20 and is settled, the remainder grows to 60,
        // and the second receives 60.
        const Decimal owed = inSign(open.at(i)) - bonus;
        if (rest >= owed) {
            a.received << open.at(i);
            a.paidInFull << true;
        } else {
            a.received << inSign(rest + bonus);
            a.paidInFull << false;
        }
        // After a part payment the remainder falls below zero, so the documents that follow
        // receive nothing.
        rest -= owed;
    }
    splitDiscount(a, discount, sign);
    return a;
}
