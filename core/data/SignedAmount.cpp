#include "core/data/SignedAmount.h"
#include "backup/SchemaScript.h"

// The rule itself lives with the schema files' expansion, below this layer,
// so the views ({{SIGNED(...)}}) and the program read the same prefixes.

bool SignedAmount::isReturn(const QString &number)
{
    for (const QString &p : BackupFormat::SchemaScript::returnPrefixes())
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
    return BackupFormat::SchemaScript::signedAmountSql(amount, number);
}

QString SignedAmount::column(const QString &column, const QString &number)
{
    return sql(column, number) + QStringLiteral(" AS ") + column;
}
