// The pick list driven from a name box offscreen: typing, Down, Enter,
// double click, Esc, no match and clearing.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/data/Dialect.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/PickIndex.h"
#include "toolkit/TForm_search_grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace TestSupport;

namespace {

// Read by every test here: column mc of tst_kh, the table initTestCase builds. Its initials stand
// beside it in mc_jm and mc_wbjm, so one typed text can hit the name, the pinyin or the Wubi
// initials.
const PickSource kCustomers{QStringLiteral("tst_kh"), QStringLiteral("mc")};

// A small screen with two boxes, its pick list and its keys.
struct Screen {
    // Declared first because members are built in this order and the widgets below take &form as
    // their parent. The form then owns them and deletes them, so the raw pointers need no
    // clean-up.
    QWidget form;
    QLineEdit *khmc = new QLineEdit(&form);
    QLineEdit *dh = new QLineEdit(&form);
    QPushButton *ok = new QPushButton(QStringLiteral("查询[F1]"), &form);
    TForm_search_grid *pick = new TForm_search_grid(&form);
    Screen()
    {
        form.setObjectName("TForm_test");
        khmc->setObjectName("khmc");
        dh->setObjectName("dh");
        auto *lay = new QVBoxLayout(&form);
        lay->addWidget(khmc);
        lay->addWidget(dh);
        lay->addWidget(ok);
        // No third argument here, so a choice is written back into khmc itself;
        // choiceGoesToTheTarget covers the form with a separate target.
        pick->attach(khmc, kCustomers);
        KeyNavigator::install(&form, ok);
        form.resize(300, 200);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Comes after the wait because QApplication::focusWidget(), which the tests compare
        // against, reports a widget only while its window is active.
        khmc->setFocus();
    }
};

// Takes its list by value, so the caller's order is untouched. QString order follows the character
// codes, not the pinyin: 周 (U+5468) comes before 张 (U+5F20), which is why expected lists start
// with 周树人.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

class TestPickList : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests, and they all share these rows. A test that adds or changes rows
    // must put them back before it ends, or later expectations shift.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        LoginContext().ShopCode = QStringLiteral("MORVIX");
        // The {{ID}} mark goes through expandDdl, so the same table text serves whichever dialect
        // the open database has.
        Sql::exec(Dialect::of(Db::database()).expandDdl(QStringLiteral(
            "CREATE TABLE tst_kh (id {{ID}}, SOFT_ZFDMC TEXT DEFAULT '', mc TEXT DEFAULT '', mc_jm TEXT DEFAULT '', "
            "mc_wbjm TEXT DEFAULT '')")));
        const QString ins = QStringLiteral("INSERT INTO tst_kh (SOFT_ZFDMC, mc, mc_jm, mc_wbjm) VALUES (?, ?, ?, ?)");
        Sql::exec(ins, {"MORVIX", "张三", "ZS", "XD"});
        Sql::exec(ins, {"MORVIX", "张三丰", "ZSF", "XDD"});
        // The same name under another shop: 张三 must still be listed once, not once per row.
        Sql::exec(ins, {"OTHER", "张三", "ZS", "XD"});
        Sql::exec(ins, {"OTHER", "李四", "LS", "SL"});
        Sql::exec(ins, {"MORVIX", "周树人", "ZSR", "MSW"});
        // The quote is part of the data, and typing "O'N" has to find it as plain text.
        Sql::exec(ins, {"MORVIX", "O'Neil 汽配", "O'NEILQP", ""});
        Sql::exec(ins, {"MORVIX", "100%配件", "100%PJ", ""});
        // The counterpart of the row above: if a typed % worked as a wildcard, "100%" would bring
        // up 1000件 too.
        Sql::exec(ins, {"MORVIX", "1000件", "1000J", ""});
        // A row with initials but no name. "zs" fits its initials, yet the expected lists hold no
        // empty entry.
        Sql::exec(ins, {"MORVIX", "", "ZS", ""});
        Sql::exec(ins, {"MORVIX", "王五", "WW", "GG"});
        // Second row for 王五 with longer initials. "wwu" fits only this row and "ww" fits both, and
        // either must give the name once.
        Sql::exec(ins, {"OTHER", "王五", "WWU", ""});
        // Guards against searching the columns joined together: 甲乙 followed by JY would contain
        // "乙J", though neither text does by itself.
        Sql::exec(ins, {"MORVIX", "甲乙", "JY", ""});
    }
    void cleanupTestCase() { m_db.reset(); }

    void values_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("pinyin initials") << "zs" << QStringList{"周树人", "张三", "张三丰"};
        QTest::newRow("pinyin initials, capitals") << "ZS" << QStringList{"周树人", "张三", "张三丰"};
        QTest::newRow("wubi initials") << "xd" << QStringList{"张三", "张三丰"};
        // 三 is the second character of both names, so a match may lie inside the text and not only
        // at its start.
        QTest::newRow("the name itself") << "三" << QStringList{"张三", "张三丰"};
        // 李四 is stored only under OTHER while the session's shop is MORVIX, so finding it shows
        // that the lookup does not filter by shop.
        QTest::newRow("no shop condition") << "李" << QStringList{"李四"};
        QTest::newRow("single quote") << "O'N" << QStringList{"O'Neil 汽配"};
        QTest::newRow("percent typed") << "100%" << QStringList{"100%配件"};
        QTest::newRow("no match") << "qqq" << QStringList{};
        QTest::newRow("one value, initials of two rows") << "wwu" << QStringList{"王五"};
        QTest::newRow("one value, listed once") << "ww" << QStringList{"王五"};
        QTest::newRow("no match across the texts") << "乙J" << QStringList{};
    }
    void values()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        // Both sides are sorted, so this checks which values are found and leaves their order
        // open.
        QCOMPARE(sorted(PickListValues(kCustomers, typed)), sorted(expected));
        // Without the Wubi column only the name and its pinyin count.
        PickSource pinyinOnly = kCustomers;
        // Changes a copy, so kCustomers keeps its Wubi column for the other rows. "xd" is the row
        // to try because XD occurs only in mc_wbjm; without that column nothing is left to match.
        pinyinOnly.wubi = false;
        if (typed == "xd")
            QCOMPARE(PickListValues(pinyinOnly, typed), QStringList());
    }

    void typingShowsListAndEnterChooses()
    {
        Screen s;
        QTest::keyClicks(s.khmc, "zs");
        // Checked without waiting: the list has to be up by the time the last key has been
        // handled.
        QVERIFY(s.pick->isVisible());
        QCOMPARE(sorted(s.pick->values()), QStringList({"周树人", "张三", "张三丰"}));
        QCOMPARE(QApplication::focusWidget(), s.khmc); // typing goes on in the box
        // The list is a window of its own, so its position is in screen coordinates: its top left
        // corner sits on the bottom left corner of the box.
        QCOMPARE(s.pick->pos(), s.khmc->mapToGlobal(QPoint(0, s.khmc->height())));
        QVERIFY(s.pick->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(s.pick->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(s.pick->grid()->objectName(), QString("GridEh_search_grid"));
        QCOMPARE(s.pick->grid()->model()->headerData(0, Qt::Horizontal).toString(), QString("名称"));

        QTest::keyClick(s.khmc, Qt::Key_Down);
        // Moving the focus into another window may take a few turns of the event loop, so this
        // retries instead of comparing once.
        QTRY_COMPARE(QApplication::focusWidget(), s.pick->grid());
        QCOMPARE(s.pick->grid()->currentIndex().row(), 0);
        QTest::keyClick(s.pick->grid(), Qt::Key_Down);
        // The first Down entered the grid at row 0 and the next moved to row 1. The expected name
        // is read from the list, before Enter hides it, so the test does not depend on the order
        // of the rows.
        const QString second = s.pick->values().at(1);
        QStringList chosen;
        connect(s.pick, &TForm_search_grid::chosen, this, [&](const QString &v) { chosen << v; });
        QTest::keyClick(s.pick->grid(), Qt::Key_Return);
        QCOMPARE(s.khmc->text(), second);
        // One entry exactly: the signal must come once for a choice, with the same text the box
        // received.
        QCOMPARE(chosen, QStringList({second}));
        QVERIFY(!s.pick->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), s.khmc);
    }

    void doubleClickChooses()
    {
        Screen s;
        QTest::keyClicks(s.khmc, "xd");
        QVERIFY(s.pick->isVisible());
        const QString first = s.pick->values().at(0);
        QTableView *g = s.pick->grid();
        // visualRect() answers in viewport coordinates, so the clicks below go to the viewport and
        // not to the grid itself.
        const QPoint p = g->visualRect(g->model()->index(0, 0)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(s.khmc->text(), first);
        QVERIFY(!s.pick->isVisible());
    }

    void clearingOrNoMatchHides()
    {
        Screen s;
        QTest::keyClicks(s.khmc, "z");
        QVERIFY(s.pick->isVisible());
        QTest::keyClicks(s.khmc, "qq"); // "zqq" matches nothing
        QVERIFY(!s.pick->isVisible());
        // Two steps back turn "zqq" into "z", which matches again, so the list must come back
        // without being asked for.
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(s.khmc, Qt::Key_Backspace);
        QVERIFY(s.pick->isVisible());
        QTest::keyClick(s.khmc, Qt::Key_Backspace); // empty box
        QVERIFY(!s.pick->isVisible());
        QTest::keyClicks(s.khmc, "zs");
        QVERIFY(s.pick->isVisible());
        // clear() emits textChanged but not textEdited, so hiding must not depend on the user's
        // typing alone. Opening is the other way round, as the setText() below shows.
        s.khmc->clear(); // emptied by the program
        QVERIFY(!s.pick->isVisible());
        // A value written by the program does not open the list.
        s.khmc->setText("张三");
        QVERIFY(!s.pick->isVisible());
    }

    void escapeHidesListThenCloses()
    {
        Screen s;
        QTest::keyClicks(s.khmc, "zs");
        QVERIFY(s.pick->isVisible());
        // One Esc does one thing: the first takes away the list and leaves the form open, and only
        // the second, with no list showing, closes the form.
        QTest::keyClick(s.khmc, Qt::Key_Escape);
        QVERIFY(!s.pick->isVisible());
        QVERIFY(s.form.isVisible());
        QTest::keyClick(s.khmc, Qt::Key_Escape);
        QVERIFY(!s.form.isVisible());
    }

    void escapeInsideListHidesIt()
    {
        Screen s;
        QTest::keyClicks(s.khmc, "zs");
        QTest::keyClick(s.khmc, Qt::Key_Down);
        QTRY_COMPARE(QApplication::focusWidget(), s.pick->grid());
        QTest::keyClick(s.pick->grid(), Qt::Key_Escape);
        QVERIFY(!s.pick->isVisible());
        QVERIFY(s.form.isVisible());
        // Leaving the list by Esc is not a choice: the typed text stays and the focus goes back to
        // the box.
        QCOMPARE(s.khmc->text(), QString("zs"));
        QTRY_COMPARE(QApplication::focusWidget(), s.khmc);
    }

    void emptyListChoosesNothing()
    {
        Screen s;
        s.khmc->setText("keep");
        // setText() opens no list, so both calls run with nothing listed. They must neither
        // overwrite the box nor show an empty list.
        s.pick->choose();
        s.pick->enter();
        QCOMPARE(s.khmc->text(), QString("keep"));
        QVERIFY(!s.pick->isVisible());
    }

    void choiceGoesToTheTarget()
    {
        Screen s;
        auto *search = new QLineEdit(&s.form);
        search->setObjectName("search");
        // A second box on the same pick list, this one with its own target. Typing goes into
        // search and the chosen value into dh; target() must follow the box in use, although khmc
        // was attached first.
        s.pick->attach(search, kCustomers, s.dh);
        search->setFocus();
        QTest::keyClicks(search, "ls");
        QVERIFY(s.pick->isVisible());
        QCOMPARE(s.pick->target(), s.dh);
        // Called without a Down before it, so a choice must work while the focus is still in the
        // box.
        s.pick->choose();
        QCOMPARE(s.dh->text(), QString("李四"));
        QCOMPARE(search->text(), QString("ls"));
    }

    // One index read again in place (as a box entered again does) holds
    // the values of the last reading only; a reading that fails leaves it
    // empty and not loaded, and the next one fills it again.
    void indexReadAgainInPlace()
    {
        PickIndex index;
        index.load(kCustomers);
        QVERIFY(index.isLoaded());
        QCOMPARE(sorted(index.match("zs", 10)), sorted(QStringList{"周树人", "张三", "张三丰"}));
        const int before = index.size();
        Sql::exec("INSERT INTO tst_kh (SOFT_ZFDMC, mc, mc_jm, mc_wbjm) VALUES ('MORVIX', '张', 'Z', 'X'), "
                  "('MORVIX', '钱七八九十一二三四五六七', 'QQBJSYESSWLQ', 'QQQQ')");
        // Changes initials only, so it adds nothing to the size, but 周树人 must drop out of "zs". If
        // texts of the first reading were left behind, it would still be found.
        Sql::exec("UPDATE tst_kh SET mc_jm = 'QS' WHERE mc = '周树人'");
        index.load(kCustomers);
        QCOMPARE(index.size(), before + 2);
        QCOMPARE(sorted(index.match("zs", 10)), sorted(QStringList{"张三", "张三丰"}));
        // The new name is found through its Wubi text QQQQ; its pinyin has only two Q in a row.
        // The lists here are compared unsorted where several names match, so the order is checked
        // as well.
        QCOMPARE(index.match("qqq", 10), QStringList{"钱七八九十一二三四五六七"});
        QCOMPARE(index.match("张", 10), (QStringList{"张", "张三", "张三丰"}));

        QVERIFY_THROWS_EXCEPTION(DbError, index.load(PickSource{QStringLiteral("tst_nosuch"), QStringLiteral("mc")}));
        QVERIFY(!index.isLoaded());
        QCOMPARE(index.size(), 0);
        QCOMPARE(index.match("张", 10), QStringList());
        index.load(kCustomers);
        QCOMPARE(index.match("张", 10), (QStringList{"张", "张三", "张三丰"}));

        // Puts the shared rows back: the two added names go and 周树人 gets ZSR again, which the "zs"
        // lists of other tests expect.
        Sql::exec("DELETE FROM tst_kh WHERE mc IN ('张', '钱七八九十一二三四五六七')");
        Sql::exec("UPDATE tst_kh SET mc_jm = 'ZSR' WHERE mc = '周树人'");
    }

    void valuesAreReadAgain()
    {
        Screen s;
        // This typing makes the list read its values before 赵思修 exists, so the next steps can tell
        // held values from newly read ones.
        QTest::keyClicks(s.khmc, "zsx");
        QVERIFY(!s.pick->isVisible());
        Sql::exec("INSERT INTO tst_kh (SOFT_ZFDMC, mc, mc_jm) VALUES ('MORVIX', '赵思修', 'ZSX')");
        // Fresh values are not read on every keystroke ...
        QTest::keyClick(s.khmc, Qt::Key_Backspace);
        QTest::keyClicks(s.khmc, "x");
        QVERIFY(!s.pick->isVisible());
        // ... but after refresh() ...
        s.pick->refresh();
        QTest::keyClick(s.khmc, Qt::Key_Backspace);
        QTest::keyClicks(s.khmc, "x");
        QVERIFY(s.pick->isVisible());
        QCOMPARE(s.pick->values(), QStringList({"赵思修"}));
        // ... and when the box is entered again once they have grown old.
        Sql::exec("UPDATE tst_kh SET mc = '赵思秀' WHERE mc = '赵思修'");
        // With a freshness of 0 whatever is held counts as old at once, so the test need not wait
        // for time to pass.
        s.pick->setFreshness(0);
        QTRY_VERIFY(s.form.isActiveWindow());
        // Going to dh and back gives khmc a new focus-in, the moment at which old values are read
        // again.
        s.dh->setFocus();
        s.khmc->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), s.khmc);
        QTest::keyClick(s.khmc, Qt::Key_Backspace);
        QTest::keyClicks(s.khmc, "x");
        // Only the name was updated and ZSX stayed, so the same keys find the row and the text
        // shows which reading it came from.
        QCOMPARE(s.pick->values(), QStringList({"赵思秀"}));
        Sql::exec("DELETE FROM tst_kh WHERE mc = '赵思秀'");
    }

    void listHidesWithItsScreen()
    {
        Screen s;
        QTest::keyClicks(s.khmc, "zs");
        QVERIFY(s.pick->isVisible());
        // Qt hides child widgets along with their window but leaves windows of their own alone, so
        // the list has to go away by itself here.
        s.form.close();
        QVERIFY(!s.pick->isVisible());
    }

private:
    // A pointer, because the database can be made only after initEnvironment() and not when the
    // test object is built.
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestPickList)
#include "tst_picklist.moc"
