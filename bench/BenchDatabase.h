#pragma once
// The scratch database of a benchmark program: SQLite in a temporary folder,
// or, with TARN_BENCH_DB=postgresql://login@host:port/any, a database made on
// that server and dropped afterwards. Opened as the business connection.

#include "core/data/Db.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

// Opens the database (with the program's schema when `withSchema`), runs
// `body` with the engine's name ("sqlite", "postgresql") and the registered
// benchmarks, closes and drops it. Returns the program's exit code.
inline int RunOnBenchDatabase(bool withSchema, const std::function<void(const QString &engine)> &body)
{
    QTemporaryDir dir;
    const QString target = qEnvironmentVariable("TARN_BENCH_DB", QStringLiteral("sqlite"));
    std::optional<Locator> loc = target == QLatin1String("sqlite")
        ? Locator::parse(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("bench.db")))
        : Locator::parse(target);
    if (!loc) {
        fprintf(stderr, "TARN_BENCH_DB is neither \"sqlite\" nor a PostgreSQL locator\n");
        return 1;
    }
    const bool pg = !loc->isSqlite();
    if (pg)
        loc->database = QStringLiteral("tarn_bench_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    int rc = 0;
    try {
        if (pg)
            Db::createDatabase(*loc);
        if (withSchema)
            Db::open(Db::kConn, loc->toString());
        else
            Db::openRaw(Db::kConn, *loc);
        body(pg ? QStringLiteral("postgresql") : QStringLiteral("sqlite"));
        benchmark::RunSpecifiedBenchmarks();
    } catch (const DbError &e) {
        fprintf(stderr, "%s\n", qPrintable(e.text()));
        rc = 1;
    }
    QSqlDatabase::database(Db::kConn, false).close();
    QSqlDatabase::removeDatabase(Db::kConn);
    if (pg) {
        try {
            Db::dropDatabase(*loc);
        } catch (const DbError &e) {
            fprintf(stderr, "drop: %s\n", qPrintable(e.text()));
        }
    }
    benchmark::Shutdown();
    return rc;
}
