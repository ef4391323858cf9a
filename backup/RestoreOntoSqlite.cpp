// Restoring a backup onto SQLite. The target is built beside the old file
// and swapped in by a rename: from a file of format 2 it is the backup's own
// database, copied and checked byte for byte, with every object that the
// program's schema files do not make dropped (when the program's objects are
// not exactly the schema files', and from a file of format 1, the rows are
// loaded into a structure built from those files; from a file of format 3
// the parts' COPY text is decoded into such a structure). A target that
// other programs have open is refused. The format is described at the top
// of BackupFile.cpp.

#include "backup/BackupInternal.h"
#include "backup/FileDigest.h"
#include "backup/SchemaScript.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace BackupFormat::detail {

namespace {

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

} // namespace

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

} // namespace BackupFormat::detail
