#pragma once
// What the entry dialogs refuse, checked once more by the operations that
// write the entered values, so that no caller (another screen, an import, a
// test, a future web page) can write what a dialog would refuse. Each check
// raises DbError with the refusal the user sees; the dialogs show the same
// texts before they call the operation.
//
//   EntryChecks::quantityAboveZero(QStringLiteral("数量"), line.sl);
//   EntryChecks::priceNotNegative(QStringLiteral("进货单价"), line.jhdj);
//   EntryChecks::text(QStringLiteral("配件名称"), line.pjmc);

#include "core/common/Decimal.h"

#include <QString>

namespace EntryChecks {

// The longest text a box takes (every line edit is limited to it, see
// InputLimits); longer texts cannot even be indexed on PostgreSQL.
inline constexpr int kTextLength = 200;

QString aboveZeroText(const QString &caption);   // "[caption]必须大于零!"
QString notNegativeText(const QString &caption); // "[caption]不能为负数!"
QString notZeroText(const QString &caption);     // "[caption]不能为零!"
QString textLengthText(const QString &caption);  // "[caption]不能超过200个字符!"
QString soldAboveFetchedText();                  // "[销售数量]不能大于[拿货数量]!"
QString emptyText(const QString &caption);       // "[caption]不能为空!"

// Within the money limit (Decimal::limitMessage).
void withinLimit(const QString &caption, const Decimal &value);
// Above zero and within the limit.
void quantityAboveZero(const QString &caption, const Decimal &value);
// Not zero (either sign) and within the limit.
void notZero(const QString &caption, const Decimal &value);
// Zero or more and within the limit.
void priceNotNegative(const QString &caption, const Decimal &value);
// At most kTextLength characters.
void text(const QString &caption, const QString &value);
// A text the dialog requires: blank (after trimming) is refused with the
// dialog's own `refusal`.
void required(const QString &value, const QString &refusal);
// A receipt or payment of the settlements (repair receivables, sales
// receivables, purchase payables): the payment method and the person are
// required ("[结算方式]不能为空！", "[<personCaption>]不能为空！") and kept to
// kTextLength, the discount and the amount stay within the limit.
// personCaption is "收款人" or "付款人", amountCaption "本次收款" or "本次付款".
void settlementEntry(const QString &method, const QString &personCaption, const QString &person,
                     const Decimal &discount, const QString &amountCaption, const Decimal &amount);
// The head of a purchase or sales document being settled, as the entry
// screens check it: the party (captioned `partyCaption`), the payment method
// and the invoice type are required, refused in that order with emptyText.
void settledHead(const QString &partyCaption, const QString &party, const QString &method, const QString &invoiceType);
// An urgent part: not more used or sold than was fetched.
void soldWithinFetched(const Decimal &sold, const Decimal &fetched);

} // namespace EntryChecks
