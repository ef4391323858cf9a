/*
 * Guards writes to a document: the caller's transaction locks and re-reads the head row, then
 * dialog figures can be compared with sums read from the lines under that lock. Refusals are
 * exceptions, so the caller must let its transaction roll back. Nothing here begins or commits
 * one.
 */
#include "core/data/HeadLock.h"

#include "core/data/Dialect.h"
#include "core/data/Transaction.h"

QString HeadLock::tableName(Table table)
{
    switch (table) {
    case Table::WXGL001:
        return QStringLiteral("WXGL001");
    case Table::JHGL001:
        return QStringLiteral("JHGL001");
    case Table::KCGL004:
        return QStringLiteral("KCGL004");
    case Table::XSGL001:
        break;
    }
    return QStringLiteral("XSGL001");
}

QString HeadLock::changedText() { return QStringLiteral("此单据己被其他工作站修改,请重新查询!"); }

QString HeadLock::lock(const Head &head, const QStringList &expected, const Refusal &refuse)
{
    // Outside a transaction the row lock would end with the SELECT itself, and the state returned
    // could be outdated before the caller writes.
    if (!Transaction::active(head.conn))
        throw DbError(QStringLiteral("单据[%1]的修改必须在事务中进行").arg(head.number));
    const bool postgres = Dialect::of(Db::database(head.conn)).isPostgres();
    SqlQuery q(head.conn);
    // SQLite has no FOR UPDATE clause, so the suffix is added for PostgreSQL alone.
    q.run(QStringLiteral("SELECT rk_bs FROM ") + tableName(head.table) + QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ?")
              + (postgres ? QStringLiteral(" FOR UPDATE") : QString()),
          {head.shop, head.number});
    const bool found = q.next();
    const QString state = found ? q.text(0) : QString();
    if (found && (expected.isEmpty() || expected.contains(state)))
        return state;
    if (refuse)
        refuse(state);
    throw DocumentChangedElsewhere(changedText());
}

void HeadLock::requireShown(const Decimal &shown, const Decimal &now)
{
    if (shown != now)
        throw DocumentChangedElsewhere(changedText());
}

// A document without lines gives 0 rather than NULL, because COALESCE wraps the SUM.
Decimal HeadLock::linesSum(const QString &lineTable, const QString &expression, const Head &head)
{
    // table and expression come from code, never from the user
    return Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT ROUND(COALESCE(SUM(") + expression
                                                + QStringLiteral("), 0), 4) FROM ") + lineTable
                                                + QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
                                            {head.shop, head.number}, head.conn));
}
