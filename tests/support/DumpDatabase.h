#pragma once
// Reads every table of a database into comparable text: one string per row,
// rows sorted, values normalised across engines (NUMERIC values as decimals
// with four places, binary values as hex, NULL marked), so a database and its
// restored copy, on the same or on the other engine, compare equal exactly
// when they hold the same rows.

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace TestSupport {

// Lower-case table name -> sorted rows. SQLite's own tables and the search
// mirrors (ContainsMirrors, derived from their tables) are left out.
QMap<QString, QStringList> dumpDatabase(const QSqlDatabase &db);
QMap<QString, QStringList> dumpDatabase(const QString &locator);

// A short description of the first difference between two dumps; empty when equal.
QString firstDifference(const QMap<QString, QStringList> &a, const QMap<QString, QStringList> &b);

} // namespace TestSupport
