#pragma once
// Deletes one row by its id and writes the system log ("删除" with the
// description) in one transaction: false when the row was already gone.

#include <QString>

bool RemoveLogged(const QString &table, qint64 id, const QString &description);
