// Writing a backup of a SQLite database (format 2, described at the top of
// BackupFile.cpp): the database's pages copied inside one read transaction,
// so every step reads the same snapshot while other connections go on
// writing (the program keeps its databases in WAL mode).

#include "backup/BackupInternal.h"
#include "backup/FileDigest.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace BackupFormat::detail {

namespace {

// The pages of the database `src` reads (inside its read transaction) copied
// by the backup API into the file `tmp`.
void copyPages(RawSqlite &src, const QString &tmp, const Progress &progress)
{
    RawSqlite dst(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    dst.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
    dst.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    sqlite3_backup *b = sqlite3_backup_init(dst.handle(), "main", src.handle(), "main");
    if (!b)
        dst.fail(sqlite3_errcode(dst.handle()));
    struct Finish {
        sqlite3_backup *&b;
        ~Finish() { if (b) sqlite3_backup_finish(b); }
    } finish{b};

    constexpr int kPagesPerStep = 2048;
    for (;;) {
        const int rc = sqlite3_backup_step(b, kPagesPerStep);
        const int primary = rc & 0xff;
        if (rc == SQLITE_OK || rc == SQLITE_DONE) {
            const qint64 total = sqlite3_backup_pagecount(b);
            report(progress, total - sqlite3_backup_remaining(b), total);
            if (rc == SQLITE_DONE)
                break;
        } else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            sqlite3_sleep(20);
        } else {
            sqlite3_backup_finish(b);
            b = nullptr;
            dst.fail(rc);
        }
    }
    const int rc = sqlite3_backup_finish(b);
    b = nullptr;
    if (rc != SQLITE_OK)
        dst.fail(rc);
}

} // namespace

SqliteCopy copySqlite(const QString &sourcePath, const QString &tmp, const Progress &progress, const LeftOutNotice &notice)
{
    if (!QFileInfo(sourcePath).isFile())
        throw BackupError(QStringLiteral("找不到数据库文件: %1").arg(sourcePath));
    RawSqlite src(sourcePath, SQLITE_OPEN_READWRITE);
    QList<int> versions;
    // While no one can commit (the gate holds the write lock), the log of a
    // database in WAL mode is folded into the file. When all of it went in,
    // the read transaction begun next reads the file alone, and no
    // checkpoint writes into a file that a reader reads directly: the file's
    // bytes are the snapshot until the transaction ends, and are copied as
    // they are. (In rollback mode the read lock keeps every writer out of
    // the file.) Otherwise the pages are copied through SQLite.
    bool fileIsSnapshot = false;
    {
        RawSqlite gate(sourcePath, SQLITE_OPEN_READWRITE);
        gate.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (src.scalar(QStringLiteral("PRAGMA journal_mode")).compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0) {
            const QStringList done = src.rows(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")).value(0);
            fileIsSnapshot = done.value(0) == QStringLiteral("0") && done.value(1) == done.value(2);
        } else {
            fileIsSnapshot = true;
        }
        src.exec(QStringLiteral("BEGIN"));
        // The first read starts the snapshot.
        if (src.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'")) != QStringLiteral("0")) {
            for (const QStringList &r : src.rows(QStringLiteral("SELECT version FROM schema_version ORDER BY version")))
                versions << r.first().toInt();
        }
        gate.exec(QStringLiteral("ROLLBACK"));
    }
    // Tables that are not the program's are copied with the pages and
    // dropped from the copy afterwards. The search mirrors (virtual tables
    // the program makes when it opens a database, and their shadow tables)
    // are no plain tables: they stay, and a restore leaves them out.
    QStringList leftOut;
    {
        const QSet<QString> ours = programStructure(versions).tables;
        for (const QStringList &r : src.rows(QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table' "
                                                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name")))
            if (!ours.contains(r.first().toLower()))
                leftOut << r.first();
    }
    if (!leftOut.isEmpty() && notice)
        notice(leftOut);

    if (fileIsSnapshot) {
        const qint64 bytes = src.scalar(QStringLiteral("PRAGMA page_count")).toLongLong() * src.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        report(progress, 0, bytes);
        // Read through the connection's own handle of the file: this process
        // holds connections to it (the program's), and opening and closing a
        // descriptor of its own would drop their locks.
        sqlite3_file *file = nullptr;
        const int rc = sqlite3_file_control(src.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file);
        if (rc != SQLITE_OK)
            src.fail(rc);
        detail::copyDatabaseFile(file, bytes, tmp, [&](qint64 done) { report(progress, done, bytes); });
    } else {
        copyPages(src, tmp, progress);
    }
    src.exec(QStringLiteral("COMMIT"));
    if (!leftOut.isEmpty()) {
        RawSqlite dst(tmp, SQLITE_OPEN_READWRITE);
        dst.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        dst.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        dst.exec(QStringLiteral("BEGIN"));
        for (const QString &t : leftOut)
            dst.exec(QStringLiteral("DROP TABLE ") + quoteIdentifier(t));
        if (dst.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_sequence'")) != QStringLiteral("0")) {
            for (const QString &t : leftOut)
                dst.rows(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {t});
        }
        dst.exec(QStringLiteral("COMMIT"));
    }
    return SqliteCopy{versions, leftOut};
}

} // namespace BackupFormat::detail
