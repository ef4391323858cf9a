// The list toolkit at the size of ten years of a busy shop, each step beside
// the bare engine doing the same reading (Bare*):
//  - the part-name picker's query for a typed beginning over the part names;
//  - the pick list: reading its values when a box is entered, a keystroke;
//  - a "contains" filter of a list over the same names;
//  - the plate box of the order screens over as many vehicles, one key to
//    the whole plate (and what a keystroke read before);
//  - a grid of as many rows opened (with its peak memory) and sorted by a
//    title click.
// 100,000 names and rows; TARN_BENCH_ROWS=1000000 for a million. Runs on
// SQLite; TARN_BENCH_DB=postgresql://login@host:port/any runs it on a
// PostgreSQL server instead (in a scratch database made and dropped).
//   cmake --build build --target bench_toolkit
//   QT_QPA_PLATFORM=offscreen build/bench/bench_toolkit

#include "BenchSupport.h"
#include "core/common/LoginContext.h"
#include "masterdata/PartNameOps.h"
#include "masterdata/VehicleOps.h"
#include "toolkit/SearchClause.h"
#include "core/data/Db.h"
#include "core/data/Dialect.h"
#include "core/data/Transaction.h"
#include "toolkit/ListGrid.h"
#include "toolkit/PickIndex.h"
#include "toolkit/RowSet.h"
#include "toolkit/TForm_search_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>

namespace {

int kRows = 100000;

// Characters part names are made of, and a letter standing for each
// character's pinyin and Wubi initial.
const QString kChars = QStringLiteral(
    "前后左右上下内外刹车片盘鼓蹄泵总成油滤芯空气燃机变速箱离合器压轴承齿轮皮带水箱散热风扇灯泡雨刮"
    "门窗玻璃镜座椅安全带方向盘转拉杆球头减震弹簧悬挂排管消声催化火花塞点圈电瓶发动起马达传感节");

QString initials(const QString &name, int shift)
{
    QString out;
    for (const QChar c : name) {
        const qsizetype i = kChars.indexOf(c);
        out += i < 0 ? c.toUpper() : QChar(char16_t(u'A' + (i * 7 + shift) % 26));
    }
    return out;
}

void insertRows(const QString &table, const QStringList &columns, const std::function<QVariantList(int)> &row)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString one = QLatin1Char('(') + marks.join(',') + QLatin1Char(')');
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(','));
    Transaction tx;
    if (Dialect::of(Db::database()).isSqlite()) {
        // One prepared row at a time: SQLite finds a bound value's place by
        // a walk through all of them, so long statements cost more per row.
        SqlQuery q;
        q.prepare(insert + one);
        for (int i = 0; i < kRows; ++i)
            q.bindAll(row(i)).exec();
    } else {
        // A round trip per 200 rows.
        const int per = 200;
        for (int start = 0; start < kRows; start += per) {
            const int n = qMin(per, kRows - start);
            QStringList tuples;
            QVariantList values;
            for (int i = 0; i < n; ++i) {
                tuples << one;
                values += row(start + i);
            }
            Sql::exec(insert + tuples.join(','), values);
        }
    }
    tx.commit();
}

void createData()
{
    const Dialect d = Dialect::of(Db::database());
    QRandomGenerator rnd(20240331);
    QSet<QString> seen;
    QStringList names;
    while (names.size() < kRows) {
        QString n;
        const int len = 3 + int(rnd.bounded(4));
        for (int i = 0; i < len; ++i)
            n += kChars.at(rnd.bounded(int(kChars.size())));
        if (rnd.bounded(3) == 0)
            n += QStringLiteral("-%1").arg(rnd.bounded(1000));
        if (!seen.contains(n)) {
            seen.insert(n);
            names << n;
        }
    }
    // The part names the picker and the pick lists offer, in the program's
    // own table with its indexes.
    insertRows(QStringLiteral("JCDA003"), {"SOFT_ZFDMC", "pjmc", "pjmc_jm", "pjmc_wbjm"}, [&](int i) {
        return QVariantList{QStringLiteral("MORVIX"), names.at(i), initials(names.at(i), 0), initials(names.at(i), 11)};
    });

    // As many vehicles in the program's KHGL003 (its indexes and the plate
    // pieces' triggers): plates of 31 provinces, a letter and five
    // characters, digits mostly, with their pinyin initials.
    const QString provinces = QStringLiteral("京津沪渝冀豫云辽黑湘皖鲁新苏浙赣鄂桂甘晋蒙陕吉闽贵粤川青藏琼宁");
    const QString provinceInitials = QStringLiteral("JJHYJYYLHXWLXSZGEGGJMSJMGYCQZQN");
    const QString plateChars = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ");
    QSet<QString> plates;
    QStringList plate, plateInitials;
    while (plate.size() < kRows) {
        const int p = int(rnd.bounded(int(provinces.size())));
        QString rest = QString(QChar(char16_t(u'A' + rnd.bounded(13))));
        for (int i = 0; i < 5; ++i)
            rest += rnd.bounded(10) < 3 ? plateChars.at(rnd.bounded(int(plateChars.size()))) : QChar(char16_t(u'0' + rnd.bounded(10)));
        const QString c = provinces.at(p) + rest;
        if (plates.contains(c))
            continue;
        plates.insert(c);
        plate << c;
        plateInitials << provinceInitials.at(p) + rest;
    }
    insertRows(QStringLiteral("KHGL003"), {"SOFT_ZFDMC", "cphm", "cphm_jm", "khbm", "khmc", "khmc_jm", "cx", "dh"}, [&](int i) {
        return QVariantList{QStringLiteral("MORVIX"), plate.at(i), plateInitials.at(i), QStringLiteral("K%1").arg(100000 + i),
                            names.at(i), initials(names.at(i), 0), QStringLiteral("桑塔纳"), QStringLiteral("13800000000")};
    });

    Sql::exec(d.expandDdl(QStringLiteral(
        "CREATE TABLE bench_stock (id {{ID}}, SOFT_ZFDMC TEXT DEFAULT '', pjbm TEXT, pjmc TEXT, cx TEXT, cd TEXT, dw TEXT, "
        "ck TEXT, hw TEXT, sl {{MONEY}}, jhdj {{MONEY}}, xsdj {{MONEY}}, je {{MONEY}}, bz TEXT)")));
    insertRows(QStringLiteral("bench_stock"), {"SOFT_ZFDMC", "pjbm", "pjmc", "cx", "cd", "dw", "ck", "hw", "sl", "jhdj", "xsdj", "je", "bz"},
               [&](int i) {
                   const int sl = 1 + int(rnd.bounded(200));
                   const qint64 price = 100 + rnd.bounded(500000); // hundredths
                   const Decimal jhdj = Decimal::fromUnits(price * 100);
                   return QVariantList{QStringLiteral("MORVIX"), QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')),
                                       names.at(i), QStringLiteral("桑塔纳"), QStringLiteral("上海"), QStringLiteral("个"),
                                       QStringLiteral("主仓库"), QStringLiteral("A-%1").arg(i % 300),
                                       Decimal(sl).toVariant(), jhdj.toVariant(), (jhdj * Decimal::fromUnits(12000)).toVariant(),
                                       (jhdj * Decimal(sl)).toVariant(), QString()};
               });
}

const char *const kTyped[] = {"刹", "scp", "前刹车", "油滤", "zqx9"};

void pickListKeystroke(benchmark::State &state)
{
    const QString typed = QString::fromUtf8(kTyped[state.range(0)]);
    QWidget form;
    auto *edit = new QLineEdit(&form);
    auto *pick = new TForm_search_grid(&form);
    form.show();
    const PickSource source{QStringLiteral("JCDA003"), QStringLiteral("pjmc")};
    edit->setText(typed);
    pick->indexFor(source); // read when the user enters the box
    qsizetype shown = 0;
    for (auto _ : state) {
        pick->showFor(edit, source);
        shown = pick->values().size();
        benchmark::DoNotOptimize(shown);
    }
    state.SetLabel(QStringLiteral("typed %1, %2 values").arg(typed).arg(shown).toStdString());
}

const PickSource kNames{QStringLiteral("JCDA003"), QStringLiteral("pjmc")};

// A box entered again once its values have grown old: the list's index is
// read again in place (TForm_search_grid keeps one per source).
void pickListRead(benchmark::State &state)
{
    PickIndex index;
    index.load(kNames);
    for (auto _ : state)
        index.load(kNames);
    state.SetLabel(QStringLiteral("%1 values").arg(index.size()).toStdString());
}

// The first reading, into a new index.
void pickListFirstRead(benchmark::State &state)
{
    int size = 0;
    for (auto _ : state) {
        PickIndex index;
        index.load(kNames);
        size = index.size();
    }
    state.SetLabel(QStringLiteral("%1 values").arg(size).toStdString());
}

void barePickListRead(benchmark::State &state)
{
    Bench::BareResult r;
    for (auto _ : state)
        r = Bench::bareRun(QStringLiteral("SELECT pjmc, pjmc_jm, pjmc_wbjm FROM JCDA003 WHERE pjmc <> ''"));
    state.SetLabel(QStringLiteral("%1 rows").arg(r.rows).toStdString());
}

const char *const kBeginnings[] = {"刹", "scp", "前刹车", "zqx9", "Q"};

// What the picker does once the user pauses: its query, into its grid.
void pickerQuery(benchmark::State &state)
{
    const QString typed = QString::fromUtf8(kBeginnings[state.range(0)]);
    ListGrid grid;
    grid.setColumns({GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 220)});
    for (auto _ : state)
        grid.open(PartNameOps::pickerSource(typed));
    state.SetLabel(QStringLiteral("typed %1, %2 names").arg(typed).arg(grid.rowCount()).toStdString());
}

void barePickerQuery(benchmark::State &state)
{
    const QString typed = QString::fromUtf8(kBeginnings[state.range(0)]);
    const ListSource s = PartNameOps::pickerSource(typed);
    Bench::BareResult r;
    for (auto _ : state)
        r = Bench::bareRun(s.sql(), s.where.values());
    state.SetLabel(QStringLiteral("typed %1, %2 names").arg(typed).arg(r.rows).toStdString());
}

// A list's "模糊查询" over the names and their initials. Second argument 0:
// the filter without its table, a whole-table read on SQLite (and on
// PostgreSQL for texts under three characters); 1: with the table named, as
// the lists give it, so that SQLite's trigram mirror serves texts of three
// characters or more (PostgreSQL's trigram indexes serve both forms).
void containsFilter(benchmark::State &state)
{
    const QString typed = QString::fromUtf8(kTyped[state.range(0)]);
    const QString table = state.range(1) ? QStringLiteral("JCDA003") : QString();
    const SqlCondition c = TextFilter(QStringLiteral("pjmc"), typed, false, Initials::PinyinAndWubi, table);
    const QString sql = QStringLiteral("SELECT id, pjmc FROM JCDA003 WHERE ") + c.text();
    Bench::BareResult r;
    for (auto _ : state)
        r = Bench::bareRun(sql, c.values());
    state.SetLabel(QStringLiteral("typed %1, %2, %3 rows").arg(typed, state.range(1) ? QStringLiteral("table named") : QStringLiteral("no table"))
                       .arg(r.rows).toStdString());
}

// The plate box of the order screens once typing pauses: one key, two keys
// (common and rare), three (rare, and common in the initials) and four, into
// the drop-down's grid.
const char *const kPlates[] = {"1", "J", "A8", "ZZ", "B3H", "ja1", "ja12"};

const QString kPlateColumns = QStringLiteral("cphm, cphm_jm, khbm, khmc, khmc_jm, cx, cp, syxz, yc, cxfl, fdjh, vinh, dph, dh, lxr, dz, "
                                             "yb, bxgs, sbcs");

ListSource plateBoxSource(const QString &typed) { return VehicleOps::plateSource(typed, kPlateColumns); }

// The contains search with the drop-down's bound: what three characters read
// before they were looked up among the plate pieces, and what four or more
// read now.
ListSource plateContainsSource(const QString &typed)
{
    const QString vehicles = QStringLiteral("KHGL003");
    ListSource s;
    s.select = kPlateColumns;
    s.from = vehicles;
    s.where = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), QStringLiteral("MORVIX"))
              && (SqlCondition::contains(QStringLiteral("cphm"), typed, vehicles)
                  || SqlCondition::contains(QStringLiteral("cphm_jm"), typed, vehicles));
    s.orderBy = QStringLiteral("cphm, id");
    s.limit = VehicleOps::kPlateListRows;
    return s;
}

// The typed text's source opened into the drop-down's grid and painted,
// against the same statement read bare, the two alternating which goes
// first (so neither always reads what the other left in the caches); the
// benchmark's time is the program's, "bare_ms" and "ratio" beside it.
template <ListSource (*make)(const QString &)>
void plateKeystroke(benchmark::State &state)
{
    const QString typed = QString::fromUtf8(kPlates[state.range(0)]);
    const ListSource bare = make(typed);
    ListGrid grid;
    grid.setColumns({GridColumn::text("cphm", "车牌号码", 90), GridColumn::text("khmc", "客户名称", 120),
                     GridColumn::text("khbm", "客户编号", 80)});
    grid.setFixedHeight(120);
    grid.show();
    double p = 0, b = 0;
    qint64 iteration = 0, bareRows = 0;
    auto runBare = [&] {
        QElapsedTimer t;
        t.start();
        bareRows = Bench::bareRun(bare.sql(), bare.where.values()).rows;
        b += double(t.nsecsElapsed()) / 1e9;
    };
    for (auto _ : state) {
        const bool bareFirst = iteration++ % 2 == 1;
        if (bareFirst)
            runBare();
        QElapsedTimer t;
        t.start();
        grid.open(make(typed));
        grid.repaint();
        const double s = double(t.nsecsElapsed()) / 1e9;
        if (!bareFirst)
            runBare();
        p += s;
        state.SetIterationTime(s);
    }
    state.counters["bare_ms"] = b * 1000 / double(state.iterations());
    state.counters["ratio"] = b > 0 ? p / b : 0;
    if (bareRows != grid.rowCount())
        state.SkipWithError("the grid and the bare statement read different rows");
    state.SetLabel(QStringLiteral("typed %1, %2 vehicles").arg(typed).arg(grid.rowCount()).toStdString());
}

// What a keystroke read before: every vehicle whose plate or initials
// contain the text, with no bound, on every key.
void plateKeystrokeBefore(benchmark::State &state)
{
    const QString typed = QString::fromUtf8(kPlates[state.range(0)]);
    ListSource s = plateContainsSource(typed);
    s.limit = 0;
    ListGrid grid;
    grid.setColumns({GridColumn::text("cphm", "车牌号码", 90)});
    for (auto _ : state)
        grid.open(s);
    state.SetLabel(QStringLiteral("typed %1, %2 vehicles").arg(typed).arg(grid.rowCount()).toStdString());
}

QList<GridColumn> stockColumns()
{
    return {
        GridColumn::rowNumber().footer(GridFooter::words(QStringLiteral("合计"))),
        GridColumn::text("pjbm", "配件编码").footer(GridFooter::count(QStringLiteral("记录数(%1)"))),
        GridColumn::text("pjmc", "配件名称"), GridColumn::text("cx", "车型"), GridColumn::text("cd", "产地"),
        GridColumn::text("dw", "单位"), GridColumn::text("ck", "仓库"), GridColumn::text("hw", "货位"),
        GridColumn::number("sl", "数量", "0.##").footer(GridFooter::sum("0.##")),
        GridColumn::number("jhdj", "进货单价"), GridColumn::number("xsdj", "销售单价"),
        GridColumn::number("je", "金额").footer(GridFooter::sum("￥,0.00;-￥,0.00")), GridColumn::text("bz", "备注"),
    };
}

void gridOpen(benchmark::State &state)
{
    ListGrid grid;
    grid.setColumns(stockColumns());
    grid.resize(1200, 700);
    grid.show();
    const double before = Bench::peakMiB();
    for (auto _ : state) {
        grid.open(ListSource::shopTable(QStringLiteral("bench_stock"), {}, QStringLiteral("id ASC")));
        benchmark::DoNotOptimize(grid.footerText(11));
        grid.repaint();
    }
    state.counters["peakMiB+"] = Bench::peakMiB() - before;
    state.SetLabel(QStringLiteral("%1 rows, %2").arg(grid.rowCount()).arg(grid.footerText(11)).toStdString());
}

void bareGridRead(benchmark::State &state)
{
    const QString sql = QStringLiteral("SELECT * FROM bench_stock WHERE SOFT_ZFDMC = ? ORDER BY id ASC");
    Bench::BareResult r;
    const double before = Bench::peakMiB();
    for (auto _ : state)
        r = Bench::bareRun(sql, {QStringLiteral("MORVIX")});
    state.counters["peakMiB+"] = Bench::peakMiB() - before;
    state.SetLabel(QStringLiteral("%1 rows").arg(r.rows).toStdString());
}

void gridSort(benchmark::State &state)
{
    const char *field = state.range(0) == 0 ? "pjmc" : "je";
    ListGrid grid;
    grid.setColumns(stockColumns());
    grid.resize(1200, 700);
    grid.show();
    grid.open(ListSource::shopTable(QStringLiteral("bench_stock"), {}, QStringLiteral("id ASC")));
    grid.setCurrentRow(kRows / 2);
    for (auto _ : state) {
        grid.clickTitle(QString::fromLatin1(field));
        grid.repaint();
    }
    state.SetLabel(QStringLiteral("by %1, %2 rows").arg(QString::fromLatin1(field)).arg(grid.rowCount()).toStdString());
}

void readRows(benchmark::State &state)
{
    const QString sql = QStringLiteral("SELECT * FROM bench_stock WHERE SOFT_ZFDMC = ? ORDER BY id ASC");
    int rows = 0;
    const double before = Bench::peakMiB();
    for (auto _ : state) {
        const RowSet r = RowSet::read(Db::kConn, sql, {QStringLiteral("MORVIX")});
        rows = r.rowCount();
    }
    state.counters["peakMiB+"] = Bench::peakMiB() - before;
    state.SetLabel(QStringLiteral("%1 rows").arg(rows).toStdString());
}

void registerAll(const QString &engine)
{
    const std::string e = engine.toStdString();
    const std::string n = kRows >= 1000000 ? QStringLiteral("%1M").arg(kRows / 1000000).toStdString()
                                           : QStringLiteral("%1k").arg(kRows / 1000).toStdString();
    auto add = [&](const std::string &name, void (*fn)(benchmark::State &)) {
        return benchmark::RegisterBenchmark((e + "/" + name + n).c_str(), fn)->Unit(benchmark::kMillisecond);
    };
    // Memory first, while the process has not yet held the larger sets.
    add("BareGridRead", bareGridRead)->Iterations(3);
    add("ReadRows", readRows)->Iterations(3);
    add("GridOpen", gridOpen)->Iterations(3);
    add("GridSort", gridSort)->Arg(0)->Arg(1)->Iterations(kRows >= 1000000 ? 4 : 10);
    add("BarePickerQuery", barePickerQuery)->DenseRange(0, 4);
    add("PickerQuery", pickerQuery)->DenseRange(0, 4);
    add("BarePickListRead", barePickListRead);
    add("PickListRead", pickListRead);
    add("PickListFirstRead", pickListFirstRead);
    add("PickListKeystroke", pickListKeystroke)->DenseRange(0, 4);
    add("PlateKeystrokeBefore", plateKeystrokeBefore)->DenseRange(0, 6)->Iterations(5);
    add("PlateKeystrokeContains", plateKeystroke<plateContainsSource>)->DenseRange(4, 6)->UseManualTime();
    add("PlateKeystroke", plateKeystroke<plateBoxSource>)->DenseRange(0, 6)->UseManualTime();
    add("ContainsFilter", containsFilter)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})->Iterations(5);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    LoginContext().ShopCode = QStringLiteral("MORVIX");
    kRows = Bench::rowsWanted(100000);
    return Bench::runOnScratchDatabase([](Bench::ScratchDatabase &db) {
        createData();
        Sql::exec(QStringLiteral("ANALYZE"));
        registerAll(db.engine());
    });
}
