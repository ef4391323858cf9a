#pragma once
// Opening, switching, creating and dropping the program's databases.

#include "core/data/Locator.h"
#include "core/data/Sql.h"

#include <functional>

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

// A connection of its own on the database of `connectionName`, for a reading
// spread over time (a long list read a page at a time), so the connection
// the program writes on is never held by it. An idle reader given back
// before is reused (two are kept idle a connection). `closing` is called when the reader is closed from
// outside (`close` of its connection): the user must let go of its
// statement then. Empty when `connectionName` was not opened by `open`.
// Raises DbError when the connection cannot be made.
QString takeReader(const QString &connectionName, const std::function<void()> &closing);
// The reader is idle again; the next takeReader of its connection reuses it.
// A reader left in an unknown state (`sound` false) is closed instead.
void giveBackReader(const QString &readerName, bool sound = true);

bool databaseExists(const Locator &loc);
// Creates an empty database (PostgreSQL: CREATE DATABASE; SQLite: the file).
void createDatabase(const Locator &loc);
// Removes a database (PostgreSQL: DROP DATABASE; SQLite: the file and its
// journal files). Every connection of this program to it must be closed.
void dropDatabase(const Locator &loc);

} // namespace Db
