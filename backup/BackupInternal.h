#pragma once
// What the files of the backup format share and nobody outside them uses:
// direct SQLite access, the temporary files of a backup or restore under
// way, what the program's schema files make, the tables of a server
// backup, and the steps that writeBackup and restore (BackupFile.cpp) hand
// the work to. The format itself is described at the top of BackupFile.cpp.

#include "backup/BackupDatabase.h"
#include "backup/BackupError.h"
#include "backup/BackupFile.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace BackupFormat::detail {

// Direct SQLite access for the page copy (the backup API works on raw handles).

// Raises the error of `rc` on `db` with its kind.
[[noreturn]] inline void sqliteFail(sqlite3 *db, int rc)
{
    const QString t = QString::fromUtf8(sqlite3_errmsg(db));
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw BackupError(BackupError::Kind::InUse, t);
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        throw BackupError(BackupError::Kind::Corrupt, t);
    throw BackupError(t);
}

class RawSqlite {
public:
    RawSqlite(const QString &path, int flags)
    {
        const QByteArray p = QFile::encodeName(path);
        const int rc = sqlite3_open_v2(p.constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString t = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            throw BackupError(t);
        }
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, 15000);
    }
    ~RawSqlite() { close(); }
    RawSqlite(const RawSqlite &) = delete;
    RawSqlite &operator=(const RawSqlite &) = delete;

    void close()
    {
        if (m_db) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
    }
    sqlite3 *handle() const { return m_db; }
    void setBusyTimeout(int ms) { sqlite3_busy_timeout(m_db, ms); }

    [[noreturn]] void fail(int rc) const { sqliteFail(m_db, rc); }

    void exec(const QString &sql)
    {
        const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
    }

    // All rows of a statement, every value as text (NULL as a null string).
    QList<QStringList> rows(const QString &sql, const QStringList &values = {})
    {
        sqlite3_stmt *st = nullptr;
        const QByteArray text = sql.toUtf8();
        int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st, nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
        QList<QByteArray> keep;
        for (int i = 0; i < values.size(); ++i) {
            keep << values[i].toUtf8();
            sqlite3_bind_text(st, i + 1, keep.last().constData(), int(keep.last().size()), SQLITE_TRANSIENT);
        }
        QList<QStringList> out;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto *v = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
                row << (v ? QString::fromUtf8(v) : QString());
            }
            out << row;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            fail(rc);
        return out;
    }

    QString scalar(const QString &sql)
    {
        const auto r = rows(sql);
        return r.isEmpty() || r.first().isEmpty() ? QString() : r.first().first();
    }

private:
    sqlite3 *m_db = nullptr;
};

// A statement on a raw SQLite handle, with its error raised.
inline void prepareOn(sqlite3 *db, const QString &sql, sqlite3_stmt **st)
{
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), st, nullptr);
    if (rc != SQLITE_OK)
        sqliteFail(db, rc);
}

// Finalizes a prepared statement when the scope that prepared it ends.
struct FinalizeOnExit {
    sqlite3_stmt *st;
    ~FinalizeOnExit() { sqlite3_finalize(st); }
};

// A temporary file of a backup or restore under way: created empty and held
// under an advisory lock (flock) for as long as the work goes on, removed
// with SQLite's companions unless released. A temporary file that nobody
// holds is what a killed backup or restore left behind
// (removeStaleTemporaryFiles).
class TempFileGuard {
public:
    explicit TempFileGuard(QString path) : m_path(std::move(path))
    {
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_fd < 0)
            throw BackupError(QStringLiteral("无法建立临时文件: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        ::flock(m_fd, LOCK_EX | LOCK_NB);
    }
    ~TempFileGuard()
    {
        if (!m_path.isEmpty()) {
            for (const char *suffix : {"", "-journal", "-wal", "-shm"})
                QFile::remove(m_path + QString::fromLatin1(suffix));
        }
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TempFileGuard(const TempFileGuard &) = delete;
    TempFileGuard &operator=(const TempFileGuard &) = delete;
    void release() { m_path.clear(); }

private:
    QString m_path;
    int m_fd = -1;
};

inline const QString kChangedText = QStringLiteral("备份文件的内容已被改动或已损坏,不能还原");
inline const QString kBackupTempMark = QStringLiteral(".part-");
inline const QString kRestoreTempMark = QStringLiteral(".restore-");

inline QString shortId()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(12);
}

inline void report(const Progress &progress, qint64 done, qint64 total)
{
    if (progress)
        progress(done, std::max(done, total));
}

inline void syncPath(const QString &path, bool directory)
{
    const int fd = ::open(QFile::encodeName(path).constData(), directory ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// What the shipped schema files make at a list of schema versions (built
// once per list of versions in a database in memory).
struct ProgramStructure {
    QSet<QString> tables; // lower-case names
    // Every table's name as the schema files spell it and its stored (not
    // generated) columns in order, by lower-case table name.
    QHash<QString, QString> tableNames;
    QHash<QString, QStringList> columns;
    // Every table, index, trigger and view by name: its type and SQL text.
    QHash<QString, QPair<QString, QString>> objects;
};

ProgramStructure programStructure(const QList<int> &versions);

// The tables of a server backup (format 3) and its parts (the format at the
// top of BackupFile.cpp).
inline const QString kTablesTable = QStringLiteral("tarn_backup_tables");
inline const QString kRowsTable = QStringLiteral("tarn_backup_rows");
inline constexpr qsizetype kPartBytes = 4 << 20;

// A table of a server backup (format 3) as its description names it.
struct PartsTable {
    QString name;
    QStringList columns;
    QStringList types; // the server's type of each column
    std::optional<qint64> counter;
    qint64 rows = 0;
};

// The tables of a server backup, by lower-case name.
QMap<QString, PartsTable> partsTables(RawSqlite &file);

// Refuses a backup whose tables are not the program's tables at the
// backup's schema versions (BackupFile.cpp).
void requireProgramTables(const QString &path, const Info &info);

// What a writer hands back: the schema versions of the copied database and
// the tables that are not the program's, left out of the file.
struct SqliteCopy {
    QList<int> versions;
    QStringList leftOut; // tables that are not the program's, not copied
};

// Writes the rows of a SQLite database at `sourcePath` into the file `tmp`
// (BackupFromSqlite.cpp).
SqliteCopy copySqlite(const QString &sourcePath, const QString &tmp, const Progress &progress, const LeftOutNotice &notice);
// Writes the rows of a PostgreSQL database into the file `tmp`
// (BackupFromPostgres.cpp).
SqliteCopy copyPostgres(const DatabaseRef &source, const QString &tmp, const Progress &progress, const LeftOutNotice &notice);

// Restoring onto SQLite (RestoreOntoSqlite.cpp): a file of format 2 and
// later by its pages; one of format 1 or 3 by its rows, `requireWhole`
// raising when the file's content does not match its checksum.
void restoreSqliteByPages(const QString &path, const Info &info, qint64 databaseBytes, const QString &digest,
                          const QString &targetPath, const Progress &progress);
void restoreSqlite(const QString &path, const Info &info, const QString &targetPath, const Progress &progress,
                   const std::function<void()> &requireWhole);

// Restoring onto PostgreSQL (RestoreOntoPostgres.cpp).
void restorePostgres(const QString &path, const Info &info, const DatabaseRef &target, const Progress &progress,
                     const std::function<void()> &requireWhole);

} // namespace BackupFormat::detail
