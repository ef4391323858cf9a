#pragma once
// What the restore tool does apart from its window: the database name it
// proposes for a backup file, where a database of that name lives, and the
// restore itself.

#include "backup/BackupFile.h"
#include "restore/RestoreSettings.h"

#include <QString>

namespace Restore {

// The part of the file name before its first "_" (empty when the name starts
// with "_"), else the whole file name with its extension: a backup written by
// the program, "TARNDB_2024-03-01 14.05.09", proposes "TARNDB".
QString proposedDatabaseName(const QString &fileName);

// Why a database name cannot be used; empty when it can. On SQLite the name
// becomes a file name, so it must not leave the data folder.
QString nameProblem(const QString &name, const Settings &settings);

// The database of that name: on SQLite the file Data/<name>.db in the data
// folder, on PostgreSQL the database of that name in lower case (as the
// program names its databases on the server).
BackupFormat::DatabaseRef targetFor(const QString &name, const Settings &settings);

} // namespace Restore
