// Writing a backup of a PostgreSQL database (format 3, described at the top
// of BackupFile.cpp): every program table read in one snapshot by several
// connections at once, its rows kept as the server's COPY text in parts.

#include "backup/BackupInternal.h"
#include "backup/PgWorkers.h"
#include "backup/SchemaScript.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <deque>
#include <mutex>
#include <vector>

namespace BackupFormat::detail {

namespace {

struct PgTable {
    QString name;
    double estimatedRows = 0;
    qint64 bytes = 0; // on the disk
    QString key;      // its primary key when that is a single integer column
};

// A table larger than twice this is read in ranges of its key, about this
// size each, by several workers at once.
constexpr qint64 kBytesPerPiece = 4 << 20;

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

} // namespace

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
    const FinalizeOnExit finalize{insert};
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
    writeBeside(group, [&] {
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
    });
    run(s, QStringLiteral("COMMIT"));
    file.exec(QStringLiteral("COMMIT"));
    return SqliteCopy{versions, leftOut};
}

} // namespace BackupFormat::detail
