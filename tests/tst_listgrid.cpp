// The list grid: shop rows, footers, stripes, sorting by a title click,
// reopening at the same row (RefreshQuery) and tick columns.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/data/Dialect.h"
#include "core/data/Transaction.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <optional>
#include <stdexcept>

using namespace TestSupport;

namespace {

// Builds the table all the fixtures use. The {{ID}} and {{MONEY}} marks are expanded for the
// database that is open, so this must run after the fresh database exists. Column names must match
// the fields named in itemColumns(). The xz column defaults to '0', so rows added by addItem(),
// which does not name it, start unticked.
void createItems()
{
    Sql::exec(Dialect::of(Db::database()).expandDdl(QStringLiteral(
        "CREATE TABLE tst_items (id {{ID}}, SOFT_ZFDMC TEXT DEFAULT '', bm TEXT DEFAULT '', mc TEXT DEFAULT '', "
        "je {{MONEY}}, sl {{MONEY}}, xz TEXT DEFAULT '0')")));
}

// Inserts one row; the database gives the id, so the order of calls is the order of "id ASC". Both
// amounts must be texts that Decimal::parse accepts, because the results are dereferenced without
// a check.
void addItem(const QString &shop, const QString &bm, const QString &mc, const QString &je, const QString &sl = "1")
{
    Sql::exec(QStringLiteral("INSERT INTO tst_items (SOFT_ZFDMC, bm, mc, je, sl) VALUES (?, ?, ?, ?, ?)"),
              {shop, bm, mc, *Decimal::parse(je) == Decimal() ? QVariant(QStringLiteral("0")) : Decimal::parse(je)->toVariant(),
               Decimal::parse(sl)->toVariant()});
}

// The tests address these columns by position: 0 row number (field "xh"), 1 bm, 2 mc, 3 je, 4 sl.
// Putting a column in between shifts the indexes used throughout the class; a test that needs one
// more appends it, which gives it index 5.
QList<GridColumn> itemColumns()
{
    return {
        GridColumn::rowNumber().footer(GridFooter::words(QStringLiteral("合计"))),
        GridColumn::text("bm", QStringLiteral("编码"), 80).footer(GridFooter::count(QStringLiteral("记录数(%1)"))),
        GridColumn::text("mc", QStringLiteral("名称")),
        GridColumn::number("je", QStringLiteral("金额")).footer(GridFooter::sum(QStringLiteral("￥,0.00;-￥,0.00"))),
        GridColumn::number("sl", QStringLiteral("数量"), QStringLiteral("0.##")).unsortable(),
    };
}

// Collects one field from top to bottom through the model's own row numbers, so the result follows
// the order shown after a sort, not the order of the statement.
QStringList column(const ListGrid &g, const QString &field)
{
    QStringList out;
    for (int r = 0; r < g.rowCount(); ++r)
        out << g.listModel()->text(r, field);
    return out;
}

} // namespace

// Each private slot is a test of its own, and a slot with a matching _data slot runs once per data
// row. init() and cleanup() surround every such run, so no rows, sort or shop code set up in one
// run are needed by the next, and ids can be relied on only within a run.
class TestListGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }
    void init()
    {
        // The order matters: createItems() asks for the open database, so the fresh one has to be
        // in place first.
        m_db = std::make_unique<FreshDatabase>();
        createItems();
        // ListSource::shopTable takes no shop argument; the rows it shows are those whose
        // SOFT_ZFDMC equals this code. Rows added under "OTHER" must therefore never appear.
        LoginContext().ShopCode = QStringLiteral("MORVIX");
    }
    // Runs after the test function has returned, also when it failed, so grids that live on its
    // stack are gone before the database is dropped.
    void cleanup() { m_db.reset(); }

    void opensShopRowsWithFooters()
    {
        addItem("MORVIX", "A1", "螺丝", "0.1");
        // A row of another shop. Were it let in, the count would be 4 and the sum 1,334.50 instead
        // of 0.1 + 0.1 + 1234.3 = 1,234.50.
        addItem("OTHER", "Z9", "别店", "100");
        addItem("MORVIX", "A2", "垫片", "0.1");
        addItem("MORVIX", "A3", "机油", "1234.3");
        ListGrid grid(QStringLiteral("GridEh_items"), nullptr);
        grid.setColumns(itemColumns());
        // With "id DESC" the row added last comes first, so A3 is row 0 and becomes the current
        // row on opening.
        grid.open(ListSource::shopTable("tst_items", {}, "id DESC"));

        QCOMPARE(grid.objectName(), QString("GridEh_items"));
        QCOMPARE(column(grid, "bm"), QStringList({"A3", "A2", "A1"}));
        QCOMPARE(grid.currentRow(), 0);
        QCOMPARE(grid.text("mc"), QString("机油"));
        // Exact sums: three tenths are 0.30, not 0.30000000000000004.
        QCOMPARE(grid.footerText("je"), QString("￥1,234.50"));
        QCOMPARE(grid.footerText("bm"), QString("记录数(3)"));
        QCOMPARE(grid.footerText("xh"), QString("合计"));
        // A column defined without a footer answers with an empty text instead of failing.
        QCOMPARE(grid.footerText("mc"), QString());
        QCOMPARE(grid.listModel()->sum("je"), *Decimal::parse("1234.5"));
        const QAbstractItemModel *m = grid.model();
        // The row number is made from the position, starting at 1: model row 2 shows "3".
        QCOMPARE(m->index(0, 0).data().toString(), QString("1"));
        QCOMPARE(m->index(2, 0).data().toString(), QString("3"));
        // The cell has its own format: two decimals, but neither the currency sign nor the
        // thousands comma that the footer's sum shows for the same column.
        QCOMPARE(m->index(0, 3).data().toString(), QString("1234.30"));
        // The "0.##" format drops decimals that are zero, so 1 is shown as "1" and not "1.00".
        QCOMPARE(m->index(0, 4).data().toString(), QString("1"));
        QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QString("金额"));
        QCOMPARE(grid.columnWidth(1), 80);
        // The alignment role is a set of flags that may include a vertical part, so the horizontal
        // flag is tested with & and not by equality.
        QVERIFY(m->index(0, 3).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
        QVERIFY(m->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
    }

    // A grid too narrow and too short for its rows: the footer sits between
    // the rows and the horizontal scroll bar, and the last row can still be
    // scrolled into view above the footer.
    void footerAboveScrollBarAndLastRowReachable()
    {
        for (int i = 0; i < 12; ++i)
            addItem("MORVIX", QStringLiteral("A%1").arg(i), QStringLiteral("名称%1").arg(i), "1");
        ListGrid grid(QStringLiteral("GridEh_items"), nullptr);
        QList<GridColumn> columns = itemColumns();
        // Wider than the 400 pixels the grid gets below, which forces the horizontal scroll bar;
        // twelve rows in a height of 160 force the vertical scrolling.
        columns[2].width = 900;
        grid.setColumns(columns);
        grid.open(ListSource::shopTable("tst_items", {}, "id ASC"));
        grid.resize(400, 160);
        grid.show();
        // Positions of the footer, viewport and scroll bars are settled only once the window is
        // shown and its pending layout events have been handled, hence the wait and the
        // processEvents() before anything is measured.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCoreApplication::processEvents();
        const QWidget *footer = grid.findChild<QWidget *>(QStringLiteral("footer"));
        QVERIFY(footer && footer->isVisible());
        const QWidget *bar = grid.horizontalScrollBar();
        QVERIFY(bar->isVisible());
        const QRect viewport = grid.viewport()->geometry();
        // QRect::bottom() is the last pixel row inside the rectangle (top + height - 1), so a
        // footer that touches the viewport starts at bottom() + 1.
        QCOMPARE(footer->geometry().top(), viewport.bottom() + 1);
        // The scroll bar sits in a container of the scroll area, so its own geometry() is not
        // relative to the grid. mapTo() brings it into the coordinates the footer uses.
        QVERIFY(footer->geometry().bottom() < bar->mapTo(&grid, QPoint(0, 0)).y());
        grid.scrollToBottom();
        const QRect last = grid.visualRect(grid.model()->index(11, 1));
        // visualRect() counts from the top of the viewport, so the height of the viewport is the
        // limit here, not its place in the grid.
        QVERIFY2(last.bottom() < grid.viewport()->height(), "the last row stays under the footer");
        QVERIFY(last.top() >= 0);
    }

    void negativeSumAndEmptyList()
    {
        // Three decimals, to show the rounding to two: -1234.567 becomes 1,234.57 with the minus
        // sign from the second half of the footer's format, the part after the semicolon.
        addItem("MORVIX", "A1", "退货", "-1234.567");
        ListGrid grid;
        grid.setColumns(itemColumns());
        QCOMPARE(grid.footerText("je"), QString()); // closed: no sum
        grid.open(ListSource::shopTable("tst_items"));
        QCOMPARE(grid.footerText("je"), QString("-￥1,234.57"));
        // Opens the same grid again with a condition that no row meets. An open list without rows
        // sums to zero and counts 0, while the closed list above had no footer text at all; the
        // current row is -1.
        grid.open(ListSource::shopTable("tst_items", SqlCondition::equals("bm", "none")));
        QCOMPARE(grid.rowCount(), 0);
        QCOMPARE(grid.currentRow(), -1);
        QCOMPARE(grid.footerText("je"), QString("￥0.00"));
        QCOMPARE(grid.footerText("bm"), QString("记录数(0)"));
    }

    // Only "1" and "2" are tried as stripe codes with a colour of their own; an unknown code and
    // an empty one both come out black.
    void stripes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("1 white") << "1" << QColor(255, 255, 255);
        QTest::newRow("2 pale yellow") << "2" << QColor(255, 255, 0xE1);
        QTest::newRow("3 black") << "3" << QColor(0, 0, 0);
        QTest::newRow("empty black") << "" << QColor(0, 0, 0);
    }
    void stripes()
    {
        QFETCH(QString, code);
        QFETCH(QColor, colour);
        QCOMPARE(RowStripeColor(code), colour);
    }

    void rowsAlternateStartingWhite()
    {
        for (int i = 0; i < 3; ++i)
            addItem("MORVIX", QString("A%1").arg(i), "x", "1");
        ListGrid grid;
        grid.setColumns(itemColumns());
        grid.open(ListSource::shopTable("tst_items"));
        // A styler may override a row; the others keep their stripe.
        grid.listModel()->setCellStyler([](const ListModel &m, int row, int, CellStyle &s) {
            // The row is recognised by its code and not by its number, so the colour moves with
            // the record when the list is sorted. The column argument is ignored, which colours
            // the whole row.
            if (m.text(row, "bm") == "A2")
                s.foreground = Qt::red;
        });
        const QAbstractItemModel *m = grid.model();
        QCOMPARE(m->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), RowStripeColor("1"));
        QCOMPARE(m->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), RowStripeColor("2"));
        QCOMPARE(m->index(2, 1).data(Qt::BackgroundRole).value<QColor>(), RowStripeColor("1"));
        QCOMPARE(m->index(2, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        // A row the styler left alone returns no foreground at all, so the view falls back to its
        // normal text colour.
        QVERIFY(!m->index(1, 1).data(Qt::ForegroundRole).isValid());
        // After sorting the stripes follow the rows as shown.
        grid.clickTitle("bm");
        // The first click sorts ascending, which is the order the rows already have; the second
        // one turns it round.
        grid.clickTitle("bm");
        QCOMPARE(column(grid, "bm"), QStringList({"A2", "A1", "A0"}));
        // A2 has moved from row 2 to row 0. The white stripe belongs to the position, the red text
        // to the record.
        QCOMPARE(m->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), RowStripeColor("1"));
        QCOMPARE(m->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    }

    void titleClickSorts()
    {
        addItem("MORVIX", "B", "乙", "9");
        addItem("MORVIX", "A", "甲", "10");
        addItem("MORVIX", "C", "丙", "-2.5");
        addItem("MORVIX", "D", "丁", "10");
        ListGrid grid;
        grid.setColumns(itemColumns());
        grid.open(ListSource::shopTable("tst_items"));
        // Row 1 holds A. The sort by amount below moves it to row 2, which shows whether the
        // selection follows the record or stays on the number.
        grid.setCurrentRow(1); // A
        QCOMPARE(grid.text("bm"), QString("A"));

        // Amounts sort as numbers, ties keep the list's order.
        QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grid.horizontalHeader()->sectionViewportPosition(3) + 5, 5));
        // By value -2.5 < 9 < 10 = 10 gives C, B, A, D. Compared as texts, "10" would come before
        // "9" and B would be last.
        QCOMPARE(column(grid, "bm"), QStringList({"C", "B", "A", "D"}));
        QCOMPARE(grid.horizontalHeader()->sortIndicatorSection(), 3);
        QCOMPARE(grid.text("bm"), QString("A")); // the current row stays on its record
        grid.clickTitle("je");
        // Descending is not the ascending list reversed: A and D both hold 10 and A still comes
        // before D, as in the list.
        QCOMPARE(column(grid, "bm"), QStringList({"A", "D", "B", "C"}));
        grid.clickTitle("je");
        // A third click on the same title goes back to ascending; there is no unsorted state in
        // between.
        QCOMPARE(column(grid, "bm"), QStringList({"C", "B", "A", "D"}));
        // Another column starts ascending again.
        grid.clickTitle("bm");
        QCOMPARE(column(grid, "bm"), QStringList({"A", "B", "C", "D"}));
        // The row number and unsortable columns change nothing.
        grid.clickTitle("xh");
        grid.clickTitle("sl");
        QCOMPARE(column(grid, "bm"), QStringList({"A", "B", "C", "D"}));
        // The numbers are counted anew for the order shown, so the top row reads 1 whichever
        // record it holds.
        QCOMPARE(grid.model()->index(0, 0).data().toString(), QString("1"));
        // Footers do not depend on the order.
        QCOMPARE(grid.footerText("je"), QString("￥26.50"));
    }

    // A list that keeps its statement's order: neither a click on a title
    // nor clickTitle sorts it, and no sort mark shows; turned on again, it sorts.
    void sortingTurnedOff()
    {
        addItem("MORVIX", "B", "乙", "9");
        addItem("MORVIX", "A", "甲", "10");
        addItem("MORVIX", "C", "丙", "-2.5");
        ListGrid grid;
        grid.setColumns(itemColumns());
        // Turned off before the list is opened, so the rows are loaded with sorting already
        // disabled.
        grid.setSortingEnabled(false);
        QVERIFY(!grid.isSortingEnabled());
        grid.open(ListSource::shopTable("tst_items"));
        // The header needs room for the title that is clicked next; the click lands 5 pixels
        // inside the section of column 1.
        grid.resize(600, 300);
        QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grid.horizontalHeader()->sectionViewportPosition(1) + 5, 5));
        grid.clickTitle("je");
        // Still the order of insertion. A sort by code would have given A, B, C and one by amount
        // C, B, A.
        QCOMPARE(column(grid, "bm"), QStringList({"B", "A", "C"}));
        QVERIFY(!grid.horizontalHeader()->isSortIndicatorShown());
        grid.setSortingEnabled(true);
        grid.clickTitle("bm");
        QCOMPARE(column(grid, "bm"), QStringList({"A", "B", "C"}));
    }

    // A footer cell given a colour is written in it; the others in the
    // palette's button text.
    void footerColours()
    {
        addItem("MORVIX", "A", "甲", "88888");
        ListGrid grid;
        QList<GridColumn> cols = itemColumns();
        // colored() hands back a footer, which has to be assigned to the column again, and before
        // setColumns() receives the list.
        cols[3].foot = cols[3].foot.colored(QColor(255, 0, 0));
        grid.setColumns(cols);
        grid.open(ListSource::shopTable("tst_items"));
        grid.resize(600, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.footerColor("je"), QColor(255, 0, 0));
        // No colour was set for this cell, so footerColor() reports the grid's palette colour
        // instead of an invalid one.
        QCOMPARE(grid.footerColor("bm"), grid.palette().buttonText().color());
        auto *footer = grid.findChild<QWidget *>("footer");
        QVERIFY(footer && footer->isVisible());
        const QImage img = footer->grab().toImage();
        // Counts the reddish pixels under one column in the picture of the footer. The span comes
        // from the header, whose sections the footer cells must line up with, and is clipped to
        // the picture, since a column can start left of it or end beyond it.
        auto redPixels = [&](int column) {
            const int x0 = grid.horizontalHeader()->sectionViewportPosition(column);
            int n = 0;
            for (int x = qMax(0, x0); x < qMin(img.width(), x0 + grid.horizontalHeader()->sectionSize(column)); ++x)
                for (int y = 0; y < img.height(); ++y) {
                    const QColor c = img.pixelColor(x, y);
                    // The limits are loose because smoothed letter edges blend with the
                    // background; pure red alone would miss most of a thin glyph. The condition
                    // counts as 1 or 0.
                    n += c.red() > 180 && c.green() < 90 && c.blue() < 90;
                }
            return n;
        };
        QVERIFY(redPixels(3) > 0);  // the sum in red
        QCOMPARE(redPixels(1), 0);  // the count in the plain colour
    }

    // A title click puts the rows in the order of a plain comparison:
    // empty values first, then numbers by value, then texts by their bytes
    // (long texts that agree in their first 8 and 16 bytes included); equal
    // values keep the list's order, ascending and descending.
    void sortMatchesPlainOrder()
    {
        // The index in this list is the number in the row's code, and amounts runs parallel to it,
        // so both must stay the same length. The names include pairs that part late: 9 and 10
        // differ only in their 17th character, and 15 is the beginning of 14.
        const QStringList names = {"甲乙丙丁戊己庚辛壬癸", "", "甲乙丙丁戊己庚辛壬子", "abcdefgh", "abcdefghi", "abcdefgh",
                                   "ABC", "abc", "a", "12345678901234567", "12345678901234568", "甲", "", "甲乙丙丁戊己庚辛壬癸",
                                   "abcdefgh12345678x", "abcdefgh12345678", "甲乙"};
        const QStringList amounts = {"0", "-0.5", "10", "-2.5", "10", "1000000", "-1000000", "0.0001", "10", "0",
                                     "-0.5", "3", "-2.5", "7", "0.0001", "10", "2"};
        // The number is padded to two digits (R00 to R16), so the codes sort as text in the same
        // order as the ids. That lets a click on "bm" restore the source order later.
        for (int i = 0; i < names.size(); ++i)
            addItem("MORVIX", QString("R%1").arg(i, 2, 10, QLatin1Char('0')), names.at(i), amounts.at(i));
        // Its name was already empty; now it is NULL. Both must count as the same empty value, so
        // R01 and R12 keep their order.
        Sql::exec("UPDATE tst_items SET mc = NULL WHERE bm = 'R12'");
        ListGrid grid;
        grid.setColumns(itemColumns());
        grid.open(ListSource::shopTable("tst_items", {}, "id ASC"));
        // Has to be taken before the first click, as it is the order that equal values fall back
        // to.
        const QStringList source = column(grid, "bm");
        QCOMPARE(source.size(), names.size());

        // The expected order: a stable sort of the list's rows.
        auto expected = [&](const QString &field, bool descending) {
            struct Row {
                QString bm;
                // The rank that is compared first: 0 empty or NULL, 1 number, 2 text. The fields
                // text and number mean something only for their own kind.
                int kind;
                QByteArray text;
                Decimal number;
            };
            std::vector<Row> rows;
            for (const QString &bm : source) {
                // Turns the code back into the index of the two lists, "R07" into 7.
                const int i = bm.mid(1).toInt();
                Row row{bm, 0, {}, {}};
                if (field == "je") {
                    row.kind = 1;
                    row.number = *Decimal::parse(amounts.at(i));
                } else if (!names.at(i).isEmpty() && bm != "R12") {
                    row.kind = 2;
                    // The comparison is on UTF-8 bytes, whose order is that of the code points and
                    // knows nothing of language or case: "ABC" comes before "a".
                    row.text = names.at(i).toUtf8();
                }
                rows.push_back(row);
            }
            // Answers -1, 0 or 1 so that one function serves both directions; 0 marks a tie, which
            // the sort below must leave in place.
            auto compare = [](const Row &a, const Row &b) {
                if (a.kind != b.kind)
                    return a.kind < b.kind ? -1 : 1;
                if (a.kind == 1)
                    return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
                return a.text < b.text ? -1 : (b.text < a.text ? 1 : 0);
            };
            // Descending asks for compare > 0 instead of reversing the ascending result. Reversing
            // would turn the ties round as well: R02, R04, R08 and R15 all hold 10 and must stay
            // in that order both ways.
            std::stable_sort(rows.begin(), rows.end(),
                             [&](const Row &a, const Row &b) { return descending ? compare(a, b) > 0 : compare(a, b) < 0; });
            QStringList out;
            for (const Row &r : rows)
                out << r.bm;
            return out;
        };
        for (const QString &field : {QStringLiteral("mc"), QStringLiteral("je")}) {
            const QStringList ascending = expected(field, false);
            const QStringList descending = expected(field, true);
            // The list is sorted by another column, or not at all, when each round starts. That
            // makes this click ascending and the next one descending.
            grid.clickTitle(field);
            QCOMPARE(column(grid, "bm"), ascending);
            grid.clickTitle(field);
            QCOMPARE(column(grid, "bm"), descending);
            // Makes sure the data can tell the two directions apart; otherwise a click that did
            // nothing could go unnoticed.
            QVERIFY(ascending != descending);
            grid.clickTitle("bm"); // back to the codes' order
            QCOMPARE(column(grid, "bm"), source);
        }
        // Spot checks of the reference itself.
        grid.clickTitle("mc");
        // Read after a single click on "mc" coming from "bm", so this is the ascending order.
        const QStringList byName = column(grid, "bm");
        QCOMPARE(byName.first(), QString("R01")); // the empty name first, before the NULL one
        QCOMPARE(byName.at(1), QString("R12"));
        QVERIFY(byName.indexOf("R03") < byName.indexOf("R05")); // equal names in the list's order
        QVERIFY(byName.indexOf("R15") < byName.indexOf("R14")); // a prefix before the longer text
        QVERIFY(byName.indexOf("R02") < byName.indexOf("R00")); // 子 (U+5B50) before 癸 (U+7678)
    }

    void refreshKeepsRowNumber_data()
    {
        QTest::addColumn<int>("row");      // 1-based, as the person sees it
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<int>("rowAfter");
        QTest::addColumn<int>("countAfter");
        // The place is kept, not the record: with B03 gone row 10 holds B11 instead of B10.
        QTest::newRow("row 10 of 12, another row deleted") << 10 << "B03" << 10 << 11;
        // Row 12 no longer exists, so the selection moves up to the new last row, 11.
        QTest::newRow("row 12 of 12, that row deleted") << 12 << "B12" << 11 << 11;
        QTest::newRow("row 1 of 12, nothing deleted") << 1 << "" << 1 << 12;
    }
    void refreshKeepsRowNumber()
    {
        QFETCH(int, row);
        QFETCH(QString, deleted);
        QFETCH(int, rowAfter);
        QFETCH(int, countAfter);
        for (int i = 1; i <= 12; ++i)
            addItem("MORVIX", QString("B%1").arg(i, 2, 10, QLatin1Char('0')), "x", "1");
        ListGrid grid;
        grid.setColumns(itemColumns());
        // The grid is closed at this point, so this call does use its arguments and opens the
        // list.
        RefreshQuery(&grid, "tst_items", {}, "id ASC");
        QCOMPARE(grid.rowCount(), 12);
        // The data rows count from 1, the grid from 0.
        grid.setCurrentRow(row - 1);
        if (!deleted.isEmpty())
            Sql::exec("DELETE FROM tst_items WHERE bm = ?", {deleted});
        // The arguments are not used for a list that shows rows.
        RefreshQuery(&grid, "tst_items", SqlCondition::equals("bm", "B01"), "id DESC");
        // Had the second call's condition been used, one row would be left here instead of 11 or
        // 12.
        QCOMPARE(grid.rowCount(), countAfter);
        QCOMPARE(grid.currentRow() + 1, rowAfter);
        // B01 on top shows that the first order is still in force; under "id DESC" it would be at
        // the bottom.
        QCOMPARE(grid.listModel()->text(0, "bm"), QString("B01"));
        QCOMPARE(grid.footerText("bm"), QString("记录数(%1)").arg(countAfter));
    }

    void refreshOpensClosedOrEmptyList()
    {
        addItem("MORVIX", "K1", "x", "1");
        addItem("MORVIX", "K2", "x", "1");
        addItem("OTHER", "K3", "x", "1");
        ListGrid grid;
        grid.setColumns(itemColumns());
        // Opens the list with a condition nothing meets, which makes it open but empty for the
        // next call.
        RefreshQuery(&grid, "tst_items", SqlCondition::equals("bm", "none"), "id ASC");
        QCOMPARE(grid.rowCount(), 0);
        // An open but empty list takes the new arguments.
        RefreshQuery(&grid, "tst_items", {}, "id DESC");
        // Both new arguments took effect: the two rows of the shop are back and the later one
        // leads. K3 stays out because the shop filter does not depend on the condition.
        QCOMPARE(column(grid, "bm"), QStringList({"K2", "K1"}));
    }

    void reloadKeepsSort()
    {
        addItem("MORVIX", "B", "x", "2");
        addItem("MORVIX", "A", "x", "1");
        ListGrid grid;
        grid.setColumns(itemColumns());
        grid.open(ListSource::shopTable("tst_items"));
        grid.clickTitle("bm");
        // Added after the list was read, so it can only show up through reload(). Its code sorts
        // first, though it is the newest row.
        addItem("MORVIX", "0", "x", "5");
        grid.reload();
        // reload() reads the rows again and then applies the sort chosen by the click. The footer
        // is summed anew as well: 2 + 1 + 5 = 8.
        QCOMPARE(column(grid, "bm"), QStringList({"0", "A", "B"}));
        QCOMPARE(grid.footerText("je"), QString("￥8.00"));
        // A new source starts unsorted.
        grid.open(ListSource::shopTable("tst_items"));
        // open() drops the sort even for an equal source, so the rows are back in the order they
        // were added.
        QCOMPARE(column(grid, "bm"), QStringList({"B", "A", "0"}));
    }

    void unknownFieldFailsLoudly()
    {
        ListGrid grid;
        // The table exists but lacks this field. The error must come out of open() and leave the
        // grid closed, instead of showing an empty column.
        grid.setColumns({GridColumn::text("nosuch", "x")});
        QVERIFY_THROWS_EXCEPTION(DbError, grid.open(ListSource::shopTable("tst_items")));
        QVERIFY(!grid.isOpen());
        QVERIFY_THROWS_EXCEPTION(DbError, grid.open(ListSource::shopTable("no_such_table")));
    }

    void tickColumnAndHiddenColumns()
    {
        addItem("MORVIX", "A", "x", "1");
        addItem("MORVIX", "B", "x", "1");
        ListGrid grid;
        QList<GridColumn> cols = itemColumns();
        cols << GridColumn::tick("xz", QStringLiteral("选择"));
        // Hiding does not remove the column: je keeps index 3 and the tick column appended above
        // gets 5.
        cols[3] = cols[3].hidden();
        grid.setColumns(cols);
        grid.open(ListSource::shopTable("tst_items"));
        QVERIFY(grid.isColumnHidden(3));
        QVERIFY(!grid.shownColumns().contains(3));
        grid.setColumnVisible("je", true);
        QVERIFY(!grid.isColumnHidden(3));
        // Row 1 is B, column 5 the tick column.
        const QModelIndex tick = grid.model()->index(1, 5);
        QCOMPARE(tick.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // A tick goes in through the check state role and is kept in the row as the text "1",
        // matching the '0' and '1' of the xz field.
        QVERIFY(grid.model()->setData(tick, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(grid.listModel()->text(1, "xz"), QString("1"));
        QCOMPARE(grid.listModel()->text(0, "xz"), QString("0"));
        // Only the grid changed; the screen writes the ticks itself.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM tst_items WHERE xz = '1'").toInt(), 0);
    }

    // A typable column keeps what was typed in the rows (empty as NULL),
    // tells the screen which cell changed and offers a text editor; other
    // columns cannot be typed into, and the database is not touched.
    void typableColumn()
    {
        addItem("MORVIX", "A", "x", "1", "4");
        ListGrid grid;
        QList<GridColumn> cols = itemColumns();
        cols[4] = cols[4].typable();
        grid.setColumns(cols);
        grid.open(ListSource::shopTable("tst_items"));
        QList<QPair<int, QString>> edited;
        // Collects row and field of each reported edit, to be compared with the edits that were
        // accepted.
        connect(grid.listModel(), &ListModel::cellEdited, this, [&](int r, const QString &f) { edited.append({r, f}); });
        const QModelIndex sl = grid.model()->index(0, 4);
        QVERIFY(sl.flags().testFlag(Qt::ItemIsEditable));
        QVERIFY(!grid.model()->index(0, 2).flags().testFlag(Qt::ItemIsEditable));
        // The type decides which editor Qt's default delegate makes: a QString gets a line edit,
        // while a numeric type would get a spin box.
        QCOMPARE(sl.data(Qt::EditRole).typeId(), QMetaType::QString);
        QCOMPARE(sl.data(Qt::EditRole).toString(), QString("4"));
        QVERIFY(grid.model()->setData(sl, "7.5", Qt::EditRole));
        QCOMPARE(grid.listModel()->text(0, "sl"), QString("7.5"));
        QVERIFY(grid.model()->setData(sl, "", Qt::EditRole));
        QVERIFY(grid.listModel()->value(0, "sl").isNull());
        // Refused for a column that is not typable. It must neither change the row nor emit
        // cellEdited, which is why the list of edits below holds just the two for sl.
        QVERIFY(!grid.model()->setData(grid.model()->index(0, 2), "y", Qt::EditRole));
        QCOMPARE(grid.listModel()->text(0, "mc"), QString("x"));
        QCOMPARE(edited, (QList<QPair<int, QString>>{{0, "sl"}, {0, "sl"}}));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM tst_items")), Decimal::fromString("4"));
    }

    void activationSignals()
    {
        addItem("MORVIX", "A", "x", "1");
        addItem("MORVIX", "B", "x", "1");
        ListGrid grid;
        grid.setColumns(itemColumns());
        grid.open(ListSource::shopTable("tst_items"));
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QList<int> activated;
        connect(&grid, &ListGrid::rowActivated, this, [&](int r) { activated << r; });
        grid.setFocus();
        // Makes B the current row, the one that Return is expected to report.
        grid.setCurrentRow(1);
        QTest::keyClick(&grid, Qt::Key_Return);
        const QRect r0 = grid.visualRect(grid.model()->index(0, 2));
        // A single click only selects. If it activated too, row 0 would be in the list twice.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r0.center());
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, r0.center());
        // Return reported row 1, the double click row 0.
        QCOMPARE(activated, QList<int>({1, 0}));
        // The footer line sits under the rows.
        QWidget *footer = grid.findChild<QWidget *>("footer");
        QVERIFY(footer && footer->isVisible());
        QVERIFY(footer->geometry().top() >= grid.viewport()->geometry().bottom());
    }

    // The footer stays between the rows and the horizontal scroll bar
    // whatever width the window takes: not under the scroll bar when it
    // appears, not left behind (an empty strip) when it goes away.
    void footerFollowsTheWidth_data()
    {
        QTest::addColumn<int>("firstWidth");
        QTest::addColumn<int>("secondWidth");
        QTest::newRow("narrow to wide") << 250 << 900;
        // Both directions are needed: the first makes the scroll bar go away, the second makes it
        // appear while the window is open.
        QTest::newRow("wide to narrow") << 900 << 250;
    }
    void footerFollowsTheWidth()
    {
        QFETCH(int, firstWidth);
        QFETCH(int, secondWidth);
        for (int i = 0; i < 30; ++i)
            addItem("MORVIX", QString::number(i), "x", "1");
        QWidget window;
        // The window is the parent and deletes the grid when it leaves the stack.
        auto *grid = new ListGrid(QStringLiteral("g"), &window);
        grid->setColumns(itemColumns());
        grid->open(ListSource::shopTable("tst_items"));
        window.resize(firstWidth, 220);
        grid->setGeometry(0, 0, firstWidth, 220);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *footer = grid->findChild<QWidget *>("footer");
        QVERIFY(footer);
        // The first round measures the size the window was opened with, the second the change.
        for (int width : {firstWidth, secondWidth}) {
            window.resize(width, 220);
            grid->setGeometry(0, 0, width, 220);
            QCoreApplication::processEvents();
            // Resizing can show or hide a scroll bar, which changes the layout once more; the
            // second round handles what the first one has posted.
            QCoreApplication::processEvents();
            const QRect vp = grid->viewport()->geometry();
            QVERIFY(footer->isVisible());
            QCOMPARE(footer->geometry().top(), vp.bottom() + 1);
            QCOMPARE(footer->geometry().width(), vp.width());
            QVERIFY(footer->height() > 0);
            QScrollBar *bar = grid->horizontalScrollBar();
            // The scroll bar is expected exactly when the sections together are longer than the
            // grid is wide. Measuring them avoids fixed widths that depend on the font.
            const bool needsBar = width < grid->horizontalHeader()->length();
            QCOMPARE(bar->isVisible(), needsBar);
            // Where the footer has to end: at the top of the scroll bar or, without one, at the
            // inner edge of the frame.
            const int barTop = needsBar ? bar->mapTo(grid, QPoint(0, 0)).y() : grid->height() - grid->frameWidth();
            // Nothing between the footer and the scroll bar (or the frame), nothing under it.
            QCOMPARE(footer->geometry().bottom() + 1, barTop);
            QCOMPARE(grid->footerText("bm"), QString("记录数(30)"));
            // Scrolled to the end, the last row shows whole above the footer.
            grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
            const QRect last = grid->visualRect(grid->model()->index(29, 1));
            QVERIFY(last.isValid());
            // Gives the position of the row in the failure message, as a plain comparison would
            // not show it.
            QVERIFY2(last.bottom() < vp.height(), qPrintable(QString::number(last.bottom())));
        }
    }

    // Both ways of reading (a cursor in batches, one statement for a short
    // result), on their own and inside the caller's transaction, whose
    // uncommitted rows they see.
    void rowSetReadsEveryType_data()
    {
        QTest::addColumn<bool>("oneStatement");
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("cursor") << false << false;
        QTest::newRow("cursor in a transaction") << false << true;
        QTest::newRow("one statement") << true << false;
        QTest::newRow("one statement in a transaction") << true << true;
    }
    void rowSetReadsEveryType()
    {
        QFETCH(bool, oneStatement);
        QFETCH(bool, inTransaction);
        addItem("MORVIX", "A1", "螺丝", "12.3456");
        // Optional so that the same test body runs with and without a transaction. The first row
        // is added before it begins, the second one inside it.
        std::optional<Transaction> tx;
        if (inTransaction)
            tx.emplace();
        addItem("MORVIX", "A2", "O'Ring", "-7");
        Sql::exec("UPDATE tst_items SET mc = NULL WHERE bm = 'A2'");
        // The five values cover a text returned as a column, a text and a number in conditions,
        // and a NULL. The NULL makes the bracket true by itself, so the last comparison excludes
        // nothing.
        const RowSet r = RowSet::read(Db::kConn,
                                      "SELECT id, bm, mc, je, CAST(? AS TEXT) AS tag FROM tst_items WHERE SOFT_ZFDMC = ? "
                                      "AND id > ? AND (CAST(? AS TEXT) IS NULL OR bm <> ?) ORDER BY id",
                                      {QStringLiteral("标记"), QStringLiteral("MORVIX"), 0, QVariant(), QStringLiteral("x")},
                                      oneStatement ? RowSet::Reading::OneStatement : RowSet::Reading::Cursor);
        QCOMPARE(r.rowCount(), 2);
        QCOMPARE(r.fields().size(), 5);
        // The statement names the field "je"; finding it as "JE" shows that the lookup ignores
        // case.
        QCOMPARE(r.fieldIndex("JE"), 3);
        QCOMPARE(r.type(0, 0), RowSet::Type::Int);
        // Rows were added one after the other, so their ids are neighbours; the check also ties
        // value() to integer().
        QCOMPARE(r.value(1, 0).toLongLong(), r.integer(0, 0) + 1);
        QCOMPARE(r.text(0, 1), QString("A1"));
        QCOMPARE(r.text(0, 2), QString("螺丝"));
        QCOMPARE(r.type(1, 2), RowSet::Type::Null);
        QVERIFY(r.value(1, 2).isNull());
        // All four decimals have to survive, and the comparison as Decimal does not depend on the
        // type the database returns for the money column.
        QCOMPARE(Decimal::fromVariant(r.value(0, 3)), *Decimal::parse("12.3456"));
        QCOMPARE(Decimal::fromVariant(r.value(1, 3)), Decimal(-7));
        QCOMPARE(r.text(1, 4), QString("标记"));
        if (tx)
            tx.reset(); // rolled back
        // The transaction was destroyed without a commit, so A2 and its update are gone and only
        // A1 is left; without one both rows stay.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM tst_items").toInt(), inTransaction ? 1 : 2);
    }

    void rowSetFailsLoudly_data()
    {
        QTest::addColumn<bool>("oneStatement");
        QTest::newRow("cursor") << false;
        QTest::newRow("one statement") << true;
    }
    void rowSetFailsLoudly()
    {
        QFETCH(bool, oneStatement);
        const RowSet::Reading reading = oneStatement ? RowSet::Reading::OneStatement : RowSet::Reading::Cursor;
        // Written out instead of using the macro because the message is examined too: it has to
        // name the table that is missing.
        try {
            RowSet::read(Db::kConn, "SELECT * FROM tst_nosuch_table", {}, reading);
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY2(e.text().contains("tst_nosuch_table"), qPrintable(e.text()));
        }
        // The statement has one placeholder and gets no values. That must raise as well, not run
        // with NULL.
        QVERIFY_THROWS_EXCEPTION(DbError, RowSet::read(Db::kConn, "SELECT * FROM tst_items WHERE bm = ?", {}, reading));
        // The connection is still usable.
        QCOMPARE(RowSet::read(Db::kConn, "SELECT 1 AS one", {}, reading).integer(0, 0), qint64(1));
    }

    // A list opens a bounded or short source with one statement: the same
    // rows as through the cursor.
    void shortSourcesReadTheSameRows()
    {
        for (int i = 0; i < 30; ++i)
            addItem("MORVIX", QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0')), "件", "1");
        ListSource src = ListSource::shopTable("tst_items", {}, "bm DESC");
        // ListModel is used on its own here; reading a source needs no grid around it.
        ListModel cursor;
        cursor.open(src);
        // The same source, marked as short, so the two lists differ only in how they are read.
        src.fewRows = true;
        ListModel few;
        few.open(src);
        QCOMPARE(few.rowCount(), 30);
        for (int r = 0; r < 30; ++r)
            QCOMPARE(few.text(r, "bm"), cursor.text(r, "bm"));
        // Switched off again so that the limit alone is tried.
        src.fewRows = false;
        src.limit = 7;
        ListModel limited;
        limited.open(src);
        QCOMPARE(limited.rowCount(), 7);
        // Descending from B29, seven rows end at B23: the limit applies after the ordering.
        QCOMPARE(limited.text(6, "bm"), QString("B23"));
    }

    // Rows come from PostgreSQL in batches: an error in a later batch
    // still raises, and leaves the connection usable; a long result is read
    // whole and in order.
    void rowSetReadsLongResultsWhole()
    {
        // Produces 9000 rows without a table, enough for a result that does not fit in a handful
        // of rows.
        const QString rows = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9000) ");
        const RowSet all = RowSet::read(Db::kConn, rows + QStringLiteral("SELECT i, 'r' || i AS t FROM n ORDER BY i"), {});
        QCOMPARE(all.rowCount(), 9000);
        QCOMPARE(all.integer(0, 0), qint64(1));
        QCOMPARE(all.integer(8999, 0), qint64(9000));
        // Rows count from 0 and i from 1, so row 4321 holds 4322.
        QCOMPARE(all.text(4321, 1), QString("r4322"));
        if (onPostgres()) {
            // The divisor is zero at i = 7000, so thousands of good rows come before the failing
            // one. The error has to raise even so, and not end the result early.
            QVERIFY_THROWS_EXCEPTION(DbError, RowSet::read(Db::kConn, rows + QStringLiteral("SELECT i, 10 / (7000 - i) FROM n"), {}));
            QCOMPARE(Sql::scalar("SELECT 1").toInt(), 1);
        }
    }

    // A scan hands over every row in order, as a read keeps them, and
    // holds none of them itself.
    void rowSetScanHandsEveryRow()
    {
        // The condition leaves 11 to 9000, that is 8990 rows. Every third h is NULL, so row 0 (i =
        // 11) has a value and row 1 (i = 12) has none.
        const QString sql = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9000) "
                                           "SELECT i, 'r' || i AS t, CASE WHEN i % 3 = 0 THEN NULL ELSE i * 0.5 END AS h FROM n "
                                           "WHERE i > ? ORDER BY i");
        const RowSet all = RowSet::read(Db::kConn, sql, {10});
        int rows = 0;
        bool same = true;
        RowSet::scan(Db::kConn, sql, {10}, [&](const RowSet::RowView &row) {
            // Inside the function a failed check returns from this call only, not from the test,
            // so the scan would go on with the next row.
            QCOMPARE(row.fieldCount(), 3);
            // The row count so far is the index of the same row in the full read. Types are
            // compared before the last value, and real() is asked only when it is not NULL.
            same = same && row.type(0) == RowSet::Type::Int && row.integer(0) == all.integer(rows, 0)
                && row.utf8(1) == all.utf8(rows, 1) && row.type(2) == all.type(rows, 2)
                && (row.type(2) == RowSet::Type::Null || row.real(2) == all.real(rows, 2));
            ++rows;
        });
        QCOMPARE(rows, 8990);
        QCOMPARE(all.rowCount(), 8990);
        QVERIFY(same);
        QCOMPARE(all.text(0, 1), QString("r11"));
        QCOMPARE(all.type(1, 2), RowSet::Type::Null);
    }

    // A reader that gives up in the middle of a long result (its function
    // throws) leaves the connection usable, and the caller's transaction
    // with it.
    void rowSetScanStoppedMidwayLeavesConnectionUsable()
    {
        const QString sql = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                                           "SELECT i FROM n");
        // Both rounds use the same connection, so the second one also depends on the first having
        // left it in order.
        for (const bool inTransaction : {false, true}) {
            std::unique_ptr<Transaction> tx;
            if (inTransaction)
                tx = std::make_unique<Transaction>();
            int seen = 0;
            try {
                RowSet::scan(Db::kConn, sql, {}, [&](const RowSet::RowView &) {
                    // Stops after 5000 of 50000 rows, while most of the result is still waiting to
                    // be read.
                    if (++seen == 5000)
                        throw std::runtime_error("enough");
                });
                QFAIL("no error");
            } catch (const std::runtime_error &e) {
                QCOMPARE(QString::fromUtf8(e.what()), QString("enough"));
            }
            // The function is not called again once it has thrown.
            QCOMPARE(seen, 5000);
            // A write followed by a full read of the same statement: either would fail if the
            // broken-off result still held the connection or had spoiled the transaction.
            addItem("MORVIX", inTransaction ? "S2" : "S1", "扫描", "1");
            QCOMPARE(RowSet::read(Db::kConn, sql, {}).rowCount(), 50000);
            if (tx)
                tx->commit();
        }
        // S2 was written inside the transaction after the stopped scan, so it counts only if the
        // commit went through.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM tst_items WHERE bm IN ('S1', 'S2')").toInt(), 2);
    }

private:
    // Filled by init() and emptied by cleanup(), so each run owns exactly one database.
    std::unique_ptr<FreshDatabase> m_db;
};

// Supplies main() and the application object that widgets need before they are created. The
// include below is required because the Q_OBJECT class is declared in this source and not in a
// header.
QTEST_MAIN(TestListGrid)
#include "tst_listgrid.moc"
