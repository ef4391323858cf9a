#include "backup/BackupFile.h"
#include "backup/FileDigest.h"
#include "backup/PgWorkers.h"
#include "backup/SchemaScript.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>

#include <libpq-fe.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace BackupFormat {

namespace {

using detail::kMaxWorkers;
using detail::PgConnection;
using detail::run;
using detail::TaskCounter;
using detail::WorkerGroup;

// ---------------------------------------------------------------------------
// Direct SQLite access for the page copy (the backup API works on raw handles).

// Raises the error of `rc` on `db` with its kind.
[[noreturn]] void sqliteFail(sqlite3 *db, int rc)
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

const QString kChangedText = QStringLiteral("备份文件的内容已被改动或已损坏,不能还原");
const QString kBackupTempMark = QStringLiteral(".part-");
const QString kRestoreTempMark = QStringLiteral(".restore-");

QString shortId()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(12);
}

void report(const Progress &progress, qint64 done, qint64 total)
{
    if (progress)
        progress(done, std::max(done, total));
}

void syncPath(const QString &path, bool directory)
{
    const int fd = ::open(QFile::encodeName(path).constData(), directory ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString joinVersions(const QList<int> &versions)
{
    QStringList parts;
    for (int v : versions)
        parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}

// ---------------------------------------------------------------------------
// Header of a SQLite file (the first 100 bytes).

struct Header {
    bool sqlite = false;
    quint32 pageSize = 0;
    quint32 pageCount = 0;
    bool pageCountValid = false;
    quint32 applicationId = 0;
};

quint32 be32(const QByteArray &b, int at)
{
    return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) | (quint32(quint8(b[at + 2])) << 8)
        | quint32(quint8(b[at + 3]));
}

Header readHeader(const QString &path)
{
    Header h;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return h;
    const QByteArray b = f.read(100);
    if (b.size() < 100 || !b.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return h;
    h.sqlite = true;
    h.pageSize = (quint32(quint8(b[16])) << 8) | quint32(quint8(b[17]));
    if (h.pageSize == 1)
        h.pageSize = 65536;
    h.pageCount = be32(b, 28);
    // The page count in the header is valid when the change counter and the
    // "version valid for" number agree.
    h.pageCountValid = h.pageCount > 0 && be32(b, 24) == be32(b, 92);
    h.applicationId = be32(b, 68);
    return h;
}

// ---------------------------------------------------------------------------
// The content checksum of format 1 (files of format 2 and later carry the
// digest of their bytes instead, FileDigest.h): SHA-256 over the file's structure (every table,
// index and trigger with its SQL text, apart from the description table) and
// every row of every table in key order, each value with its type. A file
// whose rows or structure were changed after it was written no longer
// matches the checksum its description carries.

// SHA-256 fed through a large buffer: the values are small, and hashing them
// one call each costs more than the hashing itself. The digest is that of the
// bytes in order, the same as feeding them one by one.
class ContentHash {
public:
    ContentHash() : m_ctx(EVP_MD_CTX_new())
    {
        if (!m_ctx || EVP_DigestInit_ex(m_ctx, EVP_sha256(), nullptr) != 1)
            throw BackupError(QStringLiteral("无法计算校验和"));
    }
    ~ContentHash() { EVP_MD_CTX_free(m_ctx); }
    ContentHash(const ContentHash &) = delete;
    ContentHash &operator=(const ContentHash &) = delete;

    void add(const void *data, size_t n)
    {
        if (m_used + n > kBufferBytes)
            flush();
        if (n >= kBufferBytes) {
            EVP_DigestUpdate(m_ctx, data, n);
            return;
        }
        std::memcpy(m_buffer.get() + m_used, data, n);
        m_used += n;
    }
    // A tag byte and a small value (at most 8 bytes), as one append.
    void addTagged(char tag, const void *data, size_t n)
    {
        if (m_used + 1 + n > kBufferBytes)
            flush();
        m_buffer[m_used] = tag;
        std::memcpy(m_buffer.get() + m_used + 1, data, n);
        m_used += 1 + n;
    }
    void add(const QByteArray &b) { add(b.constData(), size_t(b.size())); }

    QString hex()
    {
        flush();
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        if (EVP_DigestFinal_ex(m_ctx, digest, &n) != 1)
            throw BackupError(QStringLiteral("无法计算校验和"));
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(n)).toHex());
    }

private:
    static constexpr size_t kBufferBytes = 1 << 20;
    void flush()
    {
        if (m_used > 0)
            EVP_DigestUpdate(m_ctx, m_buffer.get(), m_used);
        m_used = 0;
    }
    EVP_MD_CTX *m_ctx;
    std::unique_ptr<char[]> m_buffer = std::make_unique<char[]>(kBufferBytes);
    size_t m_used = 0;
};

// Each cell is taken once as the engine's value and read from there: every
// sqlite3_column_* call takes and releases the connection's mutex, three
// times a cell otherwise. The value is unprotected, which is safe because
// only this thread uses the statement while it hashes. The bytes hashed are
// those of the column calls, so every checksum is the same as before.
void hashValue(ContentHash &h, sqlite3_stmt *st, int c)
{
    sqlite3_value *v = sqlite3_column_value(st, c);
    const int type = sqlite3_value_type(v);
    const char tag = char('0' + type);
    switch (type) {
    case SQLITE_INTEGER: {
        const qint64 i = sqlite3_value_int64(v);
        h.addTagged(tag, &i, sizeof i);
        break;
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        h.addTagged(tag, &d, sizeof d);
        break;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const void *p = type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_value_text(v)) : sqlite3_value_blob(v);
        const qint64 n = sqlite3_value_bytes(v);
        h.addTagged(tag, &n, sizeof n);
        if (n > 0)
            h.add(p, size_t(n));
        break;
    }
    default:
        h.add(&tag, 1);
        break;
    }
}

void hashStatement(ContentHash &h, sqlite3 *db, const QString &sql, const std::atomic<bool> *stop, const QString &bound = {})
{
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr);
    if (rc != SQLITE_OK)
        sqliteFail(db, rc);
    const QByteArray b = bound.toUtf8();
    if (!bound.isNull())
        sqlite3_bind_text(st, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    const int n = sqlite3_column_count(st);
    qint64 rows = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        h.add("R", 1);
        for (int c = 0; c < n; ++c)
            hashValue(h, st, c);
        if (stop && (++rows & 0xfff) == 0 && stop->load(std::memory_order_relaxed)) {
            rc = SQLITE_INTERRUPT;
            break;
        }
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_INTERRUPT)
        throw BackupError(QStringLiteral("校验已中止"));
    if (rc != SQLITE_DONE)
        sqliteFail(db, rc);
}

// The first part of the checksum: the structure (every table, index and
// trigger with its SQL text, apart from the description table).
void hashStructure(ContentHash &h, sqlite3 *db, const std::atomic<bool> *stop = nullptr)
{
    hashStatement(h, db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE tbl_name <> ?1 "
                                        "ORDER BY type, name"), stop, kMetaTable);
}

// The tables whose rows the checksum covers, by name, and whether each has
// no rowid (its rows are then taken in key order).
struct HashedTable {
    QString name;
    bool withoutRowid = false;
};

QList<HashedTable> hashedTables(RawSqlite &f)
{
    QList<HashedTable> out;
    for (const QStringList &t : f.rows(QStringLiteral("SELECT name, sql LIKE '%WITHOUT ROWID%' FROM sqlite_master "
                                                      "WHERE type = 'table' AND name <> ?1 ORDER BY name"), {kMetaTable}))
        out << HashedTable{t.value(0), t.value(1) == QStringLiteral("1")};
    return out;
}

// The second part: every row of every table, table after table by name.
void hashTables(ContentHash &h, RawSqlite &f, const QList<HashedTable> &tables, const std::atomic<bool> *stop = nullptr)
{
    for (const HashedTable &t : tables) {
        h.add("T", 1);
        h.add(t.name.toUtf8());
        hashStatement(h, f.handle(), QStringLiteral("SELECT * FROM %1%2").arg(quoteIdentifier(t.name),
                                                                              t.withoutRowid ? QString() : QStringLiteral(" ORDER BY rowid")),
                      stop);
    }
}

// The checksum of what connection `f` sees (inside its read transaction when
// one is open). `stop`, when set, ends the work early with an error.
QString contentChecksum(RawSqlite &f, const std::atomic<bool> *stop = nullptr)
{
    ContentHash h;
    hashStructure(h, f.handle(), stop);
    hashTables(h, f, hashedTables(f), stop);
    return h.hex();
}

// A checksum computed on a thread of its own, beside the copy that the
// calling thread does meanwhile: `work` gets a flag that asks it to stop
// early (with an error). The result is taken with result(); a task not asked
// for it is stopped.
class ChecksumTask {
public:
    explicit ChecksumTask(std::function<QString(const std::atomic<bool> *stop)> work) : m_work(std::move(work))
    {
        m_thread = std::thread([this] {
            try {
                m_checksum = m_work(&m_stop);
            } catch (const std::exception &) {
                m_checksum.clear(); // not computed: the content counts as changed
            }
        });
    }
    ~ChecksumTask()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    ChecksumTask(const ChecksumTask &) = delete;
    ChecksumTask &operator=(const ChecksumTask &) = delete;

    // Waits for the checksum; an empty string when it could not be computed.
    QString result()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_checksum;
    }

private:
    std::function<QString(const std::atomic<bool> *)> m_work;
    std::atomic<bool> m_stop{false};
    QString m_checksum;
    std::thread m_thread;
};

// ---------------------------------------------------------------------------
// Writing.

// SQLite source: the database's pages copied by the backup API inside one
// read transaction, so every step reads the same snapshot while other
// connections go on writing (the program keeps its databases in WAL mode).
struct SqliteCopy {
    QList<int> versions;
    QStringList leftOut; // tables that are not the program's, not copied
};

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

ProgramStructure programStructure(const QList<int> &versions)
{
    static std::mutex mutex;
    static QHash<QString, ProgramStructure> known;
    const QString key = joinVersions(versions);
    std::lock_guard<std::mutex> lock(mutex);
    auto it = known.constFind(key);
    if (it != known.cend())
        return *it;
    ProgramStructure out;
    {
        ScopedConnection c(DatabaseRef::sqlite(QStringLiteral(":memory:")));
        run(c.db(), QStringLiteral("BEGIN"));
        SchemaScript::build(c.db(), versions);
        QSqlQuery q = run(c.db(), QStringLiteral("SELECT type, name, sql FROM sqlite_master "
                                                 "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
        while (q.next()) {
            if (q.value(0).toString() == QStringLiteral("table")) {
                out.tables.insert(q.value(1).toString().toLower());
                out.tableNames.insert(q.value(1).toString().toLower(), q.value(1).toString());
            }
            out.objects.insert(q.value(1).toString(), qMakePair(q.value(0).toString(), q.value(2).toString()));
        }
        q.finish();
        for (const QString &name : std::as_const(out.tableNames)) {
            if (out.objects.value(name).second.startsWith(QStringLiteral("CREATE VIRTUAL TABLE"), Qt::CaseInsensitive))
                continue;
            QSqlQuery cq = run(c.db(), QStringLiteral("SELECT name FROM pragma_table_xinfo(?) WHERE hidden = 0 ORDER BY cid"), {name});
            QStringList cols;
            while (cq.next())
                cols << cq.value(0).toString();
            out.columns.insert(name.toLower(), cols);
        }
        run(c.db(), QStringLiteral("ROLLBACK"));
    }
    known.insert(key, out);
    return out;
}

void copyPages(RawSqlite &src, const QString &tmp, const Progress &progress);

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

struct PgTable {
    QString name;
    double estimatedRows = 0;
    qint64 bytes = 0; // on the disk
    QString key;      // its primary key when that is a single integer column
};

// A table larger than twice this is read in ranges of its key, about this
// size each, by several workers at once.
constexpr qint64 kBytesPerPiece = 4 << 20;

// Drops the indexes and triggers (or only the `kind` given, or only those of
// `table`) of a SQLite database under construction and returns their CREATE
// statements, to be run again once the rows are in: the load is faster
// without them, and no trigger fires on copied rows.
QList<QPair<QString, QString>> takeOutIndexesAndTriggers(const QSqlDatabase &d, const QString &kind = {}, const QString &table = {})
{
    QList<QPair<QString, QString>> deferred; // name, CREATE statement
    QSqlQuery q = run(d, QStringLiteral("SELECT type, name, sql FROM main.sqlite_master WHERE type IN ('index', 'trigger') "
                                        "AND sql IS NOT NULL AND (? = '' OR type = ?) AND (? = '' OR tbl_name = ?) ORDER BY rowid"),
                      {QVariant(kind.isNull() ? QStringLiteral("") : kind), QVariant(kind.isNull() ? QStringLiteral("") : kind),
                       QVariant(table.isNull() ? QStringLiteral("") : table), QVariant(table.isNull() ? QStringLiteral("") : table)});
    QStringList drops;
    while (q.next()) {
        deferred << qMakePair(q.value(1).toString(), q.value(2).toString());
        drops << QStringLiteral("DROP %1 main.%2").arg(q.value(0).toString() == QStringLiteral("index") ? QStringLiteral("INDEX") : QStringLiteral("TRIGGER"),
                                                       quoteIdentifier(q.value(1).toString()));
    }
    q.finish();
    for (const QString &drop : drops)
        run(d, drop);
    return deferred;
}

// How a column's value in COPY's text form is stored in the file, by the
// server's type: as the driver hands such values over (numbers as numbers,
// booleans as 1 and 0, NUMERIC as its exact text, dates and times as text
// to the second).
enum class CopyKind { Text, Integer, Real, Boolean, Bytes, Time, Stamp };

CopyKind copyKind(const QString &type)
{
    if (type == QLatin1String("int2") || type == QLatin1String("int4") || type == QLatin1String("int8") || type == QLatin1String("oid"))
        return CopyKind::Integer;
    if (type == QLatin1String("float4") || type == QLatin1String("float8"))
        return CopyKind::Real;
    if (type == QLatin1String("bool"))
        return CopyKind::Boolean;
    if (type == QLatin1String("bytea"))
        return CopyKind::Bytes;
    if (type == QLatin1String("time") || type == QLatin1String("timetz"))
        return CopyKind::Time;
    if (type == QLatin1String("timestamp") || type == QLatin1String("timestamptz"))
        return CopyKind::Stamp;
    return CopyKind::Text;
}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant h = db.driver()->handle();
    sqlite3 *handle = (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) ? *static_cast<sqlite3 *const *>(h.constData()) : nullptr;
    if (!handle)
        throw BackupError(QStringLiteral("无法取得数据库连接"));
    return handle;
}

// One field of a COPY text row with its escapes undone.
QByteArray unescapeCopyField(const char *p, qsizetype n)
{
    QByteArray out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] != '\\' || i + 1 == n) {
            out += p[i];
            continue;
        }
        const char c = p[++i];
        switch (c) {
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        default:
            if (c >= '0' && c <= '7') {
                int v = c - '0';
                for (int k = 0; k < 2 && i + 1 < n && p[i + 1] >= '0' && p[i + 1] <= '7'; ++k)
                    v = v * 8 + (p[++i] - '0');
                out += char(v);
            } else {
                out += c;
            }
            break;
        }
    }
    return out;
}

// Rows decoded from COPY's text form (the parts of a server backup), ready
// to be bound to a prepared insert of a SQLite database.
struct RowBatch {
    enum class Type : quint8 { Null, Integer, Real, Text, Blob };
    struct Cell {
        Type type = Type::Null;
        qint64 integer = 0; // Integer; for Text and Blob the offset in `bytes`
        double real = 0;
        int size = 0;       // Text and Blob
    };
    std::vector<Cell> cells; // row after row, one cell per column
    QByteArray bytes;        // the text and blob values
    int rows = 0;

    void addBytes(Type type, const char *p, qsizetype n)
    {
        cells.push_back({type, bytes.size(), 0, int(n)});
        bytes.append(p, n);
    }
};

constexpr int kRowsPerBatch = 2000;

// One row of COPY's text form (without its line end) appended to `batch`,
// each column stored as the driver hands such values over (numbers as
// numbers, booleans as 1 and 0, NUMERIC as its exact text, dates and times
// as text to the second).
void decodeCopyRow(RowBatch &batch, const char *line, qsizetype size, const QList<CopyKind> &kinds)
{
    qsizetype at = 0;
    for (const CopyKind kind : kinds) {
        qsizetype end = at;
        while (end < size && line[end] != '\t')
            ++end;
        const char *f = line + at;
        const qsizetype flen = end - at;
        at = end + 1;
        if (flen == 2 && f[0] == '\\' && f[1] == 'N') {
            batch.cells.push_back({});
            continue;
        }
        const bool plain = std::memchr(f, '\\', size_t(flen)) == nullptr;
        if (plain && kind == CopyKind::Text) {
            batch.addBytes(RowBatch::Type::Text, f, flen);
            continue;
        }
        const QByteArray v = plain ? QByteArray::fromRawData(f, flen) : unescapeCopyField(f, flen);
        switch (kind) {
        case CopyKind::Integer:
            batch.cells.push_back({RowBatch::Type::Integer, v.toLongLong(), 0, 0});
            break;
        case CopyKind::Real:
            batch.cells.push_back({RowBatch::Type::Real, 0, v.toDouble(), 0});
            break;
        case CopyKind::Boolean:
            batch.cells.push_back({RowBatch::Type::Integer, v == "t" ? 1 : 0, 0, 0});
            break;
        case CopyKind::Bytes: {
            const QByteArray bytes = v.startsWith("\\x") ? QByteArray::fromHex(v.mid(2)) : v;
            batch.addBytes(RowBatch::Type::Blob, bytes.constData(), bytes.size());
            break;
        }
        case CopyKind::Time:
            batch.addBytes(RowBatch::Type::Text, v.constData(), std::min<qsizetype>(v.size(), 8));
            break;
        case CopyKind::Stamp:
            batch.addBytes(RowBatch::Type::Text, v.constData(), std::min<qsizetype>(v.size(), 19));
            break;
        case CopyKind::Text:
            batch.addBytes(RowBatch::Type::Text, v.constData(), v.size());
            break;
        }
    }
    ++batch.rows;
}

// Inserts the rows of `batch` with the prepared `insert` (one parameter per
// column, in the order of the batch's cells).
void insertBatch(sqlite3 *file, sqlite3_stmt *insert, const RowBatch &batch, const QString &table)
{
    const int n = sqlite3_bind_parameter_count(insert);
    const char *bytes = batch.bytes.constData();
    size_t at = 0;
    for (int r = 0; r < batch.rows; ++r) {
        for (int c = 1; c <= n; ++c) {
            const RowBatch::Cell &cell = batch.cells[at++];
            switch (cell.type) {
            case RowBatch::Type::Null:
                sqlite3_bind_null(insert, c);
                break;
            case RowBatch::Type::Integer:
                sqlite3_bind_int64(insert, c, cell.integer);
                break;
            case RowBatch::Type::Real:
                sqlite3_bind_double(insert, c, cell.real);
                break;
            case RowBatch::Type::Text:
                sqlite3_bind_text(insert, c, bytes + cell.integer, cell.size, SQLITE_STATIC);
                break;
            case RowBatch::Type::Blob:
                sqlite3_bind_blob(insert, c, bytes + cell.integer, cell.size, SQLITE_STATIC);
                break;
            }
        }
        const int rc = sqlite3_step(insert);
        sqlite3_reset(insert);
        if (rc != SQLITE_DONE)
            throw BackupError(QStringLiteral("%1: %2").arg(table, QString::fromUtf8(sqlite3_errmsg(file))));
    }
}

// A backup of a PostgreSQL database (format 3) keeps the rows of every table
// as COPY's text form, the server's own, in parts of about kPartBytes that
// end at a row's end: table tarn_backup_rows of the file, beside
// tarn_backup_tables naming each table's columns in the parts' order, their
// server types and the table's identity counter. Writing them takes no
// decoding and no b-tree of the rows, so the file keeps up with the
// connections reading the server; a restore onto PostgreSQL hands the parts
// to COPY as they are, one onto SQLite decodes them (decodeCopyRow).
const QString kTablesTable = QStringLiteral("tarn_backup_tables");
const QString kRowsTable = QStringLiteral("tarn_backup_rows");
constexpr qsizetype kPartBytes = 4 << 20;

// Rows of one table that one worker reads with one COPY: the whole table or
// a range of its key.
struct BackupPiece {
    QString table; // as the schema files spell it
    QString copy;  // COPY (SELECT ...) TO STDOUT
};

// Parts on their way from the workers to the thread writing the file.
struct PartQueue {
    struct Part {
        int piece = 0;
        int part = 0;
        qint64 rows = 0;
        QByteArray data;
    };
    std::deque<Part> parts;
    int piecesDone = 0;   // pieces whose last part is in `parts` or written
    qint64 heldBytes = 0; // read and not yet written
    static constexpr qint64 kMaxHeldBytes = 128 << 20;
};

// Reads the rows of `piece` (number `index`) with COPY on `conn` and hands
// them to the writer in parts. A worker waits while too much is held.
void readPiece(PGconn *conn, const BackupPiece &piece, int index, PartQueue &queue, WorkerGroup &group)
{
    const auto drain = [&] {
        while (PGresult *more = PQgetResult(conn))
            PQclear(more);
    };
    PGresult *res = PQexec(conn, piece.copy.toUtf8().constData());
    if (PQresultStatus(res) != PGRES_COPY_OUT) {
        const QString text = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
        PQclear(res);
        drain();
        throw BackupError(QStringLiteral("%1: %2").arg(piece.table, text));
    }
    PQclear(res);

    int part = 0;
    qint64 rows = 0;
    QByteArray data;
    data.reserve(kPartBytes + (64 << 10));
    const auto hand = [&](bool last) {
        const qint64 size = data.size();
        {
            std::unique_lock<std::mutex> lock(group.mutex);
            group.changed.wait(lock, [&] { return group.stopped() || queue.heldBytes < PartQueue::kMaxHeldBytes; });
            if (group.stopped())
                throw BackupError(QStringLiteral("备份已中止"));
            if (rows > 0) {
                queue.heldBytes += size;
                queue.parts.push_back({index, part++, rows, std::move(data)});
            }
            if (last)
                ++queue.piecesDone;
        }
        group.changed.notify_all();
        rows = 0;
        data = QByteArray();
        if (!last)
            data.reserve(kPartBytes + (64 << 10));
    };
    for (;;) {
        char *line = nullptr;
        const int len = PQgetCopyData(conn, &line, 0);
        if (len < 0)
            break;
        data.append(line, len);
        PQfreemem(line);
        ++rows;
        if (data.size() >= kPartBytes)
            hand(false);
    }
    res = PQgetResult(conn);
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
    const QString serverText = QString::fromUtf8(ok ? "" : PQresultErrorMessage(res)).trimmed();
    PQclear(res);
    drain();
    if (!ok)
        throw BackupError(QStringLiteral("%1: %2").arg(piece.table, serverText.isEmpty() ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : serverText));
    hand(true);
}

// The settings under which COPY's text is written and read again: dates and
// times as yyyy-MM-dd hh:mm:ss, bytes as hex, floating point numbers exact.
const QStringList kCopySettings{QStringLiteral("SET LOCAL DateStyle TO ISO"), QStringLiteral("SET LOCAL bytea_output TO hex"),
                                QStringLiteral("SET LOCAL extra_float_digits TO 3")};

// A statement on a raw SQLite handle, with its error raised.
void prepareOn(sqlite3 *db, const QString &sql, sqlite3_stmt **st)
{
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), st, nullptr);
    if (rc != SQLITE_OK)
        sqliteFail(db, rc);
}

// PostgreSQL source: every program table read in one REPEATABLE READ
// snapshot, shared by several connections, its rows kept as COPY's text.
SqliteCopy copyPostgres(const DatabaseRef &source, const QString &tmp, const Progress &progress, const LeftOutNotice &notice)
{
    ScopedConnection srcConn(source);
    const QSqlDatabase s = srcConn.db();
    run(s, QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));

    QList<int> versions;
    {
        QSqlQuery q = run(s, QStringLiteral("SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                            "WHERE n.nspname = current_schema() AND c.relname = 'schema_version'"));
        if (q.next()) {
            QSqlQuery v = run(s, QStringLiteral("SELECT version FROM schema_version ORDER BY version"));
            while (v.next())
                versions << v.value(0).toInt();
        }
    }
    SchemaScript::requireShipped(versions);
    const ProgramStructure ours = programStructure(versions);

    QHash<QString, PgTable> pgTables; // lower-case name -> table
    {
        QSqlQuery q = run(s, QStringLiteral(
            "SELECT c.relname, c.reltuples, pg_relation_size(c.oid), "
            "(SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0] "
            " WHERE i.indrelid = c.oid AND i.indisprimary AND i.indnatts = 1 "
            " AND a.atttypid IN ('int2'::regtype, 'int4'::regtype, 'int8'::regtype)) "
            "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p')"));
        while (q.next())
            pgTables.insert(q.value(0).toString().toLower(),
                            {q.value(0).toString(), q.value(1).toDouble(), q.value(2).toLongLong(), q.value(3).toString()});
    }
    // Tables that are not the program's stay out of the file.
    QStringList leftOut;
    for (auto it = pgTables.cbegin(); it != pgTables.cend(); ++it) {
        if (!ours.columns.contains(it.key()))
            leftOut << it->name;
    }
    leftOut.sort();
    if (!leftOut.isEmpty() && notice)
        notice(leftOut);
    QStringList tables = ours.columns.keys(); // lower-case
    tables.sort();
    for (const QString &t : tables) {
        if (!pgTables.contains(t))
            throw BackupError(QStringLiteral("数据库缺少表 %1,数据库结构与版本记录不符").arg(ours.tableNames.value(t)));
    }

    // Every column of the program's tables on the server, with its type.
    struct PgColumn {
        QString name;
        bool generated = false;
        QString type;
    };
    QHash<QString, QHash<QString, PgColumn>> pgColumns; // lower table -> lower column -> column
    {
        QSqlQuery q = run(s, QStringLiteral("SELECT c.relname, a.attname, a.attgenerated, t.typname FROM pg_attribute a "
                                            "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                                            "JOIN pg_type t ON t.oid = a.atttypid "
                                            "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped"));
        while (q.next())
            pgColumns[q.value(0).toString().toLower()].insert(q.value(1).toString().toLower(),
                                                              {q.value(1).toString(), !q.value(2).toString().isEmpty(), q.value(3).toString()});
    }
    // Identity counters, so keys deleted before the backup are not handed
    // out again after a restore.
    QHash<QString, qint64> counters; // lower table -> last value
    {
        QSqlQuery q = run(s, QStringLiteral(
            "SELECT c.relname, pg_sequence_last_value(pg_get_serial_sequence(quote_ident(n.nspname) || '.' || quote_ident(c.relname), a.attname)::regclass) "
            "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped "
            "AND pg_get_serial_sequence(quote_ident(n.nspname) || '.' || quote_ident(c.relname), a.attname) IS NOT NULL"));
        while (q.next()) {
            if (!q.value(1).isNull())
                counters.insert(q.value(0).toString().toLower(), std::max(counters.value(q.value(0).toString().toLower()), q.value(1).toLongLong()));
        }
    }

    RawSqlite file(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // No journal and no syncs while the file is built (finishFile puts it on
    // the disk); large pages hold the parts with few links.
    file.exec(QStringLiteral("PRAGMA page_size=65536"));
    file.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
    file.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    file.exec(QStringLiteral("BEGIN"));
    file.exec(QStringLiteral("CREATE TABLE %1 (name TEXT PRIMARY KEY NOT NULL, columns TEXT NOT NULL, types TEXT NOT NULL, counter INTEGER)")
                  .arg(kTablesTable));
    file.exec(QStringLiteral("CREATE TABLE %1 (piece INTEGER NOT NULL, part INTEGER NOT NULL, name TEXT NOT NULL, rows INTEGER NOT NULL, "
                             "data BLOB NOT NULL, PRIMARY KEY (piece, part))").arg(kRowsTable));

    qint64 total = 0;
    // What each table's rows are read with: the whole table, or (a large
    // table with a single integer key) ranges of the key, which several
    // workers read at once.
    QList<BackupPiece> pieces;
    for (const QString &key : std::as_const(tables)) {
        const QString name = ours.tableNames.value(key);
        const PgTable &pg = pgTables[key];
        total += qint64(std::max(0.0, pg.estimatedRows));
        QStringList names, pgCols, types;
        for (const QString &column : ours.columns.value(key)) {
            const PgColumn pc = pgColumns.value(key).value(column.toLower());
            if (pc.name.isEmpty() || pc.generated)
                throw BackupError(QStringLiteral("表 %1 的列 %2 与数据库不符").arg(name, column));
            names << column;
            pgCols << quoteIdentifier(pc.name);
            types << pc.type;
        }
        file.rows(QStringLiteral("INSERT INTO %1 (name, columns, types, counter) VALUES (?, ?, ?, ?)").arg(kTablesTable),
                  {name, names.join(QLatin1Char('\t')), types.join(QLatin1Char('\t')),
                   counters.contains(key) ? QString::number(counters.value(key)) : QString()});
        if (names.isEmpty())
            continue;
        const QString select = QStringLiteral("SELECT %1 FROM %2").arg(pgCols.join(QStringLiteral(", ")), quoteIdentifier(pg.name));
        QList<QPair<qint64, qint64>> ranges;
        if (!pg.key.isEmpty() && pg.bytes > 2 * kBytesPerPiece) {
            QSqlQuery m = run(s, QStringLiteral("SELECT MIN(%1), MAX(%1) FROM %2").arg(quoteIdentifier(pg.key), quoteIdentifier(pg.name)));
            if (m.next() && !m.value(0).isNull()) {
                const qint64 lo = m.value(0).toLongLong(), hi = m.value(1).toLongLong();
                const qint64 parts = std::min<qint64>(4 * kMaxWorkers, pg.bytes / kBytesPerPiece);
                for (qint64 p = 0; p < parts; ++p)
                    ranges << qMakePair(lo + (hi - lo + 1) * p / parts, lo + (hi - lo + 1) * (p + 1) / parts);
            }
        }
        if (ranges.isEmpty()) {
            pieces << BackupPiece{name, QStringLiteral("COPY (%1) TO STDOUT").arg(select)};
        } else {
            for (const auto &r : ranges)
                pieces << BackupPiece{name, QStringLiteral("COPY (%1 WHERE %2 >= %3 AND %2 < %4) TO STDOUT")
                                                .arg(select, quoteIdentifier(pg.key)).arg(r.first).arg(r.second)};
        }
    }

    // The workers read in the same snapshot as this transaction.
    QString snapshot;
    {
        QSqlQuery q = run(s, QStringLiteral("SELECT pg_export_snapshot()"));
        if (q.next())
            snapshot = q.value(0).toString();
        static const QRegularExpression snapshotId(QStringLiteral("^[0-9A-Fa-f-]+$"));
        if (!snapshotId.match(snapshot).hasMatch())
            throw BackupError(QStringLiteral("无法取得数据库快照"));
    }
    // The work begins: what is committed from here on belongs to the next
    // backup, whichever connection reads the table.
    report(progress, 0, total);
    sqlite3_stmt *insert = nullptr;
    prepareOn(file.handle(), QStringLiteral("INSERT INTO %1 (piece, part, name, rows, data) VALUES (?, ?, ?, ?, ?)").arg(kRowsTable), &insert);
    struct Finalize {
        sqlite3_stmt *st;
        ~Finalize() { sqlite3_finalize(st); }
    } finalize{insert};
    std::vector<QByteArray> pieceTables;
    for (const BackupPiece &p : std::as_const(pieces))
        pieceTables.push_back(p.table.toUtf8());

    // Workers read the pieces; this thread writes the parts into the file
    // as they come, all in the one transaction of the file.
    PartQueue queue;
    WorkerGroup group;
    TaskCounter tasks(int(pieces.size()));
    group.start(std::min<int>(kMaxWorkers, int(pieces.size())), [&](int) {
        PgConnection conn(source);
        conn.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
        conn.exec(QStringLiteral("SET TRANSACTION SNAPSHOT '%1'").arg(snapshot));
        for (const QString &setting : kCopySettings)
            conn.exec(setting);
        for (int i; (i = tasks.next(group)) >= 0;)
            readPiece(conn.handle(), pieces.at(i), i, queue, group);
        conn.exec(QStringLiteral("COMMIT"));
    });
    qint64 done = 0;
    try {
        for (;;) {
            PartQueue::Part part;
            {
                std::unique_lock<std::mutex> lock(group.mutex);
                group.changed.wait(lock, [&] {
                    return group.stopped() || !queue.parts.empty() || queue.piecesDone == int(pieces.size());
                });
                if (group.stopped() || queue.parts.empty())
                    break;
                part = std::move(queue.parts.front());
                queue.parts.pop_front();
                queue.heldBytes -= part.data.size();
            }
            group.changed.notify_all();
            const QByteArray &table = pieceTables[size_t(part.piece)];
            sqlite3_bind_int(insert, 1, part.piece);
            sqlite3_bind_int(insert, 2, part.part);
            sqlite3_bind_text(insert, 3, table.constData(), int(table.size()), SQLITE_STATIC);
            sqlite3_bind_int64(insert, 4, part.rows);
            sqlite3_bind_blob(insert, 5, part.data.constData(), int(part.data.size()), SQLITE_STATIC);
            const int rc = sqlite3_step(insert);
            sqlite3_reset(insert);
            if (rc != SQLITE_DONE)
                file.fail(rc);
            done += part.rows;
            report(progress, done, total);
        }
    } catch (...) {
        group.requestStop();
        try {
            group.finish();
        } catch (const BackupError &) {
            // The writer's own failure is the one to report.
        }
        throw;
    }
    group.finish();
    run(s, QStringLiteral("COMMIT"));
    file.exec(QStringLiteral("COMMIT"));
    return SqliteCopy{versions, leftOut};
}

// Marks the finished copy as a backup: the description table, the header's
// application id and a single-file journal mode; then seals it (sealFile):
// the digest of its bytes is appended while its pages go to the disk.
void finishFile(const QString &tmp, const Info &info)
{
    RawSqlite f(tmp, SQLITE_OPEN_READWRITE);
    // sealFile puts the whole file on the disk once (leaving a copied WAL
    // mode would sync it here).
    f.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    const QString mode = f.scalar(QStringLiteral("PRAGMA journal_mode=DELETE"));
    if (mode.compare(QStringLiteral("delete"), Qt::CaseInsensitive) != 0)
        throw BackupError(QStringLiteral("无法写入备份文件(journal mode %1)").arg(mode));
    f.exec(QStringLiteral("BEGIN IMMEDIATE"));
    f.exec(QStringLiteral("DROP TABLE IF EXISTS ") + kMetaTable);
    f.exec(QStringLiteral("CREATE TABLE ") + kMetaTable + QStringLiteral(" (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"));
    const QList<QPair<QString, QString>> values{
        {QStringLiteral("format"), kFormatName},
        {QStringLiteral("format_version"), QString::number(info.formatVersion)},
        {QStringLiteral("schema_versions"), joinVersions(info.schemaVersions)},
        {QStringLiteral("source_engine"), info.sourceEngine},
        {QStringLiteral("database"), info.databaseName},
        {QStringLiteral("created_at"), info.createdAt},
    };
    for (const auto &kv : values)
        f.rows(QStringLiteral("INSERT INTO ") + kMetaTable + QStringLiteral(" (key, value) VALUES (?, ?)"), {kv.first, kv.second});
    f.exec(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
    f.exec(QStringLiteral("COMMIT"));
    f.close();
    detail::sealFile(tmp);
    QFile::setPermissions(tmp, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// ---------------------------------------------------------------------------
// Restoring.

// Puts the finished file in place of the target. An existing target must not
// be open elsewhere: it is taken out of WAL mode (which needs every other
// connection gone and folds its log into the file) and locked exclusively
// while the new file is renamed over it.
void replaceFile(const QString &tmp, const QString &target)
{
    if (QFileInfo::exists(target)) {
        RawSqlite old(target, SQLITE_OPEN_READWRITE);
        old.setBusyTimeout(3000);
        bool isDatabase = true;
        try {
            const QString mode = old.scalar(QStringLiteral("PRAGMA journal_mode=DELETE"));
            if (mode.compare(QStringLiteral("delete"), Qt::CaseInsensitive) != 0)
                throw BackupError(BackupError::Kind::InUse, QStringLiteral("数据库正在被使用"));
            old.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        } catch (const BackupError &e) {
            if (e.kind() != BackupError::Kind::Corrupt)
                throw BackupError(BackupError::Kind::InUse, QStringLiteral("数据库正在被使用,请先关闭使用它的程序: %1").arg(e.text()));
            isDatabase = false; // not a database at all: nothing to keep
        }
        if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(target).constData()) != 0)
            throw BackupError(QStringLiteral("无法替换数据库文件: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        if (isDatabase) {
            try {
                old.exec(QStringLiteral("ROLLBACK"));
            } catch (const BackupError &) {
                // The lock belonged to the old file, which is gone now.
            }
        }
        return;
    }
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(target).constData()) != 0)
        throw BackupError(QStringLiteral("无法写入数据库文件: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
}

// Builds the restored database in `tmp`: the structure from the program's own
// schema files of the backup's versions, then only the rows of the
// program's tables. Whatever else the backup file holds (a trigger, an index,
// a table of its own) does not come along.
void buildSqliteFromBackup(const QString &path, const Info &info, const QString &tmp, const Progress &progress)
{
    ScopedConnection dstConn(DatabaseRef::sqlite(tmp));
    const QSqlDatabase d = dstConn.db();
    // A file under construction needs no journal and no syncs: a failure
    // removes it, and the finished file is put on the disk once, before it
    // takes the target's name. The indexes are sorted on worker threads.
    run(d, QStringLiteral("PRAGMA journal_mode=OFF"));
    run(d, QStringLiteral("PRAGMA synchronous=OFF"));
    run(d, QStringLiteral("PRAGMA cache_size=-65536"));
    run(d, QStringLiteral("PRAGMA threads=4"));
    run(d, QStringLiteral("ATTACH DATABASE ? AS bak"), {path});
    run(d, QStringLiteral("BEGIN"));
    SchemaScript::build(d, info.schemaVersions);
    // Triggers go for the load; indexes stay where the rows are copied as
    // records (SQLite then copies the backup's index entries in order too)
    // and go for the other tables.
    QList<QPair<QString, QString>> deferred = takeOutIndexesAndTriggers(d, QStringLiteral("trigger"));

    QMap<QString, QString> tables; // lower-case name -> name in the rebuilt schema
    {
        QSqlQuery q = run(d, QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' "
                                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
        while (q.next())
            tables.insert(q.value(0).toString().toLower(), q.value(0).toString());
    }
    QMap<QString, QString> backupTables; // lower-case name -> name in the file
    {
        QSqlQuery q = run(d, QStringLiteral("SELECT name FROM bak.sqlite_master WHERE type = 'table' "
                                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name <> ? ORDER BY name"),
                          {kMetaTable});
        while (q.next())
            backupTables.insert(q.value(0).toString().toLower(), q.value(0).toString());
    }
    // The seed rows of the schema files make way for the backup's own.
    for (const QString &t : tables)
        run(d, QStringLiteral("DELETE FROM main.") + quoteIdentifier(t));
    const bool hasSequence = run(d, QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name = 'sqlite_sequence'")).next();
    if (hasSequence)
        run(d, QStringLiteral("DELETE FROM main.sqlite_sequence"));

    qint64 total = 0;
    for (auto it = backupTables.cbegin(); it != backupTables.cend(); ++it) {
        if (!tables.contains(it.key()))
            continue;
        QSqlQuery c = run(d, QStringLiteral("SELECT COUNT(*) FROM bak.") + quoteIdentifier(it.value()));
        if (c.next())
            total += c.value(0).toLongLong();
    }
    qint64 done = 0;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        const QString fileTable = backupTables.value(it.key());
        if (fileTable.isEmpty())
            continue;
        QSet<QString> ours; // lower-case names of stored (not generated) columns
        QStringList ourShape, fileShape; // every column in order, with its kind
        {
            QSqlQuery q = run(d, QStringLiteral("SELECT name, hidden, type FROM main.pragma_table_xinfo(?)"), {it.value()});
            while (q.next()) {
                if (q.value(1).toInt() == 0)
                    ours.insert(q.value(0).toString().toLower());
                ourShape << q.value(0).toString().toLower() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
            }
        }
        QStringList cols;
        bool generated = false;
        {
            QSqlQuery q = run(d, QStringLiteral("SELECT name, hidden, type FROM bak.pragma_table_xinfo(?)"), {fileTable});
            while (q.next()) {
                fileShape << q.value(0).toString().toLower() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
                if (q.value(1).toInt() != 0) {
                    generated = true;
                    continue; // generated: computed again
                }
                const QString name = q.value(0).toString();
                if (!ours.contains(name.toLower()))
                    throw BackupError(QStringLiteral("备份中表 %1 的列 %2 不属于本程序的数据库结构").arg(fileTable, name));
                cols << quoteIdentifier(name);
            }
        }
        if (cols.isEmpty())
            continue;
        const QString list = cols.join(QStringLiteral(", "));
        // A table of the same shape without generated columns is copied with
        // "SELECT *", which SQLite carries out record by record without
        // decoding the values (when the two tables agree in every column,
        // constraint and collation; otherwise it inserts the values as usual).
        const bool sameShape = !generated && ourShape == fileShape;
        if (!sameShape)
            deferred = takeOutIndexesAndTriggers(d, QStringLiteral("index"), it.value()) + deferred;
        QSqlQuery ins = run(d, sameShape ? QStringLiteral("INSERT INTO main.%1 SELECT * FROM bak.%3").arg(quoteIdentifier(it.value()), quoteIdentifier(fileTable))
                                         : QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM bak.%3")
                                               .arg(quoteIdentifier(it.value()), list, quoteIdentifier(fileTable)));
        done += ins.numRowsAffected();
        report(progress, done, total);
    }
    if (hasSequence && run(d, QStringLiteral("SELECT 1 FROM bak.sqlite_master WHERE name = 'sqlite_sequence'")).next()) {
        QSqlQuery q = run(d, QStringLiteral("SELECT name, seq FROM bak.sqlite_sequence"));
        QList<QPair<QString, qint64>> counters;
        while (q.next()) {
            const QString key = q.value(0).toString().toLower();
            if (tables.contains(key))
                counters << qMakePair(tables.value(key), q.value(1).toLongLong());
        }
        // The copied rows have set counters of their own; the backup's may be
        // higher (keys deleted before the backup are not handed out again).
        for (const auto &c : counters) {
            QSqlQuery u = run(d, QStringLiteral("UPDATE main.sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?"), {c.second, c.first});
            if (u.numRowsAffected() == 0)
                run(d, QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) VALUES (?, ?)"), {c.first, c.second});
        }
    }
    for (const auto &stmt : deferred)
        run(d, stmt.second);
    run(d, QStringLiteral("COMMIT"));
    run(d, QStringLiteral("DETACH DATABASE bak"));
    run(d, QStringLiteral("PRAGMA journal_mode=DELETE"));
    dstConn.close();
}

// A table of a server backup (format 3) as its description names it.
struct PartsTable {
    QString name;
    QStringList columns;
    QStringList types; // the server's type of each column
    std::optional<qint64> counter;
    qint64 rows = 0;
};

// The tables of a server backup, by lower-case name.
QMap<QString, PartsTable> partsTables(RawSqlite &file)
{
    QMap<QString, PartsTable> out;
    for (const QStringList &r : file.rows(QStringLiteral("SELECT name, columns, types, counter FROM %1").arg(kTablesTable))) {
        PartsTable t;
        t.name = r.value(0);
        t.columns = r.value(1).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        t.types = r.value(2).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (t.types.size() != t.columns.size())
            throw BackupError(BackupError::Kind::Corrupt, kChangedText);
        if (!r.value(3).isEmpty())
            t.counter = r.value(3).toLongLong();
        out.insert(t.name.toLower(), t);
    }
    for (const QStringList &r : file.rows(QStringLiteral("SELECT lower(name), SUM(rows) FROM %1 GROUP BY lower(name)").arg(kRowsTable))) {
        auto it = out.find(r.value(0));
        if (it != out.end())
            it->rows = r.value(1).toLongLong();
    }
    return out;
}

// Builds the restored SQLite database in `tmp` from a server backup: the
// structure from the program's own schema files of the backup's versions,
// then the rows of the program's tables decoded from the parts' COPY text,
// then the indexes and triggers.
void buildSqliteFromParts(const QString &path, const Info &info, const QString &tmp, const Progress &progress)
{
    RawSqlite file(path, SQLITE_OPEN_READONLY);
    const QMap<QString, PartsTable> fileTables = partsTables(file);

    ScopedConnection dstConn(DatabaseRef::sqlite(tmp));
    const QSqlDatabase d = dstConn.db();
    run(d, QStringLiteral("PRAGMA journal_mode=OFF"));
    run(d, QStringLiteral("PRAGMA synchronous=OFF"));
    run(d, QStringLiteral("PRAGMA cache_size=-65536"));
    run(d, QStringLiteral("PRAGMA threads=4"));
    run(d, QStringLiteral("BEGIN"));
    SchemaScript::build(d, info.schemaVersions);
    // The load is faster without indexes, and no trigger fires on copied rows.
    const QList<QPair<QString, QString>> triggers = takeOutIndexesAndTriggers(d, QStringLiteral("trigger"));
    const QList<QPair<QString, QString>> deferred = takeOutIndexesAndTriggers(d, QStringLiteral("index")) + triggers;
    QMap<QString, QString> tables; // lower-case name -> name in the rebuilt schema
    {
        QSqlQuery q = run(d, QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' "
                                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
        while (q.next())
            tables.insert(q.value(0).toString().toLower(), q.value(0).toString());
    }
    for (const QString &t : std::as_const(tables))
        run(d, QStringLiteral("DELETE FROM main.") + quoteIdentifier(t));
    const bool hasSequence = run(d, QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name = 'sqlite_sequence'")).next();
    if (hasSequence)
        run(d, QStringLiteral("DELETE FROM main.sqlite_sequence"));

    qint64 total = 0;
    for (auto it = fileTables.cbegin(); it != fileTables.cend(); ++it) {
        if (tables.contains(it.key()))
            total += it->rows;
    }
    sqlite3 *db = sqliteHandle(d);
    qint64 done = 0;
    for (auto it = fileTables.cbegin(); it != fileTables.cend(); ++it) {
        // Only the rows of the program's own tables come along.
        if (!tables.contains(it.key()) || it->columns.isEmpty())
            continue;
        const QString table = tables.value(it.key());
        QSet<QString> ours; // stored (not generated) columns
        {
            QSqlQuery q = run(d, QStringLiteral("SELECT name FROM main.pragma_table_xinfo(?) WHERE hidden = 0"), {table});
            while (q.next())
                ours.insert(q.value(0).toString().toLower());
        }
        QStringList cols;
        QList<CopyKind> kinds;
        for (int c = 0; c < it->columns.size(); ++c) {
            if (!ours.contains(it->columns.at(c).toLower()))
                throw BackupError(QStringLiteral("备份中表 %1 的列 %2 不属于本程序的数据库结构").arg(it->name, it->columns.at(c)));
            cols << quoteIdentifier(it->columns.at(c));
            kinds << copyKind(it->types.at(c));
        }
        sqlite3_stmt *insert = nullptr;
        prepareOn(db, QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
                          .arg(quoteIdentifier(table), cols.join(QStringLiteral(", ")),
                               QStringList(QList<QString>(cols.size(), QStringLiteral("?"))).join(QStringLiteral(", "))),
                  &insert);
        sqlite3_stmt *parts = nullptr;
        try {
            prepareOn(file.handle(), QStringLiteral("SELECT data FROM %1 WHERE name = ?1 ORDER BY piece, part").arg(kRowsTable), &parts);
            const QByteArray name = it->name.toUtf8();
            sqlite3_bind_text(parts, 1, name.constData(), int(name.size()), SQLITE_STATIC);
            int rc;
            while ((rc = sqlite3_step(parts)) == SQLITE_ROW) {
                const auto *p = static_cast<const char *>(sqlite3_column_blob(parts, 0));
                const qsizetype n = sqlite3_column_bytes(parts, 0);
                // One batch's memory serves every batch of the part.
                RowBatch batch;
                batch.cells.reserve(size_t(kRowsPerBatch) * size_t(kinds.size()));
                batch.bytes.reserve(std::min<qsizetype>(n, 1 << 20));
                const auto flush = [&] {
                    insertBatch(db, insert, batch, table);
                    done += batch.rows;
                    report(progress, done, total);
                    batch.cells.clear();
                    batch.bytes.resize(0); // keeps its capacity
                    batch.rows = 0;
                };
                for (qsizetype at = 0; at < n;) {
                    const auto *end = static_cast<const char *>(std::memchr(p + at, '\n', size_t(n - at)));
                    const qsizetype lineEnd = end ? end - p : n;
                    decodeCopyRow(batch, p + at, lineEnd - at, kinds);
                    at = lineEnd + 1;
                    if (batch.rows == kRowsPerBatch)
                        flush();
                }
                flush();
            }
            if (rc != SQLITE_DONE)
                file.fail(rc);
        } catch (...) {
            sqlite3_finalize(parts);
            sqlite3_finalize(insert);
            throw;
        }
        sqlite3_finalize(parts);
        sqlite3_finalize(insert);
        // Keys deleted before the backup are not handed out again.
        if (hasSequence && it->counter) {
            QSqlQuery u = run(d, QStringLiteral("UPDATE main.sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?"), {*it->counter, table});
            if (u.numRowsAffected() == 0)
                run(d, QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) SELECT ?, ? FROM main.sqlite_master "
                                      "WHERE type = 'table' AND name = ? AND sql LIKE '%AUTOINCREMENT%'"),
                    {table, *it->counter, table});
        }
    }
    for (const auto &stmt : deferred)
        run(d, stmt.second);
    run(d, QStringLiteral("COMMIT"));
    run(d, QStringLiteral("PRAGMA journal_mode=DELETE"));
    dstConn.close();
}

// The folder of a SQLite target, made when missing and rid of what a killed
// restore left there; returns the name of a new temporary file beside the target.
QString prepareSqliteTarget(const QFileInfo &ti)
{
    if (!QDir().mkpath(ti.absolutePath()))
        throw BackupError(QStringLiteral("无法建立文件夹: %1").arg(ti.absolutePath()));
    removeStaleTemporaryFiles(ti.absolutePath());
    return QDir(ti.absolutePath()).filePath(QStringLiteral(".") + ti.fileName() + kRestoreTempMark + shortId());
}

// The finished file `done` goes on the disk whole and takes the target's name.
void putInPlace(const QString &done, const QFileInfo &ti, TempFileGuard &guard)
{
    syncPath(done, false);
    replaceFile(done, ti.absoluteFilePath());
    guard.release();
    syncPath(ti.absolutePath(), true);
}

// Refuses a backup whose tables are not the program's tables at the backup's
// schema versions: a backup this program wrote holds every one of them, each
// with every stored column, and no other (a server backup names them in its
// table of tables). A table that a later version added is not expected: the
// program makes it, empty, when it upgrades the restored database. The
// search mirrors of a SQLite file (virtual tables and their shadow tables)
// are made by the program as it opens a database and never restored.
void requireProgramTables(const QString &path, const Info &info)
{
    const ProgramStructure ours = programStructure(info.schemaVersions);
    struct FileTable {
        QString name;
        QStringList columns; // stored, not generated
        bool shadow = false;
    };
    QMap<QString, FileTable> inFile; // by lower-case name
    {
        RawSqlite file(path, SQLITE_OPEN_READONLY);
        if (info.formatVersion >= kCopyTextFormatVersion) {
            for (const PartsTable &t : partsTables(file))
                inFile.insert(t.name.toLower(), FileTable{t.name, t.columns, false});
        } else {
            for (const QStringList &r : file.rows(QStringLiteral("SELECT name, type FROM pragma_table_list WHERE schema = 'main' "
                                                                "AND type IN ('table', 'shadow') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                                                "AND name <> ?1"),
                                                 {kMetaTable})) {
                FileTable t{r.value(0), {}, r.value(1) == QStringLiteral("shadow")};
                for (const QStringList &c : file.rows(QStringLiteral("SELECT name FROM pragma_table_xinfo(?1) WHERE hidden = 0 ORDER BY cid"), {t.name}))
                    t.columns << c.value(0);
                inFile.insert(t.name.toLower(), t);
            }
        }
    }
    for (auto it = inFile.cbegin(); it != inFile.cend(); ++it) {
        if (!ours.columns.contains(it.key()) && !it->shadow)
            throw BackupError(BackupError::Kind::Corrupt, QStringLiteral("备份中的表 %1 不属于本程序的数据库结构,不能还原").arg(it->name));
    }
    QStringList expected = ours.columns.keys();
    expected.sort();
    for (const QString &key : std::as_const(expected)) {
        const QString table = ours.tableNames.value(key);
        const auto found = inFile.constFind(key);
        if (found == inFile.cend())
            throw BackupError(BackupError::Kind::Corrupt, QStringLiteral("备份中缺少本程序的表 %1,不能还原").arg(table));
        QSet<QString> fileColumns;
        for (const QString &c : found->columns)
            fileColumns.insert(c.toLower());
        QSet<QString> ourColumns;
        for (const QString &c : ours.columns.value(key))
            ourColumns.insert(c.toLower());
        for (const QString &c : found->columns) {
            if (!ourColumns.contains(c.toLower()))
                throw BackupError(BackupError::Kind::Corrupt, QStringLiteral("备份中表 %1 的列 %2 不属于本程序的数据库结构").arg(found->name, c));
        }
        for (const QString &c : ours.columns.value(key)) {
            if (!fileColumns.contains(c.toLower()))
                throw BackupError(BackupError::Kind::Corrupt, QStringLiteral("备份中表 %1 缺少列 %2,不能还原").arg(found->name, c));
        }
    }
}

// A backup of format 1 or 3 onto SQLite: the structure built from the schema
// files, the rows loaded into it.
void restoreSqlite(const QString &path, const Info &info, const QString &targetPath, const Progress &progress,
                   const std::function<void()> &requireWhole)
{
    const QFileInfo ti(targetPath);
    const QString tmp = prepareSqliteTarget(ti);
    TempFileGuard guard(tmp);
    if (info.formatVersion >= kCopyTextFormatVersion)
        buildSqliteFromParts(path, info, tmp, progress);
    else
        buildSqliteFromBackup(path, info, tmp, progress);
    // The backup's content was checked while it was read.
    requireWhole();
    putInPlace(tmp, ti, guard);
}

// Makes the verified copy of a backup at `file` hold the program's objects
// only: the objects that are not the program's (a table, index, trigger or
// view of its own, the search mirrors, the description table) are dropped,
// the program's indexes that the file lacks (a backup of a PostgreSQL
// database carries none) are made, and the header's application id
// cleared. Returns false, having changed nothing, when another of the
// program's objects is missing or differs from what the schema files of
// `versions` make: the rows must then be loaded into a structure built from
// them.
bool keepOnlyProgramObjects(const QString &file, const QList<int> &versions)
{
    const ProgramStructure ours = programStructure(versions);
    RawSqlite f(file, SQLITE_OPEN_READWRITE);
    // A failure leaves a temporary file that is removed: no journal on the
    // disk and no syncs (the file is synced once before its rename).
    f.exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
    f.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    QHash<QString, QPair<QString, QString>> present;
    QList<QPair<int, QString>> drops; // order (triggers, views, indexes, virtual tables, tables), statement
    for (const QStringList &r : f.rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master "
                                                      "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"))) {
        const QString &type = r.at(0), &name = r.at(1), &sql = r.at(2);
        present.insert(name, qMakePair(type, sql));
        if (ours.objects.contains(name))
            continue;
        const bool isVirtual = sql.startsWith(QStringLiteral("CREATE VIRTUAL TABLE"), Qt::CaseInsensitive);
        const int order = type == QStringLiteral("trigger") ? 0 : type == QStringLiteral("view") ? 1 : type == QStringLiteral("index") ? 2 : isVirtual ? 3 : 4;
        drops << qMakePair(order, QStringLiteral("DROP %1 IF EXISTS %2").arg(type.toUpper(), quoteIdentifier(name)));
    }
    QStringList missingIndexes;
    for (auto it = ours.objects.cbegin(); it != ours.objects.cend(); ++it) {
        if (!present.contains(it.key()) && it.value().first == QStringLiteral("index"))
            missingIndexes << it.value().second;
        else if (present.value(it.key()) != it.value())
            return false;
    }
    std::stable_sort(drops.begin(), drops.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    f.exec(QStringLiteral("BEGIN"));
    for (const auto &drop : drops)
        f.exec(drop.second);
    if (!missingIndexes.isEmpty()) {
        // Sorted on worker threads.
        f.exec(QStringLiteral("PRAGMA threads=4"));
        f.exec(QStringLiteral("PRAGMA cache_size=-65536"));
        for (const QString &create : missingIndexes)
            f.exec(create);
    }
    // Counters and statistics of what was dropped go with it.
    for (const QStringList &r : f.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE name IN ('sqlite_sequence', 'sqlite_stat1', 'sqlite_stat4')"))) {
        const QString column = r.first() == QStringLiteral("sqlite_sequence") ? QStringLiteral("name") : QStringLiteral("tbl");
        f.exec(QStringLiteral("DELETE FROM %1 WHERE %2 NOT IN (SELECT name FROM sqlite_master WHERE type = 'table')").arg(r.first(), column));
    }
    f.exec(QStringLiteral("PRAGMA application_id = 0"));
    f.exec(QStringLiteral("COMMIT"));
    f.close();
    return true;
}

// A backup of format 2 and later onto SQLite: the backup's database is the
// restored one. Its bytes are copied beside the target and hashed while they
// are copied; only when the digest matches the file's trailer is the copy
// opened, rid of what is not the program's, and renamed into the target's
// place. A copy whose structure is not exactly the schema files' has its
// rows loaded into a structure built from them instead.
void restoreSqliteByPages(const QString &path, const Info &info, qint64 databaseBytes, const QString &digest,
                          const QString &targetPath, const Progress &progress)
{
    const QFileInfo ti(targetPath);
    const QString tmp = prepareSqliteTarget(ti);
    TempFileGuard guard(tmp);
    const QByteArray actual = detail::copyAndHash(path, databaseBytes, tmp, [&](qint64 done) { report(progress, done, databaseBytes); });
    if (QString::fromLatin1(actual.toHex()) != digest)
        throw BackupError(BackupError::Kind::Corrupt, kChangedText);
    requireProgramTables(tmp, info);
    if (keepOnlyProgramObjects(tmp, info.schemaVersions)) {
        putInPlace(tmp, ti, guard);
        return;
    }
    const QString built = prepareSqliteTarget(ti);
    TempFileGuard builtGuard(built);
    buildSqliteFromBackup(tmp, info, built, progress);
    putInPlace(built, ti, builtGuard);
}

// A column of the server's table that rows from a SQLite file go into: its
// name and, for NUMERIC(precision, scale), how many digits it holds.
struct CopyColumn {
    QString name;
    int precision = 0;
    int scale = -1; // a NUMERIC column with a precision when 0 or more
};

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
                                   1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// A SQLite number for a NUMERIC(precision, scale) column as exact decimal
// text with `scale` places. A REAL is rounded to that many places half away
// from zero, as the program reads a stored amount (Decimal::fromDouble):
// every amount within the program's limit comes back exactly, where the
// double's shortest text ("0.30000000000000004", "1e+14") would be rounded
// by the server its own way or refused whole. A larger value (the program
// writes none), whose count of ten-thousandths a double no longer holds
// exactly, is the double's own value to `scale` places. False when the
// column cannot hold the value.
bool appendNumeric(QByteArray &out, sqlite3_stmt *st, int c, const CopyColumn &column)
{
    const int whole = column.precision - column.scale;
    if (sqlite3_column_type(st, c) == SQLITE_INTEGER) {
        const qint64 i = sqlite3_column_int64(st, c);
        const qint64 limit = qint64(kPowersOfTen[std::max(whole, 0)]); // powers of ten to 1e18 are exact doubles
        if (i <= -limit || i >= limit)
            return false;
        out += QByteArray::number(i);
        return true;
    }
    const double d = sqlite3_column_double(st, c);
    const double units = std::round(d * kPowersOfTen[column.scale]);
    if (!(std::fabs(units) < kPowersOfTen[column.precision])) // NaN and infinity too
        return false;
    if (std::fabs(units) >= 9007199254740992.0) { // 2^53
        out += QByteArray::number(d, 'f', column.scale);
        return true;
    }
    const qint64 n = qint64(units);
    const quint64 magnitude = n < 0 ? quint64(-n) : quint64(n);
    const quint64 one = quint64(kPowersOfTen[column.scale]);
    if (n < 0)
        out += '-';
    out += QByteArray::number(magnitude / one);
    if (column.scale > 0) {
        const QByteArray fraction = QByteArray::number(magnitude % one);
        out += '.';
        out += QByteArray(column.scale - fraction.size(), '0');
        out += fraction;
    }
    return true;
}

// One value of a SQLite row in COPY's text form, for the server's column
// `column`. False when the column cannot hold the value (a number beyond a
// NUMERIC column's digits).
bool appendCopyValue(QByteArray &out, sqlite3_stmt *st, int c, const CopyColumn &column)
{
    const int type = sqlite3_column_type(st, c);
    if ((type == SQLITE_INTEGER || type == SQLITE_FLOAT) && column.scale >= 0 && column.precision <= 18)
        return appendNumeric(out, st, c, column);
    switch (type) {
    case SQLITE_NULL:
        out += "\\N";
        break;
    case SQLITE_INTEGER:
        out += QByteArray::number(sqlite3_column_int64(st, c));
        break;
    case SQLITE_FLOAT:
        out += QByteArray::number(sqlite3_column_double(st, c), 'g', QLocale::FloatingPointShortest);
        break;
    case SQLITE_BLOB: {
        const auto *p = static_cast<const char *>(sqlite3_column_blob(st, c));
        out += "\\\\x";
        out += QByteArray::fromRawData(p, sqlite3_column_bytes(st, c)).toHex();
        break;
    }
    default: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
        const int n = sqlite3_column_bytes(st, c);
        for (int i = 0; i < n; ++i) {
            const char ch = p[i];
            switch (ch) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += ch; break;
            }
        }
        break;
    }
    }
    return true;
}

// Runs `copy` (COPY ... FROM STDIN) on `conn`, in the transaction the
// connection has open, and feeds it from the rows of `select` on `file`
// (its parameters set by `bind`): each row is handed to `row`, and `last`
// runs after the last one; either returns the text of a failure to send,
// which ends the COPY as failed. A failure of the file's own reads is
// raised as Corrupt when the file is damaged.
void copyIn(RawSqlite &file, PGconn *conn, const QString &copy, const QString &select, const QString &table,
            const std::function<void(sqlite3_stmt *)> &bind, const std::function<QString(sqlite3_stmt *)> &row,
            const std::function<QString()> &last)
{
    const auto serverError = [&](PGresult *res) {
        const QString text = QStringLiteral("%1: %2").arg(table, QString::fromUtf8(res ? PQresultErrorMessage(res) : PQerrorMessage(conn)).trimmed());
        PQclear(res);
        while (PGresult *more = PQgetResult(conn))
            PQclear(more);
        return BackupError(text);
    };
    PGresult *res = PQexec(conn, copy.toUtf8().constData());
    if (PQresultStatus(res) != PGRES_COPY_IN)
        throw serverError(res);
    PQclear(res);

    sqlite3_stmt *st = nullptr;
    const QByteArray text = select.toUtf8();
    int rc = sqlite3_prepare_v2(file.handle(), text.constData(), int(text.size()), &st, nullptr);
    QString failure;
    bool corrupt = false;
    if (rc != SQLITE_OK) {
        failure = QString::fromUtf8(sqlite3_errmsg(file.handle()));
    } else {
        try {
            if (bind)
                bind(st);
            while (failure.isEmpty() && (rc = sqlite3_step(st)) == SQLITE_ROW)
                failure = row(st);
            if (failure.isEmpty() && rc != SQLITE_DONE) {
                failure = QString::fromUtf8(sqlite3_errmsg(file.handle()));
                const int primary = rc & 0xff;
                corrupt = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
            }
            if (failure.isEmpty())
                failure = last();
        } catch (...) {
            // Stopped: the COPY is ended as failed.
            sqlite3_finalize(st);
            PQputCopyEnd(conn, "stopped");
            while (PGresult *more = PQgetResult(conn))
                PQclear(more);
            throw;
        }
    }
    sqlite3_finalize(st);
    if (PQputCopyEnd(conn, failure.isEmpty() ? nullptr : failure.toUtf8().constData()) != 1)
        throw serverError(nullptr);
    res = PQgetResult(conn);
    if (!failure.isEmpty()) {
        PQclear(res);
        while (PGresult *more = PQgetResult(conn))
            PQclear(more);
        throw BackupError(corrupt ? BackupError::Kind::Corrupt : BackupError::Kind::Failed, QStringLiteral("%1: %2").arg(table, failure));
    }
    if (PQresultStatus(res) != PGRES_COMMAND_OK)
        throw serverError(res);
    PQclear(res);
    while (PGresult *more = PQgetResult(conn))
        PQclear(more);
}

// Streams the rows of `select` on `file`, each formatted as COPY's text,
// into the server with `copy`. `done` is told of the rows sent as the work
// goes on and may throw to stop.
void copyTableIn(RawSqlite &file, PGconn *conn, const QString &copy, const QString &select, const QString &table,
                 const QList<CopyColumn> &columns, const std::function<void(qint64)> &done)
{
    QByteArray buffer;
    buffer.reserve(1 << 20);
    qint64 rows = 0;
    const auto send = [&]() -> QString {
        if (!buffer.isEmpty() && PQputCopyData(conn, buffer.constData(), int(buffer.size())) != 1)
            return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        buffer.clear();
        if (rows > 0)
            done(rows);
        rows = 0;
        return {};
    };
    copyIn(file, conn, copy, select, table, {}, [&](sqlite3_stmt *st) -> QString {
        const int n = sqlite3_column_count(st);
        for (int c = 0; c < n; ++c) {
            if (c > 0)
                buffer += '\t';
            const CopyColumn &column = columns.at(c);
            if (!appendCopyValue(buffer, st, c, column)) {
                const auto *first = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
                const auto *value = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
                return QStringLiteral("%1 为 %2 的行的列 %3 的值 %4 超出了 NUMERIC(%5,%6) 能存的范围")
                    .arg(columns.at(0).name, QString::fromUtf8(first ? first : "NULL"), column.name, QString::fromUtf8(value))
                    .arg(column.precision)
                    .arg(column.scale);
            }
        }
        buffer += '\n';
        ++rows;
        return buffer.size() >= (1 << 20) - 65536 ? send() : QString();
    }, send);
}

// Rows of one table of the backup file that one worker sends with one COPY:
// the whole table, or a range of its rowids.
struct LoadPiece {
    QString fileTable;
    QString copy;   // COPY ... FROM STDIN
    QString select; // the rows from the file
    qint64 rows = 0;
    int piece = -1; // a server backup's piece, whose parts are sent as they are
    QList<CopyColumn> columns; // the server's columns the select's values go into
};

// Sends the parts of piece `piece` of a server backup, COPY's text as the
// server wrote it, into the server with `copy`. `done` as for copyTableIn.
void copyPartsIn(RawSqlite &file, PGconn *conn, const QString &copy, int piece, const QString &table,
                 const std::function<void(qint64)> &done)
{
    copyIn(file, conn, copy, QStringLiteral("SELECT rows, data FROM %1 WHERE piece = ?1 ORDER BY part").arg(kRowsTable), table,
           [&](sqlite3_stmt *st) { sqlite3_bind_int(st, 1, piece); },
           [&](sqlite3_stmt *st) -> QString {
               const int n = sqlite3_column_bytes(st, 1);
               if (n > 0 && PQputCopyData(conn, static_cast<const char *>(sqlite3_column_blob(st, 1)), n) != 1)
                   return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
               done(sqlite3_column_int64(st, 0));
               return {};
           },
           [] { return QString(); });
}

// A table holding more rows than this is loaded in ranges by several
// workers at once.
constexpr qint64 kRowsPerPiece = 10000;

// Splits the rowids lo..hi of a table of `rows` rows into ranges of about
// kRowsPerPiece rows (at most four per worker).
QList<QPair<qint64, qint64>> rowidRanges(qint64 lo, qint64 hi, qint64 rows)
{
    QList<QPair<qint64, qint64>> out;
    const qint64 parts = std::max<qint64>(1, std::min<qint64>(4 * kMaxWorkers, rows / kRowsPerPiece));
    const qint64 span = hi - lo + 1;
    for (qint64 p = 0; p < parts; ++p)
        out << qMakePair(lo + span * p / parts, lo + span * (p + 1) / parts);
    return out;
}

// What a fresh database's schema gets again once its rows are in: the
// indexes and keys (made on several connections at once, each one sort
// instead of an insert per row), then the foreign keys (one check each
// instead of one per row).
struct DeferredStructure {
    struct Index {
        QString table; // lower-case, to make the largest tables' first
        QString create;
    };
    QList<Index> indexes;
    QStringList attach;  // ALTER TABLE ... ADD CONSTRAINT ... USING INDEX: the keys made of their indexes
    QStringList foreign; // ALTER TABLE ... ADD CONSTRAINT ... FOREIGN KEY
};

// Takes the indexes, keys and foreign keys out of the schema just built on
// `t` (inside its transaction) and returns how to make them again.
DeferredStructure takeOutPostgresIndexes(const QSqlDatabase &t)
{
    DeferredStructure out;
    QStringList drops;
    {
        QSqlQuery q = run(t, QStringLiteral(
            "SELECT c.relname, k.conname, k.contype, pg_get_constraintdef(k.oid), "
            "CASE WHEN k.conindid <> 0 THEN pg_get_indexdef(k.conindid) END "
            "FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = 'public' AND k.contype IN ('p', 'u', 'f') AND NOT k.condeferrable "
            "ORDER BY k.contype = 'f' DESC, k.conname"));
        while (q.next()) {
            const QString table = quoteIdentifier(q.value(0).toString());
            const QString name = quoteIdentifier(q.value(1).toString());
            const QString type = q.value(2).toString();
            drops << QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(table, name);
            if (type == QStringLiteral("f")) {
                out.foreign << QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3").arg(table, name, q.value(3).toString());
            } else {
                out.indexes << DeferredStructure::Index{q.value(0).toString().toLower(), q.value(4).toString()};
                out.attach << QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3 USING INDEX %2")
                                  .arg(table, name, type == QStringLiteral("p") ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE"));
            }
        }
    }
    {
        QSqlQuery q = run(t, QStringLiteral("SELECT c.relname, t.relname, pg_get_indexdef(i.indexrelid) FROM pg_index i "
                                            "JOIN pg_class c ON c.oid = i.indexrelid JOIN pg_class t ON t.oid = i.indrelid "
                                            "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public' "
                                            "AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid)"));
        while (q.next()) {
            drops << QStringLiteral("DROP INDEX public.") + quoteIdentifier(q.value(0).toString());
            out.indexes << DeferredStructure::Index{q.value(1).toString().toLower(), q.value(2).toString()};
        }
    }
    for (const QString &drop : drops)
        run(t, drop);
    return out;
}

// Builds the restored database in `target`, a new empty database made for
// it: the structure from the program's own schema files of the backup's
// versions, then the rows of the program's tables and the indexes, on
// several connections at once, then the keys. Whatever fails, the caller
// drops the database.
//
// The planner's statistics are gathered by the server's autovacuum in the
// minute after, as after any bulk load (the restore leaves every table
// counted as changed); gathering them here took longer than loading the
// rows. A server whose autovacuum is off gets them from the restore.
void loadPostgres(const QString &path, const Info &info, const DatabaseRef &target, const Progress &progress,
                  const std::function<void()> &requireWhole)
{
    ScopedConnection fileConn(DatabaseRef::sqlite(path), true);
    const QSqlDatabase b = fileConn.db();

    struct FileTable {
        QString name;
        qint64 rows = 0;
        qint64 minRowid = 0;
        qint64 maxRowid = 0;
        QStringList columns; // a server backup's: the columns of its parts
    };
    QMap<QString, FileTable> fileTables; // lower -> table in the file
    QHash<QString, qint64> counters;     // lower -> autoincrement counter
    qint64 total = 0;
    const bool parts = info.formatVersion >= kCopyTextFormatVersion;
    QHash<QString, QList<QPair<int, qint64>>> partPieces; // lower -> the table's pieces with their rows
    if (parts) {
        RawSqlite file(path, SQLITE_OPEN_READONLY);
        const QMap<QString, PartsTable> described = partsTables(file);
        for (auto it = described.cbegin(); it != described.cend(); ++it) {
            fileTables.insert(it.key(), FileTable{it->name, it->rows, 0, -1, it->columns});
            if (it->counter)
                counters.insert(it.key(), *it->counter);
        }
        for (const QStringList &r : file.rows(QStringLiteral("SELECT lower(name), piece, SUM(rows) FROM %1 GROUP BY piece").arg(kRowsTable)))
            partPieces[r.value(0)] << qMakePair(r.value(1).toInt(), r.value(2).toLongLong());
    } else {
        // A SQLite source's FTS5 tables (the search mirrors) and the tables
        // they keep are derived data that no server holds: left out of the
        // rows to load and of the progress total.
        QSqlQuery q = run(b, QStringLiteral("SELECT name, sql LIKE '%WITHOUT ROWID%' FROM sqlite_master t WHERE type = 'table' "
                                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                            "AND name <> ? AND sql NOT LIKE 'CREATE VIRTUAL TABLE%' "
                                            "AND NOT EXISTS (SELECT 1 FROM sqlite_master v WHERE v.type = 'table' "
                                            "AND v.sql LIKE 'CREATE VIRTUAL TABLE%' AND t.name LIKE v.name || '\\_%' ESCAPE '\\') "
                                            "ORDER BY name"),
                          {kMetaTable});
        QList<QPair<QString, bool>> names;
        while (q.next())
            names << qMakePair(q.value(0).toString(), q.value(1).toBool());
        for (const auto &n : names) {
            FileTable ft;
            ft.name = n.first;
            QSqlQuery c = run(b, n.second ? QStringLiteral("SELECT COUNT(*), 0, -1 FROM %1").arg(quoteIdentifier(n.first))
                                          : QStringLiteral("SELECT COUNT(*), MIN(rowid), MAX(rowid) FROM %1").arg(quoteIdentifier(n.first)));
            if (c.next()) {
                ft.rows = c.value(0).toLongLong();
                ft.minRowid = c.value(1).toLongLong();
                ft.maxRowid = c.value(2).toLongLong();
            }
            fileTables.insert(n.first.toLower(), ft);
        }
        QSqlQuery s = run(b, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_sequence'"));
        if (s.next() && s.value(0).toInt() > 0) {
            QSqlQuery seq = run(b, QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
            while (seq.next())
                counters.insert(seq.value(0).toString().toLower(), seq.value(1).toLongLong());
        }
    }

    ScopedConnection targetConn(target);
    const QSqlDatabase t = targetConn.db();
    run(t, QStringLiteral("BEGIN"));
    SchemaScript::build(t, info.schemaVersions);

    QHash<QString, QString> pgTables; // lower -> name on the server
    {
        QSqlQuery q = run(t, QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                            "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p')"));
        while (q.next())
            pgTables.insert(q.value(0).toString().toLower(), q.value(0).toString());
    }
    // Only the rows of the program's own tables come along; a table of its
    // own that a backed-up SQLite database held stays behind.
    for (const QString &key : fileTables.keys()) {
        if (!pgTables.contains(key))
            fileTables.remove(key);
    }
    total = 0;
    for (const FileTable &ft : fileTables)
        total += ft.rows;

    // Copied rows must not fire the schema's triggers, and the seed rows of
    // the schema files make way for the backup's own.
    QStringList triggered;
    {
        QSqlQuery q = run(t, QStringLiteral("SELECT DISTINCT c.relname FROM pg_trigger g JOIN pg_class c ON c.oid = g.tgrelid "
                                            "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public' AND NOT g.tgisinternal"));
        while (q.next())
            triggered << q.value(0).toString();
    }
    for (const QString &name : triggered)
        run(t, QStringLiteral("ALTER TABLE ") + quoteIdentifier(name) + QStringLiteral(" DISABLE TRIGGER USER"));
    // Autovacuum stays off the tables while they are built: its locks would
    // hold up an index build or a key (a second each, until it gives way).
    // It is on again with the keys, and finds every table changed.
    bool gatherStatistics = true;
    {
        QSqlQuery q = run(t, QStringLiteral("SELECT current_setting('autovacuum') = 'on' AND current_setting('track_counts') = 'on'"));
        gatherStatistics = !(q.next() && q.value(0).toBool());
    }
    for (const QString &name : std::as_const(pgTables))
        run(t, QStringLiteral("ALTER TABLE ") + quoteIdentifier(name) + QStringLiteral(" SET (autovacuum_enabled = off)"));
    if (!pgTables.isEmpty()) {
        QStringList all;
        for (const QString &name : pgTables)
            all << quoteIdentifier(name);
        run(t, QStringLiteral("TRUNCATE ") + all.join(QStringLiteral(", ")) + QStringLiteral(" RESTART IDENTITY"));
    }
    const DeferredStructure deferred = takeOutPostgresIndexes(t);

    // What each table's rows go in with, in pieces the workers share (the
    // largest tables first, so no worker is left with a large piece at the end).
    QList<LoadPiece> pieces;
    for (auto it = fileTables.cbegin(); it != fileTables.cend(); ++it) {
        const QString fileTable = it->name;
        const QString pgTable = pgTables.value(it.key());
        struct PgColumn {
            CopyColumn column;
            bool generated = false;
        };
        QHash<QString, PgColumn> pgColumns;
        {
            // A NUMERIC column's type modifier holds its precision and scale.
            QSqlQuery q = run(t, QStringLiteral("SELECT a.attname, a.attgenerated, a.atttypid = 'numeric'::regtype AND a.atttypmod >= 4, "
                                                "((a.atttypmod - 4) >> 16) & 65535, (a.atttypmod - 4) & 65535 FROM pg_attribute a "
                                                "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                                                "WHERE n.nspname = 'public' AND c.relname = ? AND a.attnum > 0 AND NOT a.attisdropped"),
                              {pgTable});
            while (q.next()) {
                CopyColumn column{q.value(0).toString()};
                if (q.value(2).toBool()) {
                    column.precision = q.value(3).toInt();
                    column.scale = q.value(4).toInt();
                }
                pgColumns.insert(column.name.toLower(), {column, !q.value(1).toString().isEmpty()});
            }
        }
        QStringList fileCols, pgCols;
        QList<CopyColumn> copyColumns;
        {
            QStringList names = it->columns;
            if (!parts) {
                QSqlQuery q = run(b, QStringLiteral("SELECT name FROM pragma_table_xinfo(?) WHERE hidden = 0"), {fileTable});
                while (q.next())
                    names << q.value(0).toString(); // a generated column is computed again
            }
            for (const QString &name : std::as_const(names)) {
                const PgColumn pc = pgColumns.value(name.toLower());
                if (pc.column.name.isEmpty() || pc.generated)
                    throw BackupError(QStringLiteral("备份中表 %1 的列 %2 不属于本程序的数据库结构").arg(fileTable, name));
                fileCols << quoteIdentifier(name);
                pgCols << quoteIdentifier(pc.column.name);
                copyColumns << pc.column;
            }
        }
        if (fileCols.isEmpty() || it->rows == 0)
            continue;
        // Rows go in through COPY, read straight from the file (COPY writes
        // the given values into identity columns as they are).
        const QString copy = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(quoteIdentifier(pgTable), pgCols.join(QStringLiteral(", ")));
        const QString select = QStringLiteral("SELECT %1 FROM %2").arg(fileCols.join(QStringLiteral(", ")), quoteIdentifier(fileTable));
        if (parts) {
            for (const auto &piece : partPieces.value(it.key()))
                pieces << LoadPiece{fileTable, copy, QString(), piece.second, piece.first, {}};
        } else if (it->rows <= kRowsPerPiece || it->maxRowid < it->minRowid) {
            pieces << LoadPiece{fileTable, copy, select, it->rows, -1, copyColumns};
        } else {
            const auto ranges = rowidRanges(it->minRowid, it->maxRowid, it->rows);
            for (const auto &r : ranges)
                pieces << LoadPiece{fileTable, copy, select + QStringLiteral(" WHERE rowid >= %1 AND rowid < %2").arg(r.first).arg(r.second),
                                    it->rows / ranges.size(), -1, copyColumns};
        }
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const LoadPiece &x, const LoadPiece &y) { return x.rows > y.rows; });
    run(t, QStringLiteral("COMMIT"));

    // The rows, the indexes and (with autovacuum off) the statistics, on
    // several connections at once, as the work becomes ready: every piece
    // of rows from the start (the largest first, so no connection is left
    // with a large piece at the end), a table's index builds once all its
    // rows are in (ahead of the remaining pieces, the largest tables' first:
    // they are the longest chain), its statistics once its indexes are made
    // (the statistics of an expression index come with its table's). Each
    // piece of rows goes in in a transaction of its own: the database is not
    // the target's until the end, and a failure drops it whole, so no commit
    // needs to wait for the disk. The checksum of the file is computed on a
    // thread of its own meanwhile.
    {
        struct Work {
            std::deque<int> pieces;                 // by index into `pieces`
            std::deque<DeferredStructure::Index> indexes; // ready to build
            std::deque<QString> statistics;         // lower-case tables ready for ANALYZE
            QHash<QString, int> piecesLeft;         // lower-case table -> pieces not yet in
            QHash<QString, QList<DeferredStructure::Index>> indexesOf;
            QHash<QString, int> indexesLeft;        // lower-case table -> index builds not yet done
            int left = 0;                           // tasks not yet done
        } work;
        const auto largerFirst = [&](const QString &x, const QString &y) {
            const qint64 rx = fileTables.value(x).rows, ry = fileTables.value(y).rows;
            return rx != ry ? rx > ry : x < y;
        };
        for (int i = 0; i < pieces.size(); ++i) {
            work.pieces.push_back(i);
            ++work.piecesLeft[pieces.at(i).fileTable.toLower()];
        }
        for (const DeferredStructure::Index &index : deferred.indexes) {
            work.indexesOf[index.table] << index;
            ++work.indexesLeft[index.table];
        }
        // A table whose rows are in (here: one without rows) has its indexes
        // ready, or else its statistics.
        const auto rowsAreIn = [&](const QString &table) {
            const QList<DeferredStructure::Index> mine = work.indexesOf.value(table);
            if (mine.isEmpty()) {
                work.statistics.push_back(table);
                return;
            }
            // Ready index builds stay in order of their tables' size.
            auto at = std::find_if(work.indexes.begin(), work.indexes.end(),
                                   [&](const DeferredStructure::Index &x) { return largerFirst(table, x.table); });
            work.indexes.insert(at, mine.cbegin(), mine.cend());
        };
        QStringList tables = pgTables.keys();
        for (auto it = work.indexesOf.cbegin(); it != work.indexesOf.cend(); ++it) {
            if (!pgTables.contains(it.key()))
                tables << it.key();
        }
        std::sort(tables.begin(), tables.end(), largerFirst);
        for (const QString &table : std::as_const(tables)) {
            if (work.piecesLeft.value(table) == 0)
                rowsAreIn(table);
        }
        work.left = int(pieces.size() + deferred.indexes.size() + tables.size());

        WorkerGroup group;
        group.run(std::min<int>(kMaxWorkers, work.left), [&](int) {
            PgConnection conn(target);
            conn.exec(QStringLiteral("SET synchronous_commit = off"));
            conn.exec(QStringLiteral("SET DateStyle TO ISO"));
            conn.exec(QStringLiteral("SET maintenance_work_mem = '128MB'"));
            RawSqlite file(path, SQLITE_OPEN_READONLY);
            for (;;) {
                enum class Kind { Piece, Index, Statistics } kind;
                int piece = -1;
                DeferredStructure::Index index;
                QString table;
                {
                    std::unique_lock<std::mutex> lock(group.mutex);
                    group.changed.wait(lock, [&] {
                        return group.stopped() || work.left == 0 || !work.indexes.empty() || !work.pieces.empty() || !work.statistics.empty();
                    });
                    if (group.stopped() || work.left == 0)
                        return;
                    if (!work.indexes.empty()) {
                        kind = Kind::Index;
                        index = work.indexes.front();
                        work.indexes.pop_front();
                    } else if (!work.pieces.empty()) {
                        kind = Kind::Piece;
                        piece = work.pieces.front();
                        work.pieces.pop_front();
                    } else {
                        kind = Kind::Statistics;
                        table = work.statistics.front();
                        work.statistics.pop_front();
                    }
                }
                if (kind == Kind::Piece) {
                    const LoadPiece &p = pieces.at(piece);
                    conn.exec(QStringLiteral("BEGIN"));
                    const auto done = [&](qint64 rows) {
                        if (group.stopped())
                            throw BackupError(QStringLiteral("还原已中止"));
                        group.done += rows;
                    };
                    if (p.piece >= 0)
                        copyPartsIn(file, conn.handle(), p.copy, p.piece, p.fileTable, done);
                    else
                        copyTableIn(file, conn.handle(), p.copy, p.select, p.fileTable, p.columns, done);
                    conn.exec(QStringLiteral("COMMIT"));
                    table = p.fileTable.toLower();
                } else if (kind == Kind::Index) {
                    conn.exec(index.create);
                    table = index.table;
                } else if (gatherStatistics && pgTables.contains(table)) {
                    conn.exec(QStringLiteral("ANALYZE ") + quoteIdentifier(pgTables.value(table)));
                }
                {
                    std::lock_guard<std::mutex> lock(group.mutex);
                    --work.left;
                    if (kind == Kind::Piece && --work.piecesLeft[table] == 0)
                        rowsAreIn(table);
                    else if (kind == Kind::Index && --work.indexesLeft[table] == 0)
                        work.statistics.push_back(table);
                }
                group.changed.notify_all();
            }
        }, [&] { report(progress, group.done.load(), total); });
    }
    // The backup's content is checked (on its own thread, while the rows
    // were read) before the database gets its keys and its name.
    requireWhole();
    run(t, QStringLiteral("BEGIN"));
    for (const QString &stmt : deferred.attach)
        run(t, stmt);
    for (const QString &stmt : deferred.foreign)
        run(t, stmt);
    // Identity sequences continue after the backup's highest key or its
    // autoincrement counter, whichever is higher.
    {
        QSqlQuery q = run(t, QStringLiteral(
            "SELECT c.relname, a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
            "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p') "
            "AND a.attnum > 0 AND NOT a.attisdropped AND pg_get_serial_sequence(quote_ident(n.nspname) || '.' || quote_ident(c.relname), a.attname) IS NOT NULL"));
        QList<QPair<QString, QString>> identities;
        while (q.next())
            identities << qMakePair(q.value(0).toString(), q.value(1).toString());
        for (const auto &id : identities) {
            qint64 value = counters.value(id.first.toLower(), 0);
            QSqlQuery m = run(t, QStringLiteral("SELECT MAX(%1) FROM %2").arg(quoteIdentifier(id.second), quoteIdentifier(id.first)));
            if (m.next() && !m.value(0).isNull())
                value = std::max(value, m.value(0).toLongLong());
            if (value > 0)
                run(t, QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), ?, true)"),
                    {QStringLiteral("public.") + quoteIdentifier(id.first), id.second, value});
        }
    }
    for (const QString &name : triggered)
        run(t, QStringLiteral("ALTER TABLE ") + quoteIdentifier(name) + QStringLiteral(" ENABLE TRIGGER USER"));
    for (const QString &name : std::as_const(pgTables))
        run(t, QStringLiteral("ALTER TABLE ") + quoteIdentifier(name) + QStringLiteral(" RESET (autovacuum_enabled)"));
    run(t, QStringLiteral("COMMIT"));
    // The backup's content was checked while it was read; a changed file
    // never becomes the target.
    requireWhole();
}

const QString kRestoreDatabasePrefix = QStringLiteral("tarn_restore_");

QString newRestoreDatabaseName()
{
    return kRestoreDatabasePrefix + QString::number(QDateTime::currentSecsSinceEpoch()) + QLatin1Char('_') + shortId().toLower();
}

// Databases a killed restore was building or had replaced (named
// kRestoreDatabasePrefix, the time in seconds and an id) that are a minute
// old and have no session.
void dropStaleRestoreDatabases(const DatabaseRef &target)
{
    ScopedConnection m(target.maintenance());
    QSqlQuery q = run(m.db(), QStringLiteral("SELECT d.datname FROM pg_database d WHERE d.datname LIKE ? "
                                             "AND NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.datname = d.datname)"),
                      {kRestoreDatabasePrefix + QLatin1Char('%')});
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QStringList stale;
    while (q.next()) {
        const QString name = q.value(0).toString();
        const qint64 made = name.mid(kRestoreDatabasePrefix.size()).section(QLatin1Char('_'), 0, 0).toLongLong();
        if (made > 0 && now - made >= 60)
            stale << name;
    }
    for (const QString &name : stale) {
        QSqlQuery drop(m.db());
        drop.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + quoteIdentifier(name)); // another restore may have taken it
    }
}

// Like a SQLite file, a database that another program is working on is not
// replaced under it. A session that was just closed leaves the server a
// moment later: a few seconds are allowed for that before the restore gives up.
void requireNoSessions(const QSqlDatabase &maintenance, const QString &database)
{
    for (int tries = 0;; ++tries) {
        QSqlQuery others = run(maintenance, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = ?"), {database});
        const int count = others.next() ? others.value(0).toInt() : 0;
        if (count == 0)
            return;
        if (tries >= 30)
            throw BackupError(BackupError::Kind::InUse,
                              QStringLiteral("数据库 %1 正在被其他程序使用(%2 个连接),请先关闭使用它的程序").arg(database).arg(count));
        QThread::msleep(100);
    }
}

void restorePostgres(const QString &path, const Info &info, const DatabaseRef &target, const Progress &progress,
                     const std::function<void()> &requireWhole)
{
    SchemaScript::requireShipped(info.schemaVersions);
    dropStaleRestoreDatabases(target);
    const bool replacing = databaseExists(target);
    if (replacing) {
        ScopedConnection m(target.maintenance());
        requireNoSessions(m.db(), target.database);
    }
    // The restored database is built under a name of its own and takes the
    // target's name only when complete (rows, indexes, keys, checksum): a
    // failed or killed restore never leaves an empty or half-filled
    // database under the name the program opens, and an existing target
    // stays as it was until then.
    DatabaseRef building = target;
    building.database = newRestoreDatabaseName();
    createPostgresDatabase(building);
    try {
        loadPostgres(path, info, building, progress, requireWhole);
        ScopedConnection m(target.maintenance());
        const QSqlDatabase md = m.db();
        if (!replacing) {
            run(md, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoteIdentifier(building.database), quoteIdentifier(target.database)));
            return;
        }
        // The old database steps aside and the new one takes its name in
        // one transaction; a program that opened the old one meanwhile
        // makes the restore fail with nothing changed.
        const QString old = newRestoreDatabaseName();
        run(md, QStringLiteral("BEGIN"));
        QSqlQuery swap(md);
        if (!swap.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoteIdentifier(target.database), quoteIdentifier(old)))
            || !swap.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoteIdentifier(building.database), quoteIdentifier(target.database)))) {
            const QSqlError e = swap.lastError();
            QSqlQuery(md).exec(QStringLiteral("ROLLBACK"));
            if (e.nativeErrorCode() == QStringLiteral("55006"))
                throw BackupError(BackupError::Kind::InUse,
                                  QStringLiteral("数据库 %1 正在被其他程序使用,请先关闭使用它的程序: %2").arg(target.database, detail::errorText(e)));
            throw BackupError(detail::errorText(e));
        }
        run(md, QStringLiteral("COMMIT"));
        // The replaced database goes; should that fail, the next restore
        // drops it as left over.
        QSqlQuery(md).exec(QStringLiteral("DROP DATABASE IF EXISTS ") + quoteIdentifier(old));
    } catch (...) {
        try {
            dropPostgresDatabase(building);
        } catch (const BackupError &) {
            // The load's own error is the one to report.
        }
        throw;
    }
}

} // namespace

// ---------------------------------------------------------------------------

Info writeBackup(const DatabaseRef &source, const QString &databaseName, const QString &path, const Progress &progress,
                 const LeftOutNotice &leftOut)
{
    const QFileInfo target(path);
    if (target.exists())
        throw BackupError(BackupError::Kind::Exists, QStringLiteral("备份文件已存在: %1").arg(target.fileName()));
    if (!target.dir().exists())
        throw BackupError(QStringLiteral("备份文件夹不存在: %1").arg(target.absolutePath()));
    // What a killed backup or restore left in this folder goes first.
    removeStaleTemporaryFiles(target.absolutePath());
    const QString tmp = target.dir().filePath(QStringLiteral(".") + target.fileName() + kBackupTempMark + shortId());
    TempFileGuard guard(tmp);

    Info info;
    info.formatVersion = source.isSqlite() ? kPagesFormatVersion : kCopyTextFormatVersion;
    info.databaseName = databaseName;
    info.createdAt = nowText();
    info.sourceEngine = source.isSqlite() ? QStringLiteral("sqlite") : QStringLiteral("postgresql");
    const SqliteCopy copy = source.isSqlite() ? copySqlite(source.sqlitePath, tmp, progress, leftOut)
                                              : copyPostgres(source, tmp, progress, leftOut);
    info.schemaVersions = copy.versions;
    info.leftOut = copy.leftOut;
    finishFile(tmp, info);
    // The rename never replaces a file that appeared meanwhile.
    if (!QFile::rename(tmp, target.absoluteFilePath()))
        throw BackupError(BackupError::Kind::Exists, QStringLiteral("无法写入备份文件: %1").arg(target.fileName()));
    guard.release();
    syncPath(target.absolutePath(), true);
    return info;
}

namespace {

// The header and the description of a backup file, and the checksum it
// carries (format 1: the content checksum of its description; 2 and later:
// the digest in its trailer, as hex), empty when it carries none; the
// content itself is not read. `databaseBytes` is set to the size of the
// database the file holds.
Info readDescription(const QString &path, QString *checksum, qint64 *databaseBytes = nullptr)
{
    const QFileInfo fi(path);
    if (!fi.isFile())
        throw BackupError(BackupError::Kind::NotBackup, QStringLiteral("找不到备份文件: %1").arg(fi.fileName()));
    const Header h = readHeader(path);
    if (!h.sqlite || h.applicationId != kApplicationId)
        throw BackupError(BackupError::Kind::NotBackup, QStringLiteral("所选文件不是本软件的数据库备份文件"));
    if (!h.pageCountValid || fi.size() < qint64(h.pageSize) * h.pageCount)
        throw BackupError(BackupError::Kind::Truncated, QStringLiteral("备份文件不完整,可能已被截断或损坏"));

    QHash<QString, QString> meta;
    try {
        RawSqlite f(path, SQLITE_OPEN_READONLY);
        for (const QStringList &r : f.rows(QStringLiteral("SELECT key, value FROM ") + kMetaTable))
            meta.insert(r.value(0), r.value(1));
    } catch (const BackupError &) {
        throw BackupError(BackupError::Kind::NotBackup, QStringLiteral("所选文件不是本软件的数据库备份文件"));
    }
    if (meta.value(QStringLiteral("format")) != kFormatName)
        throw BackupError(BackupError::Kind::NotBackup, QStringLiteral("所选文件不是本软件的数据库备份文件"));
    Info info;
    bool ok = false;
    info.formatVersion = meta.value(QStringLiteral("format_version")).toInt(&ok);
    if (!ok || info.formatVersion < 1)
        throw BackupError(BackupError::Kind::NotBackup, QStringLiteral("所选文件不是本软件的数据库备份文件"));
    if (info.formatVersion > kFormatVersion)
        throw BackupError(BackupError::Kind::NewerFormat,
                          QStringLiteral("备份文件的格式(版本 %1)比本程序新,请使用新版本的还原工具").arg(info.formatVersion));
    for (const QString &v : meta.value(QStringLiteral("schema_versions")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        info.schemaVersions << v.toInt();
    info.sourceEngine = meta.value(QStringLiteral("source_engine"));
    info.databaseName = meta.value(QStringLiteral("database"));
    info.createdAt = meta.value(QStringLiteral("created_at"));
    const qint64 bytes = qint64(h.pageSize) * h.pageCount;
    if (databaseBytes)
        *databaseBytes = bytes;
    if (info.formatVersion == 1)
        *checksum = meta.value(QStringLiteral("checksum"));
    else
        *checksum = QString::fromLatin1(detail::trailerDigest(path, bytes).toHex());
    return info;
}

} // namespace

Info readInfo(const QString &path)
{
    QString checksum;
    return readDescription(path, &checksum);
}

Info inspect(const QString &path)
{
    QString expected;
    qint64 databaseBytes = 0;
    const Info info = readDescription(path, &expected, &databaseBytes);
    // The content must be what was written: a file changed afterwards, by
    // hand or by damage, is refused before anything is replaced.
    QString actual;
    if (info.formatVersion >= 2) {
        actual = QString::fromLatin1(detail::fileDigest(path, databaseBytes).toHex());
    } else {
        try {
            RawSqlite f(path, SQLITE_OPEN_READONLY);
            actual = contentChecksum(f);
        } catch (const BackupError &) {
            actual.clear();
        }
    }
    if (expected.isEmpty() || actual != expected)
        throw BackupError(BackupError::Kind::Corrupt, kChangedText);
    return info;
}

bool isServerDatabase(const QString &database)
{
    const QString d = database.trimmed().toLower();
    return d == QStringLiteral("postgres") || d.startsWith(QStringLiteral("template"));
}

bool isTemporaryName(const QString &fileName)
{
    return fileName.startsWith(QLatin1Char('.')) && (fileName.contains(kBackupTempMark) || fileName.contains(kRestoreTempMark));
}

void removeStaleTemporaryFiles(const QString &folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isTemporaryName(name))
            continue;
        // SQLite's companions (-journal, -wal, -shm) go with their file.
        QString main = name;
        for (const char *suffix : {"-journal", "-wal", "-shm"}) {
            if (main.endsWith(QLatin1String(suffix)))
                main.chop(int(qstrlen(suffix)));
        }
        const QString path = dir.filePath(main);
        if (QFileInfo::exists(path)) {
            // A file whose writer is still at work is held under its lock.
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
                ::close(fd);
                if (!free)
                    continue;
            }
            QFile::remove(path);
        }
        if (main != name)
            QFile::remove(dir.filePath(name));
    }
}

void restore(const QString &path, const DatabaseRef &target, const Progress &progress)
{
    QString expected;
    qint64 databaseBytes = 0;
    const Info info = readDescription(path, &expected, &databaseBytes);
    if (expected.isEmpty())
        throw BackupError(BackupError::Kind::Corrupt, kChangedText);
    // A backup of a newer program's database structure is refused on either
    // engine: this program could not work with the restored database.
    SchemaScript::requireShipped(info.schemaVersions);
    if (!target.isSqlite() && isServerDatabase(target.database))
        throw BackupError(QStringLiteral("%1 是数据库服务器自己的数据库,不能还原到这里").arg(target.database));
    if (info.formatVersion == kPagesFormatVersion && target.isSqlite()) {
        restoreSqliteByPages(path, info, databaseBytes, expected, target.sqlitePath, progress);
        return;
    }

    // The content is checked on a thread of its own while the restore reads
    // it: the restore takes effect (the rename, the commit) only when the
    // checksum matches, so a changed file is refused without a pass of its own.
    std::unique_ptr<ChecksumTask> task;
    if (info.formatVersion >= 2) {
        task = std::make_unique<ChecksumTask>([path, databaseBytes](const std::atomic<bool> *stop) {
            return QString::fromLatin1(detail::fileDigest(path, databaseBytes, stop).toHex());
        });
    } else {
        std::shared_ptr<RawSqlite> conn;
        try {
            conn = std::make_shared<RawSqlite>(path, SQLITE_OPEN_READONLY);
        } catch (const BackupError &) {
            throw BackupError(BackupError::Kind::Corrupt, kChangedText);
        }
        task = std::make_unique<ChecksumTask>([conn](const std::atomic<bool> *stop) {
            const QString sum = contentChecksum(*conn, stop);
            conn->close();
            return sum;
        });
    }
    ChecksumTask &check = *task;
    const auto requireWhole = [&] {
        if (check.result() != expected)
            throw BackupError(BackupError::Kind::Corrupt, kChangedText);
    };
    try {
        requireProgramTables(path, info);
        if (target.isSqlite())
            restoreSqlite(path, info, target.sqlitePath, progress, requireWhole);
        else
            restorePostgres(path, info, target, progress, requireWhole);
    } catch (const BackupError &e) {
        // A failure while reading a changed file is reported as the change.
        if (e.kind() != BackupError::Kind::InUse && e.kind() != BackupError::Kind::Exists)
            requireWhole();
        throw;
    }
}

} // namespace BackupFormat
