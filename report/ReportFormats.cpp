/*
 * Turns a value into the text a report box shows, led by a format whose kind is worked out from
 * its characters. apply() lets null values out first, then asks kindOf(), which validates through
 * check() and raises ReportError for a format it cannot place, and finally takes the plain,
 * number, words or date path. A value that cannot be read as the number or date its format asks
 * for comes out as its own text instead of raising. The words routine sits in one process-wide
 * slot that setAmountInWords() fills and amountInWords() reads.
 */
#include "report/ReportFormats.h"
#include "report/ReportError.h"
#include "core/common/AmountWords.h"
#include "toolkit/NumberFormat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace {

ReportFormats::AmountInWordsFn &wordsFn()
{
    // Created on the first call, so it does not depend on the order in which other static objects
    // are set up. It starts empty, which amountInWords() reads as the built-in routine.
    static ReportFormats::AmountInWordsFn fn;
    return fn;
}

bool isDigitPlaceholder(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }
bool hasDateLetter(const QString &f)
{
    // Case counts here: M is a month and m a minute, while D or Y alone does not make a date
    // format.
    static const QString letters = QStringLiteral("yMdhHmsz");
    for (QChar c : f)
        if (letters.contains(c))
            return true;
    return false;
}

// A date, a time or a stamp read from a value as the database or a caller
// hands it over; invalid when the value is none of these.
QDateTime readDateTime(const QVariant &v, bool *timeOnly)
{
    *timeOnly = false;
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QTime) {
        *timeOnly = true;
        // A bare time borrows 2000-01-01 because a QDateTime needs a valid date; a format with
        // date letters would print that day.
        return QDateTime(QDate(2000, 1, 1), v.toTime());
    }
    const QString t = v.toString().trimmed();
    // fromString() must match the whole text, so each separator and the fraction need a pattern of
    // their own: "2024-05-01 08:30:00.250" fails the first two and matches the third.
    for (const char *f : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-ddThh:mm:ss.zzz"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid())
        return QDateTime(d, QTime(0, 0));
    const QTime tm = QTime::fromString(t, QStringLiteral("hh:mm:ss"));
    if (tm.isValid()) {
        *timeOnly = true;
        return QDateTime(QDate(2000, 1, 1), tm);
    }
    return {};
}

QString plainText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal::fromVariant(v).toString();
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    default:
        return v.toString();
    }
}

} // namespace

void ReportFormats::setAmountInWords(AmountInWordsFn fn) { wordsFn() = std::move(fn); }

QString ReportFormats::amountInWords(const Decimal &amount)
{
    // The program's own amount in Chinese capital numerals unless a test
    // has put another routine in its place.
    if (!wordsFn())
        return AmountInChineseWords(amount);
    return wordsFn()(amount);
}

ReportFormats::Kind ReportFormats::kindOf(const QString &format)
{
    const QString msg = check(format);
    if (!msg.isEmpty())
        throw ReportError(msg);
    if (format.isEmpty())
        return Kind::Plain;
    if (format == kAmountInWords)
        return Kind::AmountInWords;
    // A digit placeholder decides before any date letter is considered, so "yyyy-00" counts as a
    // number format.
    for (QChar c : format)
        if (isDigitPlaceholder(c))
            return Kind::Number;
    // check() has passed and no placeholder was found, so the format must hold a date letter.
    return Kind::DateTime;
}

QString ReportFormats::check(const QString &format)
{
    if (format.isEmpty() || format == kAmountInWords)
        return {};
    for (QChar c : format)
        if (isDigitPlaceholder(c))
            return {};
    if (hasDateLetter(format))
        return {};
    return QStringLiteral("无法识别的显示格式\"%1\"").arg(format);
}

QString ReportFormats::formatNumber(const Decimal &value, const QString &format)
{
    // The one number format of the program: reports write an amount as the
    // screens' grids and labels do (sections for negative and zero values
    // included).
    return FormatNumber(value, format);
}

QString ReportFormats::apply(const QVariant &value, const QString &format)
{
    // This comes before kindOf(), so an unusable format raises nothing while the value is null.
    if (!value.isValid() || value.isNull())
        return {};
    switch (kindOf(format)) {
    case Kind::Plain:
        return plainText(value);
    case Kind::Number:
    case Kind::AmountInWords: {
        std::optional<Decimal> d;
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            d = Decimal::fromVariant(value);
            break;
        default:
            // Other types, text included, must parse as a whole number text; d stays empty when
            // they do not.
            d = Decimal::parse(value.toString());
        }
        if (!d)
            return value.toString();
        return kindOf(format) == Kind::Number ? formatNumber(*d, format) : amountInWords(*d);
    }
    case Kind::DateTime: {
        bool timeOnly = false;
        const QDateTime dt = readDateTime(value, &timeOnly);
        if (!dt.isValid())
            return value.toString();
        // The C locale keeps month and day names in English whatever the system language is.
        return QLocale::c().toString(dt, format);
    }
    }
    return value.toString();
}
