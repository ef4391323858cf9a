#pragma once
// Opening, switching, creating and dropping the program's databases.

#include "core/data/Locator.h"
#include "core/data/Sql.h"

namespace Db {

// Opens `connectionName` on the database of `locator` and brings its schema up
// to date. The new connection is opened and upgraded under a scratch name
// first; only when that succeeded does it replace the old connection of that
// name, so a failure leaves the old one in force. Raises DbError.
void open(const QString &connectionName, const QString &locator);
// Opens a connection that is not kept under a program name (tools, tests,
// threads). The caller removes it with QSqlDatabase::removeDatabase.
QSqlDatabase openRaw(const QString &connectionName, const Locator &loc);
void close(const QString &connectionName);
// The locator a connection was opened on (empty when none).
QString locatorOf(const QString &connectionName = kConn);

bool databaseExists(const Locator &loc);
// Creates an empty database (PostgreSQL: CREATE DATABASE; SQLite: the file).
void createDatabase(const Locator &loc);
// Removes a database (PostgreSQL: DROP DATABASE; SQLite: the file and its
// journal files). Every connection of this program to it must be closed.
void dropDatabase(const Locator &loc);

} // namespace Db
