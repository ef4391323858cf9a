// The grid printer: the shown columns in their order, fitted to the page
// width, the rows as sorted with the grid's texts, the footer line and the
// title on the page; preview or print by printpreview; a PDF file.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/data/Dialect.h"
#include "report/ReportPrinter.h"
#include "report/ReportRenderer.h"
#include "toolkit/GridPrinter.h"
#include "toolkit/ListGrid.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

namespace {

// The shop code stored in each row is the one init() puts into LoginContext. expandDdl fills in
// the {{ID}} and {{MONEY}} placeholders for the database in use.
void createItems()
{
    Sql::exec(Dialect::of(Db::database()).expandDdl(QStringLiteral(
        "CREATE TABLE tst_items (id {{ID}}, SOFT_ZFDMC TEXT DEFAULT '', bm TEXT DEFAULT '', mc TEXT DEFAULT '', "
        "je {{MONEY}}, bz TEXT DEFAULT '')")));
    // Sorting by amount gives A3, A1, A2, which differs from the insertion order, so a print that
    // ignored the grid's sort would show up. The amounts add up to 0.10 + 1234.30 - 5.00 =
    // 1229.40.
    const QList<QStringList> rows = {
        {"A1", "螺丝", "0.10", "甲"}, {"A2", "垫片", "1234.30", "乙"}, {"A3", "机油", "-5.00", "丙"}};
    for (const QStringList &r : rows)
        Sql::exec(QStringLiteral("INSERT INTO tst_items (SOFT_ZFDMC, bm, mc, je, bz) VALUES ('MORVIX', ?, ?, ?, ?)"),
                  {r[0], r[1], Decimal::parse(r[2])->toVariant(), r[3]});
}

// The tests find cells by column position (c0 to c3), so the order here matters. The hidden column
// stands last and leaves the numbers of the shown ones unchanged.
QList<GridColumn> itemColumns()
{
    return {
        GridColumn::rowNumber().footer(GridFooter::words(QStringLiteral("合计"))),
        GridColumn::text("bm", QStringLiteral("编码"), 80).footer(GridFooter::count(QStringLiteral("记录数(%1)"))),
        GridColumn::text("mc", QStringLiteral("名称"), 160),
        GridColumn::number("je", QStringLiteral("金额"), QStringLiteral("￥,0.00;-￥,0.00"), 100)
            .footer(GridFooter::sum(QStringLiteral("￥,0.00;-￥,0.00"))),
        GridColumn::text("bz", QStringLiteral("备注"), 100).hidden(),
    };
}

// Right edges of the detail cells of the first row, in millimetres.
QList<double> detailRightEdges(const RenderedPage &page)
{
    QList<double> out;
    // An edge is kept only if it lies further right than the last one kept. The first row, read
    // left to right, supplies them all; later rows repeat the same edges and add nothing.
    for (const RenderedItem &it : page.items)
        if (it.name.startsWith(QLatin1String("f_")) && (out.isEmpty() || it.rect.right() > out.last()))
            out << it.rect.right();
    return out;
}

// Catches reports handed to ReportPrinter while it is in scope. The handler is shared by the whole
// program and captures this, so the destructor has to take it out again.
struct OutputSpy {
    OutputSpy()
    {
        ReportPrinter::setOutputHandler([this](const RenderedReport &d, ReportPrinter::Mode m) {
            docs << d;
            modes << m;
            // Returning true reports the output as done, which PrintGrid passes on as its own
            // success in previewOrPrintByParameter().
            return true;
        });
    }
    ~OutputSpy() { ReportPrinter::setOutputHandler({}); }
    QList<RenderedReport> docs;
    QList<ReportPrinter::Mode> modes;
};

} // namespace

class TestGridPrinter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }
    // Runs before every test function and data row, so each starts with the same three rows in id
    // order, whatever an earlier one inserted or deleted.
    void init()
    {
        m_db = std::make_unique<FreshDatabase>();
        createItems();
        LoginContext().ShopCode = QStringLiteral("MORVIX");
        m_grid = std::make_unique<ListGrid>(QStringLiteral("GridEh_items"), nullptr);
        m_grid->setColumns(itemColumns());
        m_grid->open(ListSource::shopTable("tst_items", {}, "id ASC"));
    }
    // The grid goes before the database it was opened on. Clearing printpreview keeps the value
    // set by one test from reaching the next.
    void cleanup()
    {
        m_grid.reset();
        m_db.reset();
        SystemParameters().printpreview.clear();
    }

    void printsTitleRowsAndFooterAsShown()
    {
        m_grid->clickTitle("je"); // ascending by amount
        const RenderedReport doc = GridReport(m_grid.get(), QStringLiteral("配件清单"), {.subtitle = QStringLiteral("2024年1月")}).render();
        QCOMPARE(doc.pageCount(), 1);
        const RenderedPage &p = doc.pages.first();
        QCOMPARE(p.textsOf("lbTitle"), QStringList{QStringLiteral("配件清单")});
        QCOMPARE(p.textsOf("lbSubtitle"), QStringList{QStringLiteral("2024年1月")});
        QCOMPARE(p.textsOf("h_c0") + p.textsOf("h_c1") + p.textsOf("h_c2") + p.textsOf("h_c3"),
                 QStringList({"序号", "编码", "名称", "金额"}));
        // The hidden column is left out; rows follow the grid's sort with its texts.
        QVERIFY(!p.hasText(QStringLiteral("备注")));
        // This is the hidden column's text in row A1, so the check covers its cells as well as its
        // heading.
        QVERIFY(!p.hasText(QStringLiteral("甲")));
        QCOMPARE(p.textsOf("f_c1"), QStringList({"A3", "A1", "A2"}));
        QCOMPARE(p.textsOf("f_c3"), QStringList({"-￥5.00", "￥0.10", "￥1,234.30"}));
        // Row numbers follow the printed order, not the ids: A3 has id 3 but prints as 1.
        QCOMPARE(p.textsOf("f_c0"), QStringList({"1", "2", "3"}));
        QCOMPARE(p.textsOf("s_c0"), QStringList{QStringLiteral("合计")});
        QCOMPARE(p.textsOf("s_c1"), QStringList{QStringLiteral("记录数(3)")});
        QCOMPARE(p.textsOf("s_c3"), QStringList{QStringLiteral("￥1,229.40")});
        QCOMPARE(p.textsOf("lbPage"), QStringList{QStringLiteral("第1页/共1页")});
    }

    void columnsFillThePageWidth_data()
    {
        QTest::addColumn<int>("extraColumns");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("narrow grid, portrait") << 0 << false;
        // Twelve more columns of 120 px add 1440 px to the grid, enough to turn the page to
        // landscape.
        QTest::newRow("wide grid, turned") << 12 << true;
    }
    void columnsFillThePageWidth()
    {
        QFETCH(int, extraColumns);
        QFETCH(bool, landscape);
        QList<GridColumn> cols = itemColumns();
        // The extra columns all show the existing field mc, so the table needs no change.
        for (int i = 0; i < extraColumns; ++i)
            cols << GridColumn::text("mc", QStringLiteral("名称%1").arg(i), 120);
        m_grid->setColumns(cols);
        m_grid->reload();
        const RenderedReport doc = GridReport(m_grid.get(), QStringLiteral("宽表")).render();
        QCOMPARE(doc.pageSize.width() > doc.pageSize.height(), landscape);
        const QList<double> edges = detailRightEdges(doc.pages.first());
        // Four of the five base columns are shown, so the wide case expects 4 + 12 = 16 edges.
        QCOMPARE(edges.size(), 4 + extraColumns);
        // Left margin 10 mm, right margin 10 mm: the last column ends at the usable width.
        QVERIFY2(qAbs(edges.last() - (doc.pageSize.width() - 10)) < 0.01, qPrintable(QString::number(edges.last())));
        // Widths keep their proportions: 名称 (160 px) is twice 编码 (80 px).
        const double wCode = edges.at(1) - edges.at(0), wName = edges.at(2) - edges.at(1);
        // Edge 0 closes the row number column, so the difference between edges 1 and 0 is the
        // width of the second column. The tolerance is in millimetres.
        QVERIFY(qAbs(wName - 2 * wCode) < 0.3);
    }

    void manyRowsRunOverPagesWithTheTitleOnEach()
    {
        // The codes are padded to three digits, B000 to B079, and come on top of the three rows
        // from createItems().
        for (int i = 0; i < 80; ++i)
            Sql::exec(QStringLiteral("INSERT INTO tst_items (SOFT_ZFDMC, bm, mc, je) VALUES ('MORVIX', ?, 'x', 1)"),
                      {QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0'))});
        m_grid->reload();
        const RenderedReport doc = GridReport(m_grid.get(), QStringLiteral("长表")).render();
        QVERIFY(doc.pageCount() >= 2);
        for (int pg = 0; pg < doc.pageCount(); ++pg) {
            QCOMPARE(doc.pages[pg].textsOf("lbTitle"), QStringList{QStringLiteral("长表")});
            QCOMPARE(doc.pages[pg].textsOf("h_c1"), QStringList{QStringLiteral("编码")});
        }
        // Adding up the code cells of all pages shows that no row is lost or printed twice at a
        // page break: 3 + 80 = 83.
        int rows = 0;
        for (const RenderedPage &p : doc.pages)
            rows += int(p.textsOf("f_c1").size());
        QCOMPARE(rows, 83);
        // The footer count covers the whole grid, not just the rows on the last page.
        QCOMPARE(doc.pages.last().textsOf("s_c1"), QStringList{QStringLiteral("记录数(83)")});
    }

    void previewOrPrintByParameter_data()
    {
        QTest::addColumn<QString>("printpreview");
        QTest::addColumn<int>("mode");
        QTest::newRow("Y previews") << "Y" << int(ReportPrinter::Mode::Preview);
        QTest::newRow("N prints") << "N" << int(ReportPrinter::Mode::Print);
    }
    void previewOrPrintByParameter()
    {
        QFETCH(QString, printpreview);
        QFETCH(int, mode);
        SystemParameters().printpreview = printpreview;
        // The spy must exist before PrintGrid is called. A failing QCOMPARE returns from the
        // function, and the spy's destructor still removes the handler.
        OutputSpy spy;
        QVERIFY(PrintGrid(m_grid.get(), QStringLiteral("配件清单")));
        QCOMPARE(spy.modes.size(), 1);
        QCOMPARE(int(spy.modes.first()), mode);
        QVERIFY(spy.docs.first().pages.first().hasText(QStringLiteral("机油")));
    }

    void writesPdf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("grid.pdf"));
        QVERIFY(ReportPrinter::exportPdf(GridReport(m_grid.get(), QStringLiteral("配件清单")), path));
        // Declared after dir, so the file is closed before the temporary directory is deleted.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
        QVERIFY(f.size() > 1000);
    }

    void emptyGridPrintsTitleAndHeadings()
    {
        Sql::exec(QStringLiteral("DELETE FROM tst_items"));
        // The grid was filled in init(), so it has to read the table again to notice the deletion.
        m_grid->reload();
        const RenderedReport doc = GridReport(m_grid.get(), QStringLiteral("空表")).render();
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.pages.first().textsOf("lbTitle"), QStringList{QStringLiteral("空表")});
        QCOMPARE(doc.pages.first().textsOf("h_c2"), QStringList{QStringLiteral("名称")});
        QVERIFY(doc.pages.first().textsOf("f_c1").isEmpty());
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
    // Declared after m_db, so that implicit destruction also releases the grid first.
    std::unique_ptr<ListGrid> m_grid;
};

QTEST_MAIN(TestGridPrinter)
#include "tst_gridprinter.moc"
