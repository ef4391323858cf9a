#pragma once
// Deleting one archive row together with its system-log entry.

#include <QString>

// Deletes the row `id` of `table` and, in the same transaction, logs
// `logPrefix` + the row's `nameColumn` + `logSuffix` with the operation "删除".
// Table and column are fixed text from code. Hands back the deleted row's
// name; false (nothing logged) when the row was gone. Raises DbError.
bool DeleteRowAndLog(const QString &table, const QString &nameColumn, qint64 id, const QString &logPrefix,
                     const QString &logSuffix, QString *name = nullptr);
