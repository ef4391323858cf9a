#pragma once
// Exact decimal numbers for money, prices, quantities and ratios.
// A value is a 64-bit count of ten-thousandths, so every amount the shop
// deals in (to the cent, prices to four places) is held without binary
// rounding error.
//
// The limit. Money and quantities are stored as NUMERIC(18,4) on
// PostgreSQL but as REAL (a double) on SQLite, and a double keeps
// ten-thousandths exactly only up to about 9·10^11. Every amount and
// quantity the program accepts therefore stays within
// ±99,999,999,999.9999 (kLimitUnits): such a value goes into either engine
// as text and comes back, as NUMERIC text or as a double rounded to four
// places, unchanged. Entry boxes and imports refuse a larger value (parse),
// and every operation checks its amounts with withinLimit() before it
// writes, so nothing larger is ever stored.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

class Decimal {
public:
    static constexpr int kScale = 4;
    static constexpr std::int64_t kOne = 10000;
    // 99,999,999,999.9999 in ten-thousandths.
    static constexpr std::int64_t kLimitUnits = 999'999'999'999'999;

    enum class Rounding { HalfAwayFromZero, HalfEven, Down /* toward zero */, Up /* away from zero */ };
    // Why parse refused a text.
    enum class ParseFailure { NotANumber, BeyondLimit };

    constexpr Decimal() = default;
    constexpr Decimal(int whole) : m_units(std::int64_t(whole) * kOne) {}
    static constexpr Decimal fromUnits(std::int64_t units) { Decimal d; d.m_units = units; return d; }

    // Parses typed or imported text: "123", "-1.5", "1,234.56", " 0.0001 ".
    // A comma is a thousands separator only: it must stand between whole
    // groups of three digits of the integer part ("1,234,567.5"); "3,5" or
    // "1,2" are refused, never read as 35 or 12. Digits beyond the fourth
    // decimal are rounded half away from zero. Returns nullopt for anything
    // that is not a plain decimal number (including "", "1-2", "--", "1e5")
    // and for a value beyond the limit; `why` (when given) says which.
    static std::optional<Decimal> parse(const QString &text);
    static std::optional<Decimal> parse(const QString &text, ParseFailure *why);
    // A stored value as text (no limit applied); empty or invalid text
    // yields zero.
    static Decimal fromString(const QString &text);
    // Reads a value as the database returns it (NUMERIC as text on
    // PostgreSQL, integer or REAL on SQLite). A double is rounded to four
    // places, which gives back exactly every value within the limit.
    static Decimal fromVariant(const QVariant &v);
    static Decimal fromDouble(double d);

    std::int64_t units() const { return m_units; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }
    bool withinLimit() const { return m_units >= -kLimitUnits && m_units <= kLimitUnits; }
    static Decimal limit() { return fromUnits(kLimitUnits); }

    // "[caption]只能输入数字!" or, for a value beyond the limit,
    // limitMessage(caption): what a box says when parse refuses its text.
    static QString refusalMessage(const QString &caption, ParseFailure why);
    // "[caption]超出允许范围(最大99,999,999,999.9999)!"
    static QString limitMessage(const QString &caption);

    Decimal rounded(int places, Rounding mode = Rounding::HalfAwayFromZero) const;
    // Integer part (toward zero) and the fraction in ten-thousandths.
    std::int64_t wholePart() const { return m_units / kOne; }

    // Text with exactly `places` decimals (rounded half away from zero);
    // places < 0 prints the shortest form without trailing zeros.
    QString toString(int places = -1) const;
    // Value to bind to a statement: text, so neither engine sees a double.
    QVariant toVariant() const { return QVariant(toString()); }
    double toDouble() const { return double(m_units) / double(kOne); }

    // Results that do not fit 64 bits saturate (and so fail withinLimit)
    // instead of wrapping round to a plausible wrong amount.
    friend Decimal operator+(Decimal a, Decimal b) { return fromUnits(saturate(__int128(a.m_units) + b.m_units)); }
    friend Decimal operator-(Decimal a, Decimal b) { return fromUnits(saturate(__int128(a.m_units) - b.m_units)); }
    Decimal operator-() const { return fromUnits(saturate(-__int128(m_units))); }
    // Products and quotients are rounded half away from zero to four places.
    friend Decimal operator*(Decimal a, Decimal b);
    friend Decimal operator/(Decimal a, Decimal b); // b must not be zero
    // a * b rounded once, from the exact product, to `places` (0 to 4):
    // what ROUND(a * b, places) gives in SQL (a * b then rounded would round
    // twice, first to four places).
    static Decimal product(Decimal a, Decimal b, int places, Rounding mode = Rounding::HalfAwayFromZero);
    Decimal &operator+=(Decimal o) { return *this = *this + o; }
    Decimal &operator-=(Decimal o) { return *this = *this - o; }
    friend auto operator<=>(Decimal a, Decimal b) = default;
    friend bool operator==(Decimal a, Decimal b) = default;

private:
    static constexpr std::int64_t saturate(__int128 v)
    {
        return v > INT64_MAX ? INT64_MAX : v < INT64_MIN ? INT64_MIN : std::int64_t(v);
    }
    std::int64_t m_units = 0;
};

#include <QMetaType>
Q_DECLARE_METATYPE(Decimal)
