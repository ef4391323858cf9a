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
// Whether two locators name one database.
bool sameDatabase(const QString &a, const QString &b);

} // namespace TData
