#pragma once
// The program's database structure as the backup format rebuilds it: the
// numbered schema files that ship with the program (the same files the main
// program applies when it opens a database), split and expanded for one
// engine. A backup file carries only data and the list of schema versions it
// was taken at; the restore runs the shipped statements of those versions, so
// no SQL text ever travels inside a backup file.

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace BackupFormat::SchemaScript {

// version -> the schema file's text, for every shipped schema file.
const QMap<int, QString> &shipped();
// The statements of one shipped version for an engine; BackupError(NewerSchema)
// when the version is not shipped with this program.
QStringList statements(int version, bool sqlite);
// Splits a schema file into statements (statements end with ";" at a line's
// end; "-- @sqlite" / "-- @postgresql" ... "-- @end" blocks belong to one
// engine; trigger and function bodies stay whole).
QStringList splitStatements(const QString &text, bool sqlite);
// Expands the placeholders {{ID}}, {{MONEY}} and {{BLOB}}.
QString expand(QString sql, bool sqlite);
// The table that records applied schema versions.
QString versionTableDdl();
// Raises BackupError(NewerSchema) unless every version is shipped.
void requireShipped(const QList<int> &versions);
// Creates the version table and runs the statements of `versions`, in order,
// on db (inside the caller's transaction). Seed rows the files insert stay;
// the restore empties the tables before loading.
void build(const QSqlDatabase &db, const QList<int> &versions);

} // namespace BackupFormat::SchemaScript
