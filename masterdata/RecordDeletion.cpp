/*
 * Deletes one archive row and logs it under its name, both inside one transaction.
 */
#include "masterdata/RecordDeletion.h"

#include "core/common/Messages.h"
#include "core/data/Transaction.h"

bool DeleteRowAndLog(const QString &table, const QString &nameColumn, qint64 id, const QString &logPrefix,
                     const QString &logSuffix, QString *name)
{
    Transaction tx;
    // Read before the delete, since the log entry needs the name.
    const QVariant found = Sql::scalar(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(nameColumn, table), {id});
    if (!found.isValid())
        return false;
    // Catches a row that vanished after the lookup; nothing is logged.
    if (Sql::exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), {id}) != 1)
        return false;
    WriteSystemLog(logPrefix + found.toString() + logSuffix, QStringLiteral("删除"));
    tx.commit();
    // Filled only after the commit, so a false result leaves it untouched.
    if (name)
        *name = found.toString();
    return true;
}
