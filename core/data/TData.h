#pragma once
// The data module: the business connection Conn and the connection Conn_zt
// to the built-in database, opened from driver-neutral locators.

#include "core/data/Db.h"

namespace TData {

// Locator of the built-in database TARNDB (installation settings).
QString builtinLocator();
// Opens Conn_zt and Conn on the built-in database, creating the database,
// its schema and its account-set row on first start. Raises DbError.
void openBuiltin();
// Points Conn at another database (schema brought up to date first). On
// failure Conn stays where it was. Raises DbError.
void switchBusiness(const QString &locator);
// True when `locator` names the database Conn is on.
bool isCurrentBusiness(const QString &locator);
// The locator of the database named `databaseName` beside the built-in one,
// on the engine, server and port of the installation settings: "TARNDB1"
// with the built-in "sqlite:Data/TARNDB.db" is "sqlite:Data/TARNDB1.db", with
// "postgresql://host:5432/tarndb" it is "postgresql://host:5432/tarndb1".
QString locatorForName(const QString &databaseName);
// The locator of an account set's database from its FZ001 row: the built-in
// database for the built-in set (sjk "TARNDB" or bs "Y"); else the database
// named in ljc, which holds the database name only. A row of an older
// program holds a whole locator: it is used as it is while it names the
// installation's engine and server, else its database name is.
QString setLocator(const QString &sjk, const QString &bs, const QString &ljc);
// Whether two locators name one database.
bool sameDatabase(const QString &a, const QString &b);

} // namespace TData
