/*
 * Builds the refusal texts and throws them as DbError when an entered value breaks a rule. The
 * number checks test the limit before their own sign rule, and the two compound checks run the
 * simple ones in a fixed order. The first failure throws, so a caller gets one refusal at a time
 * and must call before it writes anything.
 */
#include "core/common/EntryChecks.h"

#include "core/data/DbError.h"

QString EntryChecks::aboveZeroText(const QString &caption)
{
    return QStringLiteral("[%1]必须大于零!").arg(caption);
}

QString EntryChecks::notNegativeText(const QString &caption)
{
    return QStringLiteral("[%1]不能为负数!").arg(caption);
}

QString EntryChecks::notZeroText(const QString &caption)
{
    return QStringLiteral("[%1]不能为零!").arg(caption);
}

QString EntryChecks::textLengthText(const QString &caption)
{
    return QStringLiteral("[%1]不能超过%2个字符!").arg(caption).arg(kTextLength);
}

QString EntryChecks::soldAboveFetchedText()
{
    return QStringLiteral("[销售数量]不能大于[拿货数量]!");
}

QString EntryChecks::emptyText(const QString &caption)
{
    return QStringLiteral("[%1]不能为空!").arg(caption);
}

void EntryChecks::withinLimit(const QString &caption, const Decimal &value)
{
    if (!value.withinLimit())
        throw DbError(Decimal::limitMessage(caption));
}

void EntryChecks::quantityAboveZero(const QString &caption, const Decimal &value)
{
    // Tested first, so a negative value beyond the limit is refused for its size, not its sign.
    withinLimit(caption, value);
    if (value <= Decimal())
        throw DbError(aboveZeroText(caption));
}

void EntryChecks::notZero(const QString &caption, const Decimal &value)
{
    withinLimit(caption, value);
    if (value.isZero())
        throw DbError(notZeroText(caption));
}

void EntryChecks::priceNotNegative(const QString &caption, const Decimal &value)
{
    withinLimit(caption, value);
    if (value.isNegative())
        throw DbError(notNegativeText(caption));
}

void EntryChecks::text(const QString &caption, const QString &value)
{
    // Exactly 200 passes. QString counts UTF-16 units, so a character outside the basic plane
    // counts as two.
    if (value.size() > kTextLength)
        throw DbError(textLengthText(caption));
}

void EntryChecks::required(const QString &value, const QString &refusal)
{
    // Trimming serves only the test; the caller's value keeps its surrounding blanks.
    if (value.trimmed().isEmpty())
        throw DbError(refusal);
}

void EntryChecks::settlementEntry(const QString &method, const QString &personCaption, const QString &person,
                                  const Decimal &discount, const QString &amountCaption, const Decimal &amount)
{
    // These refusals end in a full-width exclamation mark, unlike those of emptyText, so the two
    // are not interchangeable. Both blank checks come before the length checks, and neither
    // discount nor amount is tested for sign.
    required(method, QStringLiteral("[结算方式]不能为空！"));
    required(person, QStringLiteral("[%1]不能为空！").arg(personCaption));
    text(QStringLiteral("结算方式"), method);
    text(personCaption, person);
    withinLimit(QStringLiteral("优惠金额"), discount);
    withinLimit(amountCaption, amount);
}

void EntryChecks::soldWithinFetched(const Decimal &sold, const Decimal &fetched)
{
    // Equal quantities pass; sign and limit are left to the other checks.
    if (sold > fetched)
        throw DbError(soldAboveFetchedText());
}

void EntryChecks::settledHead(const QString &partyCaption, const QString &party, const QString &method,
                              const QString &invoiceType)
{
    required(party, emptyText(partyCaption));
    required(method, emptyText(QStringLiteral("付款方式")));
    required(invoiceType, emptyText(QStringLiteral("发票类型")));
}
