#pragma once
// Numbered schema migrations, applied when a connection opens and recorded in
// the table schema_version, so an existing shop's database upgrades in place.
//
// A migration is either a file core/data/schema/NNNN_name.sql (compiled into
// the program; statements end with ";" at the end of a line; lines between
// "-- @sqlite" or "-- @postgresql" and "-- @end" run on that engine only;
// placeholders as Dialect::expandDdl says) or a step registered in code with
// MigrationRegistrar for work SQL cannot express. All pending migrations run
// in one transaction: a database is either upgraded completely or not at all.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace Migrations {

using Step = std::function<void(QSqlDatabase &db)>;

struct Migration {
    int version = 0;
    QString name;
    QStringList statements; // for file migrations
    Step step;              // for code migrations
};

// All known migrations ordered by version. Two migrations with one number
// are a programming error and abort the start.
QList<Migration> all();
// Applies what is missing; returns how many migrations ran. Raises DbError.
int apply(QSqlDatabase &db);
int latestVersion();
int currentVersion(QSqlDatabase &db);
// Splits a migration file into statements for the engine of `db`.
QStringList splitStatements(const QString &text, bool sqlite);

struct Registrar {
    Registrar(int version, const char *name, Step step);
};

} // namespace Migrations
