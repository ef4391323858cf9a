// Reserving document numbers in a shop with ten years of sales documents
// (1,000,000 heads by default, TARN_BENCH_ROWS to change): one workstation
// reserving one number after another, and eight workstations at once, each
// on its own connection. Bare* runs the same statements (lock, last number of
// the series in the heads and their archive, the two checks, the insert)
// straight through the engine's C interface, as the baseline.
// SQLite by default; TARN_BENCH_DB=postgresql://login@host:port/any for a
// PostgreSQL server (a scratch database is made and dropped).
//   build/bench/bench_numbering

#include "BenchSupport.h"
#include "core/data/DocumentNumbers.h"
#include "core/data/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <benchmark/benchmark.h>

namespace {

// Fills a scratch database with sales heads numbered year by year, then times how fast further
// numbers of the 2025 series are reserved. Both variants start from the same request(): one goes
// through DocumentNumbers::reserve, the other through bareReserve, which finds the last number,
// adds one and inserts the new head in a single transaction. Bare reservations are committed, so
// each one moves the starting point of the next. main sets g_loc and g_docs before it registers
// the benchmarks that depend on them.
Locator g_loc;
int g_docs = 1000000;

// Prefix, shop and start year have to agree with the heads createDocuments writes; otherwise the
// last-number search would run on a series without those heads.
DocumentNumbers::Request request()
{
    DocumentNumbers::Request r;
    r.table = DocumentNumbers::HeadTable::XSGL001;
    r.prefix = QStringLiteral("XS");
    r.headFlag = QStringLiteral("XS");
    r.djbhsz = QStringLiteral("1"); // XS-yyyy-nnnnn
    r.startYear = QStringLiteral("2025");
    r.startMonth = QStringLiteral("202501");
    r.startDate = QStringLiteral("20250101");
    r.businessDate = QStringLiteral("2025-06-30");
    r.shop = QStringLiteral("MORVIX");
    r.operatorCode = QStringLiteral("u01");
    r.operatorName = QStringLiteral("张三");
    return r;
}

// Eleven full years of 86,000 heads and the rest in 2025, as numbered by the
// yearly layout.
void createDocuments(bool pg)
{
    // Both row generators start at 0 and include their upper bound, so g_docs - 1 yields exactly
    // g_docs rows.
    const QString n = QString::number(g_docs - 1);
    // With 1,000,000 heads the last i is 999,999: 999,999 / 86,000 = 11 gives the year 2025, and
    // the remainder 53,999 plus one gives XS-2025-54000.
    const QString number = pg ? QStringLiteral("'XS-' || (2014 + i / 86000) || '-' || lpad(((i % 86000) + 1)::text, 5, '0')")
                              : QStringLiteral("'XS-' || (2014 + i / 86000) || '-' || printf('%05d', (i % 86000) + 1)");
    const QString rows = pg ? QStringLiteral("generate_series(0, %1) AS g(i)").arg(n)
                            : QStringLiteral("n");
    const QString with = pg ? QString()
                            : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(n);
    Transaction tx;
    // The three texts go in through one arg() call, which substitutes in a single pass. Chained
    // calls would scan the inserted SQL again and could take the %05 of printf for a place marker.
    Sql::exec(QStringLiteral("INSERT INTO XSGL001 (ywdh, wx_bs, rk_bs, ywrq, SOFT_ZFDMC, sys_Code, sys_Name) %1"
                             "SELECT %2, 'XS', '1', '2024-01-01', 'MORVIX', 'u01', '张三' FROM %3")
                  .arg(with, number, rows));
    tx.commit();
    Sql::exec(QStringLiteral("ANALYZE"));
}

// The statements of one reservation, bare.
bool bareReserve(const QString &connection, const DocumentNumbers::Request &r)
{
    const Dialect d = Dialect::of(Db::database(connection));
    const DocumentNumbers::Layout layout = DocumentNumbers::layoutFor(r.djbhsz, r.startYear, r.startMonth, r.startDate);
    // This start keys the last-number search, the mark row and the parsing of the serial, so all
    // three have to use the same value.
    const QString start = DocumentNumbers::seriesStart(r.prefix, layout);
    // The transaction opens before the first read because reading the last number and inserting
    // its successor must be one unit; two stations reading the same last number would compute the
    // same new one.
    Bench::bareRun(d.beginWrite(), {}, connection);
    if (d.isPostgres())
        Bench::bareRun(d.transactionLock(727002), {}, connection);
    // The last number of the series in the heads and the archive, read
    // through the C interface.
    QString lastNumber;
    for (const QString &table : {QStringLiteral("XSGL001"), QStringLiteral("XSGL006")}) {
        const DocumentNumbers::Statement st = DocumentNumbers::lastNumberStatement(d, table, r.shop, start, false);
        QSqlDatabase db = Db::database(connection);
        const QVariant h = db.driver()->handle();
        QString found;
        if (d.isSqlite()) {
            // The driver's handle is a QVariant holding the connection pointer itself, so
            // constData() points to that pointer and is dereferenced once.
            sqlite3 *s = *static_cast<sqlite3 *const *>(h.constData());
            sqlite3_stmt *stmt = nullptr;
            const QByteArray sql = st.sql.toUtf8();
            sqlite3_prepare_v2(s, sql.constData(), int(sql.size()), &stmt, nullptr);
            // SQLITE_STATIC makes SQLite use the buffers without copying them, so keep has to hold
            // them until the statement is finalized. Growth of the vector moves the QByteArray
            // objects but not their heap data.
            std::vector<QByteArray> keep;
            for (int i = 0; i < st.values.size(); ++i) {
                keep.push_back(st.values.at(i).toString().toUtf8());
                sqlite3_bind_text(stmt, i + 1, keep.back().constData(), int(keep.back().size()), SQLITE_STATIC);
            }
            if (sqlite3_step(stmt) == SQLITE_ROW)
                found = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            sqlite3_finalize(stmt);
        } else {
            PGconn *c = *static_cast<PGconn *const *>(h.constData());
            std::vector<QByteArray> keep;
            std::vector<const char *> params;
            for (const QVariant &v : st.values) {
                keep.push_back(v.toString().toUtf8());
                params.push_back(keep.back().constData());
            }
            // Without types or lengths the server infers each parameter's type and reads the
            // values as null-terminated text; the final 0 asks for text results too.
            PGresult *res = PQexecParams(c, Sql::numberedMarks(st.sql).toUtf8().constData(), int(params.size()), nullptr,
                                         params.data(), nullptr, nullptr, 0);
            if (PQresultStatus(res) != PGRES_TUPLES_OK)
                qFatal("bare: %s", PQresultErrorMessage(res));
            if (PQntuples(res) > 0)
                found = QString::fromUtf8(PQgetvalue(res, 0, 0));
            PQclear(res);
        }
        // Plain string order equals numeric order here because serials are padded to the same
        // width: XS-2025-00999 sorts before XS-2025-01000. A table without a match leaves found
        // empty, which never replaces a number.
        if (found > lastNumber)
            lastNumber = found;
    }
    // The series' mark: read (the bare run counts the row, the program
    // takes the higher serial) and raised with the insert below.
    Bench::bareRun(QStringLiteral("SELECT serial FROM tarn_number_mark WHERE SOFT_ZFDMC = ? AND series = ?"), {r.shop, start}, connection);
    // On a fresh fill of 1,000,000 heads the last number XS-2025-54000 leads to serial 54001 and
    // so to XS-2025-54001.
    const qint64 serial = *DocumentNumbers::serialOf(lastNumber, start) + 1;
    const QString number = DocumentNumbers::format(r.prefix, layout, serial);
    bool ok = Bench::bareRun(QStringLiteral("SELECT 1 FROM XSGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ?"), {r.shop, number}, connection).rows == 0
        && Bench::bareRun(QStringLiteral("SELECT 1 FROM XSGL006 WHERE SOFT_ZFDMC = ? AND ywdh = ?"), {r.shop, number}, connection).rows == 0;
    if (ok) {
        // A duplicate number changes zero rows instead of raising an error, so ok turns false and,
        // on PostgreSQL, the transaction is not aborted and the statements after it can still run.
        ok = Bench::bareRun(QStringLiteral("INSERT INTO XSGL001 (ywdh, wx_bs, rk_bs, ywrq, SOFT_ZFDMC, sys_Code, sys_Name) "
                                           "VALUES (?, ?, '0', ?, ?, ?, ?) ON CONFLICT DO NOTHING"),
                             {number, r.headFlag, r.businessDate, r.shop, r.operatorCode, r.operatorName}, connection)
                 .changed
            == 1;
        // The WHERE lets the mark only rise: a stored 54005 stays when 54001 arrives.
        Bench::bareRun(QStringLiteral("INSERT INTO tarn_number_mark (SOFT_ZFDMC, series, serial) VALUES (?, ?, ?)"
                                      " ON CONFLICT (SOFT_ZFDMC, series) DO UPDATE SET serial = excluded.serial"
                                      " WHERE tarn_number_mark.serial < excluded.serial"),
                       {r.shop, start, serial}, connection);
    }
    // Reached whether or not the number was free, so the connection is ready to begin the next
    // reservation.
    Bench::bareRun(QStringLiteral("COMMIT"), {}, connection);
    return ok;
}

void reserveOne(benchmark::State &state)
{
    const DocumentNumbers::Request r = request();
    for (auto _ : state) {
        if (!DocumentNumbers::reserve(r))
            state.SkipWithError("number taken");
    }
}

void bareReserveOne(benchmark::State &state)
{
    const DocumentNumbers::Request r = request();
    for (auto _ : state) {
        if (!bareReserve(Db::kConn, r))
            state.SkipWithError("number taken");
    }
}

// Eight workstations, each reserving kEach numbers on its own connection.
template <bool Bare>
void eightWorkstations(benchmark::State &state)
{
    constexpr int kStations = 8;
    constexpr int kEach = 40;
    // The callback runs for several stations at once, hence atomic counters. One iteration makes 8
    // x 40 = 320 attempts, and each lands in exactly one of the two.
    std::atomic<int> reserved{0};
    std::atomic<int> taken{0};
    for (auto _ : state) {
        Bench::onWorkstations(kStations, g_loc, [&](int, const QString &name) {
            const DocumentNumbers::Request r = request();
            for (int i = 0; i < kEach; ++i) {
                const bool ok = Bare ? bareReserve(name, r) : DocumentNumbers::reserve(r, name).has_value();
                (ok ? reserved : taken)++;
            }
        });
    }
    // kIsRate divides the total by the elapsed time, which is wall-clock time because main
    // registers these runs with UseRealTime; CPU time of the main thread would miss work done on
    // other threads.
    state.counters["numbers/s"] = benchmark::Counter(double(reserved), benchmark::Counter::kIsRate);
    state.counters["taken"] = double(taken);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Has to come before the callback, which uses g_docs for both the fill and the benchmark
    // names.
    g_docs = Bench::rowsWanted(1000000);
    return Bench::runOnScratchDatabase([](Bench::ScratchDatabase &db) {
        g_loc = db.locator();
        createDocuments(db.isPostgres());
        const std::string e = db.engine().toStdString();
        const std::string n = QStringLiteral("/%1docs").arg(g_docs).toStdString();
        // Iteration counts are fixed because reservations enlarge the table. One unrepeated run
        // makes at most 300 + 300 + 640 + 640 = 1,880 of them, small beside the default fill.
        benchmark::RegisterBenchmark((e + "/BareReserve" + n).c_str(), bareReserveOne)->Unit(benchmark::kMillisecond)->Iterations(300);
        benchmark::RegisterBenchmark((e + "/Reserve" + n).c_str(), reserveOne)->Unit(benchmark::kMillisecond)->Iterations(300);
        benchmark::RegisterBenchmark((e + "/BareEightWorkstations" + n).c_str(), eightWorkstations<true>)
            ->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
        benchmark::RegisterBenchmark((e + "/EightWorkstations" + n).c_str(), eightWorkstations<false>)
            ->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
    });
}
