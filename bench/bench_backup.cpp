// Backup and restore of a large database against `cp` of the same database
// file followed by an fsync of the copy. The SQLite database
// (TARN_BENCH_MB megabytes, 1024 unless set) is built once in TARN_BENCH_DIR
// (/tmp/tarn-bench unless set) with the program's schema and a system log
// filled to that size, and kept for later runs. Every measured step ends with
// its data on the disk, so the steps are compared on equal terms:
//
//   bench_backup --benchmark_counters_tabular=true
//
// With TARN_BENCH_PG=host:port:login the same rows are also loaded once into
// the PostgreSQL database tarn_bench (TARN_BENCH_PG_DB when set; the names
// of the databases the benchmark makes beside it begin with it) on that
// server, and the backup from it and the restore of that backup into a new
// database on it are measured too, against the same `cp` + fsync of the
// SQLite file holding the same rows; and, once each, the restores from one
// engine's backup onto the other. Restores are timed into a removed target
// and over an existing one (replaced whole, as the restore tool does). The
// server's durability settings are printed first: the figures hold for them.
//
// Beside the program's PostgreSQL steps, their bare counterparts on the same
// database: every table read with `COPY ... TO STDOUT` through libpq into
// nothing (text and binary, on one connection and on several under one
// exported snapshot), the same rows (held in memory) sent with
// `COPY ... FROM STDIN` into fresh tables without indexes followed by the
// index and key builds, the backup file written by SQLite alone (rows
// inserted, indexes made, one fsync), and pg_dump -Fc, pg_dump -Fd -j (on as
// many connections as the program) and pg_restore -j of the database as
// reference figures (the program never runs either).
//
// At the end the ratio of each step to the copy is printed (`cp` + fsync
// time over the step's time: 1.0 is as fast as the copy).
#include "backup/BackupFile.h"
#include "backup/SchemaScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString benchDir()
{
    const QString d = qEnvironmentVariable("TARN_BENCH_DIR", QStringLiteral("/tmp/tarn-bench"));
    QDir().mkpath(d);
    return d;
}

qint64 targetBytes()
{
    return qEnvironmentVariable("TARN_BENCH_MB", QStringLiteral("1024")).toLongLong() << 20;
}

void execOrDie(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK)
        qFatal("%s: %s", sql, err);
}

// The source database: the program's schema, in WAL mode as the program
// keeps it, with the system log filled with varied rows up to the size.
QString sourceDatabase()
{
    static const QString path = [] {
        const QString p = benchDir() + QStringLiteral("/TARNDB.db");
        if (QFileInfo(p).size() >= targetBytes())
            return p;
        QFile::remove(p);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_schema"));
            db.setDatabaseName(p);
            if (!db.open())
                qFatal("cannot create %s", qPrintable(p));
            BackupFormat::detail::run(db, QStringLiteral("BEGIN"));
            BackupFormat::SchemaScript::build(db, BackupFormat::SchemaScript::shipped().keys());
            for (int v : BackupFormat::SchemaScript::shipped().keys())
                BackupFormat::detail::run(db, QStringLiteral("INSERT INTO schema_version (version, name, applied_at) VALUES (?, 'bench', '')"), {v});
            BackupFormat::detail::run(db, QStringLiteral("COMMIT"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench_schema"));

        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(p).constData(), &db);
        execOrDie(db, "PRAGMA journal_mode=OFF");
        execOrDie(db, "PRAGMA synchronous=OFF");
        while (QFileInfo(p).size() < targetBytes()) {
            execOrDie(db,
                      "BEGIN;"
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                      "INSERT INTO SJWH005 (sj, yh, jssm, ms, cz, SOFT_ZFDMC, sys_Code, sys_Name) "
                      "SELECT printf('20%02d-%02d-%02d %02d:%02d:%02d', 14 + abs(random()) % 10, 1 + abs(random()) % 12, "
                      "1 + abs(random()) % 28, abs(random()) % 24, abs(random()) % 60, abs(random()) % 60), "
                      "'用户' || (abs(random()) % 40), 'PC-' || (abs(random()) % 20) || '(192.168.1.' || (abs(random()) % 250) || ')', "
                      "'单据 XS' || abs(random()) || ' 已结算 ' || hex(randomblob(150)), '结算', 'MORVIX', 'u', '用户' FROM n;"
                      "COMMIT;");
        }
        execOrDie(db, "PRAGMA journal_mode=WAL");
        sqlite3_close(db);
        return p;
    }();
    return path;
}

// A backup of the source, written once and kept for the restores.
QString sourceBackup()
{
    static const QString path = [] {
        const QString p = benchDir() + QStringLiteral("/TARNDB_restore_source");
        if (QFileInfo(p).lastModified() < QFileInfo(sourceDatabase()).lastModified())
            QFile::remove(p);
        if (!QFileInfo::exists(p))
            BackupFormat::writeBackup(BackupFormat::DatabaseRef::sqlite(sourceDatabase()), QStringLiteral("TARNDB"), p);
        return p;
    }();
    return path;
}

// The source database's name on the server.
QString benchDb()
{
    return qEnvironmentVariable("TARN_BENCH_PG_DB", QStringLiteral("tarn_bench"));
}

// TARN_BENCH_PG=host:port:login, or no server.
bool serverGiven(BackupFormat::ServerLogin *login)
{
    const QStringList parts = qEnvironmentVariable("TARN_BENCH_PG").split(QLatin1Char(':'));
    if (parts.size() != 3)
        return false;
    login->host = parts[0];
    login->port = parts[1].toInt();
    login->login = parts[2];
    return true;
}

// Whether TARN_BENCH_PG names a server; the step is skipped when not.
bool serverOrSkip(benchmark::State &state)
{
    BackupFormat::ServerLogin login;
    if (serverGiven(&login))
        return true;
    state.SkipWithError("TARN_BENCH_PG not set");
    return false;
}

BackupFormat::DatabaseRef serverDatabase(const QString &name)
{
    BackupFormat::ServerLogin login;
    serverGiven(&login);
    return BackupFormat::DatabaseRef::postgres(login, name);
}

// The same rows on the server, loaded once and kept for later runs.
BackupFormat::DatabaseRef sourceOnServer()
{
    const BackupFormat::DatabaseRef ref = serverDatabase(benchDb());
    static const bool loaded = [&] {
        if (!BackupFormat::databaseExists(ref))
            BackupFormat::restore(sourceBackup(), ref);
        return true;
    }();
    Q_UNUSED(loaded);
    return ref;
}

void removeAll(const QString &path)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QString::fromLatin1(suffix));
}

// Mean seconds of each measured step, for the ratios printed at the end.
QMap<QString, double> &meanSeconds()
{
    static QMap<QString, double> m;
    return m;
}

// Runs `step` once per iteration with `cleanup` untimed after it.
template <typename Step, typename Cleanup>
void measure(benchmark::State &state, const QString &name, qint64 bytes, Step step, Cleanup cleanup)
{
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        step();
        total += t.nsecsElapsed() / 1e9;
        state.PauseTiming();
        cleanup();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    meanSeconds()[name] = total / double(state.iterations());
}

void syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0)
        qFatal("fsync failed");
    ::close(fd);
}

// `cp` itself, then an fsync of the copy: what copying the file by hand
// and making sure it is on the disk costs.
void copyAndSync(const QString &from, const QString &to)
{
    if (QProcess::execute(QStringLiteral("cp"), {from, to}) != 0)
        qFatal("cp failed");
    const int fd = ::open(QFile::encodeName(to).constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0)
        qFatal("fsync failed");
    ::close(fd);
    const int dir = ::open(QFile::encodeName(QFileInfo(to).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
}

void BM_CpAndFsync(benchmark::State &state)
{
    const QString src = sourceDatabase();
    const QString dst = benchDir() + QStringLiteral("/copy.db");
    removeAll(dst);
    measure(state, QStringLiteral("cp"), QFileInfo(src).size(), [&] { copyAndSync(src, dst); }, [&] { removeAll(dst); });
}

void BM_Backup_Sqlite(benchmark::State &state)
{
    const QString src = sourceDatabase();
    const QString dst = benchDir() + QStringLiteral("/TARNDB_bench");
    removeAll(dst);
    measure(state, QStringLiteral("backup sqlite"), QFileInfo(src).size(),
            [&] { BackupFormat::writeBackup(BackupFormat::DatabaseRef::sqlite(src), QStringLiteral("TARNDB"), dst); },
            [&] { removeAll(dst); });
}

void BM_Restore_Sqlite(benchmark::State &state)
{
    const QString backup = sourceBackup();
    const QString target = benchDir() + QStringLiteral("/restored.db");
    removeAll(target);
    measure(state, QStringLiteral("restore sqlite"), QFileInfo(backup).size(),
            [&] { BackupFormat::restore(backup, BackupFormat::DatabaseRef::sqlite(target)); }, [&] { removeAll(target); });
}

// A restore over the database already there (the target in WAL mode, as
// the program keeps it): the old file is checked to be unused, taken out of
// WAL mode and replaced.
void BM_Restore_SqliteOverExisting(benchmark::State &state)
{
    const QString backup = sourceBackup();
    const QString target = benchDir() + QStringLiteral("/restored_existing.db");
    const auto asTheProgramKeepsIt = [&] {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(target).constData(), &db);
        execOrDie(db, "PRAGMA journal_mode=WAL");
        sqlite3_close(db);
    };
    removeAll(target);
    BackupFormat::restore(backup, BackupFormat::DatabaseRef::sqlite(target));
    asTheProgramKeepsIt();
    measure(state, QStringLiteral("restore sqlite over"), QFileInfo(backup).size(),
            [&] { BackupFormat::restore(backup, BackupFormat::DatabaseRef::sqlite(target)); }, asTheProgramKeepsIt);
    removeAll(target);
}

void BM_Backup_Postgres(benchmark::State &state)
{
    if (!serverOrSkip(state))
        return;
    const BackupFormat::DatabaseRef src = sourceOnServer();
    const QString dst = benchDir() + QStringLiteral("/TARNDB_bench_pg");
    removeAll(dst);
    measure(state, QStringLiteral("backup postgresql"), QFileInfo(sourceDatabase()).size(),
            [&] { BackupFormat::writeBackup(src, benchDb(), dst); },
            [&] {
                // Untimed: the file checks whole against its checksum.
                try {
                    BackupFormat::inspect(dst);
                } catch (const BackupFormat::BackupError &e) {
                    qFatal("the backup does not check: %s", qPrintable(e.text()));
                }
                removeAll(dst);
            });
}

// A backup of the server's database, written once per run for the restores.
QString serverBackup()
{
    static const QString path = [] {
        const QString p = benchDir() + QStringLiteral("/TARNDB_restore_source_pg");
        removeAll(p);
        BackupFormat::writeBackup(sourceOnServer(), benchDb(), p);
        return p;
    }();
    return path;
}

// The server database's own backup into a new database on the server: what
// pg_restore of pg_dump's file is compared with.
void BM_Restore_Postgres(benchmark::State &state)
{
    if (!serverOrSkip(state))
        return;
    const QString backup = serverBackup();
    const BackupFormat::DatabaseRef target = serverDatabase(benchDb() + QStringLiteral("_restored"));
    if (BackupFormat::databaseExists(target))
        BackupFormat::dropPostgresDatabase(target);
    measure(state, QStringLiteral("restore postgresql"), QFileInfo(backup).size(),
            [&] { BackupFormat::restore(backup, target); }, [&] { BackupFormat::dropPostgresDatabase(target); });
}

// The same over the database restored before: the new database is built
// beside it, the old one renamed aside and dropped.
void BM_Restore_PostgresOverExisting(benchmark::State &state)
{
    if (!serverOrSkip(state))
        return;
    const QString backup = serverBackup();
    const BackupFormat::DatabaseRef target = serverDatabase(benchDb() + QStringLiteral("_restored"));
    if (!BackupFormat::databaseExists(target))
        BackupFormat::restore(backup, target);
    measure(state, QStringLiteral("restore postgresql over"), QFileInfo(backup).size(),
            [&] { BackupFormat::restore(backup, target); }, [] {});
    BackupFormat::dropPostgresDatabase(target);
}

// The SQLite file's backup into a new database on the server (moving a shop
// from one engine to the other).
void BM_Restore_SqliteBackupToPostgres(benchmark::State &state)
{
    if (!serverOrSkip(state))
        return;
    const QString backup = sourceBackup();
    const BackupFormat::DatabaseRef target = serverDatabase(benchDb() + QStringLiteral("_restored"));
    if (BackupFormat::databaseExists(target))
        BackupFormat::dropPostgresDatabase(target);
    measure(state, QStringLiteral("restore sqlite->pg"), QFileInfo(backup).size(),
            [&] { BackupFormat::restore(backup, target); }, [&] { BackupFormat::dropPostgresDatabase(target); });
}

// The server database's backup into a new SQLite file (the other way).
void BM_Restore_PostgresBackupToSqlite(benchmark::State &state)
{
    if (!serverOrSkip(state))
        return;
    const QString backup = serverBackup();
    const QString target = benchDir() + QStringLiteral("/restored_from_pg.db");
    removeAll(target);
    measure(state, QStringLiteral("restore pg->sqlite"), QFileInfo(backup).size(),
            [&] { BackupFormat::restore(backup, BackupFormat::DatabaseRef::sqlite(target)); }, [&] { removeAll(target); });
}

// ---------------------------------------------------------------------------
// The bare counterparts: libpq only, nothing done with the rows.

constexpr int kBareConnections = 6;

PGconn *bareConnect(const QString &database)
{
    BackupFormat::ServerLogin login;
    serverGiven(&login);
    const QByteArray host = login.host.toUtf8(), port = QByteArray::number(login.port), user = login.login.toUtf8(),
                     db = database.toUtf8();
    const char *keys[] = {"host", "port", "user", "dbname", nullptr};
    const char *values[] = {host.constData(), port.constData(), user.constData(), db.constData(), nullptr};
    PGconn *c = PQconnectdbParams(keys, values, 0);
    if (PQstatus(c) != CONNECTION_OK)
        qFatal("connect: %s", PQerrorMessage(c));
    return c;
}

PGresult *bareExec(PGconn *c, const QString &sql, ExecStatusType expected = PGRES_COMMAND_OK)
{
    PGresult *r = PQexec(c, sql.toUtf8().constData());
    if (PQresultStatus(r) != expected)
        qFatal("%s: %s", qPrintable(sql), PQresultErrorMessage(r));
    return r;
}

void bareRun(PGconn *c, const QString &sql)
{
    PQclear(bareExec(c, sql));
}

QStringList bareColumn(PGconn *c, const QString &sql)
{
    PGresult *r = bareExec(c, sql, PGRES_TUPLES_OK);
    QStringList out;
    for (int i = 0; i < PQntuples(r); ++i)
        out << QString::fromUtf8(PQgetvalue(r, i, 0));
    PQclear(r);
    return out;
}

// Every table, the large ones in ranges of their key, so several
// connections can share the work.
struct BarePiece {
    QString table;
    QString columns; // the stored (not generated) columns
    QString where;
};

QList<BarePiece> barePieces(PGconn *c)
{
    QList<BarePiece> out;
    PGresult *r = bareExec(c, QStringLiteral(
        "SELECT c.relname, c.reltuples, (SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum) FROM pg_attribute a "
        "WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped AND a.attgenerated = ''), "
        "EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attname = 'id') "
        "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = 'public' AND c.relkind = 'r' ORDER BY c.reltuples DESC"), PGRES_TUPLES_OK);
    for (int i = 0; i < PQntuples(r); ++i) {
        const QString table = QStringLiteral("public.") + BackupFormat::quoteIdentifier(QString::fromUtf8(PQgetvalue(r, i, 0)));
        const QString columns = QString::fromUtf8(PQgetvalue(r, i, 2));
        const double rows = QByteArray(PQgetvalue(r, i, 1)).toDouble();
        if (rows > 100000 && *PQgetvalue(r, i, 3) == 't') {
            const QStringList range = bareColumn(c, QStringLiteral("SELECT min(id)::text || ' ' || max(id)::text FROM ") + table)
                                          .value(0).split(QLatin1Char(' '));
            const qint64 lo = range.value(0).toLongLong(), hi = range.value(1).toLongLong() + 1;
            const int parts = 4 * kBareConnections;
            for (int p = 0; p < parts; ++p)
                out << BarePiece{table, columns, QStringLiteral(" WHERE id >= %1 AND id < %2").arg(lo + (hi - lo) * p / parts).arg(lo + (hi - lo) * (p + 1) / parts)};
        } else {
            out << BarePiece{table, columns, QString()};
        }
    }
    PQclear(r);
    return out;
}

// Runs work(connection, piece index) for every piece on `connections`
// connections to `database`; `begin` runs first on each.
void bareParallel(int connections, const QString &database, int pieces, const std::function<void(PGconn *)> &begin,
                  const std::function<void(PGconn *, int)> &work)
{
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < connections; ++w) {
        threads.emplace_back([&] {
            PGconn *c = bareConnect(database);
            begin(c);
            for (int i; (i = next++) < pieces;)
                work(c, i);
            PQfinish(c);
        });
    }
    for (auto &t : threads)
        t.join();
}

// Every row of every table read with COPY ... TO STDOUT into nothing, in one
// snapshot shared by every connection.
void bareCopyOut(int connections, bool binary)
{
    PGconn *main = bareConnect(benchDb());
    bareRun(main, QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    const QString snapshot = bareColumn(main, QStringLiteral("SELECT pg_export_snapshot()")).value(0);
    const QList<BarePiece> pieces = barePieces(main);
    const auto copy = [&](PGconn *c, int i) {
        const BarePiece &p = pieces.at(i);
        PQclear(bareExec(c, QStringLiteral("COPY (SELECT %1 FROM %2%3) TO STDOUT%4").arg(p.columns, p.table, p.where,
                                                                                          binary ? QStringLiteral(" (FORMAT binary)") : QString()),
                         PGRES_COPY_OUT));
        char *line = nullptr;
        int n;
        while ((n = PQgetCopyData(c, &line, 0)) >= 0) {
            benchmark::DoNotOptimize(line);
            PQfreemem(line);
        }
        while (PGresult *r = PQgetResult(c)) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                qFatal("copy: %s", PQresultErrorMessage(r));
            PQclear(r);
        }
    };
    if (connections == 1) {
        for (int i = 0; i < pieces.size(); ++i)
            copy(main, i);
    } else {
        bareParallel(connections, benchDb(), int(pieces.size()), [&](PGconn *c) {
            bareRun(c, QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
            bareRun(c, QStringLiteral("SET TRANSACTION SNAPSHOT '%1'").arg(snapshot));
        }, copy);
    }
    bareRun(main, QStringLiteral("COMMIT"));
    PQfinish(main);
}

// The rows of every piece in COPY's text form, read once and kept in memory
// for the bare loads.
struct BareData {
    QList<BarePiece> pieces;
    QList<QByteArray> rows;
    QList<int> versions;
};

const BareData &bareData()
{
    static const BareData data = [] {
        sourceOnServer();
        BareData d;
        PGconn *c = bareConnect(benchDb());
        for (const QString &v : bareColumn(c, QStringLiteral("SELECT version FROM schema_version ORDER BY version")))
            d.versions << v.toInt();
        d.pieces = barePieces(c);
        for (const BarePiece &p : d.pieces) {
            PQclear(bareExec(c, QStringLiteral("COPY (SELECT %1 FROM %2%3) TO STDOUT").arg(p.columns, p.table, p.where), PGRES_COPY_OUT));
            QByteArray all;
            char *line = nullptr;
            int n;
            while ((n = PQgetCopyData(c, &line, 0)) >= 0) {
                all.append(line, n);
                PQfreemem(line);
            }
            while (PGresult *r = PQgetResult(c))
                PQclear(r);
            d.rows << all;
        }
        PQfinish(c);
        return d;
    }();
    return data;
}

// A new database with the program's tables, without their indexes and
// keys (and without the seed rows); returns the statements that make the
// indexes and keys again.
QStringList bareEmptyTables(const BackupFormat::DatabaseRef &ref, const QList<int> &versions)
{
    BackupFormat::createPostgresDatabase(ref);
    BackupFormat::ScopedConnection conn(ref);
    const QSqlDatabase d = conn.db();
    BackupFormat::detail::run(d, QStringLiteral("BEGIN"));
    BackupFormat::SchemaScript::build(d, versions);
    QStringList later, drops, keys, foreign;
    QSqlQuery q = BackupFormat::detail::run(d, QStringLiteral(
        "SELECT 'ALTER TABLE ' || k.conrelid::regclass || ' DROP CONSTRAINT ' || quote_ident(k.conname), "
        "'ALTER TABLE ' || k.conrelid::regclass || ' ADD CONSTRAINT ' || quote_ident(k.conname) || ' ' || pg_get_constraintdef(k.oid), k.contype "
        "FROM pg_constraint k JOIN pg_namespace n ON n.oid = k.connamespace WHERE n.nspname = 'public' AND k.contype IN ('p', 'u', 'f') "
        "ORDER BY k.contype = 'f' DESC"));
    while (q.next()) {
        drops << q.value(0).toString();
        (q.value(2).toString() == QStringLiteral("f") ? foreign : keys) << q.value(1).toString();
    }
    q = BackupFormat::detail::run(d, QStringLiteral(
        "SELECT 'DROP INDEX public.' || quote_ident(c.relname), pg_get_indexdef(i.indexrelid) FROM pg_index i "
        "JOIN pg_class c ON c.oid = i.indexrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public' "
        "AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid)"));
    while (q.next()) {
        drops << q.value(0).toString();
        later << q.value(1).toString();
    }
    for (const QString &s : drops)
        BackupFormat::detail::run(d, s);
    q = BackupFormat::detail::run(d, QStringLiteral("SELECT string_agg(c.oid::regclass::text, ', ') FROM pg_class c "
                                                    "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public' AND c.relkind = 'r'"));
    q.next();
    BackupFormat::detail::run(d, QStringLiteral("TRUNCATE ") + q.value(0).toString());
    BackupFormat::detail::run(d, QStringLiteral("COMMIT"));
    // Keys first (the foreign keys need them), then the other indexes.
    return keys + later + foreign;
}

// The rows sent with COPY ... FROM STDIN into fresh tables on `connections`
// connections, then the indexes and keys made on as many.
void bareLoad(benchmark::State &state, int connections, const QString &database)
{
    const BareData &data = bareData();
    const BackupFormat::DatabaseRef ref = serverDatabase(database);
    QElapsedTimer t;
    t.start();
    const QStringList after = bareEmptyTables(ref, data.versions);
    const double schema = t.nsecsElapsed() / 1e9;
    bareParallel(connections, database, int(data.pieces.size()), [](PGconn *c) { bareRun(c, QStringLiteral("SET synchronous_commit = off")); },
                 [&](PGconn *c, int i) {
                     const BarePiece &p = data.pieces.at(i);
                     PQclear(bareExec(c, QStringLiteral("COPY %1 (%2) FROM STDIN").arg(p.table, p.columns), PGRES_COPY_IN));
                     const QByteArray &rows = data.rows.at(i);
                     for (qsizetype at = 0; at < rows.size(); at += 1 << 20) {
                         if (PQputCopyData(c, rows.constData() + at, int(std::min<qsizetype>(1 << 20, rows.size() - at))) != 1)
                             qFatal("copy: %s", PQerrorMessage(c));
                     }
                     PQputCopyEnd(c, nullptr);
                     while (PGresult *r = PQgetResult(c)) {
                         if (PQresultStatus(r) != PGRES_COMMAND_OK)
                             qFatal("copy in: %s", PQresultErrorMessage(r));
                         PQclear(r);
                     }
                 });
    const double copy = t.nsecsElapsed() / 1e9 - schema;
    bareParallel(connections, database, int(after.size()),
                 [](PGconn *c) {
                     // As the program: no parallel workers of the server's beside the connections.
                     bareRun(c, QStringLiteral("SET maintenance_work_mem = '128MB'"));
                     bareRun(c, QStringLiteral("SET max_parallel_maintenance_workers = 0"));
                 },
                 [&](PGconn *c, int i) { bareRun(c, after.at(i)); });
    const double indexes = t.nsecsElapsed() / 1e9 - schema - copy;
    state.counters["schema_s"] = schema;
    state.counters["copy_s"] = copy;
    state.counters["index_s"] = indexes;
}

void BM_Bare_CopyOut(benchmark::State &state)
{
    if (!serverOrSkip(state))
        return;
    sourceOnServer();
    const int connections = int(state.range(0));
    const bool binary = state.range(1) != 0;
    measure(state, QStringLiteral("bare copy out %1 x%2").arg(binary ? QStringLiteral("binary") : QStringLiteral("text")).arg(connections),
            QFileInfo(sourceDatabase()).size(), [&] { bareCopyOut(connections, binary); }, [] {});
}

void BM_Bare_CopyIn(benchmark::State &state)
{
    if (!serverOrSkip(state))
        return;
    bareData();
    const int connections = int(state.range(0));
    const QString database = benchDb() + QStringLiteral("_bare");
    const BackupFormat::DatabaseRef ref = serverDatabase(database);
    if (BackupFormat::databaseExists(ref))
        BackupFormat::dropPostgresDatabase(ref);
    measure(state, QStringLiteral("bare copy in x%1").arg(connections), QFileInfo(sourceDatabase()).size(),
            [&] { bareLoad(state, connections, database); }, [&] { BackupFormat::dropPostgresDatabase(ref); });
}

// A SQLite file opened as the program builds one: no journal, no syncs, a
// large cache, index sorts on worker threads.
sqlite3 *openForBuilding(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(path));
    execOrDie(db, "PRAGMA journal_mode=OFF");
    execOrDie(db, "PRAGMA synchronous=OFF");
    execOrDie(db, "PRAGMA cache_size=-65536");
    execOrDie(db, "PRAGMA threads=4");
    return db;
}

// What writing the backup file costs by itself: the rows of the restore
// source inserted by SQLite into a new file with the same tables (column by
// column, as rows from the server are), then one fsync. A backup from the
// server holds neither the schema's indexes nor the search mirrors (the
// server has none), so neither is made here. SQLite has one writer, so this
// part of a backup from the server is done on one thread.
void bareSqliteBuild(const QString &target)
{
    removeAll(target);
    sqlite3 *db = openForBuilding(target);
    execOrDie(db, ("ATTACH DATABASE '" + QFile::encodeName(sourceBackup()).replace('\'', "''") + "' AS src").constData());
    QList<QPair<QByteArray, QByteArray>> tables; // name, column list
    sqlite3_stmt *st = nullptr;
    // The program's tables: no virtual table (a search mirror) and none of
    // the shadow tables that hold a mirror's rows.
    sqlite3_prepare_v2(db, "SELECT t.name, t.sql FROM src.sqlite_master t WHERE t.type = 'table' AND t.sql IS NOT NULL "
                           "AND t.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND t.name <> 'tarn_backup_meta' "
                           "AND t.sql NOT LIKE 'CREATE VIRTUAL TABLE%' AND NOT EXISTS (SELECT 1 FROM src.sqlite_master v "
                           "WHERE v.type = 'table' AND v.sql LIKE 'CREATE VIRTUAL TABLE%' AND substr(t.name, 1, length(v.name) + 1) = v.name || '_')",
                       -1, &st, nullptr);
    execOrDie(db, "BEGIN");
    while (sqlite3_step(st) == SQLITE_ROW) {
        execOrDie(db, reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        tables << qMakePair(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))), QByteArray());
    }
    sqlite3_finalize(st);
    for (auto &t : tables) {
        QByteArrayList cols;
        sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_xinfo(?) WHERE hidden = 0", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, t.first.constData(), int(t.first.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            cols << "\"" + QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) + "\"";
        sqlite3_finalize(st);
        const QByteArray list = cols.join(", ");
        execOrDie(db, ("INSERT INTO main.\"" + t.first + "\" (" + list + ") SELECT " + list + " FROM src.\"" + t.first + "\"").constData());
    }
    execOrDie(db, "COMMIT");
    sqlite3_close(db);
    syncFile(target);
}

void BM_Bare_SqliteBuild(benchmark::State &state)
{
    const QString target = benchDir() + QStringLiteral("/bare_build.db");
    sourceBackup();
    measure(state, QStringLiteral("bare sqlite file"), QFileInfo(sourceDatabase()).size(), [&] { bareSqliteBuild(target); },
            [&] { removeAll(target); });
}

// The floor of a server backup restored onto SQLite: the same rows (each
// table's COPY text, read once and held in memory) decoded and inserted by
// SQLite alone into a new file with the program's tables, one prepared
// single-row insert a table with every value bound as text (the columns'
// affinity makes numbers of them) inside one transaction, then the
// indexes and triggers made and the file synced. It checks nothing, so it
// is what the program's restore would cost without its checks, its reading
// of the backup file and its threads.
struct BareSqliteSchema {
    QString templateFile;  // the program's tables, empty, without indexes and triggers
    QList<QByteArray> after; // the indexes and triggers, made after the rows
};

const BareSqliteSchema &bareSqliteSchema()
{
    static const BareSqliteSchema schema = [] {
        BareSqliteSchema s;
        s.templateFile = benchDir() + QStringLiteral("/bare_rows_template.db");
        removeAll(s.templateFile);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare_rows_template"));
            db.setDatabaseName(s.templateFile);
            if (!db.open())
                qFatal("cannot create %s", qPrintable(s.templateFile));
            BackupFormat::detail::run(db, QStringLiteral("BEGIN"));
            BackupFormat::SchemaScript::build(db, bareData().versions);
            BackupFormat::detail::run(db, QStringLiteral("COMMIT"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bare_rows_template"));
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(s.templateFile).constData(), &db);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND sql IS NOT NULL "
                               "ORDER BY type = 'trigger', name", -1, &st, nullptr);
        QList<QByteArray> drops;
        while (sqlite3_step(st) == SQLITE_ROW) {
            drops << "DROP " + QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) + " \""
                         + QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))) + "\"";
            s.after << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
        }
        sqlite3_finalize(st);
        for (const QByteArray &d : drops)
            execOrDie(db, d.constData());
        // The seed rows of the schema make way for the server's.
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                               "AND sql NOT LIKE 'CREATE VIRTUAL TABLE%'", -1, &st, nullptr);
        QList<QByteArray> tables;
        while (sqlite3_step(st) == SQLITE_ROW)
            tables << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        for (const QByteArray &t : tables) {
            char *err = nullptr;
            sqlite3_exec(db, ("DELETE FROM \"" + t + "\"").constData(), nullptr, nullptr, &err); // a mirror's shadow table may refuse
            sqlite3_free(err);
        }
        sqlite3_close(db);
        return s;
    }();
    return schema;
}

qint64 bareRowCount()
{
    static const qint64 rows = [] {
        qint64 n = 0;
        for (const QByteArray &r : bareData().rows)
            n += r.count('\n');
        return n;
    }();
    return rows;
}

// Returns the seconds spent inserting the rows; the rest is the indexes,
// the triggers and the sync.
double bareRowsIntoSqlite(const QString &target)
{
    QElapsedTimer t;
    t.start();
    const BareData &data = bareData();
    const BareSqliteSchema &schema = bareSqliteSchema();
    removeAll(target);
    if (!QFile::copy(schema.templateFile, target))
        qFatal("cannot copy the template");
    sqlite3 *db = openForBuilding(target);
    execOrDie(db, "BEGIN");
    for (qsizetype i = 0; i < data.pieces.size(); ++i) {
        const BarePiece &piece = data.pieces.at(i);
        const QString table = piece.table.mid(piece.table.indexOf(QLatin1Char('.')) + 1);
        const int columns = int(piece.columns.count(QLatin1Char(',')) + 1);
        QString marks = QStringLiteral("?");
        for (int c = 1; c < columns; ++c)
            marks += QStringLiteral(", ?");
        sqlite3_stmt *ins = nullptr;
        if (sqlite3_prepare_v2(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, piece.columns, marks).toUtf8().constData(), -1,
                               &ins, nullptr) != SQLITE_OK)
            qFatal("prepare: %s", sqlite3_errmsg(db));
        const QByteArray &rows = data.rows.at(i);
        const char *p = rows.constData(), *end = p + rows.size();
        while (p < end) {
            const char *eol = static_cast<const char *>(memchr(p, '\n', size_t(end - p)));
            if (!eol)
                eol = end;
            int c = 1;
            for (const char *f = p; f <= eol; ++c) {
                const char *tab = static_cast<const char *>(memchr(f, '\t', size_t(eol - f)));
                const char *fe = tab ? tab : eol;
                const qsizetype n = fe - f;
                if (n == 2 && f[0] == '\\' && f[1] == 'N')
                    sqlite3_bind_null(ins, c);
                else if (memchr(f, '\\', size_t(n))) {
                    const QByteArray v = BackupFormat::detail::unescapeCopyField(f, n);
                    sqlite3_bind_text(ins, c, v.constData(), int(v.size()), SQLITE_TRANSIENT);
                } else {
                    sqlite3_bind_text(ins, c, f, int(n), SQLITE_STATIC);
                }
                f = fe + 1;
            }
            if (sqlite3_step(ins) != SQLITE_DONE)
                qFatal("insert into %s: %s", qPrintable(table), sqlite3_errmsg(db));
            sqlite3_reset(ins);
            p = eol + 1;
        }
        sqlite3_finalize(ins);
    }
    const double inserting = t.nsecsElapsed() / 1e9;
    for (const QByteArray &s : schema.after)
        execOrDie(db, s.constData());
    execOrDie(db, "COMMIT");
    sqlite3_close(db);
    syncFile(target);
    return inserting;
}

// Runs the program's step and its reference in every iteration, alternating
// which goes first, so that neither always finds the caches and the disk as
// the other left them; each step's cleanup runs untimed after both. Reports
// each one's mean, the ratio, and (when `rows` is given) each one's cost a row.
void alternate(benchmark::State &state, const QString &programName, const std::function<void()> &program,
               const QString &referenceName, const std::function<void()> &reference, const std::function<void()> &cleanup,
               qint64 rows = 0)
{
    double programSeconds = 0, referenceSeconds = 0;
    int round = 0;
    const auto timed = [](const std::function<void()> &step) {
        QElapsedTimer t;
        t.start();
        step();
        return t.nsecsElapsed() / 1e9;
    };
    for (auto _ : state) {
        if (round++ % 2 == 0) {
            referenceSeconds += timed(reference);
            programSeconds += timed(program);
        } else {
            programSeconds += timed(program);
            referenceSeconds += timed(reference);
        }
        state.PauseTiming();
        cleanup();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["program_s"] = programSeconds / n;
    state.counters["reference_s"] = referenceSeconds / n;
    state.counters["ratio"] = programSeconds / referenceSeconds;
    if (rows > 0) {
        state.counters["rows"] = double(rows);
        state.counters["program_us_row"] = programSeconds / n / double(rows) * 1e6;
        state.counters["reference_us_row"] = referenceSeconds / n / double(rows) * 1e6;
    }
    meanSeconds()[programName] = programSeconds / n;
    meanSeconds()[referenceName] = referenceSeconds / n;
}

// The program's restore of the server's backup onto SQLite against the
// floor above.
void BM_PostgresBackupToSqliteAgainstBare(benchmark::State &state)
{
    if (!serverOrSkip(state))
        return;
    const QString backup = serverBackup();
    bareSqliteSchema();
    const QString program = benchDir() + QStringLiteral("/restored_from_pg.db");
    const QString bare = benchDir() + QStringLiteral("/bare_rows.db");
    const auto cleanup = [&] {
        removeAll(program);
        removeAll(bare);
    };
    cleanup();
    double inserting = 0;
    alternate(state, QStringLiteral("restore pg->sqlite"), [&] { BackupFormat::restore(backup, BackupFormat::DatabaseRef::sqlite(program)); },
              QStringLiteral("bare rows->sqlite"), [&] { inserting += bareRowsIntoSqlite(bare); }, cleanup, bareRowCount());
    state.counters["reference_insert_s"] = inserting / double(state.iterations());
}

// pg_dump -Fc (uncompressed, like our file) and pg_restore -j of the same
// database: a reference figure only.
QString serverTool(const QString &name)
{
    for (const QString &dir : QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed)) {
        const QString p = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(dir, name);
        if (QFileInfo(p).isExecutable())
            return p;
    }
    return name;
}

QStringList serverToolArgs()
{
    BackupFormat::ServerLogin login;
    serverGiven(&login);
    return {QStringLiteral("-h"), login.host, QStringLiteral("-p"), QString::number(login.port), QStringLiteral("-U"), login.login};
}

void runTool(const QString &name, const QStringList &args)
{
    if (QProcess::execute(serverTool(name), serverToolArgs() + args) != 0)
        qFatal("%s failed", qPrintable(name));
}

QString dumpFile()
{
    return benchDir() + QLatin1Char('/') + benchDb() + QStringLiteral(".dump");
}

void BM_PgDump(benchmark::State &state)
{
    if (!serverOrSkip(state))
        return;
    sourceOnServer();
    QFile::remove(dumpFile());
    measure(state, QStringLiteral("pg_dump -Fc -Z0"), QFileInfo(sourceDatabase()).size(), [&] {
        runTool(QStringLiteral("pg_dump"), {QStringLiteral("-Fc"), QStringLiteral("-Z0"), QStringLiteral("-f"), dumpFile(), benchDb()});
        syncFile(dumpFile());
    }, [&] { QFile::remove(dumpFile()); });
}

// pg_dump's directory format on as many connections as the program's
// backup uses, each table a file of its own, every file and the folder
// synced.
void BM_PgDumpDirectory(benchmark::State &state)
{
    if (!serverOrSkip(state))
        return;
    sourceOnServer();
    const QString dir = dumpFile() + QStringLiteral(".d");
    QDir(dir).removeRecursively();
    measure(state, QStringLiteral("pg_dump -Fd -j%1").arg(kBareConnections), QFileInfo(sourceDatabase()).size(), [&] {
        runTool(QStringLiteral("pg_dump"), {QStringLiteral("-Fd"), QStringLiteral("-j"), QString::number(kBareConnections), QStringLiteral("-Z0"),
                                            QStringLiteral("-f"), dir, benchDb()});
        for (const QString &name : QDir(dir).entryList(QDir::Files))
            syncFile(dir + QLatin1Char('/') + name);
        const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
        ::fsync(fd);
        ::close(fd);
    }, [&] { QDir(dir).removeRecursively(); });
}

void BM_PgRestore(benchmark::State &state)
{
    if (!serverOrSkip(state))
        return;
    sourceOnServer();
    if (!QFileInfo::exists(dumpFile()))
        runTool(QStringLiteral("pg_dump"), {QStringLiteral("-Fc"), QStringLiteral("-Z0"), QStringLiteral("-f"), dumpFile(), benchDb()});
    const BackupFormat::DatabaseRef ref = serverDatabase(benchDb() + QStringLiteral("_pgrestore"));
    if (BackupFormat::databaseExists(ref))
        BackupFormat::dropPostgresDatabase(ref);
    measure(state, QStringLiteral("pg_restore -j%1").arg(kBareConnections), QFileInfo(sourceDatabase()).size(), [&] {
        BackupFormat::createPostgresDatabase(ref);
        runTool(QStringLiteral("pg_restore"), {QStringLiteral("-j"), QString::number(kBareConnections), QStringLiteral("-d"), ref.database, dumpFile()});
    }, [&] { BackupFormat::dropPostgresDatabase(ref); });
}

// The program's restore of its server backup into a new database against
// pg_restore -j of pg_dump's file of the same database, alternating.
void BM_RestorePostgresAgainstPgRestore(benchmark::State &state)
{
    if (!serverOrSkip(state))
        return;
    const QString backup = serverBackup();
    if (!QFileInfo::exists(dumpFile()))
        runTool(QStringLiteral("pg_dump"), {QStringLiteral("-Fc"), QStringLiteral("-Z0"), QStringLiteral("-f"), dumpFile(), benchDb()});
    const BackupFormat::DatabaseRef program = serverDatabase(benchDb() + QStringLiteral("_restored"));
    const BackupFormat::DatabaseRef reference = serverDatabase(benchDb() + QStringLiteral("_pgrestore"));
    const auto cleanup = [&] {
        for (const auto &ref : {program, reference}) {
            if (BackupFormat::databaseExists(ref))
                BackupFormat::dropPostgresDatabase(ref);
        }
    };
    cleanup();
    alternate(state, QStringLiteral("restore postgresql"), [&] { BackupFormat::restore(backup, program); },
              QStringLiteral("pg_restore -j%1").arg(kBareConnections), [&] {
                  BackupFormat::createPostgresDatabase(reference);
                  runTool(QStringLiteral("pg_restore"), {QStringLiteral("-j"), QString::number(kBareConnections), QStringLiteral("-d"), reference.database, dumpFile()});
              }, cleanup);
}

} // namespace

BENCHMARK(BM_CpAndFsync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Backup_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Restore_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Restore_SqliteOverExisting)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Backup_Postgres)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Restore_Postgres)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Restore_PostgresOverExisting)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Restore_SqliteBackupToPostgres)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Restore_PostgresBackupToSqlite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Bare_CopyOut)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)
    ->Args({1, 0})->Args({1, 1})->Args({kBareConnections, 0})->Args({kBareConnections, 1});
BENCHMARK(BM_Bare_SqliteBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PostgresBackupToSqliteAgainstBare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);
BENCHMARK(BM_Bare_CopyIn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Arg(1)->Arg(kBareConnections);
BENCHMARK(BM_PgDump)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PgDumpDirectory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PgRestore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RestorePostgresAgainstPgRestore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    BackupFormat::ServerLogin login;
    if (serverGiven(&login)) {
        // The figures hold for the server's durability settings: printed
        // with them (the defaults are fsync, synchronous_commit and
        // full_page_writes on).
        PGconn *c = bareConnect(QStringLiteral("postgres"));
        const QStringList settings = bareColumn(c, QStringLiteral(
            "SELECT name || '=' || setting FROM pg_settings WHERE name IN "
            "('fsync', 'synchronous_commit', 'full_page_writes', 'wal_level', 'max_wal_size', 'shared_buffers', 'autovacuum') ORDER BY name"));
        PQfinish(c);
        std::printf("Server %s:%d: %s\n", qPrintable(login.host), login.port, qPrintable(settings.join(QLatin1Char(' '))));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto &m = meanSeconds();
    if (m.contains(QStringLiteral("cp"))) {
        std::printf("\nDatabase file: %.0f MB. Speed relative to cp + fsync (cp time / step time):\n",
                    double(QFileInfo(sourceDatabase()).size()) / (1 << 20));
        for (auto it = m.cbegin(); it != m.cend(); ++it) {
            if (it.key() != QStringLiteral("cp"))
                std::printf("  %-20s %8.0f ms  %.2fx\n", qPrintable(it.key()), it.value() * 1000, m.value(QStringLiteral("cp")) / it.value());
        }
        std::printf("  %-20s %8.0f ms\n", "cp + fsync", m.value(QStringLiteral("cp")) * 1000);
    }
    return 0;
}
