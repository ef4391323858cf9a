#pragma once
// Account sets: creating a set's database from the program's own schema,
// renaming sets and dropping them. The list FZ001 lives in the built-in
// database (connection Conn_zt).

#include "shell/LoginOps.h"

#include <QString>

namespace AccountSetOps {

// The database name of the next set for a list of `rowCount` rows:
// "TARNDB1" for 0 or 1 rows, else "TARNDB" followed by the count.
QString databaseNameFor(int rowCount);
// Sets may be created while the list holds fewer rows than this.
inline constexpr int kMaxRows = 5;
// The locator of a set's database: beside the built-in database and named
// after it, followed by the set's number ("sqlite:Data/TARNDB1.db",
// "postgresql://host:5432/tarndb1"); TData::locatorForName.
QString locatorFor(const QString &databaseName);

int rowCount();
// The database name a new set gets while the list holds `rowCount` rows:
// databaseNameFor(rowCount), or the next "TARNDB<n>" when a row or a
// database already has that name.
QString freeDatabaseName(int rowCount);

struct CreateResult {
    bool tooMany = false; // refused: the list is full
    AccountSet set;       // the new row
};
// Creates a set named `typedName` (stored as typed): a new database with the
// program's schema, seed rows and built-in administrators, then its FZ001
// row. All or nothing: on failure no database this call made and no row is
// left behind. Raises DbError.
CreateResult create(const QString &typedName);

// Renames the set; false when no row has that id.
bool rename(qint64 id, const QString &typedName);

// The built-in set: database "TARNDB" or marked bs "Y".
bool isBuiltIn(const AccountSet &set);

// Drops the set's database (SQLite: the file, which no one may have open;
// PostgreSQL: DROP DATABASE) and removes its row; the row goes only when its
// database is gone, and a row whose database is already missing is removed.
// Refuses the database the program is working on. Raises DbError.
void drop(const AccountSet &set);

} // namespace AccountSetOps
