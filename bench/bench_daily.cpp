// The everyday steps of the shop on ten years of its data (bench/ShopData.h,
// TARN_BENCH_FACTOR of the full size, 0.1 unless set; TARN_BENCH_SEED, 1
// unless set), each beside the bare SQL it needs, sent through the engine's
// own C interface (Bench::bareRun):
//
// - the list screens with their default filters, a pick-list keystroke, a
//   stock query by part-name initials, the settled-order query over a year
//   and the issued parts of a month: the screen's ListSource opened in a
//   ListModel against the same statement read bare;
// - recalling an order, adding a part line, issuing an order's parts,
//   settling a quick order, posting a 50-line receipt, the month-end
//   closing and the history transfer of a year of repair orders: the
//   program's operation (each run rolled back) against the statements it
//   needs, sent bare.
// The counter "ratio" is the program's time over the bare time.
//
// On PostgreSQL also eight workstations at once, each on its own connection
// issuing repair orders and posting receipts through StockPosting; the
// counters give both per second and "lost", the stock rows whose quantity
// is not their quantity before plus what was received less what was issued
// (must be 0).
//
//   QT_QPA_PLATFORM=offscreen TARN_BENCH_FACTOR=0.1 build/bench/bench_daily --benchmark_counters_tabular=true
//   TARN_BENCH_DB=postgresql://login@127.0.0.1:5432/postgres ... build/bench/bench_daily
//   TARN_BENCH_SHOP=sqlite:/tmp/shop3.db build/bench/bench_daily --benchmark_filter='^(first|end)/'
//
// TARN_BENCH_SHOP names a shop made before by generate_shop, used as it is
// instead of a new one, for the lists only (the steps would change it).
//
// "first/..." times the long lists as their menu screens open them: from
// the request to the first rows painted in an offscreen grid, against the
// statement's first page read bare, with the time until the footers show
// their totals and the whole list beside them. "end/..." reads each to its
// end a page at a time against reading it whole.

#include "BenchSupport.h"
#include "ShopData.h"

#include "accounts/StatisticsOps.h"
#include "accounts/TForm_tjbb_wxcltjbb.h"
#include "purchasing/PurchaseHistoryOps.h"
#include "purchasing/TForm_jhgl_rklscx.h"
#include "repair/QuickOrderOps.h"
#include "repair/RepairLineOps.h"
#include "repair/RepairReceivablesOps.h"
#include "repair/TForm_wxgl_ls_ccjs.h"
#include "sales/SalesHistoryOps.h"
#include "sales/TForm_xsgl_xslscx.h"
#include "shell/admin/HistoryTransferOps.h"
#include "stock/MonthEndOps.h"
#include "stock/StockFilter.h"
#include "stock/TForm_kcgl_kccx.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListModel.h"

#include <QApplication>
#include <QPushButton>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QThread>

#include <atomic>

namespace {

using ShopData::kShop;
Locator g_loc;

double seconds(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e9;
}

// The program's step and its bare statements, timed alternately, each
// going first every other iteration so neither always reads what the other
// left in the caches; the benchmark's time is the program's.
void measure(benchmark::State &state, const std::function<void()> &program, const std::function<void()> &bare)
{
    double p = 0, b = 0;
    qint64 iteration = 0;
    for (auto _ : state) {
        const bool bareFirst = iteration++ % 2 == 1;
        if (bareFirst)
            b += seconds(bare);
        const double s = seconds(program);
        if (!bareFirst)
            b += seconds(bare);
        p += s;
        state.SetIterationTime(s);
    }
    state.counters["bare_ms"] = b * 1000 / double(state.iterations());
    state.counters["ratio"] = b > 0 ? p / b : 0;
}

// A list screen: the source opened in a list model against its statement
// read bare, every row (as an export or a print reads a list read by page).
void listStep(benchmark::State &state, const std::function<ListSource()> &make)
{
    ListSource src = make();
    src.byPage = false;
    const QString sql = src.sql();
    const QVariantList values = src.where.values();
    qint64 rows = 0;
    measure(
        state,
        [&] {
            ListModel m;
            m.open(src);
            rows = m.rowCount();
        },
        [&] { benchmark::DoNotOptimize(Bench::bareRun(sql, values).rows); });
    state.counters["rows"] = double(rows);
}

// A long list as its menu screen opens it with its default filter: the
// screen's query button clicked once for its source and grid columns, then
// timed as the user sees it: from the request to the first rows painted in
// an offscreen grid of the screen's columns (the source opened by page in
// the grid, the events that were waiting handled, as the window's event
// loop would before painting, and the rows painted), against the same
// statement's first page read bare (LIMIT ListModel::kFirstRows), the two
// alternating which goes first. Beside them, each iteration: "footers_ms",
// from the request until the footers show their totals (counted aside);
// and in the first three, "whole_ms", the list read whole.
struct ScreenList {
    ListSource source;
    QList<GridColumn> columns;
};

ScreenList queried(QWidget &screen, const char *button, const char *grid)
{
    screen.findChild<QPushButton *>(QLatin1String(button))->click();
    const ListGrid *g = screen.findChild<ListGrid *>(QLatin1String(grid));
    if (!g || !g->isOpen())
        qFatal("%s: the list did not open", button);
    return {g->listModel()->source(), g->columns()};
}

// Notes that a widget was painted.
struct PaintWatch : QObject {
    bool painted = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// A screen's list with its source read by page and read whole.
struct BothWays {
    ScreenList list;
    ListSource paged, whole;
};

BothWays bothWays(const std::function<ScreenList()> &make)
{
    BothWays b{make(), {}, {}};
    b.paged = b.list.source;
    b.paged.byPage = true;
    b.whole = b.list.source;
    b.whole.byPage = false;
    return b;
}

void firstRowsStep(benchmark::State &state, const std::function<ScreenList()> &make)
{
    const auto [list, paged, whole] = bothWays(make);
    const QString pageSql = paged.sql() + QStringLiteral(" LIMIT ") + QString::number(ListModel::kFirstRows);
    const QVariantList values = paged.where.values();
    ListGrid grid;
    grid.setColumns(list.columns);
    grid.resize(1280, 700);
    grid.show();
    PaintWatch watch;
    grid.viewport()->installEventFilter(&watch);
    QCoreApplication::processEvents();
    double p = 0, b = 0, footers = 0, old = 0, opened = 0;
    qint64 held = 0, rows = 0, iteration = 0, oldRuns = 0, wholeRows = 0;
    for (auto _ : state) {
        const bool bareFirst = iteration % 2 == 1;
        if (bareFirst)
            b += seconds([&] { benchmark::DoNotOptimize(Bench::bareRun(pageSql, values).rows); });
        grid.close();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        grid.open(paged);
        opened += double(t.nsecsElapsed()) / 1e9;
        // The events waiting, as the event loop handles them, the grid's
        // own paint among them; painted here only when they held none.
        watch.painted = false;
        QCoreApplication::processEvents();
        if (!watch.painted)
            grid.viewport()->repaint();
        const double s = double(t.nsecsElapsed()) / 1e9;
        while (grid.listModel()->isCounting())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        grid.repaint();
        footers += double(t.nsecsElapsed()) / 1e9;
        held = grid.listModel()->rows().rowCount();
        rows = grid.listModel()->totalRows();
        if (!bareFirst)
            b += seconds([&] { benchmark::DoNotOptimize(Bench::bareRun(pageSql, values).rows); });
        if (iteration++ < 3) {
            old += seconds([&] {
                ListModel w;
                w.setColumns(list.columns);
                w.open(whole);
                wholeRows = w.rowCount();
            });
            ++oldRuns;
        }
        p += s;
        state.SetIterationTime(s);
    }
    grid.close();
    const double n = double(state.iterations());
    state.counters["bare_ms"] = b * 1000 / n;
    state.counters["ratio"] = b > 0 ? p / b : 0;
    state.counters["footers_ms"] = footers * 1000 / n;
    state.counters["open_ms"] = opened * 1000 / n; // of the time, the rows read into the grid
    state.counters["whole_ms"] = oldRuns > 0 ? old * 1000 / double(oldRuns) : 0;
    state.counters["rows_held"] = double(held);
    state.counters["rows"] = double(rows);
    if (wholeRows != rows)
        state.SkipWithError(QStringLiteral("the totals count %1 rows, the whole list has %2").arg(rows).arg(wholeRows).toStdString().c_str());
}

// A long list read to its end a page at a time, as scrolling to the end
// reads it (the first page, then ListModel::kMoreRows a page), against the
// same list read whole in one go ("whole_ms"), the two alternating which
// goes first; "pages" is the pages read, "last_page_ms" the last full page.
void endStep(benchmark::State &state, const std::function<ScreenList()> &make)
{
    const auto [list, paged, whole] = bothWays(make);
    double p = 0, w = 0, last = 0;
    qint64 iteration = 0, pages = 0, rows = 0, wholeRows = 0;
    auto readWhole = [&] {
        ListModel m;
        m.setColumns(list.columns);
        m.open(whole);
        wholeRows = m.rowCount();
    };
    for (auto _ : state) {
        const bool wholeFirst = iteration++ % 2 == 1;
        if (wholeFirst)
            w += seconds(readWhole);
        pages = 1;
        const double s = seconds([&] {
            ListModel m;
            m.setColumns(list.columns);
            m.open(paged);
            while (m.canFetchMore()) {
                const int before = m.rowCount();
                const double page = seconds([&] { m.fetchMore(); });
                if (m.rowCount() - before == ListModel::kMoreRows)
                    last = page;
                ++pages;
            }
            rows = m.rowCount();
        });
        if (!wholeFirst)
            w += seconds(readWhole);
        QCoreApplication::processEvents(); // the footers' count, stopped, gives its reader back
        p += s;
        state.SetIterationTime(s);
    }
    const double n = double(state.iterations());
    state.counters["whole_ms"] = w * 1000 / n;
    state.counters["ratio"] = w > 0 ? p / w : 0;
    state.counters["pages"] = double(pages);
    state.counters["last_page_ms"] = last * 1000;
    state.counters["rows"] = double(rows);
    if (wholeRows != rows)
        state.SkipWithError(QStringLiteral("read by page %1 rows, whole %2").arg(rows).arg(wholeRows).toStdString().c_str());
}

void registerFirstRows()
{
    auto add = [](const char *name, std::function<ScreenList()> make) {
        // Five runs: each waits for its footers' count too.
        benchmark::RegisterBenchmark(name, [make](benchmark::State &s) { firstRowsStep(s, make); })
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
        // The same list read to its end by page: a few runs, each long.
        const std::string end = std::string("end/") + (name + 6);
        benchmark::RegisterBenchmark(end.c_str(), [make](benchmark::State &s) { endStep(s, make); })
            ->UseManualTime()
            ->Iterations(2)
            ->Unit(benchmark::kMillisecond);
    };
    add("first/settled_orders_no_date", [] {
        TForm_wxgl_ls_ccjs w; // not shown: no date ticked
        return queried(w, "Btn_cx", "GridEh_jccl");
    });
    add("first/stock_query", [] {
        TForm_kcgl_kccx w;
        return queried(w, "Btn_cx", "GridEh_kc");
    });
    add("first/sales_history", [] {
        TForm_xsgl_xslscx w;
        return queried(w, "Btn_search", "GridEh_xsd");
    });
    add("first/purchase_history", [] {
        TForm_jhgl_rklscx w;
        w.setDocumentKind(QStringLiteral("RK"));
        return queried(w, "Btn_search", "GridEh_rkd");
    });
    add("first/issued_parts_no_dates", [] {
        TForm_tjbb_wxcltjbb w;
        return queried(w, "Btn_cx", "GridEh_tj");
    });
}

QString firstValue(const QString &sql, const QVariantList &values = {})
{
    SqlQuery q;
    q.run(sql, values);
    if (!q.next())
        throw DbError(QStringLiteral("no row for: ") + sql);
    return q.text(0);
}

// A current order of the kind and state.
OrderKey orderIn(const QString &kind, const QString &state)
{
    return {kShop, firstValue(QStringLiteral("SELECT ywdh FROM WXGL001 WHERE SOFT_ZFDMC = ? AND wx_bs = ? AND rk_bs = ? ORDER BY id DESC"),
                              {kShop, kind, state})};
}

ListSource settledOrders(const std::optional<QPair<QDate, QDate>> &dates, bool asOpened = false)
{
    TForm_wxgl_ls_ccjs w;
    if (asOpened) {
        // As the menu opens it: shown, which ticks today's date and queries.
        w.show();
        return w.listSource();
    }
    if (dates) {
        auto *first = w.findChild<DateCheckEdit *>(QStringLiteral("rq1"));
        auto *second = w.findChild<DateCheckEdit *>(QStringLiteral("rq2"));
        first->setDate(dates->first);
        first->setChecked(true);
        second->setDate(dates->second);
        second->setChecked(true);
    }
    return w.listSource();
}

void registerLists()
{
    auto add = [](const char *name, std::function<ListSource()> make) {
        benchmark::RegisterBenchmark(name, [make](benchmark::State &s) { listStep(s, make); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    add("list/settled_orders_as_opened", [] { return settledOrders(std::nullopt, true); });
    // The same read through a cursor, as it was before a few days' orders
    // were read with one statement.
    add("list/settled_orders_as_opened_cursor", [] {
        ListSource s = settledOrders(std::nullopt, true);
        s.fewRows = false;
        return s;
    });
    add("list/settled_orders_default", [] { return settledOrders(std::nullopt); });
    add("list/settled_orders_year", [] { return settledOrders(QPair{QDate(2025, 1, 1), QDate(2025, 12, 31)}); });
    add("list/repair_recall_default", [] { return QuickOrderOps::recallSource(RecallFilter{}); });
    add("list/receivables_default", [] { return RepairReceivablesOps::listSource(ReceivableFilter{}); });
    add("list/sales_history_default", [] {
        SalesHistoryFilter f;
        f.kind = QStringLiteral("XS");
        return SalesHistoryOps::heads(f);
    });
    add("list/purchase_history_default", [] {
        PurchaseHistoryFilter f;
        f.kind = QStringLiteral("RK");
        return PurchaseHistoryOps::documents(kShop, f);
    });
    add("list/issued_parts_month", [] {
        RepairLineFilter f;
        f.dates = {QDate(2025, 6, 1), QDate(2025, 6, 30)};
        return StatisticsOps::repairLines(RepairLineStat::materials(), f);
    });
    add("list/issued_parts_no_dates", [] { return StatisticsOps::repairLines(RepairLineStat::materials(), RepairLineFilter{}); });
    add("pick/vehicle_plate_keystroke", [] { return QuickOrderOps::vehicleSource(VehicleLookup::Plate, QStringLiteral("京A10012")); });
    add("pick/vehicle_plate_one_key", [] { return QuickOrderOps::vehicleSource(VehicleLookup::Plate, QStringLiteral("9")); });
    // Two keys found in plates at every factor (the generated plates are
    // 京A100001 on).
    add("pick/vehicle_plate_two_keys", [] { return QuickOrderOps::vehicleSource(VehicleLookup::Plate, QStringLiteral("59")); });
    add("pick/stock_by_initials", [] {
        StockFilter f;
        f.pjmc = QStringLiteral("QSCP1");
        ListSource s; // as the stock query opens it
        s.from = QStringLiteral("KCGL001");
        s.where = f.condition(s.from);
        s.orderBy = QStringLiteral("pjmc, id ASC");
        s.fewRows = f.narrowsToFew();
        return s;
    });
}

// Runs `f` in a transaction that is rolled back, so every run starts from the same data.
void rolledBack(const std::function<void()> &f)
{
    Transaction tx;
    f();
}

void BM_RecallOrder(benchmark::State &state)
{
    const OrderKey key = orderIn(QStringLiteral("1"), QStringLiteral("1"));
    const QString bare = QStringLiteral("SELECT * FROM WXGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND wx_bs = '1' AND rk_bs = ?");
    measure(
        state, [&] { benchmark::DoNotOptimize(QuickOrderOps::recallHead(key, QStringLiteral("1"))); },
        [&] { Bench::bareRun(bare, {key.shop, key.ywdh, QStringLiteral("1")}); });
}

void BM_AddPartLine(benchmark::State &state)
{
    const OrderKey key = orderIn(QStringLiteral("1"), QStringLiteral("1"));
    StockPick pick;
    {
        SqlQuery q;
        q.run(QStringLiteral("SELECT id, pjbm, pjmc, pjmc_jm, cx, cd, dw, ck, hw, sl, jhdj, xsdj FROM KCGL001 WHERE SOFT_ZFDMC = ? ORDER BY id DESC"),
              {kShop});
        q.next();
        pick = {q.integer(0), q.text(1), q.text(2), q.text(3), QString(), q.text(4), q.text(5), q.text(6), q.text(7), q.text(8),
                q.dec(9), q.dec(10), q.dec(11)};
    }
    PartLineValues v;
    v.sl = Decimal(1);
    v.xsdj = pick.xsdj;
    v.lly = QStringLiteral("张师傅");
    const QString bare = QStringLiteral(
        "INSERT INTO WXGL003 (ywdh, dd_bs, glkc_id, pjbm, pjmc, pjmc_jm, cx, cd, dw, ck, hw, sl, jhdj, xsdj, lly, SOFT_ZFDMC) "
        "VALUES (?, '0', ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)");
    const QVariantList values{key.ywdh, pick.id, pick.pjbm, pick.pjmc, pick.pjmc_jm, pick.cx, pick.cd, pick.dw, pick.ck, pick.hw,
                              pick.jhdj.toString(), pick.xsdj.toString(), v.lly, kShop};
    measure(
        state, [&] { rolledBack([&] { RepairLineOps::addPartLine(key, QStringLiteral("1"), pick, v); }); },
        [&] { rolledBack([&] { Bench::bareRun(bare, values); }); });
}

// The bare issue of an order: every line's sl - sl_1 out of its stock row,
// then the lines marked issued, two set-based statements.
void bareIssue(const OrderKey &key, const QString &date)
{
    Bench::bareRun(QStringLiteral("UPDATE KCGL001 SET sl = sl - (SELECT SUM(l.sl - l.sl_1) FROM WXGL003 l WHERE l.SOFT_ZFDMC = ? "
                                  "AND l.ywdh = ? AND l.glkc_id = KCGL001.id AND l.dd_bs IN ('0', '1')) WHERE id IN (SELECT glkc_id "
                                  "FROM WXGL003 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND dd_bs IN ('0', '1'))"),
                   {key.shop, key.ywdh, key.shop, key.ywdh});
    Bench::bareRun(QStringLiteral("UPDATE WXGL003 SET sl_1 = sl, rk_bs = '1', cksj = CASE WHEN cksj = '' THEN ? ELSE cksj END "
                                  "WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
                   {date, key.shop, key.ywdh});
}

void BM_IssueParts(benchmark::State &state)
{
    const OrderKey key = orderIn(QStringLiteral("0"), QStringLiteral("3"));
    const QString date = QStringLiteral("2025-12-28");
    measure(
        state, [&] { rolledBack([&] { RepairLineOps::issueParts(key, QStringLiteral("3"), date); }); },
        [&] { rolledBack([&] { bareIssue(key, date); }); });
}

void BM_SettleQuickOrder(benchmark::State &state)
{
    const OrderKey key = orderIn(QStringLiteral("1"), QStringLiteral("1"));
    const RepairHead head = *QuickOrderOps::loadHead(key);
    const RepairOrder::OrderTotals totals = RepairOrderOps::loadTotals(key);
    SettlementInputs in;
    in.totals = totals;
    in.paidNow = true;
    const SettlementAmounts a = RepairSettlement::quick(in);
    QuickSettlement s = QuickOrderOps::settlementOf(in);
    s.fkfs = QStringLiteral("现金");
    s.jsrq = QStringLiteral("2025-12-28");
    s.skr = QStringLiteral("李会计");
    const QString bareHead = QStringLiteral(
        "UPDATE WXGL001 SET rk_bs = '5', fkfs = ?, jsrq = ?, skr = ?, wxxm_jsje = ?, wxll_jsje = ?, fjfy_jsje = ?, wx_jsje = ?, "
        "khjs_je = ?, khjs_je_yjk = ? WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = '1'");
    const QVariantList values{s.fkfs, s.jsrq, s.skr, a.gsf.toString(), a.clf.toString(), a.fjf.toString(), a.jsje.toString(),
                              a.ysje.toString(), a.bcsk.toString(), kShop, key.ywdh};
    measure(
        state, [&] { rolledBack([&] { QuickOrderOps::settle(key, QStringLiteral("1"), head, s); }); },
        [&] {
            rolledBack([&] {
                bareIssue(key, s.jsrq);
                Bench::bareRun(bareHead, values);
            });
        });
}

// A receipt of 50 lines: 40 for stock rows of the main warehouse, 10 new parts.
const QString kReceipt = QStringLiteral("RK9000001");

void makeReceipt()
{
    Transaction tx;
    Sql::exec(QStringLiteral("INSERT INTO JHGL001 (ywdh, rk_bs, ywrq, SOFT_ZFDMC) VALUES (?, '1', '2025-12-28', ?)"), {kReceipt, kShop});
    Sql::exec(QStringLiteral("INSERT INTO JHGL002 (ywdh, pjbm, pjmc, pjmc_jm, cx, cd, dw, ck, sl, jhdj, xsdj, SOFT_ZFDMC) "
                             "SELECT ?, pjbm, pjmc, pjmc_jm, cx, cd, dw, ck, 3, jhdj + 1, xsdj, SOFT_ZFDMC FROM KCGL001 "
                             "WHERE SOFT_ZFDMC = ? AND ck = '主库' AND id % 7 = 0 ORDER BY id LIMIT 40"),
              {kReceipt, kShop});
    for (int i = 0; i < 10; ++i)
        Sql::exec(QStringLiteral("INSERT INTO JHGL002 (ywdh, pjbm, pjmc, pjmc_jm, ck, sl, jhdj, xsdj, SOFT_ZFDMC) "
                                 "VALUES (?, ?, ?, 'XPJ', '主库', 2, 30, 45, ?)"),
                  {kReceipt, QStringLiteral("N%1").arg(i), QStringLiteral("新配件%1").arg(i), kShop});
    tx.commit();
}

void BM_PostReceipt50(benchmark::State &state)
{
    // The bare posting, the simplest fast way: each line matched once to its
    // row (the lowest id of the same code, name and warehouse), the matched
    // quantities and amounts summed per row and added in one UPDATE ... FROM,
    // the unmatched lines inserted, all lines marked.
    const QString match = QStringLiteral("(SELECT MIN(k.id) FROM KCGL001 k WHERE k.SOFT_ZFDMC = l.SOFT_ZFDMC AND k.pjbm = l.pjbm "
                                         "AND k.pjmc = l.pjmc AND k.ck = l.ck AND k.ck_bs = '0')");
    const QString update = QStringLiteral(
        "UPDATE KCGL001 SET jhdj = ROUND((jhje + a.amount) / (sl + a.quantity), 2), sl = sl + a.quantity FROM (SELECT m.id, "
        "SUM(m.sl) AS quantity, SUM(m.sl * m.jhdj) AS amount FROM (SELECT %1 AS id, l.sl, l.jhdj FROM JHGL002 l WHERE "
        "l.SOFT_ZFDMC = ? AND l.ywdh = ? AND l.rk_bs = '0') m WHERE m.id IS NOT NULL GROUP BY m.id) a WHERE KCGL001.id = a.id")
                               .arg(match);
    const QString insert = QStringLiteral(
        "INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, cx, cd, dw, ck, hw, sl, jhdj, xsdj, SOFT_ZFDMC) SELECT pjbm, pjmc, pjmc_jm, cx, cd, "
        "dw, ck, hw, sl, jhdj, xsdj, SOFT_ZFDMC FROM JHGL002 l WHERE l.SOFT_ZFDMC = ? AND l.ywdh = ? AND l.rk_bs = '0' AND %1 IS NULL "
        "ORDER BY id").arg(match);
    const QString mark = QStringLiteral("UPDATE JHGL002 SET rk_bs = '1', zzsl = 17 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = '0'");
    const QVariantList two{kShop, kReceipt};
    int posted = 0;
    measure(
        state,
        [&] {
            rolledBack([&] {
                posted = StockPosting::postReceipt({kShop, kReceipt, Decimal(17), CostingMode::MovingAverage, StockMatchRule{}}).linesPosted;
            });
        },
        [&] {
            rolledBack([&] {
                Bench::bareRun(update, two);
                Bench::bareRun(insert, two);
                Bench::bareRun(mark, two);
            });
        });
    if (posted != 50)
        state.SkipWithError("not every line was posted");
}

void BM_MonthEndClose(benchmark::State &state)
{
    const QString copy = QStringLiteral(
        "INSERT INTO KCJC001 (glkc_id, pjbm, pjmc, pjmc_jm, cx, cd, dw, ck, hw, kcsx, kcxx, sl, jhdj, xsdj, SOFT_ZFDMC, jcrq, nf, yf) "
        "SELECT id, pjbm, pjmc, pjmc_jm, cx, cd, dw, ck, hw, kcsx, kcxx, sl, jhdj, xsdj, SOFT_ZFDMC, '2026-01-31', '2026', '01' "
        "FROM KCGL001 WHERE SOFT_ZFDMC = ? ORDER BY id");
    measure(
        state, [&] { rolledBack([&] { MonthEndOps::close(kShop, {2026, 1}, 31); }); },
        [&] { rolledBack([&] { Bench::bareRun(copy, {kShop}); }); });
}

// The history transfer of the repair orders settled in one year
// (HistoryTransfer::transferKind with both dates ticked: the choice with the
// documents that must stay, a thousand orders at a time, the system log)
// against the bare copy-and-delete of the same orders: heads and the four
// line tables copied into their archive twins with "SELECT *" and deleted,
// heads last. Each run rolled back.
void BM_HistoryTransferYear(benchmark::State &state)
{
    const HistoryTransfer::DateFilter dates{QDate(2021, 1, 1), QDate(2021, 12, 31)};
    const QString chosen = QStringLiteral("SELECT ywdh FROM WXGL001 WHERE SOFT_ZFDMC = ? AND rk_bs IN ('5', '6') AND jsrq <> '' "
                                          "AND jsrq >= '2021-01-01' AND jsrq <= '2021-12-31'");
    const QString heads = QStringLiteral("SOFT_ZFDMC = ? AND rk_bs IN ('5', '6') AND jsrq <> '' AND jsrq >= '2021-01-01' "
                                         "AND jsrq <= '2021-12-31'");
    int moved = 0;
    measure(
        state, [&] { rolledBack([&] { moved = HistoryTransfer::transferKind(HistoryTransfer::Group::Repair, QString(), dates).moved; }); },
        [&] {
            rolledBack([&] {
                Bench::bareRun(QStringLiteral("INSERT INTO WXGL021 SELECT * FROM WXGL001 WHERE ") + heads, {kShop});
                for (const auto &[current, archive] : {std::pair{"WXGL002", "WXGL022"}, std::pair{"WXGL003", "WXGL023"},
                                                       std::pair{"WXGL004", "WXGL024"}, std::pair{"WXGL005", "WXGL025"}}) {
                    const QString lines = QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh IN (") + chosen + QStringLiteral(")");
                    Bench::bareRun(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(QLatin1String(archive), QLatin1String(current)) + lines,
                                   {kShop, kShop});
                    Bench::bareRun(QStringLiteral("DELETE FROM %1").arg(QLatin1String(current)) + lines, {kShop, kShop});
                }
                Bench::bareRun(QStringLiteral("DELETE FROM WXGL001 WHERE ") + heads, {kShop});
            });
        });
    state.counters["orders"] = moved;
    if (moved == 0)
        state.SkipWithError("no order moved");
}

// Eight workstations: each makes repair orders of 5 part lines and issues
// them, and receipts of 10 lines and posts them, `rounds` times, every
// document in a transaction of its own on its own connection.
void BM_EightWorkstations(benchmark::State &state)
{
    constexpr int kStations = 8, kRounds = 20;
    const qint64 stock = firstValue(QStringLiteral("SELECT COUNT(*) FROM KCGL001 WHERE SOFT_ZFDMC = ? AND ck = '主库'"), {kShop}).toLongLong();
    // Each repetition (--benchmark_repetitions) checks its own documents
    // against the stock as it found it.
    static int repetition = 0;
    const QString mine = QStringLiteral("%1-").arg(++repetition);
    Sql::exec(QStringLiteral("DROP TABLE IF EXISTS bench_before"));
    Sql::exec(QStringLiteral("CREATE TABLE bench_before AS SELECT id, sl FROM KCGL001"));
    std::atomic<int> issued{0}, received{0}, failed{0};
    int run = 0;
    for (auto _ : state) {
        ++run;
        Bench::onWorkstations(kStations, g_loc, [&](int k, const QString &name) {
            for (int r = 0; r < kRounds; ++r) {
                const QString tag = mine + QStringLiteral("%1-%2-%3").arg(run).arg(k).arg(r, 3, 10, QLatin1Char('0'));
                // Rows spread over the stock, overlapping between stations.
                const qint64 first = (qint64(k) * 7919 + qint64(r) * 104729) % std::max<qint64>(1, stock - 12) + 1;
                // One document in a transaction of its own: head, lines from
                // the stock rows first .. last, posting.
                auto document = [&](const QString &prefix, const QString &head, const QString &lines, qint64 from, qint64 to,
                                    const std::function<void(const QString &)> &post, std::atomic<int> &done) {
                    Transaction tx(name);
                    const QString n = prefix + tag;
                    Sql::exec(head, {n, kShop}, name);
                    Sql::exec(lines, {n, kShop, from, to}, name);
                    post(n);
                    tx.commit();
                    ++done;
                };
                try {
                    document(QStringLiteral("CW"), QStringLiteral("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, SOFT_ZFDMC) VALUES (?, '1', '3', ?)"),
                             QStringLiteral("INSERT INTO WXGL003 (ywdh, glkc_id, pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC) SELECT ?, id, pjbm, "
                                            "pjmc, ck, 1 + id % 3, jhdj, xsdj, SOFT_ZFDMC FROM KCGL001 WHERE SOFT_ZFDMC = ? AND id BETWEEN ? AND ? "
                                            "ORDER BY id"),
                             first, first + 4,
                             [&](const QString &n) { StockPosting::postRepairIssue({kShop, n, QStringLiteral("2025-12-28")}, name); }, issued);
                    document(QStringLiteral("CR"), QStringLiteral("INSERT INTO JHGL001 (ywdh, rk_bs, SOFT_ZFDMC) VALUES (?, '1', ?)"),
                             QStringLiteral("INSERT INTO JHGL002 (ywdh, pjbm, pjmc, ck, sl, jhdj, SOFT_ZFDMC) SELECT ?, pjbm, pjmc, ck, 2, jhdj, "
                                            "SOFT_ZFDMC FROM KCGL001 WHERE SOFT_ZFDMC = ? AND id BETWEEN ? AND ? ORDER BY id"),
                             first + 2, first + 11,
                             [&](const QString &n) {
                                 StockPosting::postReceipt({kShop, n, Decimal(17), CostingMode::MovingAverage, StockMatchRule{}}, name);
                             },
                             received);
                } catch (const DbError &e) {
                    fprintf(stderr, "%s\n", qPrintable(e.text()));
                    ++failed;
                }
            }
        });
    }
    // Nothing lost: every row holds what it held, plus what was received
    // into it, less what was issued from it.
    const QString receipts = QStringLiteral("CR") + mine + QLatin1Char('%'), orders = QStringLiteral("CW") + mine + QLatin1Char('%');
    const QString lost = firstValue(QStringLiteral(
        "SELECT COUNT(*) FROM KCGL001 k JOIN bench_before b ON b.id = k.id WHERE k.sl <> b.sl "
        "+ COALESCE((SELECT SUM(l.sl) FROM JHGL002 l WHERE l.ywdh LIKE ? AND l.rk_bs = '1' AND l.SOFT_ZFDMC = k.SOFT_ZFDMC "
        "AND l.pjbm = k.pjbm AND l.pjmc = k.pjmc AND l.ck = k.ck), 0) "
        "- COALESCE((SELECT SUM(w.sl_1) FROM WXGL003 w WHERE w.ywdh LIKE ? AND w.glkc_id = k.id), 0)"),
        {receipts, orders});
    const QString unposted = firstValue(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM JHGL002 WHERE ywdh LIKE ? AND rk_bs <> '1') + (SELECT COUNT(*) FROM WXGL003 WHERE ywdh LIKE ? AND rk_bs <> '1')"),
        {receipts, orders});
    state.counters["orders/s"] = benchmark::Counter(double(issued), benchmark::Counter::kIsRate);
    state.counters["receipts/s"] = benchmark::Counter(double(received), benchmark::Counter::kIsRate);
    state.counters["failed"] = double(failed);
    state.counters["lost"] = lost.toDouble() + unposted.toDouble();
    if (lost != QLatin1String("0") || unposted != QLatin1String("0") || failed != 0)
        state.SkipWithError(QStringLiteral("rows lost %1, lines not posted %2, failed %3").arg(lost, unposted).arg(int(failed)).toStdString().c_str());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bool ok = false;
    double factor = qEnvironmentVariable("TARN_BENCH_FACTOR").toDouble(&ok);
    if (!ok || factor <= 0)
        factor = 0.1;
    const quint32 seed = qEnvironmentVariable("TARN_BENCH_SEED", QStringLiteral("1")).toUInt();
    return Bench::runOnScratchDatabase([&](Bench::ScratchDatabase &db) {
        g_loc = db.locator();
        if (db.isGiven()) {
            LoginContext().ShopCode = kShop;
            fprintf(stderr, "%s: the shop at %s\n", qPrintable(db.engine()), qPrintable(g_loc.toString()));
        } else {
            const ShopData::Report r = ShopData::generate(factor, seed);
            fprintf(stderr, "%s: factor %g: %s\n", qPrintable(db.engine()), factor, qPrintable(ShopData::describe(r)));
        }
        LoginContext().OperatorCode = QStringLiteral("001");
        LoginContext().OperatorName = QStringLiteral("店长");
        registerLists();
        registerFirstRows();
        if (db.isGiven())
            return; // the steps change the shop: only on a shop of its own
        makeReceipt();
        auto step = [](const char *name, void (*f)(benchmark::State &)) {
            benchmark::RegisterBenchmark(name, f)->UseManualTime()->Unit(benchmark::kMillisecond);
        };
        step("step/recall_order", BM_RecallOrder);
        step("step/add_part_line", BM_AddPartLine);
        step("step/issue_parts", BM_IssueParts);
        step("step/settle_quick_order", BM_SettleQuickOrder);
        step("step/post_receipt_50_lines", BM_PostReceipt50);
        step("step/month_end_close", BM_MonthEndClose);
        step("step/history_transfer_repair_year", BM_HistoryTransferYear);
        if (db.isPostgres())
            benchmark::RegisterBenchmark("concurrent/eight_workstations", BM_EightWorkstations)
                ->Iterations(1)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
    });
}
