#pragma once
// Display formats of report text boxes: numbers ("￥,0.00", "0.0000",
// "#,##0.00"), dates and times ("yyyy-MM-dd", "yyyy年MM月dd日", "hh:mm:ss")
// and the amount in Chinese capital numerals ("大写"). The amount-in-words
// routine is registered by name at start-up, so the layer does not depend on
// where it lives.

#include "core/common/Decimal.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace ReportFormats {

// The format word that writes an amount in Chinese capital numerals.
inline const QString kAmountInWords = QStringLiteral("大写");

using AmountInWordsFn = std::function<QString(const Decimal &)>;
// Puts another routine behind "大写" (tests); an empty one restores the
// program's AmountInChineseWords.
void setAmountInWords(AmountInWordsFn fn);
// The amount in Chinese capital numerals, as "大写" prints it.
QString amountInWords(const Decimal &amount);

enum class Kind { Plain, Number, DateTime, AmountInWords };
// What a format text asks for; Plain for an empty format. Raises ReportError
// for a text that is none of the kinds above.
Kind kindOf(const QString &format);
// Empty text when the format is usable, else why not.
QString check(const QString &format);

// Writes a value by a format. Empty and null values give an empty text; a
// value that is not a number (number formats) or not a date (date formats)
// is written as it is. Without a format, a value read from the database is
// written as text, numbers without trailing zeros.
QString apply(const QVariant &value, const QString &format);
// Number format applied to an exact amount.
QString formatNumber(const Decimal &value, const QString &format);

} // namespace ReportFormats
