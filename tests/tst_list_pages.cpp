// Lists read by page: the first screenful read at once, more as the grid
// scrolls, footers from one aggregate statement while rows are still to be
// read, every row for sorting, printing and exporting, and a list left open
// while its data changes.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/data/Db.h"
#include "core/data/Dialect.h"
#include "repair/TForm_wxgl_ls_ccjs.h"
#include "stock/StockFilter.h"
#include "stock/StockLists.h"
#include "stock/TForm_kcgl_kccx.h"
#include "toolkit/Export.h"
#include "toolkit/GridPrinter.h"
#include "toolkit/ListGrid.h"
#include "toolkit/NumberFormat.h"
#include "report/Report.h"

#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

namespace {

constexpr int kRows = 2500;
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");

// kRows rows of the shop and a few of another; je of row i is i * 0.37.
void createItems()
{
    Sql::exec(Dialect::of(Db::database()).expandDdl(QStringLiteral(
        "CREATE TABLE tst_items (id {{ID}}, SOFT_ZFDMC TEXT DEFAULT '', bm TEXT DEFAULT '', mc TEXT DEFAULT '', "
        "je {{MONEY}}, sl {{MONEY}})")));
    Sql::exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO tst_items (SOFT_ZFDMC, bm, mc, je, sl) "
                             "SELECT 'MORVIX', 'B' || CAST(10000 + i AS TEXT), 'M' || CAST(i % 97 AS TEXT), i * 0.37, i % 5 FROM n")
                  .arg(kRows));
    Sql::exec(QStringLiteral("INSERT INTO tst_items (SOFT_ZFDMC, bm, mc, je, sl) VALUES ('OTHER', 'Z', 'Z', 1000, 1)"));
}

QList<GridColumn> itemColumns()
{
    return {
        GridColumn::rowNumber().footer(GridFooter::words(QStringLiteral("合计"))),
        GridColumn::text("bm", QStringLiteral("编码"), 80).footer(GridFooter::count(QStringLiteral("记录数(%1)"))),
        GridColumn::text("mc", QStringLiteral("名称")),
        GridColumn::number("je", QStringLiteral("金额")).footer(GridFooter::sum(kMoney)),
        GridColumn::number("sl", QStringLiteral("数量"), QStringLiteral("0.##")).footer(GridFooter::sum(QStringLiteral("0.##"))),
    };
}

ListSource pagedItems()
{
    ListSource s = ListSource::shopTable(QStringLiteral("tst_items"), {}, QStringLiteral("id DESC"));
    s.select = QStringLiteral("id, bm, mc, je, sl");
    s.byPage = true;
    return s;
}

// The shop's sum of `column` by a statement of its own, as the footer shows it.
QString sumBySql(const QString &column, const QString &format)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT SUM(%1) FROM tst_items WHERE SOFT_ZFDMC = 'MORVIX'").arg(column));
    q.next();
    return FormatNumber(q.dec(0), format);
}

QStringList column(const ListGrid &g, const QString &field)
{
    QStringList out;
    for (int r = 0; r < g.rowCount(); ++r)
        out << g.listModel()->text(r, field);
    return out;
}

QList<qint64> ids(const ListGrid &g)
{
    QList<qint64> out;
    for (int r = 0; r < g.rowCount(); ++r)
        out << g.listModel()->value(r, QStringLiteral("id")).toLongLong();
    return out;
}

QList<qint64> shopIdsBySql()
{
    QList<qint64> out;
    SqlQuery q;
    q.run(QStringLiteral("SELECT id FROM tst_items WHERE SOFT_ZFDMC = 'MORVIX' ORDER BY id DESC"));
    while (q.next())
        out << q.integer(0);
    return out;
}

// The list's ids read through the model a page at a time to the end.
QList<qint64> idsByPage(const ListSource &source)
{
    ListModel m;
    m.open(source);
    while (m.canFetchMore())
        m.fetchMore();
    QList<qint64> out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.value(r, QStringLiteral("id")).toLongLong();
    return out;
}

// The same select read whole by the engine, in its own order.
QList<qint64> idsWhole(const ListSource &source)
{
    QList<qint64> out;
    SqlQuery q;
    q.run(source.sql(), source.where.values());
    while (q.next())
        out << q.integer(0);
    return out;
}

// The shop's rows with a column whose every value costs a scan of the
// table: the footers' sum of it takes long, the first page does not.
ListSource slowTotalsItems()
{
    ListSource s;
    s.select = QStringLiteral("id, bm, mc, je, sl, "
                              "(SELECT COUNT(*) FROM tst_items b WHERE b.mc <> a.mc AND b.je > a.je - 500) AS slow");
    s.from = QStringLiteral("tst_items a");
    s.where = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), QStringLiteral("MORVIX"));
    s.orderBy = QStringLiteral("id DESC");
    s.byPage = true;
    return s;
}

QList<GridColumn> slowColumns()
{
    QList<GridColumn> c = itemColumns();
    c << GridColumn::number("slow", QStringLiteral("慢"), QStringLiteral("0")).footer(GridFooter::sum(QStringLiteral("0")));
    return c;
}

} // namespace

class TestListPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }
    void init()
    {
        m_db = std::make_unique<FreshDatabase>();
        createItems();
        LoginContext().ShopCode = QStringLiteral("MORVIX");
    }
    void cleanup() { m_db.reset(); }

    // The first screenful is read and no more; the footers are the sums of
    // every row while only that page is held.
    void firstPageAndFootersOfAllRows()
    {
        ListGrid grid;
        grid.setColumns(itemColumns());
        grid.open(pagedItems());
        ListModel *m = grid.listModel();
        QCOMPARE(m->rows().rowCount(), ListModel::kFirstRows); // rows read
        QCOMPARE(grid.rowCount(), ListModel::kFirstRows);
        QVERIFY(!m->isComplete());
        QVERIFY(m->canFetchMore());
        QCOMPARE(grid.text("bm"), QStringLiteral("B%1").arg(10000 + kRows)); // newest first

        // The totals are counted aside: the footers say so until they come.
        QVERIFY(m->isCounting());
        QCOMPARE(grid.footerText("bm"), QStringLiteral("统计中…"));
        QCOMPARE(grid.footerText("je"), QStringLiteral("统计中…"));
        QCOMPARE(grid.footerText(0), QStringLiteral("合计")); // words stay
        QTRY_VERIFY(!m->isCounting());
        QCOMPARE(grid.footerText("bm"), QStringLiteral("记录数(%1)").arg(kRows));
        QCOMPARE(grid.footerText("je"), sumBySql("je", kMoney));
        QCOMPARE(grid.footerText("sl"), sumBySql("sl", "0.##"));
        QCOMPARE(m->totalRows(), kRows);
        // A field without a footer is summed by an aggregate too.
        QCOMPARE(FormatNumber(m->sum("id"), "0"), sumBySql("id", "0"));
        QCOMPARE(m->rows().rowCount(), ListModel::kFirstRows); // still one page

        // Reading on: a further batch at a time, then the rest.
        m->fetchMore();
        QCOMPARE(m->rows().rowCount(), ListModel::kFirstRows + ListModel::kMoreRows);
        QCOMPARE(grid.rowCount(), ListModel::kFirstRows + ListModel::kMoreRows);
        m->fetchAll();
        QVERIFY(m->isComplete());
        QVERIFY(!m->canFetchMore());
        QCOMPARE(ids(grid), shopIdsBySql());
        // Summed from the rows now, the same.
        QCOMPARE(grid.footerText("je"), sumBySql("je", kMoney));
        QCOMPARE(grid.footerText("bm"), QStringLiteral("记录数(%1)").arg(kRows));
    }

    // The view asks for more rows when it is scrolled to the end, not before.
    void scrollingFetchesMore()
    {
        ListGrid grid;
        grid.setColumns(itemColumns());
        grid.resize(600, 300);
        grid.open(pagedItems());
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCoreApplication::processEvents();
        QCOMPARE(grid.rowCount(), ListModel::kFirstRows);
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY2(grid.rowCount() > ListModel::kFirstRows, qPrintable(QString::number(grid.rowCount())));
        QVERIFY(grid.rowCount() < kRows);
        const QList<qint64> shown = ids(grid);
        QCOMPARE(shown, shopIdsBySql().mid(0, shown.size()));
        // Ctrl+End goes to the last row read; reading on reaches the end.
        while (grid.listModel()->canFetchMore()) {
            grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
        }
        QCOMPARE(grid.rowCount(), kRows);
    }

    // Sorting, printing and exporting use every row, not the page read.
    void sortPrintExportGiveAllRows_data()
    {
        QTest::addColumn<QString>("use");
        QTest::newRow("sort") << "sort";
        QTest::newRow("print") << "print";
        QTest::newRow("export") << "export";
    }
    void sortPrintExportGiveAllRows()
    {
        QFETCH(QString, use);
        ListGrid grid;
        grid.setColumns(itemColumns());
        grid.open(pagedItems());
        QCOMPARE(grid.rowCount(), ListModel::kFirstRows);
        if (use == "sort") {
            grid.clickTitle("je");
            QCOMPARE(grid.rowCount(), kRows);
            QCOMPARE(grid.listModel()->text(0, "bm"), QStringLiteral("B10001")); // the smallest amount
            QCOMPARE(grid.listModel()->text(kRows - 1, "bm"), QStringLiteral("B%1").arg(10000 + kRows));
        } else if (use == "print") {
            const Report r = GridReport(&grid, QStringLiteral("列表"));
            QCOMPARE(r.sectionRows(QStringLiteral("detail")).rows.size(), kRows);
        } else {
            QTemporaryDir dir;
            const QString path = dir.filePath("all.csv");
            QCOMPARE(WriteGridFile(&grid, ExportFormat::Csv, path), QString());
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
            QCOMPARE(lines.size(), kRows + 1); // the titles and every row
        }
        QVERIFY(grid.listModel()->isComplete());
        QCOMPARE(grid.footerText("je"), sumBySql("je", kMoney));
    }

    // Rows changed, added and removed after the list was opened, on the
    // program's connection and on another: reading on shows the rows as
    // they were when the list was opened, each once, in order, with the
    // footers of those rows.
    void staleListReadsOnConsistently()
    {
        ListGrid grid;
        grid.setColumns(itemColumns());
        grid.open(pagedItems());
        const QList<qint64> before = shopIdsBySql();
        const QString sumBefore = sumBySql("je", kMoney);
        QTRY_COMPARE(grid.footerText("je"), sumBefore);
        grid.listModel()->fetchMore();

        // On the program's connection: rows not read yet deleted, new rows
        // added (they would come first), amounts changed.
        Sql::exec(QStringLiteral("DELETE FROM tst_items WHERE SOFT_ZFDMC = 'MORVIX' AND id % 7 = 0"));
        Sql::exec(QStringLiteral("INSERT INTO tst_items (SOFT_ZFDMC, bm, mc, je, sl) VALUES ('MORVIX', 'NEW', 'N', 5, 1)"));
        Sql::exec(QStringLiteral("UPDATE tst_items SET je = je + 1 WHERE SOFT_ZFDMC = 'MORVIX'"));
        {
            Workstation other(QStringLiteral("tst_pages_other"), m_db->locator());
            SqlQuery q(other.db());
            q.run(QStringLiteral("DELETE FROM tst_items WHERE SOFT_ZFDMC = 'MORVIX' AND id % 11 = 0"));
        }
        QVERIFY(shopIdsBySql() != before);

        grid.listModel()->fetchMore();
        grid.listModel()->fetchAll();
        const QList<qint64> shown = ids(grid);
        QCOMPARE(shown.size(), before.size());
        QCOMPARE(shown, before);
        QCOMPARE(QSet<qint64>(shown.begin(), shown.end()).size(), shown.size());
        QCOMPARE(grid.footerText("je"), sumBefore); // the rows as read
        QVERIFY(!column(grid, "bm").contains("NEW"));

        // Opened again, the list shows the data as it is now.
        grid.open(pagedItems());
        grid.listModel()->fetchAll();
        QCOMPARE(ids(grid), shopIdsBySql());
        QCOMPARE(grid.footerText("je"), sumBySql("je", kMoney));
    }

    // The database closed under an open list (switched away): reading on
    // fails loudly, once, and the rows read stay.
    void closedDatabaseEndsReadingLoudly()
    {
        MessageSpy spy;
        ListGrid grid;
        grid.setColumns(itemColumns());
        grid.open(pagedItems());
        QTRY_COMPARE(grid.footerText("je"), sumBySql("je", kMoney));
        Db::close(Db::kConn);
        grid.listModel()->fetchMore();
        QCOMPARE(spy.shown.size(), 1);
        QCOMPARE(grid.rowCount(), ListModel::kFirstRows);
        QVERIFY(!grid.listModel()->canFetchMore());
        QVERIFY(!grid.listModel()->isComplete());
        grid.listModel()->fetchMore(); // nothing more, no second message
        QCOMPARE(spy.shown.size(), 1);
        QVERIFY_THROWS_EXCEPTION(DbError, grid.listModel()->fetchAll());
        grid.close();
    }

    // A list shorter than a page is read whole and sums its rows.
    void shortListIsComplete()
    {
        ListGrid grid;
        grid.setColumns(itemColumns());
        ListSource s = pagedItems();
        s.where = s.where && SqlCondition::raw(QStringLiteral("id <= 30"));
        grid.open(s);
        QCOMPARE(grid.rowCount(), 30);
        QVERIFY(grid.listModel()->isComplete());
        QCOMPARE(grid.footerText("bm"), QStringLiteral("记录数(30)"));
    }

    // Readers are reused: opening lists again and again keeps two idle
    // reader connections (the rows' and the footers'), not two per list.
    void readersAreReused()
    {
        const int connections = QSqlDatabase::connectionNames().size();
        for (int i = 0; i < 5; ++i) {
            ListGrid grid;
            grid.setColumns(itemColumns());
            grid.open(pagedItems());
            QVERIFY(!grid.listModel()->isComplete());
            QTRY_VERIFY(!grid.listModel()->isCounting());
        }
        QVERIFY(QSqlDatabase::connectionNames().size() <= connections + 2);
    }

    // The stock query as a screen: a page of the shop's stock, the count
    // and sums of all of it, the export with every row; its statement reads
    // the grid's columns only.
    void stockQueryReadsByPage()
    {
        Sql::exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 450) "
                                 "INSERT INTO KCGL001 (SOFT_ZFDMC, pjbm, pjmc, ck, sl, xsdj, jhdj) "
                                 "SELECT 'MORVIX', 'P' || CAST(1000 + i AS TEXT), 'N' || CAST(1000 + i AS TEXT), '主库', i % 9, 2.5, "
                                 "1 FROM n"));
        TForm_kcgl_kccx w;
        w.show();
        w.findChild<QPushButton *>(QStringLiteral("Btn_cx"))->click();
        auto *grid = w.findChild<ListGrid *>(QStringLiteral("GridEh_kc"));
        QCOMPARE(grid->rowCount(), ListModel::kFirstRows);
        QVERIFY(!grid->listModel()->source().select.contains(QLatin1Char('*')));
        QTRY_COMPARE(grid->footerText("pjbm"), QStringLiteral("记录数(450)"));
        SqlQuery q;
        q.run(QStringLiteral("SELECT SUM(sl), SUM(xsje) FROM KCGL001"));
        q.next();
        QCOMPARE(grid->footerText("sl"), FormatNumber(q.dec(0), "#.##"));
        QCOMPARE(grid->footerText("xsje"), FormatNumber(q.dec(1), "￥,0.00;-￥,0.00"));
        QTemporaryDir dir;
        QCOMPARE(WriteGridFile(grid, ExportFormat::Csv, dir.filePath("kc.csv")), QString());
        QCOMPARE(grid->rowCount(), 450);
    }

    // The long lists of the query screens are read by page and name their
    // columns.
    void longListsReadByPage()
    {
        TForm_wxgl_ls_ccjs settled;
        const ListSource orders = settled.listSource();
        QVERIFY(orders.readsByPage());
        QVERIFY(!orders.select.contains(QLatin1Char('*')));
        StockFilter f;
        QVERIFY(StockLists::stockQuery(f, {QStringLiteral("pjbm")}).readsByPage());
        f.pjmc = QStringLiteral("N1"); // typed: a short list, read at once
        QVERIFY(!StockLists::stockQuery(f, {QStringLiteral("pjbm")}).readsByPage());
        QVERIFY(StockLists::stockQueryLimits(true, {QStringLiteral("pjbm")}).readsByPage());
    }

    // Each page after the first starts after the last row read, by the
    // values of the order's columns: read to the end it gives the rows of
    // one whole read, each once, in the same order, with ties in the first
    // columns, empty values in them (sorted first by SQLite, last by
    // PostgreSQL, either way as the engine sorts them) and both directions.
    void pagesAfterTheLastRowGiveTheWholeList_data()
    {
        QTest::addColumn<QString>("order");
        QTest::newRow("key descending") << "id DESC";
        QTest::newRow("key ascending") << "id ASC";
        QTest::newRow("ties and empties, ascending") << "mc, id ASC";
        QTest::newRow("ties and empties, descending") << "mc DESC, id DESC";
        QTest::newRow("directions mixed") << "mc ASC, id DESC";
        QTest::newRow("numbers with empties") << "je DESC, id ASC";
        QTest::newRow("three columns") << "sl DESC, mc ASC, id ASC";
        QTest::newRow("empties in the second column") << "sl, bm DESC, id DESC";
        QTest::newRow("qualified names") << "tst_items.mc, tst_items.id";
    }
    void pagesAfterTheLastRowGiveTheWholeList()
    {
        QFETCH(QString, order);
        // Empty names and amounts and codes here and there; names of 97
        // values give groups of ties longer than a page.
        Sql::exec(QStringLiteral("UPDATE tst_items SET mc = NULL WHERE id % 13 = 0"));
        Sql::exec(QStringLiteral("UPDATE tst_items SET je = NULL WHERE id % 17 = 0"));
        Sql::exec(QStringLiteral("UPDATE tst_items SET bm = NULL WHERE id % 3 = 0"));
        Sql::exec(QStringLiteral("UPDATE tst_items SET mc = 'SAME' WHERE id > 1000 AND id <= 2300"));
        ListSource s = pagedItems();
        s.orderBy = order;
        const QList<qint64> whole = idsWhole(s);
        QCOMPARE(whole.size(), kRows);
        const QList<qint64> paged = idsByPage(s);
        QCOMPARE(paged, whole);
        // Read on in one go after the first page, and after a further one.
        for (int pages : {0, 1}) {
            ListModel m;
            m.open(s);
            for (int i = 0; i < pages; ++i)
                m.fetchMore();
            m.fetchAll();
            QList<qint64> all;
            for (int r = 0; r < m.rowCount(); ++r)
                all << m.value(r, QStringLiteral("id")).toLongLong();
            QCOMPARE(all, whole);
        }
    }

    // On PostgreSQL the pages after the first come from one cursor over the
    // whole list, the next page asked for ahead while the last is shown: a
    // select run between two pages, reading the rest in one go, and ending
    // the reading with a page still on its way lose no row and give the
    // reader back clean.
    void pagesComeFromOneCursorReadAhead()
    {
        if (!Dialect::of(Db::database()).isPostgres())
            QSKIP("PostgreSQL's cursor");
        const QString cursors = QStringLiteral("SELECT COUNT(*) FROM pg_cursors WHERE name = 'tarn_pager_rest'");
        const ListSource s = pagedItems();
        const auto ids = [](const RowSet &set) {
            QList<qint64> out;
            for (int r = 0; r < set.rowCount(); ++r)
                out << set.integer(r, set.fieldIndex(QStringLiteral("id")));
            return out;
        };
        const QList<qint64> whole = idsWhole(s);
        for (bool endEarly : {false, true}) {
            RowSet set;
            auto pager = RowSet::Pager::open(s.connection, s.sqlOrderedBy(QString()), s.orderBy, s.where.values(), set, 200);
            QVERIFY(pager);
            for (int page = 0; page < 3; ++page)
                pager->read(set, 100);
            QCOMPARE(pager->readOther(cursors, {}).integer(0, 0), qint64(1));
            pager->read(set, 100);
            QCOMPARE(ids(set), whole.mid(0, 600));
            if (endEarly) {
                pager.reset(); // a page asked for ahead is still on its way
            } else {
                pager->read(set, -1);
                QVERIFY(pager->atEnd());
                QCOMPARE(ids(set), whole);
            }
        }
        // At most two idle readers are kept: two readings at once take
        // every one of them; neither holds a cursor or a command in progress.
        RowSet next, other;
        auto again = RowSet::Pager::open(s.connection, s.sqlOrderedBy(QString()), s.orderBy, s.where.values(), next, 10);
        auto beside = RowSet::Pager::open(s.connection, s.sqlOrderedBy(QString()), s.orderBy, s.where.values(), other, 10);
        QVERIFY(again && beside);
        QCOMPARE(again->readOther(cursors, {}).integer(0, 0) + beside->readOther(cursors, {}).integer(0, 0), qint64(0));
        again->read(next, 50);
        QCOMPARE(ids(next), whole.mid(0, 60));
    }

    // An order whose columns are not all in the result is read on by
    // offset, still whole.
    void orderOutsideTheResultReadsOn()
    {
        ListSource s = pagedItems();
        s.select = QStringLiteral("id, bm, je");
        s.orderBy = QStringLiteral("mc DESC, id ASC");
        QCOMPARE(idsByPage(s), idsWhole(s));
    }

    // The footers are counted on a thread of their own: the first rows are
    // in the grid and painted, and the window goes on (scrolling reads on,
    // a sort reads the rest) while a slow count runs; the count then fills
    // the footers.
    void firstRowsDoNotWaitForTheFooters()
    {
        ListGrid grid;
        grid.setColumns(slowColumns());
        grid.resize(700, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.open(slowTotalsItems());
        ListModel *m = grid.listModel();
        QCOMPARE(grid.rowCount(), ListModel::kFirstRows);
        QVERIFY(m->isCounting());
        QCoreApplication::processEvents();
        QVERIFY(!grid.viewport()->grab().isNull());
        QCOMPARE(grid.footerText("slow"), QStringLiteral("统计中…"));
        // Reading on while the count runs.
        m->fetchMore();
        QCOMPARE(grid.rowCount(), ListModel::kFirstRows + ListModel::kMoreRows);
        QTRY_VERIFY_WITH_TIMEOUT(!m->isCounting(), 60000);
        SqlQuery q;
        q.run(QStringLiteral("SELECT SUM(slow) FROM (%1) t").arg(slowTotalsItems().sqlOrderedBy(QString())), {QStringLiteral("MORVIX")});
        q.next();
        QCOMPARE(grid.footerText("slow"), FormatNumber(q.dec(0), "0"));
        QCOMPARE(grid.footerText("bm"), QStringLiteral("记录数(%1)").arg(kRows));

        // A sort during a count reads every row and sums them itself.
        grid.open(slowTotalsItems());
        QVERIFY(m->isCounting());
        grid.clickTitle("je");
        QVERIFY(!m->isCounting());
        QVERIFY(m->isComplete());
        QCOMPARE(grid.footerText("slow"), FormatNumber(q.dec(0), "0"));
    }

    // Closing the list, reopening it, destroying the grid or closing the
    // database while the count runs: nothing waits for the count, nothing
    // breaks, no reader is left behind, and a count that ends after its
    // list is gone changes nothing.
    void closingDuringTheCountIsSafe_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close") << "close";
        QTest::newRow("reopen") << "reopen";
        QTest::newRow("destroy") << "destroy";
        QTest::newRow("database") << "database";
    }
    void closingDuringTheCountIsSafe()
    {
        QFETCH(QString, how);
        const int connections = QSqlDatabase::connectionNames().size();
        for (int round = 0; round < 8; ++round) {
            auto grid = std::make_unique<ListGrid>();
            grid->setColumns(slowColumns());
            grid->open(slowTotalsItems());
            QVERIFY(grid->listModel()->isCounting());
            if (round % 2 == 1) // sometimes after the count has begun
                QTest::qWait(20);
            if (how == "close") {
                grid->close();
                QVERIFY(!grid->listModel()->isCounting());
                QCOMPARE(grid->footerText("slow"), QString());
            } else if (how == "reopen") {
                grid->open(slowTotalsItems()); // the first count stopped, a second begun
                QVERIFY(grid->listModel()->isCounting());
                QCOMPARE(grid->rowCount(), ListModel::kFirstRows);
            } else if (how == "destroy") {
                grid.reset();
            } else {
                Db::close(Db::kConn);
                QVERIFY_THROWS_EXCEPTION(DbError, grid->listModel()->fetchAll());
                grid.reset();
                Db::open(Db::kConn, m_db->locator());
            }
            QTest::qWait(5);
        }
        // The stopped counts end and give their readers back.
        QTRY_VERIFY_WITH_TIMEOUT(QSqlDatabase::connectionNames().size() <= connections + 2, 30000);
        ListGrid grid;
        grid.setColumns(itemColumns());
        grid.open(pagedItems());
        QTRY_COMPARE(grid.footerText("je"), sumBySql("je", kMoney));
    }

    // A count that fails says so once, and the footers stay empty.
    void failedCountIsShown()
    {
        MessageSpy spy;
        ListGrid grid;
        QList<GridColumn> c = itemColumns();
        c << GridColumn::text("bad", QStringLiteral("坏")).footer(GridFooter::sum(QStringLiteral("0")));
        grid.setColumns(c);
        ListSource s = pagedItems();
        // A text that is not a number cannot be summed by PostgreSQL;
        // SQLite sums it as 0, so the footer must not fail there.
        s.select = QStringLiteral("id, bm, mc, je, sl, bm AS bad");
        grid.open(s);
        QTRY_VERIFY(!grid.listModel()->isCounting());
        if (Dialect::of(Db::database()).isSqlite()) {
            QCOMPARE(spy.shown.size(), 0);
            QCOMPARE(grid.footerText("bm"), QStringLiteral("记录数(%1)").arg(kRows));
        } else {
            QCOMPARE(spy.shown.size(), 1);
            QCOMPARE(grid.footerText("bm"), QString());
            QCOMPARE(grid.footerText("je"), QString());
        }
        QCOMPARE(grid.rowCount(), ListModel::kFirstRows); // the rows stay
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestListPages)
#include "tst_list_pages.moc"
