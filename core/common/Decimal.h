#pragma once
// Exact decimal numbers for money, prices, quantities and ratios.
// A value is a 64-bit count of ten-thousandths, so every amount the shop
// deals in (to the cent, prices to four places) is held without binary
// rounding error.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

class Decimal {
public:
    static constexpr int kScale = 4;
    static constexpr std::int64_t kOne = 10000;

    enum class Rounding { HalfAwayFromZero, HalfEven, Down /* toward zero */, Up /* away from zero */ };

    constexpr Decimal() = default;
    constexpr Decimal(int whole) : m_units(std::int64_t(whole) * kOne) {}
    static constexpr Decimal fromUnits(std::int64_t units) { Decimal d; d.m_units = units; return d; }

    // Parses "123", "-1.5", "1,234.56", " 0.0001 ". Digits beyond the fourth
    // decimal are rounded half away from zero. Returns nullopt for anything
    // that is not a plain decimal number (including "", "1-2", "--", "1e5").
    static std::optional<Decimal> parse(const QString &text);
    // Like parse, but an empty or invalid text yields zero.
    static Decimal fromString(const QString &text);
    // Reads a value as the database returns it (text, integer or REAL).
    // Doubles are rounded to four places, which is exact for every value a
    // NUMERIC(18,4) column can hold.
    static Decimal fromVariant(const QVariant &v);
    static Decimal fromDouble(double d);

    std::int64_t units() const { return m_units; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }

    Decimal rounded(int places, Rounding mode = Rounding::HalfAwayFromZero) const;
    // Integer part (toward zero) and the fraction in ten-thousandths.
    std::int64_t wholePart() const { return m_units / kOne; }

    // Text with exactly `places` decimals (rounded half away from zero);
    // places < 0 prints the shortest form without trailing zeros.
    QString toString(int places = -1) const;
    // Value to bind to a statement: text, so neither engine sees a double.
    QVariant toVariant() const { return QVariant(toString()); }
    double toDouble() const { return double(m_units) / double(kOne); }

    friend Decimal operator+(Decimal a, Decimal b) { return fromUnits(a.m_units + b.m_units); }
    friend Decimal operator-(Decimal a, Decimal b) { return fromUnits(a.m_units - b.m_units); }
    Decimal operator-() const { return fromUnits(-m_units); }
    // Products and quotients are rounded half away from zero to four places.
    friend Decimal operator*(Decimal a, Decimal b);
    friend Decimal operator/(Decimal a, Decimal b); // b must not be zero
    Decimal &operator+=(Decimal o) { m_units += o.m_units; return *this; }
    Decimal &operator-=(Decimal o) { m_units -= o.m_units; return *this; }
    friend auto operator<=>(Decimal a, Decimal b) = default;
    friend bool operator==(Decimal a, Decimal b) = default;

private:
    std::int64_t m_units = 0;
};

#include <QMetaType>
Q_DECLARE_METATYPE(Decimal)
