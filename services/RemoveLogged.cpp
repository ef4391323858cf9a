/*
 * Removes a row and logs the removal together: the commit comes only after both the delete and the
 * log entry.
 */
#include "services/RemoveLogged.h"

#include "core/common/Messages.h"
#include "core/data/Transaction.h"

bool RemoveLogged(const QString &table, qint64 id, const QString &description)
{
    Transaction tx;
    if (Sql::exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), {id}) != 1)
        return false;
    WriteSystemLog(description, QStringLiteral("删除"));
    tx.commit();
    return true;
}
