// The import of a supplier's price list into a goods receipt: 5,000, 15,000
// and 60,000 rows through PurchaseDocumentOps::importLines (the lines
// written, the catalogue completed for the parts it lacks, the head saved),
// beside the bare insert of the same rows: one INSERT of 200 rows prepared
// once and run through the engine's own C interface (sqlite3, libpq) with
// the values bound as text, in one transaction. Each run is rolled back.
//
// The catalogue holds 30,000 parts; a tenth of the imported rows repeat a
// part of an earlier row, and the rows beyond the catalogue's parts are new
// to it. The counters: "bare_ms" the bare insert, "ratio" the import's time
// over it, "us_per_row" the import's time per row (flat when it grows
// linearly).
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_import --benchmark_counters_tabular=true
//   TARN_BENCH_DB=postgresql://login@127.0.0.1:5432/postgres build/bench/bench_import --benchmark_counters_tabular=true

#include "BenchSupport.h"

#include "core/common/LoginContext.h"
#include "core/data/Transaction.h"
#include "purchasing/PurchaseDocumentOps.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

const QString kShop = QStringLiteral("MORVIX");
const QString kNumber = QStringLiteral("RK-IMPORT");
constexpr int kCatalogue = 30000;
constexpr int kRowsPerStatement = 200;

const QString kColumns = QStringLiteral(
    "ywdh, pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, tycx, cd, dw, pjfl, gg, ycbm, hhm,"
    " ck, hw, kcsx, kcxx, sl, sl_yk, sl_kt, jhdj, xsdj, ycdj, pfdj, dbdj, wbdj, pjbz, SOFT_ZFDMC, sys_Code, sys_Name");
constexpr int kColumnCount = 31;

// Row i of the price list: part n = i mod (rows - rows / 10).
QList<PurchaseLine> priceList(int rows)
{
    QList<PurchaseLine> out;
    out.reserve(rows);
    const int parts = rows - rows / 10;
    for (int i = 0; i < rows; ++i) {
        const int n = i % parts;
        PurchaseLine l;
        l.pjbm = QStringLiteral("S%1").arg(n);
        l.pjmc = QStringLiteral("配件%1").arg(n);
        l.pjmc_jm = QStringLiteral("PJ%1").arg(n);
        l.cx = QStringLiteral("捷达");
        l.cx_jm = QStringLiteral("JD");
        l.cd = QStringLiteral("国产");
        l.dw = QStringLiteral("个");
        l.ck = QStringLiteral("主库");
        l.sl = Decimal(1 + i % 9);
        l.jhdj = Decimal::fromString(QStringLiteral("%1.25").arg(10 + n % 500));
        l.xsdj = l.jhdj + Decimal(5);
        out << l;
    }
    return out;
}

QList<QByteArray> rowTexts(const PurchaseLine &l)
{
    auto u = [](const QString &s) { return s.toUtf8(); };
    return {u(kNumber), u(l.pjbm), u(l.pjmc), u(l.pjmc_jm), u(l.pjmc_wbjm), u(l.cx), u(l.cx_jm), u(l.tycx), u(l.cd), u(l.dw),
            u(l.pjfl), u(l.gg), u(l.ycbm), u(l.hhm), u(l.ck), u(l.hw), u(l.kcsx.toString()), u(l.kcxx.toString()),
            u(l.sl.toString()), u(l.sl.toString()), u(l.sl.toString()), u(l.jhdj.toString()), u(l.xsdj.toString()),
            u(l.ycdj.toString()), u(l.pfdj.toString()), u(l.dbdj.toString()), u(l.wbdj.toString()), u(l.pjbz), u(kShop),
            QByteArray("001"), u(QStringLiteral("店长"))};
}

QString insertOf(int rows, bool postgres)
{
    QStringList tuples;
    int k = 0;
    for (int r = 0; r < rows; ++r) {
        QStringList marks;
        for (int c = 0; c < kColumnCount; ++c)
            marks << (postgres ? QStringLiteral("$%1").arg(++k) : QStringLiteral("?"));
        tuples << QStringLiteral("(") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    return QStringLiteral("INSERT INTO JHGL002 (") + kColumns + QStringLiteral(") VALUES ") + tuples.join(QStringLiteral(", "));
}

// The bare insert of the rows: 200 rows per statement, each statement
// prepared once, values bound as text.
void bareInsert(const QList<QList<QByteArray>> &rows)
{
    QSqlDatabase db = Db::database();
    const QVariant h = db.driver()->handle();
    const bool postgres = !Dialect::of(db).isSqlite();
    const int full = kRowsPerStatement, rest = int(rows.size() % full);
    if (!postgres) {
        sqlite3 *s = *static_cast<sqlite3 *const *>(h.constData());
        auto prepare = [&](int n) {
            sqlite3_stmt *st = nullptr;
            const QByteArray text = insertOf(n, false).toUtf8();
            if (n > 0 && sqlite3_prepare_v2(s, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
                qFatal("bare: %s", sqlite3_errmsg(s));
            return st;
        };
        sqlite3_stmt *whole = prepare(full), *last = prepare(rest);
        for (qsizetype from = 0; from < rows.size(); from += full) {
            const int n = int(std::min<qsizetype>(full, rows.size() - from));
            sqlite3_stmt *st = n == full ? whole : last;
            int k = 0;
            for (int r = 0; r < n; ++r)
                for (const QByteArray &v : rows.at(from + r))
                    sqlite3_bind_text(st, ++k, v.constData(), int(v.size()), SQLITE_STATIC);
            if (sqlite3_step(st) != SQLITE_DONE)
                qFatal("bare: %s", sqlite3_errmsg(s));
            sqlite3_reset(st);
        }
        sqlite3_finalize(whole);
        sqlite3_finalize(last);
        return;
    }
    PGconn *c = *static_cast<PGconn *const *>(h.constData());
    auto prepare = [&](const char *name, int n) {
        if (n == 0)
            return;
        PGresult *res = PQprepare(c, name, insertOf(n, true).toUtf8().constData(), 0, nullptr);
        if (PQresultStatus(res) != PGRES_COMMAND_OK)
            qFatal("bare: %s", PQresultErrorMessage(res));
        PQclear(res);
    };
    prepare("bare_whole", full);
    prepare("bare_last", rest);
    std::vector<const char *> params;
    for (qsizetype from = 0; from < rows.size(); from += full) {
        const int n = int(std::min<qsizetype>(full, rows.size() - from));
        params.clear();
        for (int r = 0; r < n; ++r)
            for (const QByteArray &v : rows.at(from + r))
                params.push_back(v.constData());
        PGresult *res = PQexecPrepared(c, n == full ? "bare_whole" : "bare_last", int(params.size()), params.data(), nullptr,
                                       nullptr, 0);
        if (PQresultStatus(res) != PGRES_COMMAND_OK)
            qFatal("bare: %s", PQresultErrorMessage(res));
        PQclear(res);
    }
    PQclear(PQexec(c, "DEALLOCATE bare_whole"));
    if (rest > 0)
        PQclear(PQexec(c, "DEALLOCATE bare_last"));
}

double seconds(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e9;
}

void BM_Import(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QList<PurchaseLine> lines = priceList(rows);
    QList<QList<QByteArray>> texts;
    texts.reserve(rows);
    for (const PurchaseLine &l : lines)
        texts << rowTexts(l);
    const PurchaseDocumentRef doc{kShop, kNumber, QStringLiteral("001"), QStringLiteral("店长")};
    PurchaseHead head;
    head.ywrq = QStringLiteral("2025-12-28");
    head.gysmc = QStringLiteral("供应商1");
    const StockMatchRule rule; // code and name
    double p = 0, b = 0;
    int added = 0;
    for (auto _ : state) {
        const double s = seconds([&] {
            Transaction tx; // rolled back: every run starts from the same data
            PurchaseDocumentOps::importLines(doc, head, lines, rule);
            added = Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM JCDA001")).toInt() - kCatalogue;
        });
        b += seconds([&] {
            Transaction tx;
            bareInsert(texts);
        });
        p += s;
        state.SetIterationTime(s);
    }
    state.counters["rows"] = rows;
    state.counters["added_parts"] = added;
    state.counters["bare_ms"] = b * 1000 / double(state.iterations());
    state.counters["ratio"] = b > 0 ? p / b : 0;
    state.counters["us_per_row"] = p * 1e6 / double(state.iterations()) / rows;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    return Bench::runOnScratchDatabase([](Bench::ScratchDatabase &) {
        LoginContext().ShopCode = kShop;
        {
            Transaction tx;
            Sql::exec(QStringLiteral("INSERT INTO JCDA001 (pjbm, pjmc, pjmc_jm, cx, cd, dw, SOFT_ZFDMC) WITH RECURSIVE s(i) AS "
                                     "(SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < ?) SELECT 'S' || CAST(i AS TEXT), "
                                     "'配件' || CAST(i AS TEXT), 'PJ' || CAST(i AS TEXT), '捷达', '国产', '个', ? FROM s"),
                      {kCatalogue - 1, kShop});
            Sql::exec(QStringLiteral("INSERT INTO JHGL001 (ywdh, rk_bs, ywrq, SOFT_ZFDMC) VALUES (?, '0', '2025-12-28', ?)"),
                      {kNumber, kShop});
            tx.commit();
        }
        Sql::exec(QStringLiteral("ANALYZE"));
        for (int rows : {5000, 15000, 60000})
            benchmark::RegisterBenchmark("import/price_list", BM_Import)
                ->Arg(rows)
                ->Iterations(3)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    });
}
