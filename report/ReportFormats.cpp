#include "report/ReportFormats.h"
#include "report/ReportError.h"
#include "core/common/AmountWords.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace {

ReportFormats::AmountInWordsFn &wordsFn()
{
    static ReportFormats::AmountInWordsFn fn;
    return fn;
}

bool isDigitPlaceholder(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }
bool isCoreChar(QChar c) { return isDigitPlaceholder(c) || c == QLatin1Char(',') || c == QLatin1Char('.'); }

// The parts of a number format: literal text before and after the digits,
// grouping, and the least and most digits written.
struct NumberPattern {
    QString prefix, suffix;
    bool grouping = false;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

NumberPattern parseNumberPattern(const QString &f)
{
    NumberPattern p;
    int first = -1, last = -1;
    for (int i = 0; i < f.size(); ++i) {
        if (isDigitPlaceholder(f[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    while (first > 0 && isCoreChar(f[first - 1]))
        --first;
    while (last + 1 < f.size() && isCoreChar(f[last + 1]))
        ++last;
    p.prefix = f.left(first);
    p.suffix = f.mid(last + 1);
    const QString core = f.mid(first, last - first + 1);
    p.grouping = core.contains(QLatin1Char(','));
    const int dot = core.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? core : core.left(dot);
    const QString fracPart = dot < 0 ? QString() : core.mid(dot + 1);
    p.minInteger = int(intPart.count(QLatin1Char('0')));
    p.minDecimals = int(fracPart.count(QLatin1Char('0')));
    p.maxDecimals = p.minDecimals + int(fracPart.count(QLatin1Char('#')));
    return p;
}

bool hasDateLetter(const QString &f)
{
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
        return QDateTime(QDate(2000, 1, 1), v.toTime());
    }
    const QString t = v.toString().trimmed();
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
    for (QChar c : format)
        if (isDigitPlaceholder(c))
            return Kind::Number;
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
    const NumberPattern p = parseNumberPattern(format);
    const Decimal r = value.rounded(std::min(p.maxDecimals, Decimal::kScale));
    const bool negative = r.isNegative();
    const QString digits = (negative ? -r : r).toString(std::min(p.maxDecimals, Decimal::kScale));
    const int dot = digits.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? digits : digits.left(dot);
    QString frac = dot < 0 ? QString() : digits.mid(dot + 1);
    while (frac.size() < p.maxDecimals)
        frac += QLatin1Char('0');
    while (frac.size() > p.minDecimals && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (whole == QLatin1String("0") && p.minInteger == 0)
        whole.clear();
    while (whole.size() < p.minInteger)
        whole.prepend(QLatin1Char('0'));
    if (p.grouping) {
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    }
    QString out = p.prefix + whole;
    if (!frac.isEmpty())
        out += QLatin1Char('.') + frac;
    out += p.suffix;
    if (negative)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString ReportFormats::apply(const QVariant &value, const QString &format)
{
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
        return QLocale::c().toString(dt, format);
    }
    }
    return value.toString();
}
