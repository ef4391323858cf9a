#pragma once
// The one- to three-character pieces of every vehicle's plate and plate
// initials (KHGL003_PLATE_GRAM, migrations 0355 and 0356), from which the
// plate drop-downs find a short typed text in plate order. Triggers on KHGL003
// keep the pieces true; this fills them where they are missing.

#include <QSqlDatabase>

namespace PlateGrams {

// The longest piece kept: a typed text up to this long is looked up whole.
constexpr int kLongest = 3;

// Fills the pieces of every vehicle when the table holds none while
// vehicles exist (a database made before the table or before its
// three-character pieces, or restored from an older backup), in one write
// transaction; does nothing otherwise. Returns
// the rows added. Raises DbError.
int fillIfEmpty(QSqlDatabase &db);

} // namespace PlateGrams
