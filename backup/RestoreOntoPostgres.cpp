// Restoring a backup onto PostgreSQL. The target is built from the shipped
// schema files of the backup's schema versions as a new database under a
// temporary name, loaded with the rows of the program's tables (the parts of
// format 3 handed to COPY as they are, the rows of a SQLite file written as
// COPY's text) on several connections at once and, when complete, takes the
// target's name (an existing target is renamed aside in the same
// transaction and dropped). A target that other programs have open is
// refused. The format is described at the top of BackupFile.cpp.

#include "backup/BackupInternal.h"
#include "backup/PgWorkers.h"
#include "backup/SchemaScript.h"

#include <QDateTime>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cmath>
#include <deque>
#include <mutex>

namespace BackupFormat::detail {

namespace {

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

} // namespace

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

} // namespace BackupFormat::detail
