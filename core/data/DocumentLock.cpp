#include "core/data/DocumentLock.h"
#include "core/common/Seams.h"
#include "core/common/Workstation.h"
#include "core/data/Dialect.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUuid>

namespace {
// A holder may release between our refused insert and the look at who holds
// the number; then the insert is tried again. Each round either takes the
// lock or finds a holder unless that very race repeats, so a few rounds
// settle it.
constexpr int kRounds = 20;
} // namespace

// Whether the session holding a lock has ended: no row, no sign of life for
// two minutes, or (PostgreSQL) its server session is gone.
bool sessionEnded(const QSqlDatabase &db, const QString &sessionId)
{
    if (sessionId.isEmpty())
        return true; // a lock of a program from before sessions were kept
    SqlQuery q(db);
    q.run(QStringLiteral("SELECT last_seen, backend_pid FROM tarn_session WHERE id = ?"), {sessionId});
    if (!q.next())
        return true;
    const QDateTime seen = QDateTime::fromString(q.text(0), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!seen.isValid() || seen.secsTo(Clock::now()) > ProgramSession::kTimeoutSeconds)
        return true;
    if (Dialect::of(db).isPostgres() && !q.value(1).isNull()) {
        SqlQuery alive(db);
        alive.run(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = ?"), {q.integer(1)});
        if (!alive.next())
            return true;
    }
    return false;
}

int PR_TempTable_Out(const QSqlDatabase &db, const QString &ywdh, const QString &shop, const QString &myip)
{
    if (ywdh.trimmed().isEmpty())
        throw DbError(QStringLiteral("业务单号为空,不能锁定单据!"));
    ProgramSession::keepAlive(db);
    const QString me = ProgramSession::id();
    const QString stamp = Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    for (int round = 0; round < kRounds; ++round) {
        SqlQuery take(db);
        take.run(QStringLiteral("INSERT INTO TempTable (ywdh, SOFT_ZFDMC, myip, sj, session_id) VALUES (?, ?, ?, ?, ?) "
                                "ON CONFLICT (ywdh, SOFT_ZFDMC) DO NOTHING RETURNING myip"),
                 {ywdh, shop, myip, stamp, me});
        if (take.next())
            return 0;
        SqlQuery holder(db);
        holder.run(QStringLiteral("SELECT myip, session_id FROM TempTable WHERE ywdh = ? AND SOFT_ZFDMC = ?"), {ywdh, shop});
        if (!holder.next())
            continue; // released meanwhile: try again
        const QString heldIp = holder.text(0);
        const QString heldBy = holder.text(1);
        if (heldBy == me && heldIp == myip)
            return 0;
        if (heldBy == me || !sessionEnded(db, heldBy))
            return 1;
        // The holder has ended: the lock passes to this session, unless
        // another program took it over first.
        SqlQuery over(db);
        over.run(QStringLiteral("UPDATE TempTable SET myip = ?, sj = ?, session_id = ? "
                                "WHERE ywdh = ? AND SOFT_ZFDMC = ? AND session_id = ? AND myip = ?"),
                 {myip, stamp, me, ywdh, shop, heldBy, heldIp});
        if (over.rowsAffected() == 1)
            return 0;
    }
    throw DbError(QStringLiteral("单据[%1]的锁定状态不断变化,请稍后再试!").arg(ywdh));
}

StoppedHolder StoppedLockHolder(const QSqlDatabase &db, const QString &ywdh, const QString &shop)
{
    SqlQuery q(db);
    q.run(QStringLiteral("SELECT ss.last_seen FROM TempTable lk JOIN tarn_session ss ON ss.id = lk.session_id "
                         "WHERE lk.ywdh = ? AND lk.SOFT_ZFDMC = ?"),
          {ywdh, shop});
    if (!q.next())
        return {};
    const QDateTime seen = QDateTime::fromString(q.text(0), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!seen.isValid())
        return {};
    const qint64 silent = seen.secsTo(Clock::now());
    // Two missed beats: the program is not running any more, though its
    // session has not timed out yet.
    if (silent <= 2 * ProgramSession::kBeatSeconds || silent > ProgramSession::kTimeoutSeconds)
        return {};
    return StoppedHolder{seen.addSecs(ProgramSession::kTimeoutSeconds + 1)};
}

StoppedHolder StoppedLockHolder(const QString &ywdh, const QString &shop, const QString &conn)
{
    return StoppedLockHolder(Db::database(conn), ywdh, shop);
}

QString ProgramSession::id()
{
    static const QString session = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return session;
}

void ProgramSession::keepAlive(const QSqlDatabase &db)
{
    const QString now = Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QString pid = Dialect::of(db).isPostgres() ? QStringLiteral("pg_backend_pid()") : QStringLiteral("NULL");
    SqlQuery(db).run(QStringLiteral("INSERT INTO tarn_session (id, myip, backend_pid, last_seen) VALUES (?, ?, %1, ?) "
                                    "ON CONFLICT (id) DO UPDATE SET backend_pid = excluded.backend_pid, last_seen = excluded.last_seen")
                         .arg(pid),
                     {id(), Workstation::computerIP(), now});
}

void ProgramSession::keepAlive(const QString &conn)
{
    keepAlive(Db::database(conn));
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

ScopedDocumentLock::ScopedDocumentLock(const QString &ywdh, const QString &shop, const QString &myip, const QString &conn,
                                       const std::function<QString()> &heldText)
    : m_ywdh(ywdh), m_shop(shop), m_conn(conn)
{
    if (PR_TempTable_Out(ywdh, shop, myip, conn) == 1)
        throw DbError(heldText());
}

ScopedDocumentLock::~ScopedDocumentLock()
{
    try {
        PR_TempTable_Del(m_ywdh, m_shop, m_conn);
    } catch (...) {
        // Releasing must not throw from a destructor; a lock left behind
        // passes on when this program's session ends.
    }
}

namespace {
QString heldBySessionSql(const QString &alias, const QString &lockSuffix)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]*$"));
    if (!plain.match(lockSuffix).hasMatch())
        throw DbError(QStringLiteral("锁定后缀只能由字母和数字组成: ") + lockSuffix);
    const QString key = lockSuffix.isEmpty() ? alias + QStringLiteral(".ywdh")
                                             : alias + QStringLiteral(".ywdh || '") + lockSuffix + QStringLiteral("'");
    return QStringLiteral("EXISTS (SELECT 1 FROM TempTable lk JOIN tarn_session ss ON ss.id = lk.session_id "
                          "WHERE lk.ywdh = %1 AND lk.SOFT_ZFDMC = %2.SOFT_ZFDMC AND ss.last_seen >= ?)")
        .arg(key, alias);
}
} // namespace

QString HeldByLivingSessionSql(const QString &alias)
{
    return heldBySessionSql(alias, QString());
}

QString HeldByRunningProgramSql(const QString &alias, const QString &lockSuffix)
{
    return heldBySessionSql(alias, lockSuffix);
}

QString RunningProgramCutoff()
{
    return Clock::now().addSecs(-2 * ProgramSession::kBeatSeconds).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString LivingSessionCutoff()
{
    return Clock::now().addSecs(-ProgramSession::kTimeoutSeconds).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
