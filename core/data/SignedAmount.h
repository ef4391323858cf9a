#pragma once
// The sign of a document's money. A sales return ("TH") and a return to the
// supplier ("RT") move money the other way, so their amounts count
// negative; every other document counts positive. The kind is the number's
// prefix (never a letter pair found anywhere in it). Every list, footer,
// statistic, settlement and the cash journal takes the sign from here; the
// schema's views write it as {{SIGNED(amount, number)}}, which the schema
// expansion (BackupFormat::SchemaScript) turns into the same SQL.

#include "core/common/Decimal.h"

#include <QString>

namespace SignedAmount {

// True for the number of a sales return or of a return to the supplier.
bool isReturn(const QString &number);
// -1 for a return, else +1.
int sign(const QString &number);
// The amount with the sign of its document.
Decimal of(const QString &number, const Decimal &amount);
// The same in SQL: `amount` (NULL read as 0) negated when `number` names a
// return. Both are expressions fixed in code (column names, not typed text).
//   CASE WHEN ywdh LIKE 'TH%' OR ywdh LIKE 'RT%' THEN -COALESCE(x, 0) ELSE COALESCE(x, 0) END
QString sql(const QString &amount, const QString &number = QStringLiteral("ywdh"));
// sql(column, number) AS column, for a select list.
QString column(const QString &column, const QString &number = QStringLiteral("ywdh"));

} // namespace SignedAmount
