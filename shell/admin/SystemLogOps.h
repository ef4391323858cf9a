#pragma once
// Reading, deleting and clearing the system log, and its two switches.

#include "toolkit/ListSource.h"

#include <QDateTime>
#include <QString>
#include <optional>

struct SystemLogFilter {
    QString user;              // empty: every user
    bool exact = true;         // 精确查询: equal; 模糊查询: contains
    std::optional<QDateTime> from; // ticked 时间从
    std::optional<QDateTime> to;   // ticked 时间至
};

namespace SystemLogOps {

// The entries the filter selects: the user equal to or containing the typed
// name (case ignored); both bounds give the range with both ends, only the
// first that very second, only the second everything up to it, none all.
SqlCondition condition(const SystemLogFilter &f);
// The entries the filter selects (the columns the log screen shows),
// newest first.
ListSource entries(const SystemLogFilter &f);
// Deletes one entry and logs the deletion.
void deleteEntry(qint64 id);
// Deletes every entry of the shop and logs the clearing.
void clearShop();
// Stores the log switch and the delete switch on the shop's newest parameter
// row (creating the row when the shop has none).
void saveSettings(bool logOn, bool deleteAllowed);

} // namespace SystemLogOps
