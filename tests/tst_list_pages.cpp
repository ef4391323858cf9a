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
        QCOMPARE(grid.footerText("je"), sumBefore);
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
        QCOMPARE(grid.footerText("je"), sumBySql("je", kMoney));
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

    // Readers are reused: opening lists again and again keeps one idle
    // reader connection, not one per list.
    void readersAreReused()
    {
        const int connections = QSqlDatabase::connectionNames().size();
        for (int i = 0; i < 5; ++i) {
            ListGrid grid;
            grid.setColumns(itemColumns());
            grid.open(pagedItems());
            QVERIFY(!grid.listModel()->isComplete());
        }
        QVERIFY(QSqlDatabase::connectionNames().size() <= connections + 1);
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
        QCOMPARE(grid->footerText("pjbm"), QStringLiteral("记录数(450)"));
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

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestListPages)
#include "tst_list_pages.moc"
