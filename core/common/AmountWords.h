#pragma once
// An amount of money in Chinese capital numerals (大写), as printed on
// settlements, sales and purchase documents.

#include "core/common/Decimal.h"

#include <QString>

// The amount rounded to the cent (half away from zero) in capital numerals:
// 壹圆零伍分, 壹拾万圆整, 伍角整, -壹拾圆整; "零" for an amount that rounds to
// zero. A negative amount is written as its absolute value after a "-".
QString AmountInChineseWords(const Decimal &amount);

// a when the condition holds, else b.
QString IfThenStr(bool condition, const QString &a, const QString &b);
