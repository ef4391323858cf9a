// Form helpers: clearing inputs, filling drop-down lists, the shop scope,
// the weekday, the filter widgets and the keys of a screen.
#include "TestSupport.h"
#include "toolkit/LineKindIcons.h"
#include <QDialog>

#include "core/common/LoginContext.h"
#include "core/data/Dialect.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/TXSpaceMutiSelectComboBox.h"
#include "toolkit/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

using namespace TestSupport;

namespace {
// Returns the entries in display order, so comparing the result checks order and number as well as
// content.
QStringList itemsOf(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}
} // namespace

// Each test builds its widgets on the stack and relies on init() for a new database, a shop code
// and a stopped clock. Slots ending in _data supply the rows; Qt Test runs the slot of the same
// name once per row.
class TestFormHelpers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }
    // Runs before every test function and again before each data row, so records inserted for one
    // row are gone for the next.
    void init()
    {
        m_db = std::make_unique<FreshDatabase>();
        LoginContext().ShopCode = QStringLiteral("MORVIX");
        // Expected dates below depend on this day. It is a 31st in a leap year, so going back one
        // month has to land on 29 February.
        Clock::setFixed(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    }
    // Runs even when a check has failed and left the test early, so a stopped clock, including one
    // set inside a test, does not leak into the next.
    void cleanup()
    {
        Clock::clearFixed();
        m_db.reset();
    }

    // Puts one input of each kind on a form. Typed text and choices go, dates move to today, and
    // memo text and ticks stay.
    void clearFormInputs()
    {
        QWidget form;
        auto *edit = new QLineEdit("x", &form);
        auto *readOnly = new QLineEdit("y", &form);
        readOnly->setReadOnly(true);
        auto *editable = new QComboBox(&form);
        editable->setEditable(true);
        editable->addItems({"甲", "乙"});
        // Text typed into an editable box is not added to its entries, so clearing must empty the
        // text and still leave both entries.
        editable->setEditText("自填");
        auto *list = new QComboBox(&form);
        list->addItems({"甲", "乙"});
        list->setCurrentIndex(1);
        // A cleared amount has no value at all, which is different from holding zero.
        auto *money = new CurrencyEdit("je", &form);
        money->setValue(Decimal(12));
        auto *shops = new TXSpaceMutiSelectComboBox("zfdm", &form);
        shops->setItems({"A", "B"});
        shops->setText("A,B");
        auto *date = new QDateEdit(QDate(2020, 1, 1), &form);
        auto *checked = new DateCheckEdit("rq1", &form);
        checked->setDate(QDate(2020, 1, 1));
        // Clearing resets the date to the fixed day but must leave this tick set.
        checked->setChecked(true);
        auto *memo = new QPlainTextEdit("备注", &form);
        auto *tick = new QCheckBox(&form);
        tick->setChecked(true);
        // The inner edit is a grandchild of the form; clearing only the form's direct children
        // would miss it.
        auto *nested = new QWidget(&form);
        auto *inner = new QLineEdit("z", nested);

        ClearFormInputs(&form);
        QCOMPARE(edit->text(), QString());
        QCOMPARE(readOnly->text(), QString());
        QCOMPARE(editable->currentText(), QString());
        QCOMPARE(editable->count(), 2);
        // A box without free text cannot show an empty text while an entry is chosen, so cleared
        // means index -1, with no entry selected.
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(money->text(), QString());
        QVERIFY(!money->value().has_value());
        // A multi-select shop box is a drop-down box too, but gets the shop.
        QCOMPARE(shops->text(), QString("MORVIX"));
        QCOMPARE(date->date(), QDate(2024, 3, 31));
        QCOMPARE(checked->date(), QDate(2024, 3, 31));
        QVERIFY(checked->isChecked());
        QCOMPARE(memo->toPlainText(), QString("备注"));
        QVERIFY(tick->isChecked());
        QCOMPARE(inner->text(), QString());
    }

    // Checks that a value list is filtered by kind and shop, and what happens to the current text
    // when a box is filled again.
    void fillComboFromTable()
    {
        // The {{ID}} mark is expanded for the database in use before the statement runs; IF NOT
        // EXISTS lets the test run whether or not the table is already there.
        Sql::exec(Dialect::of(Db::database()).expandDdl(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS JCDA002 (id {{ID}}, lx TEXT DEFAULT '', mc TEXT DEFAULT '', SOFT_ZFDMC TEXT DEFAULT '')")));
        const QString ins = QStringLiteral("INSERT INTO JCDA002 (lx, mc, SOFT_ZFDMC) VALUES (?, ?, ?)");
        Sql::exec(ins, {"车型", "捷达", "MORVIX"});
        Sql::exec(ins, {"产地", "上海", "MORVIX"});
        // Same kind but another shop, so it must not appear: of the rows for 车型 only 捷达 and 奥迪
        // remain.
        Sql::exec(ins, {"车型", "桑塔纳", "OTHER"});
        Sql::exec(ins, {"车型", "奥迪", "MORVIX"});
        // The kind ends in a quote, which would break a statement that pasted it in unescaped. It
        // must also stay apart from plain 车型.
        Sql::exec(ins, {"车型'", "注入", "MORVIX"});

        QComboBox editable;
        editable.setEditable(true);
        editable.addItem("旧项");
        // This text is not among the new entries. An editable box keeps it through the refill,
        // while the old entry 旧项 disappears.
        editable.setEditText("已填");
        FillComboFromTable(&editable, ComboSource::valueList("车型"));
        QCOMPARE(itemsOf(&editable), QStringList({"捷达", "奥迪"}));
        QCOMPARE(editable.currentText(), QString("已填"));

        QComboBox list;
        list.addItems({"奥迪", "x"});
        // The choice is kept by text, not by position: 奥迪 is entry 0 here and entry 1 after the
        // refill, and is still selected.
        list.setCurrentIndex(0);
        FillComboFromTable(&list, ComboSource::valueList("车型"));
        QCOMPARE(list.currentText(), QString("奥迪"));
        FillComboFromTable(&list, ComboSource::valueList("产地"));
        QCOMPARE(itemsOf(&list), QStringList({"上海"}));
        // 奥迪 is not in the new list, so nothing is selected; falling back to the first entry would
        // choose 上海 without the user asking.
        QCOMPARE(list.currentIndex(), -1);
        FillComboFromTable(&list, ComboSource::valueList("车型'"));
        QCOMPARE(itemsOf(&list), QStringList({"注入"}));
    }

    // Refills one box from several staff and user sources. Each fill replaces the earlier entries,
    // so the expected lists never add up.
    void fillComboFromStaffAndUsers()
    {
        Sql::exec(Dialect::of(Db::database()).expandDdl(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS WXGL009 (id {{ID}}, xm TEXT DEFAULT '', lb TEXT DEFAULT '', SOFT_ZFDMC TEXT DEFAULT '')")));
        const QString ins = QStringLiteral("INSERT INTO WXGL009 (xm, lb, SOFT_ZFDMC) VALUES (?, ?, 'MORVIX')");
        // The role field may hold several roles separated by commas; asking for 接车员 must find it
        // in second place here and alone in 陈接待's row.
        Sql::exec(ins, {"王师傅", "修理工,接车员"});
        // The slash belongs to the role's name, so this is one role and is looked up as a whole.
        Sql::exec(ins, {"刘会计", "结算/出纳"});
        Sql::exec(ins, {"陈接待", "接车员"});
        QComboBox box;
        FillComboFromTable(&box, ComboSource::staffWithRole("接车员"));
        QCOMPARE(itemsOf(&box), QStringList({"王师傅", "陈接待"}));
        FillComboFromTable(&box, ComboSource::staffWithRole("结算/出纳"));
        QCOMPARE(itemsOf(&box), QStringList({"刘会计"}));
        FillComboFromTable(&box, ComboSource::allStaff());
        QCOMPARE(box.count(), 3);

        addUser({"甲", "pw", ""});
        // 乙 is out of service and 管理员 is the built-in administrator. Both are missing from the
        // active users, and both are present among all users.
        addUser({"乙", "pw", "", "MORVIX", "", "Y"});
        addUser({"管理员", "pw", "", "MORVIX", "", "N", "Y"});
        // A user of another shop, who must be absent from all three user lists below.
        addUser({"丙", "pw", "", "OTHER"});
        FillComboFromTable(&box, ComboSource::activeUsers());
        QCOMPARE(itemsOf(&box), QStringList({"甲"}));
        FillComboFromTable(&box, ComboSource::allUsers());
        QCOMPARE(itemsOf(&box), QStringList({"甲", "乙", "管理员"}));
        // The makers a query looks for: out of service included, the built-in administrator not.
        FillComboFromTable(&box, ComboSource::listedUsers());
        QCOMPARE(itemsOf(&box), QStringList({"甲", "乙"}));
    }

    // A window wanted partly off the screen moves back onto it, never past
    // its top-left corner.
    void keptOnScreen_data()
    {
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("placed");
        const QRect screen(0, 0, 1366, 728);
        QTest::newRow("fits") << QPoint(300, 200) << QSize(400, 300) << QPoint(300, 200);
        // The furthest position that still fits: 1366 - 400 = 966 across and 728 - 300 = 428 down.
        // The rows past an edge are pulled back to these numbers.
        QTest::newRow("exactly at the corner") << QPoint(966, 428) << QSize(400, 300) << QPoint(966, 428);
        QTest::newRow("past the right") << QPoint(1200, 100) << QSize(400, 300) << QPoint(966, 100);
        QTest::newRow("past the bottom") << QPoint(100, 600) << QSize(400, 300) << QPoint(100, 428);
        QTest::newRow("past both") << QPoint(1300, 700) << QSize(400, 300) << QPoint(966, 428);
        QTest::newRow("above and left") << QPoint(-50, -20) << QSize(400, 300) << QPoint(0, 0);
        // Here the limits turn negative, 1366 - 1500 = -134 and 728 - 900 = -172, so the top-left
        // corner wins and the window overhangs on the right and bottom.
        QTest::newRow("larger than the screen") << QPoint(500, 500) << QSize(1500, 900) << QPoint(0, 0);
    }
    void keptOnScreen()
    {
        QFETCH(QPoint, wanted);
        QFETCH(QSize, size);
        QFETCH(QPoint, placed);
        // The rectangle must stay the 1366 by 728 screen for which the rows' expected positions
        // were worked out.
        QCOMPARE(KeptOnScreen(wanted, size, QRect(0, 0, 1366, 728)), placed);
        // A second screen to the right keeps its own origin.
        QCOMPARE(KeptOnScreen(wanted + QPoint(1366, 0), size, QRect(1366, 0, 1366, 728)), placed + QPoint(1366, 0));
    }

    void shopScope_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QStringList>("expected");
        // Each shop code stands between @ signs, so @AB@ must not bring in shops A or B, although
        // both letters occur in it.
        QTest::newRow("whole tokens only") << "@AB@,@C@" << QStringList{"AB", "C"};
        QTest::newRow("own shop first") << "@A@,@B@" << QStringList{"A", "B"};
        // An empty scope offers no shops, rather than all of them.
        QTest::newRow("no scope") << "" << QStringList{};
        // The blank after the comma is tolerated, and the result does not follow the order of the
        // scope text.
        QTest::newRow("blanks around tokens") << "@B@, @AB@" << QStringList{"AB", "B"};
    }
    void shopScope()
    {
        QFETCH(QString, scope);
        QFETCH(QStringList, expected);
        for (const char *s : {"A", "AB", "B", "C"})
            Sql::exec("INSERT INTO SJWH001 (zfdjc, SOFT_ZFDMC) VALUES (?, ?)", {QString(s), QString(s)});
        // Must be set before the fill, which receives only the box and takes the scope from the
        // login.
        LoginContext().QueryScope = scope;
        TXSpaceMutiSelectComboBox box;
        FillShopScopeCombo(&box);
        QCOMPARE(box.items(), expected);
    }

    void weekday_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        QTest::newRow("Sunday") << QDate(2024, 3, 31) << "星期天";
        QTest::newRow("Monday") << QDate(2024, 4, 1) << "星期一";
        QTest::newRow("Wednesday") << QDate(2024, 4, 3) << "星期三";
        QTest::newRow("Saturday") << QDate(2024, 4, 6) << "星期六";
    }
    void weekday()
    {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        QCOMPARE(WeekdayName(date), name);
        // The call without a date asks the Clock, so the clock is moved to the row's day,
        // replacing the one set in init().
        Clock::setFixed(QDateTime(date, QTime(12, 0)));
        QCOMPARE(WeekdayName(), name);
    }

    void filterWidgetsStartAsTheShopSays_data()
    {
        QTest::addColumn<QString>("jqmhsz");
        QTest::addColumn<bool>("exact");
        QTest::newRow("J exact") << "J" << true;
        QTest::newRow("M fuzzy") << "M" << false;
        // Only J starts the filter as exact; a shop with no setting gets the fuzzy search.
        QTest::newRow("empty fuzzy") << "" << false;
    }
    void filterWidgetsStartAsTheShopSays()
    {
        QFETCH(QString, jqmhsz);
        QFETCH(bool, exact);
        // Comes before the filter is built, because its starting state is checked straight after
        // construction.
        setParameter("jqmhsz", jqmhsz);
        MatchModeFilter mode;
        QCOMPARE(mode.isExact(), exact);
        QCOMPARE(child<QRadioButton>(&mode, "R_jq")->text(), QString("精确查询"));
        QCOMPARE(child<QRadioButton>(&mode, "R_mh")->isChecked(), !exact);
        // Moves away from the shop's setting first, so that reset() has something to restore: with
        // J it goes exact, fuzzy, exact.
        mode.setExact(!exact);
        mode.reset();
        QCOMPARE(mode.isExact(), exact);

        DateRangeFilter dates(nullptr, "业务日期:", "日期至:");
        auto *rq1 = child<DateCheckEdit>(&dates, "rq1");
        auto *rq2 = child<DateCheckEdit>(&dates, "rq2");
        // One month before 31 March; February has no 31st, so the start falls on its last day, the
        // 29th in 2024.
        QCOMPARE(rq1->date(), QDate(2024, 2, 29));
        QCOMPARE(rq2->date(), QDate(2024, 3, 31));
        QVERIFY(!rq1->isChecked() && !rq2->isChecked());
        // Both boxes already show dates, but an unticked date adds nothing to the query.
        QVERIFY(dates.condition("rq").isEmpty());
        rq2->checkBox()->click();
        // Only the end date is ticked, so there is one value. It is the day after 31 March, which
        // leaves room for entries made at any time on the 31st.
        QCOMPARE(dates.condition("rq").values(), QVariantList({"2024-04-01"}));
    }

    void currencyEdit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "12.5" << "12.5" << "12.50";
        // The thousands comma is accepted on input and is not put back when the text is formatted.
        QTest::newRow("thousands") << "1,234.56" << "1234.56" << "1234.56";
        QTest::newRow("negative") << "-3" << "-3" << "-3.00";
        QTest::newRow("empty") << "" << "" << "";
    }
    void currencyEdit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        CurrencyEdit e;
        e.setText(typed);
        // Empty text means no amount, not zero, and it stays empty after formatting.
        if (value.isEmpty())
            QVERIFY(!e.value().has_value());
        else
            QCOMPARE(e.value()->toString(), *Decimal::parse(value) == Decimal() ? QString("0") : Decimal::parse(value)->toString());
        // Setting the text from code does not emit this signal, so it is sent by hand; it turns
        // 12.5 into 12.50.
        emit e.editingFinished();
        QCOMPARE(e.text(), shown);
        // Letters cannot be typed.
        e.clear();
        // Simulated key presses go through the box's input check, which setText() bypasses: the a
        // is dropped and 1 and 2 remain.
        QTest::keyClicks(&e, "1a2");
        QCOMPARE(e.text(), QString("12"));
    }

    // Walks the focus through a form in the order its controls were created. Each step starts from
    // the focus the previous one left, so steps cannot be reordered freely.
    void navigationKeys()
    {
        QWidget form;
        auto *lay = new QVBoxLayout(&form);
        auto *e1 = new QLineEdit(&form);
        auto *date = new QDateEdit(&form);
        auto *combo = new QComboBox(&form);
        combo->setEditable(true);
        auto *memo = new QPlainTextEdit(&form);
        auto *grid = new ListGrid("GridEh_x", &form);
        auto *disabled = new QLineEdit(&form);
        disabled->setEnabled(false);
        auto *e2 = new QLineEdit(&form);
        auto *btn = new QPushButton("查询[F1]", &form);
        // The casts give the braced list a single element type; with mixed pointer types the loop
        // would not compile.
        for (QWidget *w : {static_cast<QWidget *>(e1), static_cast<QWidget *>(date), static_cast<QWidget *>(combo),
                           static_cast<QWidget *>(memo), static_cast<QWidget *>(grid), static_cast<QWidget *>(disabled),
                           static_cast<QWidget *>(e2), static_cast<QWidget *>(btn)})
            lay->addWidget(w);
        int runs = 0;
        connect(btn, &QPushButton::clicked, this, [&] { ++runs; });
        // The button passed here is the one F1 presses, wherever the focus is.
        KeyNavigator::install(&form, btn);
        form.show();
        QApplication::setActiveWindow(&form);
        // Without an active window there is no focus widget, and the key presses below would have
        // no target.
        QVERIFY(QTest::qWaitForWindowActive(&form));

        // Asks anew on each call, since nearly every key press moves the focus.
        auto focus = [] { return QApplication::focusWidget(); };
        e1->setFocus();
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(focus(), date);              // Enter: next control
        // The keypad's Enter has its own key code and must move on just as Return does.
        QTest::keyClick(focus(), Qt::Key_Enter, Qt::KeypadModifier);
        // An editable drop-down may hold the focus itself or through its inner text box; either
        // counts as reached.
        QVERIFY(focus() == combo || combo->isAncestorOf(focus()));
        QTest::keyClick(focus(), Qt::Key_Left);
        QCOMPARE(focus(), date);              // Left: previous control
        QTest::keyClick(focus(), Qt::Key_Left);
        QCOMPARE(focus(), e1);

        memo->setFocus();
        // Return must become a line break and Left must only move the cursor, hence the text "ab"
        // plus a newline with the focus unchanged.
        QTest::keyClicks(memo, "ab");
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClick(memo, Qt::Key_Left);
        QCOMPARE(focus(), memo);              // multi-line text keeps its keys
        QCOMPARE(memo->toPlainText(), QString("ab\n"));

        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Left);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(focus(), grid);              // so does the grid

        e2->setFocus();
        QTest::keyClick(e2, Qt::Key_Left);
        QCOMPARE(focus(), grid);              // the disabled box is skipped

        QTest::keyClick(focus(), Qt::Key_F1);
        QCOMPARE(runs, 1);                    // F1: the main action
        btn->setFocus();
        QTest::keyClick(btn, Qt::Key_Return);
        QCOMPARE(runs, 2);                    // Enter presses a focused button
        QCOMPARE(focus(), btn);
        btn->setEnabled(false);
        // The switched-off button cannot keep the focus, so another control takes it before F1 is
        // tried; the count staying at 2 shows that no click got through.
        e1->setFocus();
        QTest::keyClick(focus(), Qt::Key_F1);
        QCOMPARE(runs, 2);                    // not when it is switched off

        QTest::keyClick(focus(), Qt::Key_Escape);
        QVERIFY(!form.isVisible());           // Esc closes
    }

    // Line-kind flags are drawn as pictures with their meaning, in every
    // grid that has such a column; other columns keep the plain text.
    void lineKindIcons_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("meaning");
        QTest::newRow("real labour") << "xz_bs" << "0" << "实际项目";
        // The field name is in capitals here to show that columns are recognised whatever their
        // case.
        QTest::newRow("face-only labour") << "XZ_BS" << "1" << "虚拟项目(只在开单中显示)";
        QTest::newRow("stock part") << "dd_bs" << "0" << "库存配件";
        QTest::newRow("replacement part") << "dd_bs" << "1" << "替换配件(开单中显示开单配件)";
        QTest::newRow("face-only part") << "dd_bs" << "2" << "虚拟配件(只在开单中显示)";
        QTest::newRow("urgent part") << "dd_bs" << "3" << "急件";
        // The same value means something different in each column: 3 is an urgent part but unknown
        // for labour, which gives no meaning and no picture.
        QTest::newRow("labour has no 3") << "xz_bs" << "3" << "";
        QTest::newRow("empty") << "dd_bs" << "" << "";
    }
    void lineKindIcons()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, meaning);
        const auto column = LineKindIcons::columnFor(field);
        QVERIFY(column);
        QCOMPARE(LineKindIcons::meaning(*column, value), meaning);
        // A picture and a meaning go together: a value has both or neither.
        QCOMPARE(LineKindIcons::icon(*column, value).isNull(), meaning.isEmpty());
        QVERIFY(!LineKindIcons::columnFor("pjmc"));

        ListGrid grid(QStringLiteral("g"), nullptr);
        grid.setColumns({GridColumn::text("pjmc", "配件名称"), GridColumn::text(field, "", 20)});
        QVERIFY(!LineKindIcons::isOurs(grid.itemDelegateForColumn(0)));
        QVERIFY(LineKindIcons::isOurs(grid.itemDelegateForColumn(1)));
        // Swaps the columns on the same grid. The picture drawing must follow the field, and
        // column 1 must lose the delegate it had a moment ago.
        grid.setColumns({GridColumn::text(field, "", 20), GridColumn::text("pjmc", "配件名称")});
        QVERIFY(LineKindIcons::isOurs(grid.itemDelegateForColumn(0)));
        QVERIFY(!LineKindIcons::isOurs(grid.itemDelegateForColumn(1)));
    }

    // Esc on a drop-down the user opened while it had no entries closes the
    // drop-down first; the next Esc closes the screen. Filled from an empty
    // list kept in a menu, the box tells where to add entries.
    void escapeClosesAnEmptyDropDownFirst()
    {
        // A QDialog closes on Esc by itself, so the first Esc has to be caught before it reaches
        // the dialog.
        QDialog form;
        auto *edit = new QLineEdit(&form);
        auto *box = new QComboBox(&form);
        box->setObjectName("wxlb");
        auto *l = new QVBoxLayout(&form);
        l->addWidget(edit);
        l->addWidget(box);
        // No main button is given here; Esc works without one.
        KeyNavigator::install(&form);
        // Makes sure the list is empty, whatever entries the new database came with.
        Sql::exec("DELETE FROM WXGL006 WHERE lb = '维修类别'");
        FillComboFromTable(box, ComboSource::repairList("维修类别"));
        QCOMPARE(box->count(), 0);
        QCOMPARE(box->toolTip(), QString("在[维修管理→12.维修数据定义]中添加"));
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        box->setFocus();
        // Qt shows no popup for a box without entries, so no popup window exists to take the first
        // Esc.
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(form.isVisible());            // the drop-down, not the screen
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!form.isVisible());           // then the screen

        // Once the list has an entry the hint goes.
        Sql::exec("INSERT INTO WXGL006 (lb, mc, SOFT_ZFDMC) VALUES ('维修类别', '小修', ?)", {LoginContext().ShopCode});
        // The hint is updated by the fill, not by the insert, so the box must be filled again
        // before it goes.
        FillComboFromTable(box, ComboSource::repairList("维修类别"));
        QCOMPARE(box->count(), 1);
        QCOMPARE(box->toolTip(), QString());
    }

private:
    // Held by pointer so that init() can create the database and cleanup() can end it around each
    // test, while the test object itself lives through the whole run.
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestFormHelpers)
#include "tst_formhelpers.moc"
