// Backup and restore of a large SQLite database against a plain file copy of
// the same size. The database (TARN_BENCH_MB megabytes, 1024 unless set) is
// built once in TARN_BENCH_DIR (/tmp/tarn-bench unless set) with the
// program's schema and a system log filled to that size, and kept for later
// runs. Every measured step ends with its data on the disk (fsync), so the
// three are compared on equal terms:
//
//   bench_backup --benchmark_counters_tabular=true
//
// The ratio to report is the copy's time over the backup's (and over the
// restore's) time.
#include "backup/BackupFile.h"
#include "backup/SchemaScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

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

void removeAll(const QString &path)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QString::fromLatin1(suffix));
}

void plainCopy(const QString &from, const QString &to)
{
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot copy");
    QByteArray buf(8 << 20, Qt::Uninitialized);
    for (qint64 n; (n = in.read(buf.data(), buf.size())) > 0;)
        out.write(buf.constData(), n);
    out.flush();
    ::fsync(out.handle());
}

void BM_PlainFileCopy(benchmark::State &state)
{
    const QString src = sourceDatabase();
    const QString dst = benchDir() + QStringLiteral("/copy.db");
    for (auto _ : state) {
        plainCopy(src, dst);
        state.PauseTiming();
        removeAll(dst);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(src).size());
}

void BM_Backup(benchmark::State &state)
{
    const QString src = sourceDatabase();
    const QString dst = benchDir() + QStringLiteral("/TARNDB_bench");
    removeAll(dst);
    for (auto _ : state) {
        BackupFormat::writeBackup(BackupFormat::DatabaseRef::sqlite(src), QStringLiteral("TARNDB"), dst);
        state.PauseTiming();
        removeAll(dst);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(src).size());
}

void BM_Restore(benchmark::State &state)
{
    const QString src = sourceDatabase();
    const QString backup = benchDir() + QStringLiteral("/TARNDB_restore_source");
    removeAll(backup);
    BackupFormat::writeBackup(BackupFormat::DatabaseRef::sqlite(src), QStringLiteral("TARNDB"), backup);
    const QString target = benchDir() + QStringLiteral("/restored.db");
    for (auto _ : state) {
        BackupFormat::restore(backup, BackupFormat::DatabaseRef::sqlite(target));
        state.PauseTiming();
        removeAll(target);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(backup).size());
    removeAll(backup);
}

} // namespace

BENCHMARK(BM_PlainFileCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
