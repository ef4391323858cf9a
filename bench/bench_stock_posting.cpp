// The receipt stock posting at the size of a busy shop: a receipt of 50
// lines (40 matching stock rows, 10 new parts) posted into a stock of
// 50,000 rows, against the bare statements such a posting needs (the lines
// with their target rows, one set-based UPDATE of the matched rows, one
// INSERT ... SELECT of the new rows, one UPDATE marking the lines), sent
// directly with their values. Each run is rolled back, so every iteration
// posts into the same stock.
// Runs on SQLite; TARN_BENCH_DB=postgresql://login@host:port/any runs it on a
// PostgreSQL server instead (in a scratch database made and dropped).
//   cmake --build build --target bench_stock_posting
//   build/bench/bench_stock_posting

#include "BenchSupport.h"
#include "core/common/LoginContext.h"
#include "core/data/Transaction.h"
#include "stock/StockPosting.h"

#include <QCoreApplication>

namespace {

constexpr int kStockRows = 50000;
constexpr int kLines = 50;
constexpr int kNewParts = 10;
const QString kShop = QStringLiteral("MORVIX");
const QString kNumber = QStringLiteral("RK-20240315-001");

void createData()
{
    Transaction tx;
    for (int start = 0; start < kStockRows; start += 200) {
        QStringList tuples;
        QVariantList values;
        for (int i = start; i < start + 200; ++i) {
            tuples << QStringLiteral("(?, ?, '主库', ?, ?, ?)");
            values << QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')) << QStringLiteral("配件%1").arg(i)
                   << QString::number(10 + i % 7) << QString::number(5 + i % 11) << kShop;
        }
        Sql::exec(QStringLiteral("INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, SOFT_ZFDMC) VALUES ") + tuples.join(','), values);
    }
    Sql::exec(QStringLiteral("INSERT INTO JHGL001 (ywdh, SOFT_ZFDMC, rk_bs) VALUES (?, ?, '1')"), {kNumber, kShop});
    for (int l = 0; l < kLines; ++l) {
        // Matched lines spread over the stock; the last ten are new parts.
        const int part = l < kLines - kNewParts ? l * 997 % kStockRows : kStockRows + l;
        Sql::exec(QStringLiteral("INSERT INTO JHGL002 (ywdh, pjbm, pjmc, ck, sl, jhdj, kcsx, kcxx, SOFT_ZFDMC)"
                                 " VALUES (?, ?, ?, '主库', ?, ?, 50, 1, ?)"),
                  {kNumber, QStringLiteral("P%1").arg(part, 5, 10, QLatin1Char('0')), QStringLiteral("配件%1").arg(part),
                   QString::number(1 + l % 5), QString::number(6 + l % 3), kShop});
    }
    tx.commit();
}

void BM_PostReceipt(benchmark::State &state)
{
    const ReceiptPostingRequest request{kShop, kNumber, Decimal(17), CostingMode::MovingAverage, StockMatchRule{}};
    for (auto _ : state) {
        Transaction tx; // rolled back at the end of the iteration
        const PostingResult r = StockPosting::postReceipt(request);
        if (r.linesPosted != kLines)
            state.SkipWithError("not every line was posted");
    }
}

// The same work as bare statements: the values each statement needs are
// computed once, outside the timing, as a hand-written posting would have
// them ready.
void BM_BareStatements(benchmark::State &state)
{
    const QString select = QStringLiteral(
        "SELECT l.id, l.sl, l.jhdj, l.jhje, (SELECT MIN(a.id) FROM KCGL001 a WHERE a.SOFT_ZFDMC = l.SOFT_ZFDMC"
        " AND a.pjmc = l.pjmc AND a.pjbm = l.pjbm) FROM JHGL002 l WHERE l.SOFT_ZFDMC = ? AND l.ywdh = ? AND l.rk_bs = '0' ORDER BY l.id");
    QStringList tuples, newMarks, allMarks;
    QVariantList updateValues, newIds, allIds;
    {
        SqlQuery q;
        q.run(select, {kShop, kNumber});
        while (q.next()) {
            allMarks << QStringLiteral("?");
            allIds << q.integer(0);
            if (q.value(4).isNull()) {
                newMarks << QStringLiteral("?");
                newIds << q.integer(0);
                continue;
            }
            tuples << QStringLiteral("(CAST(? AS BIGINT), CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC))");
            updateValues << q.integer(4) << q.dec(1).toVariant() << q.dec(3).toVariant() << q.dec(2).toVariant();
        }
    }
    const QString update = QStringLiteral(
        "UPDATE KCGL001 SET sl = ROUND(KCGL001.sl + v.column2, 4), jhdj = CASE WHEN KCGL001.sl <= 0 THEN COALESCE(v.column4, KCGL001.jhdj)"
        " WHEN KCGL001.sl + v.column2 = 0 THEN KCGL001.jhdj ELSE ROUND((KCGL001.jhje + v.column3) * 1.0 / (KCGL001.sl + v.column2), 2) END"
        " FROM (VALUES ") + tuples.join(',') + QStringLiteral(") AS v WHERE KCGL001.id = v.column1");
    const QString insert = QStringLiteral(
        "INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, tycx, cd, dw, pjfl, gg, ycbm, hhm, ck, hw, kcsx, kcxx, sl, jhdj,"
        " xsdj, ycdj, pfdj, dbdj, wbdj, bz, SOFT_ZFDMC, sys_Code, sys_Name) SELECT pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, tycx, cd,"
        " dw, pjfl, gg, ycbm, hhm, ck, hw, kcsx, kcxx, sl, jhdj, xsdj, ycdj, pfdj, dbdj, wbdj, pjbz, SOFT_ZFDMC, sys_Code, sys_Name"
        " FROM JHGL002 WHERE id IN (") + newMarks.join(',') + QStringLiteral(") ORDER BY id");
    const QString mark = QStringLiteral("UPDATE JHGL002 SET rk_bs = '1', zzsl = ? WHERE rk_bs = '0' AND id IN (")
                       + allMarks.join(',') + QStringLiteral(")");
    QVariantList markValues{QStringLiteral("17")};
    markValues += allIds;
    for (auto _ : state) {
        Transaction tx;
        SqlQuery q;
        q.run(select, {kShop, kNumber});
        while (q.next()) {
        }
        Sql::exec(update, updateValues);
        Sql::exec(insert, newIds);
        Sql::exec(mark, markValues);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    LoginContext().ShopCode = kShop;
    return Bench::runOnScratchDatabase([](Bench::ScratchDatabase &db) {
        const QString engine = db.engine();
        createData();
        benchmark::RegisterBenchmark(("PostReceipt50Lines/" + engine).toStdString().c_str(), BM_PostReceipt)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BareStatements50Lines/" + engine).toStdString().c_str(), BM_BareStatements)
            ->Unit(benchmark::kMicrosecond);
    });
}
