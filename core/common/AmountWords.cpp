#include "core/common/AmountWords.h"

#include <cstdint>

namespace {
const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
// Unit of the integer digit at place i (1 = units): 圆 拾 佰 仟 万 拾 佰 仟 亿
// 拾 佰 仟 万. The places above the thirteenth (up to the largest amount a
// Decimal holds) continue the ten-thousand group: 拾 佰.
const QString kUnits = QStringLiteral("圆拾佰仟万拾佰仟亿拾佰仟万拾佰");

// Places that close a group: their unit is written even when the digit is 0.
bool isGroupPlace(int place)
{
    return place == 1 || place == 5 || place == 9 || place == 13;
}
} // namespace

QString IfThenStr(bool condition, const QString &a, const QString &b)
{
    return condition ? a : b;
}

QString AmountInChineseWords(const Decimal &amount)
{
    // The absolute value in cents, rounded half away from zero. Computed
    // unsigned so that even the most negative Decimal has an absolute value.
    const std::int64_t units = amount.units();
    const std::uint64_t absUnits = units < 0 ? std::uint64_t(0) - std::uint64_t(units) : std::uint64_t(units);
    const std::uint64_t perCent = std::uint64_t(Decimal::kOne / 100);
    const std::uint64_t cents = (absUnits + perCent / 2) / perCent;
    if (cents == 0)
        return kDigits.left(1);

    const bool belowOne = cents < 100;
    const QString whole = QString::number(cents / 100);
    const int jiao = int(cents % 100 / 10);
    const int fen = int(cents % 10);

    // Integer part, from the units place upwards; each place's text goes in
    // front of what is gathered so far.
    QString integerText;
    bool lowerWasZero = belowOne; // the place below the units counts as zero only below one
    for (int place = 1; place <= whole.size(); ++place) {
        const int digit = whole.at(whole.size() - place).digitValue();
        const QChar unit = kUnits.at(place - 1);
        QString piece;
        if (digit != 0) {
            piece = kDigits.at(digit) + QString(unit);
        } else if (isGroupPlace(place)) {
            if (place != 1 || !belowOne)
                piece = QString(unit);
        } else if (!lowerWasZero) {
            piece = kDigits.left(1);
        }
        integerText.prepend(piece);
        lowerWasZero = digit == 0;
    }
    // A ten-thousand group that is all zeros under 亿 drops its 万.
    integerText.replace(QStringLiteral("亿万"), QStringLiteral("亿"));

    QString fractionText = fen != 0 ? kDigits.at(fen) + QStringLiteral("分") : QStringLiteral("整");
    if (jiao != 0)
        fractionText.prepend(kDigits.at(jiao) + QStringLiteral("角"));
    else if (fen != 0 && !belowOne)
        fractionText.prepend(kDigits.left(1));

    return IfThenStr(amount.isNegative(), QStringLiteral("-"), QString()) + integerText + fractionText;
}
