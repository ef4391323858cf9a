// The statistics screens' queries over a moderate synthetic shop, each
// against the bare SQL that reads the same rows from the tables directly.
// The data (TARN_BENCH_ROWS sales documents, 100000 unless set, and the
// purchases, repair orders and lines in proportion, a fifth of them
// archived, dates spread over ten years) is filled once per run into a
// fresh database on the engine of TARN_TEST_DB ("sqlite" unless set, or a
// PostgreSQL URL as the tests take it):
//
//   bench_statistics --benchmark_counters_tabular=true
//   TARN_TEST_DB=postgresql://user@127.0.0.1:5432/postgres bench_statistics
//
// Each case runs the screen's default query (no date ticked) and a query of
// one month; the counter "ratio" is the screen query's time (its ListSource
// opened in a ListModel) over the same statement's time read bare through
// the engine's C interface (Bench::bareRun; both read every cell).
#include "BenchSupport.h"
#include "TestSupport.h"

#include "accounts/StatisticsOps.h"
#include "core/common/LoginContext.h"
#include "core/data/Transaction.h"
#include "toolkit/ListModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>

using namespace TestSupport;

namespace {

const QString kShop = QStringLiteral("MORVIX");
const QDate kMonthFrom(2020, 3, 1), kMonthTo(2020, 3, 31);

int rowsWanted() { return qEnvironmentVariable("TARN_BENCH_ROWS", QStringLiteral("100000")).toInt(); }

// INSERT INTO table (columns) SELECT values over i = 1 .. count, with the
// day of row i (d.d) from bench_days; one statement on either engine.
void fill(const QString &table, const QString &columns, const QString &values, int count, int offset = 0)
{
    Sql::exec(QStringLiteral("INSERT INTO %1 (%2) WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %3) "
                             "SELECT %4 FROM (SELECT i + %5 AS i FROM s) s JOIN bench_days d ON d.n = s.i % 3650")
                  .arg(table, columns)
                  .arg(count)
                  .arg(values)
                  .arg(offset));
}

void fillShop()
{
    const int n = rowsWanted();
    Sql::exec(QStringLiteral("CREATE TABLE bench_days (n INTEGER PRIMARY KEY, d TEXT)"));
    {
        Transaction t;
        for (int i = 0; i < 3650; ++i)
            Sql::exec(QStringLiteral("INSERT INTO bench_days (n, d) VALUES (?, ?)"),
                      {i, QDate(2015, 1, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd"))});
        t.commit();
    }
    const QString num = QStringLiteral("CAST(s.i AS TEXT)");
    // Sales: one in twenty a return, one in fifty a quotation; the last fifth archived.
    const QString kind = QStringLiteral("CASE WHEN s.i % 50 = 0 THEN 'BJ' WHEN s.i % 20 = 0 THEN 'TH' ELSE 'XS' END || ") + num;
    const int cur = n * 4 / 5, arc = n - cur;
    fill(QStringLiteral("XSGL001"), QStringLiteral("id, ywdh, rk_bs, ywrq, khmc, khmc_jm, fkfs, zjje, yisje, SOFT_ZFDMC"),
         QStringLiteral("s.i, %1, '2', d.d, 'C' || CAST(s.i % 500 AS TEXT), 'c', '现金', s.i % 1000 + 0.5, s.i % 3 * 10, 'MORVIX'").arg(kind), cur);
    fill(QStringLiteral("XSGL006"), QStringLiteral("id, ywdh, rk_bs, ywrq, khmc, khmc_jm, fkfs, zjje, ysje, yisje, sqje, SOFT_ZFDMC"),
         QStringLiteral("s.i, %1, '2', d.d, 'C' || CAST(s.i % 500 AS TEXT), 'c', '现金', s.i % 1000 + 0.5, s.i % 1000 + 0.5, 0, s.i % 1000 + 0.5, 'MORVIX'").arg(kind),
         arc, cur);
    const QString lineKind = QStringLiteral("CASE WHEN (s.i / 2) % 50 = 0 THEN 'BJ' WHEN (s.i / 2) % 20 = 0 THEN 'TH' ELSE 'XS' END || CAST(s.i / 2 AS TEXT)");
    fill(QStringLiteral("XSGL002"), QStringLiteral("id, ywdh, pjbm, pjmc, pjmc_jm, cx, cd, ck, sl, xsdj, jhdj, SOFT_ZFDMC"),
         QStringLiteral("s.i, %1, 'P' || CAST(s.i % 3000 AS TEXT), '配件' || CAST(s.i % 3000 AS TEXT), 'pj', '捷达', '德国', '主库', s.i % 5 + 1, 25, 20, 'MORVIX'").arg(lineKind),
         cur * 2, 1);
    fill(QStringLiteral("XSGL007"), QStringLiteral("id, ywdh, pjbm, pjmc, pjmc_jm, cx, cd, ck, sl, xsdj, jhdj, xsje, jhje, SOFT_ZFDMC"),
         QStringLiteral("s.i, %1, 'P' || CAST(s.i % 3000 AS TEXT), '配件' || CAST(s.i % 3000 AS TEXT), 'pj', '捷达', '德国', '主库', s.i % 5 + 1, 25, 20, 25, 20, 'MORVIX'").arg(lineKind),
         arc * 2, cur * 2 + 1);
    // Purchases: 40 % of the sales count, one in twenty a return.
    const int pn = n * 2 / 5;
    fill(QStringLiteral("JHGL001"), QStringLiteral("id, ywdh, rk_bs, ywrq, gysmc, gysmc_jm, fkfs, zjje, yfyf, sfje, hxje, SOFT_ZFDMC"),
         QStringLiteral("s.i, CASE WHEN s.i % 20 = 0 THEN 'RT' ELSE 'RK' END || %1, '2', d.d, 'S' || CAST(s.i % 200 AS TEXT), 's', '转帐', s.i % 2000 + 0.25, 0, 0, 0, 'MORVIX'").arg(num),
         pn);
    fill(QStringLiteral("JHGL002"), QStringLiteral("id, ywdh, pjbm, pjmc, pjmc_jm, cx, cd, ck, sl, jhdj, xsdj, SOFT_ZFDMC"),
         QStringLiteral("s.i, CASE WHEN (s.i / 2) % 20 = 0 THEN 'RT' ELSE 'RK' END || CAST(s.i / 2 AS TEXT), 'P' || CAST(s.i % 3000 AS TEXT), '配件', 'pj', '捷达', '德国', '主库', 10, 20, 25, 'MORVIX'"),
         pn * 2, 1);
    // Repair orders: 60 % of the sales count, one in ten not settled; the last fifth archived.
    const int rn = n * 3 / 5, rcur = rn * 4 / 5, rarc = rn - rcur;
    fill(QStringLiteral("WXGL001"), QStringLiteral("id, ywdh, rk_bs, jsrq, cphm, cphm_jm, khmc, khmc_jm, khjs_je, khcs, SOFT_ZFDMC"),
         QStringLiteral("s.i, 'WX' || %1, CASE WHEN s.i % 10 = 0 THEN '1' ELSE '5' END, d.d, '京A' || CAST(s.i % 4000 AS TEXT), 'ja', 'K', 'k', s.i % 700 + 0.5, '', 'MORVIX'").arg(num),
         rcur);
    fill(QStringLiteral("WXGL021"), QStringLiteral("id, ywdh, rk_bs, jsrq, cphm, cphm_jm, khmc, khmc_jm, khjs_je, wx_jsje_true, wx_sqje, SOFT_ZFDMC"),
         QStringLiteral("s.i, 'WX' || %1, '5', d.d, '京A' || CAST(s.i % 4000 AS TEXT), 'ja', 'K', 'k', 100, 100, 0, 'MORVIX'").arg(num),
         rarc, rcur);
    fill(QStringLiteral("WXGL002"), QStringLiteral("id, ywdh, xmbh, xmmc, xmmc_jm, bzgs, bzdj, nbgs, nbdj, wxbz, zxr, SOFT_ZFDMC"),
         QStringLiteral("s.i, 'WX' || CAST(s.i / 2 AS TEXT), 'X' || CAST(s.i % 300 AS TEXT), '项目', 'xm', 1, 80, 1, 40, '一组', '张三', 'MORVIX'"),
         rcur * 2, 1);
    fill(QStringLiteral("WXGL003"), QStringLiteral("id, ywdh, dd_bs, pjbm, pjmc, pjmc_jm, cx, cd, ck, sl, xsdj, jhdj, cksj, SOFT_ZFDMC"),
         QStringLiteral("s.i, 'WX' || CAST(s.i / 2 AS TEXT), '0', 'P' || CAST(s.i % 3000 AS TEXT), '配件', 'pj', '捷达', '德国', '主库', 1, 30, 20, d.d, 'MORVIX'"),
         rcur * 2, 1);
    fill(QStringLiteral("WXGL023"), QStringLiteral("id, ywdh, dd_bs, pjbm, pjmc, pjmc_jm, cx, cd, ck, sl, xsdj, jhdj, xsje, jhje, cksj, SOFT_ZFDMC"),
         QStringLiteral("s.i, 'WX' || CAST(s.i / 2 AS TEXT), '0', 'P' || CAST(s.i % 3000 AS TEXT), '配件', 'pj', '捷达', '德国', '主库', 1, 30, 20, 30, 20, d.d, 'MORVIX'"),
         rarc * 2, rcur * 2 + 1);
    fill(QStringLiteral("WXGL004"), QStringLiteral("id, ywdh, fymc, fymc_jm, je, SOFT_ZFDMC"),
         QStringLiteral("s.i, 'WX' || %1, '拖车费', 'tcf', 50, 'MORVIX'").arg(num), rcur);
    fill(QStringLiteral("KCGL001"), QStringLiteral("pjbm, pjmc, sl, jhdj, SOFT_ZFDMC"),
         QStringLiteral("'P' || %1, '配件', s.i % 40, 20, 'MORVIX'").arg(num), 3000);
    Sql::exec(QStringLiteral("ANALYZE"));
}

struct Environment {
    std::unique_ptr<FreshDatabase> db;
    Environment()
    {
        initEnvironment();
        db = std::make_unique<FreshDatabase>();
        addUser({QStringLiteral("店长"), QStringLiteral("boss"), QStringLiteral("*qx257@")});
        loginAs(QStringLiteral("店长"), QStringLiteral("boss"));
        QElapsedTimer t;
        t.start();
        fillShop();
        qInfo("filled in %lld ms on %s", t.elapsed(), onPostgres() ? "PostgreSQL" : "SQLite");
    }
};

Environment &env()
{
    static Environment e;
    return e;
}

// The screen's own statement read bare through the engine's C interface
// (Bench::bareRun), every cell touched, as the grid reads it.
double timeBare(const QString &sql, const QVariantList &values)
{
    QElapsedTimer t;
    t.start();
    benchmark::DoNotOptimize(Bench::bareRun(sql, values).rows);
    return t.nsecsElapsed() / 1e9;
}

double timeScreen(const ListSource &s)
{
    QElapsedTimer t;
    t.start();
    ListModel m;
    m.open(s);
    benchmark::DoNotOptimize(m.rowCount());
    return t.nsecsElapsed() / 1e9;
}

struct Case {
    const char *name;
    std::function<ListSource(const DateSpan &)> screen;
};

QList<Case> &cases()
{
    static QList<Case> c = {
        {"sales_heads", [](const DateSpan &d) { TradeHeadFilter f; f.dates = d; return StatisticsOps::tradeHeads(TradeSide::sales(), f); }},
        {"sales_lines", [](const DateSpan &d) { TradeLineFilter f; f.dates = d; return StatisticsOps::tradeLines(TradeSide::sales(), f); }},
        {"purchase_heads", [](const DateSpan &d) { TradeHeadFilter f; f.dates = d; return StatisticsOps::tradeHeads(TradeSide::purchase(), f); }},
        {"purchase_lines", [](const DateSpan &d) { TradeLineFilter f; f.dates = d; return StatisticsOps::tradeLines(TradeSide::purchase(), f); }},
        {"statement", [](const DateSpan &d) { return StatisticsOps::statementSales(QString(), d); }},
        {"repair_orders", [](const DateSpan &d) { RepairOrderFilter f; f.dates = d; return StatisticsOps::repairOrders(f); }},
        {"repair_labour", [](const DateSpan &d) { RepairLineFilter f; f.dates = d; return StatisticsOps::repairLines(RepairLineStat::labour(), f); }},
        {"repair_materials", [](const DateSpan &d) { RepairLineFilter f; f.dates = d; return StatisticsOps::repairLines(RepairLineStat::materials(), f); }},
        {"repair_fees", [](const DateSpan &d) { RepairLineFilter f; f.dates = d; return StatisticsOps::repairLines(RepairLineStat::fees(), f); }},
        {"customer_ranking_repair", [](const DateSpan &d) { return StatisticsOps::customerRanking(true, d); }},
        {"customer_ranking_sales", [](const DateSpan &d) { return StatisticsOps::customerRanking(false, d); }},
        {"parts_ranking", [](const DateSpan &d) { PartsRankFilter f; f.dates = d; return StatisticsOps::partsRanking(f); }},
    };
    return c;
}

void run(benchmark::State &state, bool month)
{
    env();
    const Case &c = cases().at(int(state.range(0)));
    state.SetLabel(c.name);
    DateSpan span;
    if (month)
        span = {kMonthFrom, kMonthTo};
    const ListSource screen = c.screen(span);
    const QString bare = screen.sql();
    const QVariantList values = screen.where.values();
    // TARN_BENCH_EXPLAIN=1 prints the plans of both statements.
    if (qEnvironmentVariableIsSet("TARN_BENCH_EXPLAIN")) {
        for (const auto &[sql, vals] : {std::pair{screen.sql(), screen.where.values()}, std::pair{bare, values}}) {
            // The plan of the statement with its values written in (the
            // driver cannot prepare EXPLAIN); the values are the bench's own.
            QString text = sql;
            for (const QVariant &v : vals)
                text.replace(text.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + v.toString() + QLatin1Char('\''));
            SqlQuery q;
            q.run(QStringLiteral("EXPLAIN ") + text);
            while (q.next())
                qInfo("%s", qPrintable(q.text(0)));
        }
    }
    double screenTotal = 0, bareTotal = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        const double s = timeScreen(screen);
        bareTotal += timeBare(bare, values);
        screenTotal += s;
        state.SetIterationTime(s);
    }
    ListModel m;
    m.open(screen);
    rows = m.rowCount();
    state.counters["rows"] = double(rows);
    state.counters["bare_ms"] = bareTotal * 1000 / double(state.iterations());
    state.counters["ratio"] = bareTotal > 0 ? screenTotal / bareTotal : 0;
}

void BM_Default(benchmark::State &state) { run(state, false); }
void BM_OneMonth(benchmark::State &state) { run(state, true); }
BENCHMARK(BM_Default)->DenseRange(0, 11)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneMonth)->DenseRange(0, 11)->UseManualTime()->Unit(benchmark::kMillisecond);

// The stock total: one sum over the shop's stock rows.
void BM_StockTotal(benchmark::State &state)
{
    env();
    for (auto _ : state)
        benchmark::DoNotOptimize(StatisticsOps::stockTotal());
}
BENCHMARK(BM_StockTotal)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
