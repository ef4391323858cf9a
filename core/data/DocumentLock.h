#pragma once
// The document lock: keeps two programs from editing one document.
//
// A document number of a shop is locked by one row of TempTable naming the
// program session that holds it (and, for people, the workstation's
// address). The holder is a running program, not a host: two programs on one
// workstation are two holders. Taking the lock is one atomic insert that the
// table's key decides, so of two programs asking at the same moment exactly
// one gets it; the same session asking again for a number it already holds
// (with the same address) is not refused.
//
// A lock never outlives its program: a session that has ended holds nothing.
// A session shows it lives through its row in tarn_session, written when it
// takes a lock and every half minute while the program runs
// (ProgramSession::keepAlive); a session with no sign of life for two
// minutes has ended, and on PostgreSQL so has one whose server session is
// gone. Its locks go to the next program that asks.

#include "core/data/Sql.h"

#include <QDateTime>

#include <functional>

// Takes the lock of document `ywdh` of shop `shop` for the workstation
// `myip` (LoginContext().ComputerIP). Returns 1 when another workstation
// holds it (the holder stays unchanged), 0 when the caller holds it now.
// An empty number cannot be locked and raises DbError, as does any database
// failure.
int PR_TempTable_Out(const QString &ywdh, const QString &shop, const QString &myip, const QString &conn = Db::kConn);
int PR_TempTable_Out(const QSqlDatabase &db, const QString &ywdh, const QString &shop, const QString &myip);

// Releases the lock of document `ywdh` of shop `shop`, whoever holds it.
// Releasing a number that is not locked does nothing.
void PR_TempTable_Del(const QString &ywdh, const QString &shop, const QString &conn = Db::kConn);
void PR_TempTable_Del(const QSqlDatabase &db, const QString &ywdh, const QString &shop);

// Holds the lock of one document for a scope (a conversion of one document
// into another): taken by the constructor, which raises DbError with
// `heldText()` when another workstation holds it, released by the
// destructor whatever happened in between.
class ScopedDocumentLock {
public:
    ScopedDocumentLock(const QString &ywdh, const QString &shop, const QString &myip, const QString &conn,
                       const std::function<QString()> &heldText);
    ~ScopedDocumentLock();
    ScopedDocumentLock(const ScopedDocumentLock &) = delete;
    ScopedDocumentLock &operator=(const ScopedDocumentLock &) = delete;

private:
    QString m_ywdh, m_shop, m_conn;
};
// The holder of document `ywdh`'s lock when it stopped without closing (a
// crash, a power cut, a killed program): the session has missed two signs
// of life but has not yet ended. Invalid while the holder shows signs of
// life, when the number is not locked, or when the holder has already
// ended (then the next PR_TempTable_Out takes the lock).
struct StoppedHolder {
    QDateTime freesAt; // when its session ends and the lock passes on
    bool isValid() const { return freesAt.isValid(); }
};
StoppedHolder StoppedLockHolder(const QString &ywdh, const QString &shop, const QString &conn = Db::kConn);
StoppedHolder StoppedLockHolder(const QSqlDatabase &db, const QString &ywdh, const QString &shop);

// A condition for set-based statements over a document head table: true for
// the head (alias `alias`, with ywdh and SOFT_ZFDMC) while a program session
// that still lives holds its lock. Binds one value: LivingSessionCutoff().
// A session whose server session ended less than two minutes ago still
// counts, so the test errs on the side of "held".
QString HeldByLivingSessionSql(const QString &alias);
// The oldest sign of life ("yyyy-MM-dd hh:mm:ss") of a session that still lives.
QString LivingSessionCutoff();
// The same condition for a program that is running: one whose session shows
// a sign of life within two beats (a program that stopped without closing
// has missed them: StoppedLockHolder). The lock key is the head's number
// followed by `lockSuffix` (letters and digits, "JCD" for the reception
// sheet). Binds one value: RunningProgramCutoff().
QString HeldByRunningProgramSql(const QString &alias, const QString &lockSuffix = {});
QString RunningProgramCutoff();

namespace ProgramSession {
// This program's session id (random, made once per run).
QString id();
// Writes the session's sign of life into the database of `db` (its server
// session too, on PostgreSQL).
void keepAlive(const QSqlDatabase &db);
void keepAlive(const QString &conn = Db::kConn);
// Seconds without a sign of life after which a session has ended.
inline constexpr int kTimeoutSeconds = 120;
// A running program writes its sign of life this often.
inline constexpr int kBeatSeconds = kTimeoutSeconds / 4;
} // namespace ProgramSession
