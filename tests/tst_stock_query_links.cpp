// The stock lists' print through the stock template, the stock query's
// history popups of the current row, and the old catalogue windows of moves
// and write-offs.
#include "TestSupport.h"

#include "core/data/Db.h"
#include "purchasing/PartHistoryWindow.h"
#include "report/ReportPrinter.h"
#include "report/ReportRenderer.h"
#include "stock/TForm_kcgl_kccx.h"
#include "stock/TForm_kcgl_pjbs.h"
#include "stock/TForm_kcgl_pjqh.h"
#include "stock/TForm_kcgl_pjtc.h"
#include "toolkit/ListGrid.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

using namespace TestSupport;

namespace {
// Every stock and catalogue row inserted in these tests carries this value in SOFT_ZFDMC.
const QString kShop = QStringLiteral("MORVIX");

// The part code is built from the id, so id 1 becomes P1. The lower limit kcxx is fixed at 3,
// which puts a quantity of 1 under it and 8 above it.
void addRow(qint64 id, const QString &name, const QString &sl, const QString &ckBs, const QString &jjkcBs)
{
    Sql::exec("INSERT INTO KCGL001 (id, pjbm, pjmc, cx, cd, ck, sl, kcxx, ck_bs, jjkc_bs, SOFT_ZFDMC)"
              " VALUES (?, ?, ?, '轿车', '国产', '一号库', ?, 3, ?, ?, ?)",
              {id, QStringLiteral("P%1").arg(id), name, Decimal::fromString(sl).toVariant(), ckBs, jjkcBs, kShop});
}
} // namespace

// The windows run against one database that lives for the whole class, while the stock rows are
// rebuilt before each data row. Each test drives its window through buttons, menu actions and
// grids, then compares what reached the print handler, the modal spy or the grid.
class TestStockQueryLinks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx168@*qx170@*qx171@*qx205@"});
        loginAs("店长", "boss");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // Ids 1 and 2 are reused for each data row, so the previous pair has to go first. The two
        // flags are crossed between the rows, which lets each popup meet both a 0 and a 1.
        Sql::exec("DELETE FROM KCGL001");
        addRow(1, "刹车片", "1", "0", "1");
        addRow(2, "机油", "8", "1", "0");
    }
    // Runs after a failed check too. The handler installed by the print test refers to a local
    // list and must not outlive that test.
    void cleanup() { ReportPrinter::setOutputHandler({}); }

    void printsThroughStockTemplate_data()
    {
        QTest::addColumn<bool>("shortage");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("stock query") << false << "库存清单" << QStringList({"刹车片", "机油"});
        QTest::newRow("shortage list") << true << "库存缺货清单" << QStringList({"刹车片"});
    }
    // The print lists the rows of the list's own query under its title.
    void printsThroughStockTemplate()
    {
        QFETCH(bool, shortage);
        QFETCH(QString, title);
        QFETCH(QStringList, names);
        QList<RenderedReport> printed;
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            printed << r;
            return true;
        });
        std::unique_ptr<QDialog> w;
        if (shortage) {
            // No query button is pressed on this branch: showing the window has to be enough for
            // the print to find its row.
            w = std::make_unique<TForm_kcgl_pjqh>();
            w->show();
        } else {
            auto *q = new TForm_kcgl_kccx;
            w.reset(q);
            w->show();
            clickButton(w.get(), "BtnPrint"); // nothing queried yet: nothing printed
            QVERIFY(printed.isEmpty());
            clickButton(w.get(), "Btn_cx");
            child<ListGrid>(w.get(), "GridEh_kc")->clickTitle("sl"); // a title sort is not carried over
            // Ascending quantities (1, 8) give the same order as the expected names, so only a
            // descending sort could show up in the print.
            child<ListGrid>(w.get(), "GridEh_kc")->clickTitle("sl");
        }
        clickButton(w.get(), "BtnPrint");
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed.first().pages.first().textsOf("f_pjmc"), names);
        // Neither title is a suffix of the other, so this check also tells the two lists apart.
        QVERIFY(printed.first().pages.first().textsOf("lbTitle").first().endsWith(title));
    }

    void historyPopups_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("warehouse");
        // Row 0 is id 1, with ck_bs 0 and jjkc_bs 1. Receipts go by ck_bs and so expect the
        // warehouse, while sales go by jjkc_bs and expect it blank for the same row.
        QTest::newRow("receipts, ck_bs 0") << "MenuItem1" << "TForm_jhgl_rkd_lscx" << 0 << "一号库";
        QTest::newRow("receipts, ck_bs 1") << "MenuItem1" << "TForm_jhgl_rkd_lscx" << 1 << "";
        QTest::newRow("sales, jjkc_bs 1") << "MenuItem2" << "TForm_xsgl_xsd_lscx" << 0 << "";
        QTest::newRow("sales, jjkc_bs 0") << "MenuItem2" << "TForm_xsgl_xsd_lscx" << 1 << "一号库";
    }
    // The popups take the current row's part and, unless the row is kept
    // apart, its warehouse.
    void historyPopups()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(int, row);
        QFETCH(QString, warehouse);
        TForm_kcgl_kccx w;
        w.show();
        ModalSpy modal;
        QStringList seen;
        // The cast is unchecked, so both popups must derive from PartHistoryWindow. The fields are
        // copied here, while the popup is still open.
        modal.script << [&](QWidget *d) {
            auto *h = static_cast<PartHistoryWindow *>(d);
            seen << h->PartCode << h->PartName << h->PartModel << h->PartOrigin << h->PartWarehouse;
            return 0;
        };
        child<QAction>(&w, item)->trigger(); // closed list: nothing opens
        QVERIFY(modal.shown.isEmpty());
        clickButton(&w, "Btn_cx");
        auto *grid = child<ListGrid>(&w, "GridEh_kc");
        grid->setCurrentRow(row);
        child<QAction>(&w, item)->trigger();
        QCOMPARE(modal.shown, QStringList({window}));
        const QString name = grid->text("pjmc");
        // Code and name come from the grid's current row, for example P2 and 机油 for row 1; model
        // and origin are the constants addRow writes.
        QCOMPARE(seen, QStringList({grid->text("pjbm"), name, "轿车", "国产", warehouse}));
    }

    void catalogueWindows_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        QTest::newRow("moves") << "TForm_kcgl_pjtc" << "配件调仓";
        QTest::newRow("write-offs") << "TForm_kcgl_pjbs" << "配件报损";
    }
    // Every catalogue part by name, whatever the boxes hold.
    void catalogueWindows()
    {
        QFETCH(QString, key);
        QFETCH(QString, caption);
        // init() does not clear this table, so without the delete the second data row would find
        // four parts.
        Sql::exec("DELETE FROM JCDA001");
        // B2 goes in before A1, so a list in plain insertion order would fail the first-row check
        // below.
        Sql::exec("INSERT INTO JCDA001 (pjbm, pjmc, ckjj, SOFT_ZFDMC) VALUES ('B2', '机油', 12.5, ?)", {kShop});
        Sql::exec("INSERT INTO JCDA001 (pjbm, pjmc, ckjj, SOFT_ZFDMC) VALUES ('A1', '刹车片', 3, ?)", {kShop});
        std::unique_ptr<StockCatalogueWindow> w;
        if (key == "TForm_kcgl_pjtc")
            w = std::make_unique<TForm_kcgl_pjtc>();
        else
            w = std::make_unique<TForm_kcgl_pjbs>();
        QCOMPARE(w->windowTitle(), caption);
        w->show();
        // ZZZ matches neither part, so a window that applied the box would show no rows instead of
        // two.
        setInput(w.get(), "pjbm", "ZZZ");
        clickButton(w.get(), "Btn_cx");
        auto *grid = child<ListGrid>(w.get(), "GridEh_pj");
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->text("pjmc"), QString("刹车片"));
        // Row 1 is 机油, whose stored 12.5 must be displayed with two decimals.
        QCOMPARE(grid->listModel()->displayText(1, grid->columnOf("ckjj")), QString("12.50"));
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestStockQueryLinks)
#include "tst_stock_query_links.moc"
