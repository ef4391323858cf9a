/*
 * Builds the filter and list source for the system log, deletes entries and stores the log's two
 * switches. Both deletions run in a transaction that also writes a new log entry, so a removal
 * leaves its own trace.
 */
#include "shell/admin/SystemLogOps.h"
#include "shell/admin/SystemParameterOps.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/data/Sql.h"
#include "core/data/Transaction.h"

namespace {
// Zero-padded 24-hour text of fixed width, so comparing it as text follows the order of time.
QString stamp(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
} // namespace

SqlCondition SystemLogOps::condition(const SystemLogFilter &f)
{
    SqlCondition c;
    if (!f.user.isEmpty())
        c &= f.exact ? SqlCondition::equalsText(QStringLiteral("yh"), f.user) : SqlCondition::contains(QStringLiteral("yh"), f.user);
    if (f.from && f.to)
        c &= SqlCondition::raw(QStringLiteral("sj >= ? AND sj <= ?"), {stamp(*f.from), stamp(*f.to)});
    else if (f.from)
        c &= SqlCondition::equals(QStringLiteral("sj"), stamp(*f.from));
    else if (f.to)
        c &= SqlCondition::raw(QStringLiteral("sj <= ?"), {stamp(*f.to)});
    return c;
}

void SystemLogOps::deleteEntry(qint64 id)
{
    Transaction tx;
    Sql::exec(QStringLiteral("DELETE FROM SJWH005 WHERE id = ?"), {id});
    WriteSystemLog(QStringLiteral("用户[") + LoginContext().OperatorName + QStringLiteral("]删除系统日志"), QStringLiteral("删除"));
    tx.commit();
}

void SystemLogOps::clearShop()
{
    Transaction tx;
    Sql::exec(QStringLiteral("DELETE FROM SJWH005 WHERE SOFT_ZFDMC = ?"), {LoginContext().ShopCode});
    // Must come after the DELETE, which would otherwise remove this entry along with the others.
    WriteSystemLog(QStringLiteral("用户[") + LoginContext().OperatorName + QStringLiteral("]清空所有系统日志"), QStringLiteral("清空"));
    tx.commit();
}

void SystemLogOps::saveSettings(bool logOn, bool deleteAllowed)
{
    // The id stays 0 when the shop has no parameter row, and saveParameterColumns() then inserts
    // one. Only the two switch columns are written, as "1" or "0".
    qint64 id = 0;
    SystemParameterOps::loadParameters(&id);
    SystemParameterOps::saveParameterColumns(id, {{QStringLiteral("rzsz_kg"), logOn ? QStringLiteral("1") : QStringLiteral("0")},
                                                  {QStringLiteral("rzsz_sc"), deleteAllowed ? QStringLiteral("1") : QStringLiteral("0")}});
}

ListSource SystemLogOps::entries(const SystemLogFilter &f)
{
    return ListSource{.select = QStringLiteral("id, sj, yh, jssm, ms, cz"),
                      .from = QStringLiteral("SJWH005"),
                      .where = condition(f),
                      .orderBy = QStringLiteral("id DESC")};
}
