// The backup format: what a backup file holds and how it is checked. The
// other files of the format point here: writing from SQLite
// (BackupFromSqlite.cpp) and from PostgreSQL (BackupFromPostgres.cpp),
// restoring onto SQLite (RestoreOntoSqlite.cpp) and onto PostgreSQL
// (RestoreOntoPostgres.cpp); what they share is in BackupInternal.h.
//
// A backup file is a SQLite database holding every program table of the
// backed-up database with all its rows: of a SQLite database its own pages,
// copied with the SQLite backup API or as the file's bytes (format 2), with
// its autoincrement counters; of a PostgreSQL database the rows read in one
// snapshot, shared by several connections, and kept as the server's COPY
// text in parts of a few megabytes, with each table's columns and identity
// counter (format 3). The table tarn_backup_meta names the format,
// its version, the schema versions the data was taken at, the source engine,
// the database name and the time. After the database's last page a trailer
// carries the SHA-256 digest of all the file's bytes (FileDigest.h; format 1
// carried a checksum of the structure and rows in tarn_backup_meta instead,
// and such files are still read): a file changed afterwards is refused. The
// header's application id marks it as ours. One file holds one snapshot; it
// is written under a temporary name in the target folder and renamed only
// when complete, so a file under a backup's name is always whole.
//
// A backup of a PostgreSQL database (format 3) keeps the rows of every table
// as COPY's text form, the server's own, in parts of about kPartBytes that
// end at a row's end: table tarn_backup_rows of the file, beside
// tarn_backup_tables naming each table's columns in the parts' order, their
// server types and the table's identity counter. Writing them takes no
// decoding and no b-tree of the rows, so the file keeps up with the
// connections reading the server; a restore onto PostgreSQL hands the parts
// to COPY as they are, one onto SQLite decodes them (decodeCopyRow).
//
// A restore checks the content against the checksum while it reads it and
// takes effect only when they match; all or nothing, and only the program's
// own objects come along: a file whose tables are not the program's at its
// schema versions is refused (requireProgramTables).

#include "backup/BackupFile.h"
#include "backup/BackupInternal.h"
#include "backup/FileDigest.h"
#include "backup/SchemaScript.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

#include <openssl/evp.h>
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace BackupFormat {

using namespace detail;

namespace {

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

} // namespace

namespace detail {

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

} // namespace detail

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

