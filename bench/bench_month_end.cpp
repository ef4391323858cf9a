// The monthly stock closing and the balance query at the size of a busy
// shop: the closing copies 50,000 stock rows (MonthEndOps::close: the lock,
// the check that the period is open and one INSERT ... SELECT), against the
// same check and copy sent bare; the balance query (TForm_kcgl_kcjccx, its
// grid filled) over ten years of closings (120 months of TARN_BENCH_HISTORY
// rows each, 5,000 by default), for one month and for one month of every
// year, against the same statement read bare. Each closing is rolled back,
// so every iteration closes the same month.
// Runs on SQLite; TARN_BENCH_DB=postgresql://login@host:port/any runs it on a
// PostgreSQL server instead (in a scratch database made and dropped).
//   cmake --build build --target bench_month_end
//   QT_QPA_PLATFORM=offscreen build/bench/bench_month_end

#include "BenchSupport.h"
#include "core/common/LoginContext.h"
#include "core/data/Transaction.h"
#include "stock/MonthEndOps.h"
#include "stock/TForm_kcgl_kcjccx.h"
#include "toolkit/ListGrid.h"

#include <QApplication>

namespace {

int kStockRows = 50000;
int kHistoryRows = 5000;
constexpr int kYears = 10;
const QString kShop = QStringLiteral("MORVIX");
const QString kCopied = QStringLiteral(
    "glkc_id, pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, tycx, cd, dw, pjfl, gg, ycbm, hhm, ck, hw, kcsx, kcxx, sl, qcsl,"
    " jhdj, xsdj, ycdj, pfdj, dbdj, wbdj, bz, SOFT_ZFDMC, sys_Code, sys_Name");

void createData()
{
    Transaction tx;
    for (int start = 0; start < kStockRows; start += 200) {
        QStringList tuples;
        QVariantList values;
        for (int i = start; i < std::min(start + 200, kStockRows); ++i) {
            tuples << QStringLiteral("(?, ?, ?, '轿车', '国产', '主库', ?, ?, ?, ?)");
            values << QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')) << QStringLiteral("配件%1").arg(i)
                   << QStringLiteral("PJ%1").arg(i) << QString::number(10 + i % 7) << QString::number(5 + i % 11)
                   << QString::number(9 + i % 13) << kShop;
        }
        Sql::exec(QStringLiteral("INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, cx, cd, ck, sl, jhdj, xsdj, SOFT_ZFDMC) VALUES ")
                      + tuples.join(','),
                  values);
    }
    // Ten years of closings, each a copy of the first kHistoryRows stock rows.
    for (int y = 2016; y < 2016 + kYears; ++y)
        for (int m = 1; m <= 12; ++m)
            Sql::exec(QStringLiteral("INSERT INTO KCJC001 (") + kCopied + QStringLiteral(", jcrq, nf, yf) SELECT ") + kCopied
                          + QStringLiteral(", ?, ?, ? FROM KCGL001 WHERE SOFT_ZFDMC = ? AND id <= ? ORDER BY id"),
                      {QStringLiteral("%1-%2-25").arg(y).arg(m, 2, 10, QLatin1Char('0')), QString::number(y),
                       QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')), kShop, kHistoryRows});
    tx.commit();
    Sql::exec(QStringLiteral("ANALYZE"));
}

void BM_MonthEndClose(benchmark::State &state)
{
    for (auto _ : state) {
        Transaction tx; // rolled back at the end of the iteration
        const ClosingResult r = MonthEndOps::close(kShop, {2026, 1}, 31);
        if (!r.closed || r.rows != kStockRows)
            state.SkipWithError("the month was not closed");
    }
    state.counters["rows"] = kStockRows;
}

void BM_BareClose(benchmark::State &state)
{
    const QString check = QStringLiteral("SELECT 1 FROM KCJC001 WHERE SOFT_ZFDMC = ? AND nf = ? AND yf = ? LIMIT 1");
    const QString copy = QStringLiteral("INSERT INTO KCJC001 (") + kCopied + QStringLiteral(", jcrq, nf, yf) SELECT ") + kCopied
                       + QStringLiteral(", ?, ?, ? FROM KCGL001 WHERE SOFT_ZFDMC = ? ORDER BY id");
    for (auto _ : state) {
        Transaction tx;
        if (Bench::bareRun(check, {kShop, QStringLiteral("2026"), QStringLiteral("01")}).rows != 0)
            state.SkipWithError("closed already");
        if (Bench::bareRun(copy, {QStringLiteral("2026-01-31"), QStringLiteral("2026"), QStringLiteral("01"), kShop}).changed
            != kStockRows)
            state.SkipWithError("not every row copied");
    }
    state.counters["rows"] = kStockRows;
}

// year 0: one month of every year.
void BM_BalanceQuery(benchmark::State &state, int year)
{
    TForm_kcgl_kcjccx w;
    w.setPeriod(year, 6);
    auto *grid = w.findChild<ListGrid *>(QStringLiteral("GridEh_kcjc"));
    for (auto _ : state) {
        w.search();
        benchmark::DoNotOptimize(grid->footerText(QStringLiteral("jhje")));
    }
    state.counters["rows"] = grid->rowCount();
}

void BM_BareBalanceQuery(benchmark::State &state, int year)
{
    const QString sql = year ? QStringLiteral("SELECT * FROM KCJC001 WHERE nf = ? AND yf = ? ORDER BY pjmc, id ASC")
                             : QStringLiteral("SELECT * FROM KCJC001 WHERE yf = ? ORDER BY pjmc, id ASC");
    const QVariantList values = year ? QVariantList{QString::number(year), QStringLiteral("06")} : QVariantList{QStringLiteral("06")};
    qint64 rows = 0;
    for (auto _ : state)
        rows = Bench::bareRun(sql, values).rows;
    state.counters["rows"] = double(rows);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    LoginContext().ShopCode = kShop;
    kStockRows = Bench::rowsWanted(50000);
    bool ok = false;
    const int history = qEnvironmentVariableIntValue("TARN_BENCH_HISTORY", &ok);
    kHistoryRows = std::min(ok && history > 0 ? history : 5000, kStockRows);
    return Bench::runOnScratchDatabase([](Bench::ScratchDatabase &db) {
        const std::string engine = db.engine().toStdString();
        createData();
        benchmark::RegisterBenchmark(("MonthEndClose/" + engine).c_str(), BM_MonthEndClose)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BareClose/" + engine).c_str(), BM_BareClose)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BalanceQueryMonth/" + engine).c_str(), BM_BalanceQuery, 2020)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BareBalanceQueryMonth/" + engine).c_str(), BM_BareBalanceQuery, 2020)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BalanceQueryMonthAllYears/" + engine).c_str(), BM_BalanceQuery, 0)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BareBalanceQueryMonthAllYears/" + engine).c_str(), BM_BareBalanceQuery, 0)
            ->Unit(benchmark::kMillisecond);
    });
}
