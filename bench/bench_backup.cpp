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
// the PostgreSQL database tarn_bench on that server, and the backup from it
// and the restore into a new database on it are measured too, against the
// same `cp` + fsync of the SQLite file holding the same rows.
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
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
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

BackupFormat::DatabaseRef serverDatabase(const QString &name)
{
    BackupFormat::ServerLogin login;
    serverGiven(&login);
    return BackupFormat::DatabaseRef::postgres(login, name);
}

// The same rows on the server, loaded once and kept for later runs.
BackupFormat::DatabaseRef sourceOnServer()
{
    const BackupFormat::DatabaseRef ref = serverDatabase(QStringLiteral("tarn_bench"));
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

void BM_Backup_Postgres(benchmark::State &state)
{
    BackupFormat::ServerLogin login;
    if (!serverGiven(&login)) {
        state.SkipWithError("TARN_BENCH_PG not set");
        return;
    }
    const BackupFormat::DatabaseRef src = sourceOnServer();
    const QString dst = benchDir() + QStringLiteral("/TARNDB_bench_pg");
    removeAll(dst);
    measure(state, QStringLiteral("backup postgresql"), QFileInfo(sourceDatabase()).size(),
            [&] { BackupFormat::writeBackup(src, QStringLiteral("tarn_bench"), dst); }, [&] { removeAll(dst); });
}

void BM_Restore_Postgres(benchmark::State &state)
{
    BackupFormat::ServerLogin login;
    if (!serverGiven(&login)) {
        state.SkipWithError("TARN_BENCH_PG not set");
        return;
    }
    const QString backup = sourceBackup();
    const BackupFormat::DatabaseRef target = serverDatabase(QStringLiteral("tarn_bench_restored"));
    if (BackupFormat::databaseExists(target))
        BackupFormat::dropPostgresDatabase(target);
    measure(state, QStringLiteral("restore postgresql"), QFileInfo(backup).size(),
            [&] { BackupFormat::restore(backup, target); }, [&] { BackupFormat::dropPostgresDatabase(target); });
}

} // namespace

BENCHMARK(BM_CpAndFsync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Backup_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Restore_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Backup_Postgres)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Restore_Postgres)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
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
