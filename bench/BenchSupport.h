#pragma once
// What the database benchmarks share: a scratch database with the program's
// schema on the engine TARN_BENCH_DB names ("sqlite", the default, or a
// PostgreSQL locator such as postgresql://login@127.0.0.1:5432/postgres, in
// which a database is made and dropped again), and the bare baseline: a
// statement run straight through the engine's own C interface (sqlite3,
// libpq) with every cell of its result touched, so a benchmark can show what
// the program adds to the engine on the same data.

#include "core/data/ContainsMirrors.h"
#include "core/data/Db.h"
#include "core/data/Dialect.h"
#include "core/data/Locator.h"
#include "core/data/Settings.h"

#include <QSqlDatabase>
#include <benchmark/benchmark.h>
#include <QSqlDriver>
#include <QThread>
#include <QTemporaryDir>
#include <QUuid>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <functional>
#include <optional>
#include <vector>

namespace Bench {

class ScratchDatabase {
public:
    // Opens Db::kConn on a new database with every migration applied.
    // Returns false (after saying why) when TARN_BENCH_DB is not understood
    // or the database cannot be made.
    bool open(const QString &connection = Db::kConn)
    {
        InstallSettings::useFile(m_dir.filePath(QStringLiteral("TARN.ini")));
        InstallSettings::instance().setValue(QStringLiteral("Paths/data"), m_dir.path());
        // TARN_BENCH_SHOP: an account set made before (generate_shop), used
        // as it is and kept; a benchmark that makes its own data refuses it.
        if (qEnvironmentVariableIsSet("TARN_BENCH_SHOP")) {
            m_loc = Locator::parse(qEnvironmentVariable("TARN_BENCH_SHOP"));
            if (!m_loc) {
                fprintf(stderr, "TARN_BENCH_SHOP is not a database locator\n");
                return false;
            }
            try {
                Db::open(connection, m_loc->toString());
            } catch (const DbError &e) {
                fprintf(stderr, "%s\n", qPrintable(e.text()));
                return false;
            }
            m_given = true;
            m_connection = connection;
            return true;
        }
        const QString target = qEnvironmentVariable("TARN_BENCH_DB", QStringLiteral("sqlite"));
        m_loc = target == QLatin1String("sqlite") ? Locator::parse(QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("bench.db")))
                                                  : Locator::parse(target);
        if (!m_loc) {
            fprintf(stderr, "TARN_BENCH_DB is neither \"sqlite\" nor a PostgreSQL locator\n");
            return false;
        }
        if (!m_loc->isSqlite())
            m_loc->database = QStringLiteral("tarn_bench_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
        try {
            Db::createDatabase(*m_loc); // a SQLite file too: opening refuses a missing one
            m_created = true;
            Db::open(connection, m_loc->toString());
            // TARN_BENCH_NO_MIRRORS=1: without the search mirrors of SQLite,
            // to measure what keeping them costs (and the scans they spare).
            if (qEnvironmentVariableIntValue("TARN_BENCH_NO_MIRRORS") == 1 && m_loc->isSqlite()) {
                for (const ContainsMirrors::Mirror &m : ContainsMirrors::all()) {
                    for (const char *suffix : {"_ai", "_ad", "_au"})
                        Sql::exec(QStringLiteral("DROP TRIGGER IF EXISTS %1%2").arg(m.name(), QLatin1String(suffix)), {}, connection);
                    Sql::exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(m.name()), {}, connection);
                }
            }
        } catch (const DbError &e) {
            fprintf(stderr, "%s\n", qPrintable(e.text()));
            return false;
        }
        m_connection = connection;
        return true;
    }
    ~ScratchDatabase()
    {
        Db::close(m_connection);
        if (m_created && m_loc && !m_loc->isSqlite()) {
            try {
                Db::dropDatabase(*m_loc);
            } catch (const DbError &e) {
                fprintf(stderr, "drop: %s\n", qPrintable(e.text()));
            }
        }
    }
    bool isPostgres() const { return m_loc && !m_loc->isSqlite(); }
    // The account set was given (TARN_BENCH_SHOP), not made.
    bool isGiven() const { return m_given; }
    QString engine() const { return isPostgres() ? QStringLiteral("postgresql") : QStringLiteral("sqlite"); }
    const Locator &locator() const { return *m_loc; }

private:
    QTemporaryDir m_dir;
    std::optional<Locator> m_loc;
    bool m_created = false;
    bool m_given = false;
    QString m_connection = Db::kConn;
};

// Opens the scratch database, lets `prepare` make the data and register the
// benchmarks, runs them and drops the database; the exit code of main.
inline int runOnScratchDatabase(const std::function<void(ScratchDatabase &)> &prepare)
{
    int rc = 0;
    {
        ScratchDatabase db;
        if (!db.open())
            return 1;
        try {
            prepare(db);
            benchmark::RunSpecifiedBenchmarks();
        } catch (const DbError &e) {
            fprintf(stderr, "%s\n", qPrintable(e.text()));
            rc = 1;
        }
    }
    benchmark::Shutdown();
    return rc;
}

// Rows a benchmark makes: TARN_BENCH_ROWS, else `fallback`.
inline int rowsWanted(int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TARN_BENCH_ROWS", &ok);
    return ok && n > 0 ? n : fallback;
}

// Peak resident memory of the process so far, in MiB.
inline double peakMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

struct BareResult {
    qint64 rows = 0;
    qint64 bytes = 0; // text bytes of every cell, so none is skipped
    qint64 changed = 0;
};


// Runs one statement through the engine's C interface on the connection's
// own handle: values bound as text (numbers as numbers on SQLite), every
// cell read. Aborts on an error: a baseline that fails measures nothing.
inline BareResult bareRun(const QString &sql, const QVariantList &values = {}, const QString &connection = Db::kConn)
{
    BareResult r;
    QSqlDatabase db = Db::database(connection);
    const QVariant h = db.driver()->handle();
    if (Dialect::of(db).isSqlite()) {
        sqlite3 *s = *static_cast<sqlite3 *const *>(h.constData());
        sqlite3_stmt *st = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(s, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
            qFatal("bare: %s", sqlite3_errmsg(s));
        std::vector<QByteArray> keep;
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &v = values.at(i);
            if (v.isNull())
                sqlite3_bind_null(st, i + 1);
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(st, i + 1, v.toLongLong());
            else {
                keep.push_back(v.toString().toUtf8());
                sqlite3_bind_text(st, i + 1, keep.back().constData(), int(keep.back().size()), SQLITE_STATIC);
            }
        }
        int rc;
        const int n = sqlite3_column_count(st);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            ++r.rows;
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(st, c)); break;
                case SQLITE_NULL: break;
                default:
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                    r.bytes += sqlite3_column_bytes(st, c);
                    break;
                }
            }
        }
        if (rc != SQLITE_DONE)
            qFatal("bare: %s", sqlite3_errmsg(s));
        sqlite3_finalize(st);
        r.changed = sqlite3_changes(s);
        return r;
    }
    PGconn *c = *static_cast<PGconn *const *>(h.constData());
    std::vector<QByteArray> text;
    std::vector<const char *> params;
    text.reserve(size_t(values.size()));
    for (const QVariant &v : values) {
        if (v.isNull()) {
            params.push_back(nullptr);
        } else {
            text.push_back(v.toString().toUtf8());
            params.push_back(text.back().constData());
        }
    }
    const QByteArray q = Sql::numberedMarks(sql).toUtf8();
    PGresult *res = PQexecParams(c, q.constData(), int(params.size()), nullptr, params.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(res);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        qFatal("bare: %s", PQresultErrorMessage(res));
    r.rows = PQntuples(res);
    const int n = PQnfields(res);
    for (int row = 0; row < r.rows; ++row) {
        for (int f = 0; f < n; ++f) {
            benchmark::DoNotOptimize(PQgetvalue(res, row, f));
            r.bytes += PQgetlength(res, row, f);
        }
    }
    r.changed = QByteArray(PQcmdTuples(res)).toLongLong();
    PQclear(res);
    return r;
}

// Runs body(k, connection) on `stations` threads at once, each on its own
// connection "bench_ws<k>" to `loc`, opened before the body and removed
// after it, and waits for all of them: workstations working together.
inline void onWorkstations(int stations, const Locator &loc, const std::function<void(int, const QString &)> &body)
{
    QList<QThread *> threads;
    for (int k = 0; k < stations; ++k) {
        threads << QThread::create([k, &loc, &body] {
            const QString name = QStringLiteral("bench_ws%1").arg(k);
            {
                Db::openRaw(name, loc);
                body(k, name);
                QSqlDatabase::database(name, false).close();
            }
            QSqlDatabase::removeDatabase(name);
        });
    }
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        t->wait();
        delete t;
    }
}

} // namespace Bench
