#pragma once
// The one- and two-character pieces of every vehicle's plate and plate
// initials (KHGL003_PLATE_GRAM, migration 0355), from which the plate
// drop-downs find a short typed text in plate order. Triggers on KHGL003
// keep the pieces true; this fills them where they are missing.

#include <QSqlDatabase>

namespace PlateGrams {

// Fills the pieces of every vehicle when the table holds none while
// vehicles exist (a database made before the table, or restored from an
// older backup), in one write transaction; does nothing otherwise. Returns
// the rows added. Raises DbError.
int fillIfEmpty(QSqlDatabase &db);

} // namespace PlateGrams
