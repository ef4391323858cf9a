#include "core/data/DocumentLock.h"
#include "core/common/Seams.h"

namespace {
// A holder may release between our refused insert and the look at who holds
// the number; then the insert is tried again. Each round either takes the
// lock or finds a holder unless that very race repeats, so a few rounds
// settle it.
constexpr int kRounds = 20;
} // namespace

int PR_TempTable_Out(const QSqlDatabase &db, const QString &ywdh, const QString &shop, const QString &myip)
{
    if (ywdh.trimmed().isEmpty())
        throw DbError(QStringLiteral("业务单号为空,不能锁定单据!"));
    const QString stamp = Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    for (int round = 0; round < kRounds; ++round) {
        SqlQuery take(db);
        take.run(QStringLiteral("INSERT INTO TempTable (ywdh, SOFT_ZFDMC, myip, sj) VALUES (?, ?, ?, ?) "
                                "ON CONFLICT (ywdh, SOFT_ZFDMC) DO NOTHING RETURNING myip"),
                 {ywdh, shop, myip, stamp});
        if (take.next())
            return 0;
        SqlQuery holder(db);
        holder.run(QStringLiteral("SELECT myip FROM TempTable WHERE ywdh = ? AND SOFT_ZFDMC = ?"), {ywdh, shop});
        if (holder.next())
            return holder.text(0) == myip ? 0 : 1;
    }
    throw DbError(QStringLiteral("单据[%1]的锁定状态不断变化,请稍后再试!").arg(ywdh));
}

int PR_TempTable_Out(const QString &ywdh, const QString &shop, const QString &myip, const QString &conn)
{
    return PR_TempTable_Out(Db::database(conn), ywdh, shop, myip);
}

void PR_TempTable_Del(const QSqlDatabase &db, const QString &ywdh, const QString &shop)
{
    SqlQuery(db).run(QStringLiteral("DELETE FROM TempTable WHERE ywdh = ? AND SOFT_ZFDMC = ?"), {ywdh, shop});
}

void PR_TempTable_Del(const QString &ywdh, const QString &shop, const QString &conn)
{
    PR_TempTable_Del(Db::database(conn), ywdh, shop);
}
