/*
 * Formats a Decimal by a pattern: FormatNumber() splits the pattern, parses the section that fits
 * the value, and puts that section's literal text around the digits from digitsOf(). Nothing is
 * kept between calls, and the digits are handled as Decimal and text, never as floating point.
 */
#include "toolkit/NumberFormat.h"

#include <QStringList>

namespace {

// Splits the pattern into its sections at ";" outside quotes.
QStringList sections(const QString &pattern)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            // Quotes are kept, because parseSection() has to recognise the literal text again.
            cur += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last section has no ";" behind it. The list is never empty, and "0.00;" gives a second
    // section that is empty.
    out << cur;
    return out;
}

// One parsed section: ",0.0#" gives minInt 1, minDec 1, maxDec 2 and thousands.
struct Section {
    QString prefix, suffix;
    int minInt = 0;     // "0" before the point
    int minDec = 0;     // "0" after the point
    int maxDec = 0;     // "0" and "#" after the point
    bool thousands = false;
    bool hasDigits = false;
};

Section parseSection(const QString &s)
{
    Section r;
    bool afterPoint = false;
    bool seenDigit = false;
    QString literal; // literal text since the last placeholder
    QChar quote;
    for (const QChar c : s) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        const bool placeholder = c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.')
            || (c == QLatin1Char(',') && !afterPoint);
        if (!placeholder) {
            literal += c;
            continue;
        }
        if (!seenDigit) {
            r.prefix = literal;
        }
        // Literal text between placeholders is dropped; the screens use none.
        literal.clear();
        seenDigit = true;
        if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            r.thousands = true;
        } else if (afterPoint) {
            ++r.maxDec;
            // A "0" also makes the places before it compulsory: ".#0" gives minDec 2.
            if (c == QLatin1Char('0'))
                r.minDec = r.maxDec;
        } else if (c == QLatin1Char('0')) {
            ++r.minInt;
        }
    }
    // Without a placeholder the whole section is literal text, shown in place of a number.
    if (!seenDigit)
        r.prefix = literal;
    else
        r.suffix = literal;
    r.hasDigits = seenDigit;
    r.maxDec = qMin(r.maxDec, Decimal::kScale);
    r.minDec = qMin(r.minDec, r.maxDec);
    return r;
}

QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes where a multiple of three digits remains: for "1234567" before indexes 1
        // and 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

// Expects a value without sign; the callers add the sign or the section's text.
QString digitsOf(const Decimal &absValue, const Section &s)
{
    const QString fixed = absValue.toString(s.maxDec); // "1234.50" or "1234"
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? fixed : fixed.left(point);
    QString frac = point < 0 ? QString() : fixed.mid(point + 1);
    // Drops zeros that only "#" asked for: 12.5 by "0.0#" is first "12.50", then "12.5".
    while (frac.size() > s.minDec && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // "#.##" leaves a zero whole part out only when nothing follows it: 0
    // shows as "" but 0.9 as "0.9", never ".9".
    if (whole == QLatin1String("0") && s.minInt == 0 && frac.isEmpty())
        whole.clear();
    while (whole.size() < s.minInt)
        whole.prepend(QLatin1Char('0'));
    // Grouped after padding, so the added zeros count: 5 by "0,000" becomes "0005", then "0,005".
    if (s.thousands)
        whole = groupThousands(whole);
    return frac.isEmpty() ? whole : whole + QLatin1Char('.') + frac;
}

} // namespace

QString FormatNumber(const Decimal &value, const QString &pattern)
{
    if (pattern.isEmpty())
        return value.toString(-1);
    const QStringList secs = sections(pattern);
    Section pos = parseSection(secs.value(0));
    // Zero is judged after rounding, so 0.004 by "0.00;-0.00;none" shows "none".
    const Decimal rounded = value.rounded(pos.maxDec);
    if (rounded.isZero() && secs.size() >= 3 && !secs.at(2).isEmpty()) {
        const Section zero = parseSection(secs.at(2));
        return zero.prefix + (zero.hasDigits ? digitsOf(Decimal(), zero) : QString()) + zero.suffix;
    }
    if (value.isNegative() && secs.size() >= 2 && !secs.at(1).isEmpty()) {
        const Section neg = parseSection(secs.at(1));
        // Rounded again from the full value, since this section may have other decimals than the
        // positive one.
        const Decimal mag = (-value).rounded(neg.maxDec);
        return neg.prefix + (neg.hasDigits ? digitsOf(mag, neg) : QString()) + neg.suffix;
    }
    // Taken from the rounded value, so -0.04 by "0.0" shows "0.0" without a minus.
    const bool minus = rounded.isNegative();
    const QString body = pos.hasDigits ? digitsOf(minus ? -rounded : rounded, pos) : QString();
    return (minus ? QStringLiteral("-") : QString()) + pos.prefix + body + pos.suffix;
}
