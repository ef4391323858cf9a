#pragma once
// A change of a stored quantity relative to the value the database holds at
// the moment of the change, on one row chosen by its id:
//
//   UPDATE table SET column = ROUND(COALESCE(column, 0) + delta, places)
//   WHERE id = ? [AND COALESCE(column, 0) + delta >= floor] [AND extra]
//
// The test and the write are one statement, so two workstations changing
// the same row at once can neither overdraw it nor lose each other's change.
// A change that matched no row (row gone, floor or extra condition not met)
// returns false and writes nothing; the caller decides what that means.
// Balances of cards and quantities of stock rows are changed this way.

#include "core/common/Decimal.h"
#include "core/data/Sql.h"

#include <optional>

struct RelativeChange {
    QString table;                // fixed text from code
    QString column;               // fixed text from code
    qint64 id = 0;
    Decimal delta;                // added to the stored value (negative lowers it)
    std::optional<Decimal> floor{}; // the changed value must stay at or above it
    int places = 4;               // rounding of the stored value (REAL columns on SQLite)
    // A further condition on the row, fixed text from code with "?" for
    // `extraValues` ("kbs = ?", "yxqz >= ?"); empty for none.
    QString extraCondition{};
    QVariantList extraValues{};
};

namespace RelativeUpdate {

// Applies the change; true when the row was changed. Raises DbError when
// the statement fails or when a table or column name is not a plain
// identifier.
bool apply(const RelativeChange &change, const QString &connection = Db::kConn);

// The statement and its values as apply runs them (for the tests).
QString statement(const RelativeChange &change);
QVariantList values(const RelativeChange &change);

} // namespace RelativeUpdate
