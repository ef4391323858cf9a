#include "core/data/SignedAmount.h"

namespace {
const QString kPrefixes[] = {QStringLiteral("TH"), QStringLiteral("RT")};
} // namespace

bool SignedAmount::isReturn(const QString &number)
{
    for (const QString &p : kPrefixes)
        if (number.startsWith(p))
            return true;
    return false;
}

int SignedAmount::sign(const QString &number)
{
    return isReturn(number) ? -1 : 1;
}

Decimal SignedAmount::of(const QString &number, const Decimal &amount)
{
    return isReturn(number) ? -amount : amount;
}

QString SignedAmount::sql(const QString &amount, const QString &number)
{
    QStringList tests;
    for (const QString &p : kPrefixes)
        tests << number + QStringLiteral(" LIKE '") + p + QStringLiteral("%'");
    return QStringLiteral("CASE WHEN %1 THEN -COALESCE(%2, 0) ELSE COALESCE(%2, 0) END")
        .arg(tests.join(QStringLiteral(" OR ")), amount);
}

QString SignedAmount::column(const QString &column, const QString &number)
{
    return sql(column, number) + QStringLiteral(" AS ") + column;
}
