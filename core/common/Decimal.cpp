/*
 * Turns text, doubles and database values into 64-bit counts of units, and does the rounding
 * arithmetic and printing on them. Text enters through readNumber, which parse calls with the
 * limit enforced and fromString without it, so a stored value above the limit can still be read.
 * Integer rounding goes through divRound; products and quotients are formed in 128 bits and
 * saturated to 64 only after rounding.
 */
#include "core/common/Decimal.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The result must fit 64 bits; the largest exponent asked for here is 14, eighteen fraction digits
// less the scale of four. Zero or less gives 1.
std::int64_t pow10(int n)
{
    std::int64_t r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Divides n by d (d > 0) rounding the quotient by mode.
__int128 divRound(__int128 n, __int128 d, Decimal::Rounding mode)
{
    // The magnitude is rounded and the sign put back last, so both signs behave alike: -25 / 10
    // gives -3 half away from zero and -2 half even.
    const bool neg = n < 0;
    const __int128 a = neg ? -n : n;
    __int128 q = a / d;
    const __int128 r = a % d;
    if (r != 0) {
        switch (mode) {
        case Decimal::Rounding::HalfAwayFromZero:
            if (2 * r >= d)
                ++q;
            break;
        case Decimal::Rounding::HalfEven:
            if (2 * r > d || (2 * r == d && (q & 1)))
                ++q;
            break;
        case Decimal::Rounding::Down:
            break;
        case Decimal::Rounding::Up:
            ++q;
            break;
        }
    }
    return neg ? -q : q;
}

} // namespace

namespace {

// Reads a plain decimal number; commas only between whole groups of three
// digits of the integer part. `limit` refuses magnitudes beyond the limit.
std::optional<Decimal> readNumber(const QString &input, bool limit, Decimal::ParseFailure *why)
{
    const auto fail = [why](Decimal::ParseFailure f) -> std::optional<Decimal> {
        if (why)
            *why = f;
        return std::nullopt;
    };
    const QString t = input.trimmed();
    if (t.isEmpty())
        return fail(Decimal::ParseFailure::NotANumber);
    bool neg = false;
    int i = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        neg = t[0] == QLatin1Char('-');
        i = 1;
    }
    __int128 whole = 0;
    __int128 frac = 0;   // scaled to 10^fracDigits
    int fracDigits = 0;
    bool anyDigit = false;
    bool inFrac = false;
    bool tooLarge = false;
    bool grouped = false;  // a comma was seen
    int groupDigits = 0;   // digits since the last comma (or the start)
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char(',')) {
            // A separator follows one to three leading digits, or exactly
            // three after an earlier separator, and never the fraction.
            if (inFrac || groupDigits == 0 || groupDigits > 3 || (grouped && groupDigits != 3))
                return fail(Decimal::ParseFailure::NotANumber);
            grouped = true;
            groupDigits = 0;
            continue;
        }
        if (c == QLatin1Char('.')) {
            if (inFrac || (grouped && groupDigits != 3))
                return fail(Decimal::ParseFailure::NotANumber);
            inFrac = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return fail(Decimal::ParseFailure::NotANumber);
        anyDigit = true;
        const int dgt = c.unicode() - '0';
        if (!inFrac) {
            ++groupDigits;
            // Past the 64-bit range digits are no longer added, which keeps `whole` from
            // overflowing on long input, but the scan goes on so that a later stray character
            // still reports NotANumber rather than BeyondLimit.
            if (!tooLarge) {
                whole = whole * 10 + dgt;
                if (whole > (__int128(INT64_MAX) / Decimal::kOne))
                    tooLarge = true;
            }
        } else if (fracDigits < 18) {
            // Digits past the eighteenth are checked but dropped, so frac stays below 10^18.
            frac = frac * 10 + dgt;
            ++fracDigits;
        }
    }
    // The last group is tested here only when no point has closed it, so "1,23" is refused. "5."
    // and ".5" pass; a lone "." does not.
    if (!anyDigit || (grouped && !inFrac && groupDigits != 3))
        return fail(Decimal::ParseFailure::NotANumber);
    if (tooLarge)
        return fail(Decimal::ParseFailure::BeyondLimit);
    // Up to four fraction digits are scaled up, longer fractions are rounded to the scale:
    // "1.00005" leaves frac 5 with fracDigits 5, and 5 / 10 rounds to 1, giving 10001 units.
    __int128 units = whole * Decimal::kOne;
    if (fracDigits <= Decimal::kScale)
        units += frac * pow10(Decimal::kScale - fracDigits);
    else
        units += divRound(frac, __int128(pow10(fracDigits - Decimal::kScale)), Decimal::Rounding::HalfAwayFromZero);
    // The negative side reaches one unit further, as INT64_MIN has no positive counterpart.
    if (units > (neg ? -__int128(INT64_MIN) : __int128(INT64_MAX)))
        return fail(Decimal::ParseFailure::BeyondLimit);
    const Decimal d = Decimal::fromUnits(std::int64_t(neg ? -units : units));
    if (limit && !d.withinLimit())
        return fail(Decimal::ParseFailure::BeyondLimit);
    return d;
}

} // namespace

std::optional<Decimal> Decimal::parse(const QString &text)
{
    return readNumber(text, true, nullptr);
}

std::optional<Decimal> Decimal::parse(const QString &text, ParseFailure *why)
{
    return readNumber(text, true, why);
}

QString Decimal::limitMessage(const QString &caption)
{
    return QStringLiteral("[%1]超出允许范围(最大99,999,999,999.9999)!").arg(caption);
}

QString Decimal::refusalMessage(const QString &caption, ParseFailure why)
{
    if (why == ParseFailure::BeyondLimit)
        return limitMessage(caption);
    return QStringLiteral("[%1]只能输入数字!").arg(caption);
}

Decimal Decimal::fromString(const QString &text)
{
    return readNumber(text, false, nullptr).value_or(Decimal());
}

Decimal Decimal::fromDouble(double d)
{
    if (!std::isfinite(d))
        return Decimal();
    const double scaled = std::round(d * double(kOne));
    // These bounds sit just inside the 64-bit range (about 9.223e18), because converting an
    // out-of-range double to an integer is undefined.
    if (scaled >= 9.2e18)
        return fromUnits(INT64_MAX);
    if (scaled <= -9.2e18)
        return fromUnits(INT64_MIN);
    return fromUnits(std::int64_t(scaled));
}

Decimal Decimal::fromVariant(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return Decimal();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromUnits(saturate(__int128(v.toLongLong()) * kOne));
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    default:
        return fromString(v.toString());
    }
}

Decimal Decimal::rounded(int places, Rounding mode) const
{
    if (places >= kScale)
        return *this;
    if (places < 0)
        places = 0;
    // Units in one step of the last kept place: 1.2345 to two places is 12345 / 100, rounded to
    // 123, then times 100, so 12300 units.
    const std::int64_t step = pow10(kScale - places);
    const __int128 q = divRound(m_units, step, mode);
    return fromUnits(std::int64_t(q * step));
}

QString Decimal::toString(int places) const
{
    Decimal v = places >= 0 ? rounded(places) : *this;
    std::int64_t u = v.m_units;
    // The sign is read after rounding, so -0.001 at two places prints "0.00" without a minus.
    const bool neg = u < 0;
    // Adding one before negating avoids the overflow that negating INT64_MIN would cause.
    const std::uint64_t a = neg ? std::uint64_t(-(u + 1)) + 1 : std::uint64_t(u);
    QString s = QString::number(a / kOne);
    // Padded to four digits, so 10005 units print as 1.0005 and not 1.5.
    QString frac = QStringLiteral("%1").arg(a % kOne, kScale, 10, QLatin1Char('0'));
    if (places < 0) {
        while (!frac.isEmpty() && frac.endsWith(QLatin1Char('0')))
            frac.chop(1);
    } else {
        frac = frac.left(places);
    }
    if (!frac.isEmpty())
        s += QLatin1Char('.') + frac;
    if (neg && (a != 0))
        s.prepend(QLatin1Char('-'));
    return s;
}

Decimal operator*(Decimal a, Decimal b)
{
    const __int128 p = __int128(a.m_units) * b.m_units;
    return Decimal::fromUnits(Decimal::saturate(divRound(p, Decimal::kOne, Decimal::Rounding::HalfAwayFromZero)));
}

Decimal Decimal::product(Decimal a, Decimal b, int places, Rounding mode)
{
    places = std::clamp(places, 0, kScale);
    const std::int64_t step = pow10(kScale - places);
    const __int128 p = __int128(a.m_units) * b.m_units;
    // One division removes both the extra scale of the product and the unwanted places. 0.0099 *
    // 0.5 to two places is 495000 / 1000000, which rounds to 0; rounding first to 0.0050 would
    // have ended at 0.01.
    const __int128 q = divRound(p, __int128(kOne) * step, mode);
    return fromUnits(saturate(q * step));
}

Decimal operator/(Decimal a, Decimal b)
{
    if (b.m_units == 0)
        throw std::domain_error("division by zero");
    // Scaled up before dividing to keep four decimals: 1 / 3 is 100000000 / 30000 = 3333 units.
    __int128 n = __int128(a.m_units) * Decimal::kOne;
    __int128 d = b.m_units;
    // divRound needs a positive divisor, so the sign moves to the numerator.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return Decimal::fromUnits(Decimal::saturate(divRound(n, d, Decimal::Rounding::HalfAwayFromZero)));
}
