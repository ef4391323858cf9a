#pragma once
// Number display patterns of the grids and labels, in the form the screens
// are described with: "0.00", ",0.00", "￥,0.00;-￥,0.00", "#,##0.###".
//   0  a digit, always shown        #  a digit, shown when significant
//   .  decimal point                ,  thousands separators in the whole part
//   ;  separates the sections for positive, negative and zero values
//   "..." or '...'  literal text; any other character is literal too.
// With one section a negative value gets a leading "-"; with a negative
// section the section's own text stands in its place. Values are rounded
// half away from zero to the pattern's decimals. An empty pattern gives the
// shortest exact form ("12.5").

#include "core/common/Decimal.h"

QString FormatNumber(const Decimal &value, const QString &pattern);
