#include "shell/admin/SystemLogOps.h"
#include "shell/admin/SystemParameterOps.h"
#include "shell/common/LoginContext.h"
#include "shell/common/Messages.h"
#include "shell/data/Sql.h"
#include "shell/data/Transaction.h"

namespace {
QString stamp(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
} // namespace

QString SystemLogOps::selectSql(const SystemLogFilter &f, QVariantList *values)
{
    QString sql = QStringLiteral("SELECT id, sj, yh, jssm, ms, cz FROM SJWH005 WHERE 1 = 1");
    values->clear();
    if (!f.user.isEmpty()) {
        if (f.exact) {
            sql += QStringLiteral(" AND yh = ?");
            *values << f.user;
        } else {
            sql += QStringLiteral(" AND yh LIKE ? ESCAPE '\\'");
            *values << QStringLiteral("%") + Sql::likeEscape(f.user) + QStringLiteral("%");
        }
    }
    if (f.from && f.to) {
        sql += QStringLiteral(" AND sj >= ? AND sj <= ?");
        *values << stamp(*f.from) << stamp(*f.to);
    } else if (f.from) {
        sql += QStringLiteral(" AND sj = ?");
        *values << stamp(*f.from);
    } else if (f.to) {
        sql += QStringLiteral(" AND sj <= ?");
        *values << stamp(*f.to);
    }
    return sql + QStringLiteral(" ORDER BY id DESC");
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
    WriteSystemLog(QStringLiteral("用户[") + LoginContext().OperatorName + QStringLiteral("]清空所有系统日志"), QStringLiteral("清空"));
    tx.commit();
}

void SystemLogOps::saveSettings(bool logOn, bool deleteAllowed)
{
    qint64 id = 0;
    SystemParameterOps::loadParameters(&id);
    SystemParameterOps::saveParameterColumns(id, {{QStringLiteral("rzsz_kg"), logOn ? QStringLiteral("1") : QStringLiteral("0")},
                                                  {QStringLiteral("rzsz_sc"), deleteAllowed ? QStringLiteral("1") : QStringLiteral("0")}});
}
