// The own controls: multi-select shop box, heading label, picture button,
// picture with mouse events and the page control with its strip.
#include "TestSupport.h"

#include "toolkit/TASActiveButton.h"
#include "toolkit/TASPage.h"
#include "toolkit/TASPageControl.h"
#include "toolkit/TXSpaceMutiSelectComboBox.h"
#include "toolkit/TwqLabel.h"
#include "toolkit/myImage1.h"

#include <QApplication>
#include <QEnterEvent>
#include <QListWidget>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace TestSupport;

// Checks the toolkit's own widgets through their public calls, synthetic mouse and hover events,
// and signal spies. Qt Test runs the private slots; a slot ending in _data fills a table, and the
// slot of the same name without that ending runs once per row, reading its values with QFETCH.
// Each test builds its own widgets, so no state passes between tests. Pure calculations such as
// text joining, rectangles and gradient colours are called directly, while popups, page clicks and
// visibility need a shown and exposed window first.
class TestOwnControls : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot once before the other tests, so the shared environment is ready
    // before a widget is built.
    void initTestCase() { initEnvironment(); }

    void multiSelectText_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("splitter");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QString>("text");
        const QStringList shops{"A001 总店", "B002 分店", " C003"};
        // The code is the part of an item before the splitter, and the codes are joined with
        // commas: "A001 总店" and "B002 分店" give "A001,B002".
        QTest::newRow("two codes") << shops << " " << QList<int>{0, 1} << "A001,B002";
        QTest::newRow("nothing ticked") << shops << " " << QList<int>{} << "";
        // The item starts with the splitter itself. Cutting before trimming would give an empty
        // code, so the expected "C003" fixes the order.
        QTest::newRow("trimmed, no splitter inside") << shops << " " << QList<int>{2} << "C003";
        // Ticks are passed as 2, 0 but the text follows the order of the items, not the order of
        // ticking.
        QTest::newRow("list order") << shops << " " << QList<int>{2, 0} << "A001,C003";
        QTest::newRow("other splitter") << QStringList{"A|甲", "B"} << "|" << QList<int>{0, 1} << "A,B";
        // An empty splitter switches the cutting off, so the blank inside the item stays in the
        // result.
        QTest::newRow("empty splitter: whole item") << QStringList{"A 甲"} << "" << QList<int>{0} << "A 甲";
    }
    void multiSelectText()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, splitter);
        QFETCH(QList<int>, ticked);
        QFETCH(QString, text);
        TXSpaceMutiSelectComboBox box;
        QCOMPARE(box.splitterFlag(), QString(" "));
        box.setSplitterFlag(splitter);
        box.setItems(items);
        QCOMPARE(box.textFor(ticked), text);
    }

    void multiSelectDrivenThroughItsList()
    {
        QWidget form;
        // The form is the parent and deletes the box when it leaves the scope, so there is no
        // delete here.
        auto *box = new TXSpaceMutiSelectComboBox("zfdm", &form);
        box->setItems({"A001 总店", "B002 分店", "C003 三店"});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        box->showPopup();
        QVERIFY(box->isListOpen());
        QListWidget *list = box->tickList();
        QCOMPARE(list->count(), 3);
        // Each click on a row's centre flips its tick. Row 0 is clicked once, row 2 twice and row
        // 1 once, which leaves 0 and 1 ticked.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        box->hidePopup(); // the list loses the focus
        QVERIFY(!box->isListOpen());
        QCOMPARE(box->text(), QString("A001,B002"));
        // The indexes come back ascending although row 1 was clicked last.
        QCOMPARE(box->checkedIndexes(), QList<int>({0, 1}));
        // Opening again ticks the same items.
        box->showPopup();
        // The list is asked for again instead of using the earlier pointer, so the check doesn't
        // depend on the same list object surviving the close.
        QCOMPARE(box->tickList()->item(0)->checkState(), Qt::Checked);
        QCOMPARE(box->tickList()->item(2)->checkState(), Qt::Unchecked);
        box->hidePopup();
        QCOMPARE(box->text(), QString("A001,B002"));
    }

    void multiSelectListHeight_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("scroll");
        QTest::addColumn<int>("height");
        QTest::newRow("three items") << 3 << false << 16 * 3 + 5;
        // Only as many rows as setMaxVisibleItems allows count towards the height: 20 items with a
        // limit of 8 give 16 * 8 + 5 = 133.
        QTest::newRow("more than the drop-down count") << 20 << false << 16 * 8 + 5;
        // The horizontal scroll bar adds a fixed 20 pixels below the rows: 48 + 5 + 20 = 73.
        QTest::newRow("with the scroll bar") << 3 << true << 16 * 3 + 5 + 20;
    }
    void multiSelectListHeight()
    {
        QFETCH(int, count);
        QFETCH(bool, scroll);
        QFETCH(int, height);
        TXSpaceMutiSelectComboBox box;
        box.setMaxVisibleItems(8);
        QStringList items;
        for (int i = 0; i < count; ++i)
            items << QString::number(i);
        box.setItems(items);
        box.setHorzScrollBar(scroll);
        QCOMPARE(box.listHeight(16), height);
    }

    void labelSizesNeverBelowOne()
    {
        TwqLabel label("标题");
        QCOMPARE(label.gradientColor(), QColor(255, 0, 255));
        QCOMPARE(label.shadowColor(), QColor(Qt::white));
        QCOMPARE(label.shadowPos(), TwqLabel::spLeftTop);
        QVERIFY(!label.gradient() && !label.line() && !label.shadow());
        // Values below 1 are raised to 1 before they are compared with the current value. That is
        // why 0 and -3 cause no repaint request here.
        label.setShadowSize(0);
        QCOMPARE(label.shadowSize(), 1);
        label.setLineWidth(-3);
        QCOMPARE(label.lineWidth(), 1);
        QCOMPARE(label.repaintRequests(), 0); // 1 was already set: nothing changed
        label.setShadowSize(3);
        // Setting the same size a second time must not ask for another repaint, so the counter
        // stops at 1.
        label.setShadowSize(3);
        QCOMPARE(label.repaintRequests(), 1);
    }

    void labelGradient_data()
    {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("width");
        QTest::addColumn<QColor>("colour");
        // Each channel moves towards 255 by its remaining distance times x / width, rounded. Green
        // goes from 0 to 255 * 1 / 100 = 2.55, so 3; red and blue are already 255.
        QTest::newRow("start edge") << QColor(255, 0, 255) << 1 << 100 << QColor(255, 3, 255);
        // Halfway, the exact values are 127.5, 177.5 and 227.5. The expected colour shows that
        // halves round up.
        QTest::newRow("middle") << QColor(0, 100, 200) << 50 << 100 << QColor(128, 178, 228);
        QTest::newRow("far edge is white") << QColor(10, 20, 30) << 80 << 80 << QColor(255, 255, 255);
    }
    void labelGradient()
    {
        QFETCH(QColor, base);
        QFETCH(int, x);
        QFETCH(int, width);
        QFETCH(QColor, colour);
        QCOMPARE(TwqLabel::gradientColumnColor(base, x, width), colour);
    }

    void labelShadowOffsets()
    {
        // Widget y grows downwards, so a top position has a negative y and a left position a
        // negative x.
        QCOMPARE(TwqLabel::shadowOffset(TwqLabel::spLeftTop, 2), QPoint(-2, -2));
        QCOMPARE(TwqLabel::shadowOffset(TwqLabel::spLeftBottom, 2), QPoint(-2, 2));
        QCOMPARE(TwqLabel::shadowOffset(TwqLabel::spRightBottom, 2), QPoint(2, 2));
        QCOMPARE(TwqLabel::shadowOffset(TwqLabel::spRightTop, 2), QPoint(2, -2));
        // Painting with every switch on runs through.
        TwqLabel label("标题");
        label.setGradient(true);
        label.setLine(true);
        label.setShadow(true);
        label.resize(120, 30);
        QImage img(label.size(), QImage::Format_ARGB32);
        label.render(&img);
        // Pure white in the last column, 119, means columns are counted from 1 when painting. With
        // x = 119 of 120 the green of the default magenta would only reach 253.
        QCOMPARE(img.pixelColor(119, 0), QColor(255, 255, 255)); // the gradient ends in white
    }

    void activeButtonRectangles_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<bool>("proportional");
        QTest::addColumn<bool>("center");
        QTest::addColumn<QRect>("rect");
        const QSize client(105, 105);
        QTest::newRow("own size") << QSize(50, 30) << false << false << false << QRect(0, 0, 50, 30);
        // Centring halves the free space in whole pixels: (105 - 50) / 2 = 27 and (105 - 30) / 2 =
        // 37.
        QTest::newRow("own size, centred") << QSize(50, 30) << false << false << true << QRect(27, 37, 50, 30);
        QTest::newRow("stretched") << QSize(50, 30) << true << false << false << QRect(0, 0, 105, 105);
        // The wider side fills the client area and the other keeps the ratio: 105 * 100 / 200 =
        // 52.5, cut to 52.
        QTest::newRow("stretched, proportional, wide") << QSize(200, 100) << true << true << false << QRect(0, 0, 105, 52);
        // Proportional alone shrinks a picture that is too large, even without stretch. Height 300
        // becomes 105, width 100 becomes 35, and centring puts x at (105 - 35) / 2 = 35.
        QTest::newRow("large, proportional, tall, centred") << QSize(100, 300) << false << true << true << QRect(35, 0, 35, 105);
        // A picture that already fits is not enlarged unless stretch is on too.
        QTest::newRow("small, proportional, not stretched") << QSize(50, 30) << false << true << false << QRect(0, 0, 50, 30);
    }
    void activeButtonRectangles()
    {
        QFETCH(QSize, picture);
        QFETCH(bool, stretch);
        QFETCH(bool, proportional);
        QFETCH(bool, center);
        QFETCH(QRect, rect);
        QCOMPARE(TASActiveButton::fitRect(picture, QSize(105, 105), stretch, proportional, center), rect);
    }

    void activeButtonLifts()
    {
        TASActiveButton b;
        QCOMPARE(b.size(), QSize(105, 105));
        QCOMPARE(b.cursor().shape(), Qt::PointingHandCursor);
        QPixmap pic(40, 40);
        pic.fill(Qt::red);
        b.setPicture(pic);
        b.setCenter(true);
        QSignalSpy spy(&b, &TASActiveButton::activeChanged);
        QCOMPARE(b.destRect(), QRect(32, 32, 40, 40));
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        // sendEvent delivers at once and needs no real pointer, so the new rectangle can be read
        // on the next line. While hovered, the picture sits 2 pixels further up and left, 32
        // becoming 30.
        QApplication::sendEvent(&b, &enter);
        QCOMPARE(b.destRect(), QRect(30, 30, 40, 40));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&b, &leave);
        QCOMPARE(b.destRect(), QRect(32, 32, 40, 40));
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QCOMPARE(spy.at(1).at(0).toBool(), false);
        // The button now takes the picture's 40 x 40 size, so the click below has to land inside
        // that smaller area.
        b.setAutoSize(true);
        QCOMPARE(b.size(), QSize(40, 40));
        QSignalSpy clicks(&b, &TASActiveButton::clicked);
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks.size(), 1);
    }

    void imageTellsEnterAndLeave()
    {
        myImage1 img;
        QSignalSpy in(&img, &myImage1::mouseEnter);
        QSignalSpy out(&img, &myImage1::mouseLeave);
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&img, &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&img, &leave);
        QCOMPARE(in.size(), 1);
        QCOMPARE(out.size(), 1);
    }

    void pageControlDefaults()
    {
        TASPageControl pc;
        QCOMPARE(pc.size(), QSize(150, 150));
        // A new control already holds one page, and it is selected. Calling setPages later
        // replaces this page instead of adding to it.
        QCOMPARE(pc.pages(), QStringList({"默认页面"}));
        QCOMPARE(pc.pageIndex(), 0);
        QCOMPARE(pc.navigationWidth(), 100);
        QCOMPARE(pc.navigationColor(), QColor(0x00, 0x80, 0x40));
        QCOMPARE(pc.color(), QColor(0xEB, 0xE9, 0xBE));
        QVERIFY(pc.navigationFont().bold() && pc.navigationActiveFont().bold());
        QVERIFY(pc.navigation3D());
    }

    void pageControlBandsAndClicks()
    {
        TASPageControl pc;
        pc.setPages({"业务", "库存", "财务"});
        pc.resize(400, 300);
        pc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pc));
        QCOMPARE(pc.pageIndex(), 2); // the page added last is selected
        pc.setPageIndex(0);
        // The bands share the control's height evenly: 300 / 3 pages = 100 each, so band 1 starts
        // at y = 100 and a click at y = 150 hits it.
        QCOMPARE(pc.bandRect(1), QRect(0, 100, 100, 100));
        // The spy is attached after the selection was set to 0, so it counts only what the click
        // and later calls cause.
        QSignalSpy changed(&pc, &TASPageControl::pageChanged);
        QTest::mouseClick(&pc, Qt::LeftButton, {}, QPoint(10, 150));
        QCOMPARE(pc.pageIndex(), 1);
        QCOMPARE(pc.activePage(), QString("库存"));
        QCOMPARE(changed.size(), 1);
        QVERIFY(pc.page(1)->isVisible());
        QVERIFY(!pc.page(0)->isVisible());
        // The page fills what the strip leaves free: it starts at x = 100 and is 400 - 100 = 300
        // wide.
        QCOMPARE(pc.page(1)->geometry(), QRect(100, 0, 300, 300));
        // The current index or one beyond the pages changes nothing.
        pc.setPageIndex(1);
        pc.setPageIndex(3);
        pc.setPageIndex(-1);
        QTest::mouseClick(&pc, Qt::LeftButton, {}, QPoint(150, 10)); // outside the strip
        QCOMPARE(changed.size(), 1);
        pc.setActivePage("财务");
        QCOMPARE(pc.pageIndex(), 2);
        // The page follows the strip's width and the control's size.
        pc.setNavigationWidth(120);
        QCOMPARE(pc.currentPage()->geometry(), QRect(120, 0, 280, 300));
        pc.resize(500, 200);
        QCOMPARE(pc.currentPage()->geometry(), QRect(120, 0, 380, 200));
        // Every band is handed to the drawing hook.
        int drawn = 0;
        int active = 0;
        connect(&pc, &TASPageControl::drawNavigation, this, [&](QPainter *, bool a, const QRect &) {
            ++drawn;
            active += a ? 1 : 0;
        });
        // repaint() paints immediately, whereas update() would only queue it and leave the
        // counters at 0 for the checks below.
        pc.repaint();
        QCOMPARE(drawn, 3);
        QCOMPARE(active, 1);
    }

    void pageControlEditsPages()
    {
        TASPageControl pc;
        pc.setPages({"一", "二", "三"});
        // The two pages change places. Taking the first out and inserting it at the end would give
        // 二, 三, 一 instead.
        pc.movePage(0, 2);
        QCOMPARE(pc.pages(), QStringList({"三", "二", "一"}));
        QCOMPARE(pc.activePage(), QString("一"));
        pc.deletePage(1);
        QCOMPARE(pc.pages(), QStringList({"三", "一"}));
        // Deleting a page selects the first one, even though the previously active 一 still exists
        // at index 1.
        QCOMPARE(pc.pageIndex(), 0);
        pc.addPage("四");
        QCOMPARE(pc.activePage(), QString("四"));
        pc.clearPages();
        QCOMPARE(pc.pageCount(), 0);
        QCOMPARE(pc.pageIndex(), -1);
        // Without pages there are no bands, so a position in the strip maps to -1, the same value
        // that stands for no selection.
        QCOMPARE(pc.pageAt(10), -1);
    }
};

// QTEST_MAIN creates the application object before the tests run, which widgets need. The moc
// include after it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestOwnControls)
#include "tst_owncontrols.moc"
