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
// Expands the placeholders {{ID}}, {{MONEY}}, {{BLOB}} and
// {{SIGNED(amount, number)}} (signedAmountSql of the two expressions).
QString expand(QString sql, bool sqlite);
// The sign of a document's money, the one rule of the schema's views and of
// SignedAmount: a sales return ("TH") and a return to the supplier ("RT")
// count negative, by the number's prefix.
const QStringList &returnPrefixes();
// `amount` (NULL read as 0) negated when `number` starts with a return
// prefix; both are expressions written in code or in a schema file:
//   CASE WHEN ywdh LIKE 'TH%' OR ywdh LIKE 'RT%' THEN -COALESCE(x, 0) ELSE COALESCE(x, 0) END
QString signedAmountSql(const QString &amount, const QString &number);
// The table that records applied schema versions.
QString versionTableDdl();
// Raises BackupError(NewerSchema) unless every version is shipped.
void requireShipped(const QList<int> &versions);
// Creates the version table and runs the statements of `versions`, in order,
// on db (inside the caller's transaction). Seed rows the files insert stay;
// the restore empties the tables before loading.
void build(const QSqlDatabase &db, const QList<int> &versions);

} // namespace BackupFormat::SchemaScript
