// Part names (JCDA003): the screen "配件名称定义" and the part-name picker
// "配件名称查询" with its write-back into the opening screen, driven
// offscreen and checked in the database.
#include "TestSupport.h"

#include "masterdata/PartNameOps.h"
#include "masterdata/PartNameTarget.h"
#include "masterdata/TForm_jcda_pjmcdy.h"
#include "masterdata/TForm_jhgl_rkd_pjcx.h"
#include "shell/ScreenRegistry.h"
#include "core/common/LoginContext.h"
#include "core/common/ShortCodes.h"
#include "toolkit/ListGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace TestSupport;

namespace {

// A line-entry screen underneath the picker: its part-name edit, another
// edit that holds the focus meanwhile, and a count of the hidden
// stock-match grids and of the edit's changes.
class ReceiverDouble : public QWidget, public PartNameTarget {
public:
    ReceiverDouble()
    {
        other = new QLineEdit(this);
        edit = new QLineEdit(this);
        edit->setObjectName("pjmc");
        auto *l = new QVBoxLayout(this);
        l->addWidget(other);
        l->addWidget(edit);
        // textChanged fires on a real change of text, so `changes` records what was written and in
        // which order. A clear followed by a write would leave two entries, while writing the text
        // already there leaves none.
        QObject::connect(edit, &QLineEdit::textChanged, [this](const QString &t) { changes << t; });
    }
    QLineEdit *partNameEdit() override { return edit; }
    void hideStockMatchGrid() override { ++hidden; }

    QLineEdit *other;
    QLineEdit *edit;
    QStringList changes;
    int hidden = 0;
};

// The press goes through as a real mouse event, so a disabled button ignores it. A test that must
// get past a disabled button calls the screen's handler directly, as rights() does.
void click(QWidget *w, const QString &name)
{
    QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
}

// The row has to be scrolled into view first, because visualRect() is empty or off screen for a
// row that isn't visible. The events go to the viewport, the widget in which an item view receives
// its mouse input, and a single click comes before the double click as it does from a user's hand.
void doubleClickRow(ListGrid *grid, int row)
{
    const QModelIndex i = grid->model()->index(row, 0);
    grid->scrollTo(i);
    const QPoint p = grid->visualRect(i).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
}

// Gives one column from top to bottom in the order shown. A closed grid and an open grid without
// rows both give an empty list, so tests that need to tell them apart also check isOpen().
QStringList gridColumn(ListGrid *grid, const QString &field)
{
    QStringList out;
    if (!grid->isOpen())
        return out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->listModel()->text(r, field);
    return out;
}

// Reads the table itself, past the screen and its shop filter, with the oldest record first. The
// grid shows the newest first, so the two orders are opposite: the record at first() here is in
// the last grid row.
QStringList stored()
{
    QStringList out;
    SqlQuery q;
    q.run("SELECT pjmc, pjmc_jm, pjmc_wbjm, SOFT_ZFDMC, sys_Code, sys_Name FROM JCDA003 ORDER BY id");
    while (q.next())
        out << QStringList({q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)}).join("|");
    return out;
}

void addWubi(const QString &hz, const QString &code)
{
    Sql::exec("INSERT INTO ChinaWbM (CH_HZ, CH_WBJM) VALUES (?, ?)", {hz, code});
}

} // namespace

class TestPartNames : public QObject {
    Q_OBJECT
private slots:
    // One database serves the whole run and init() empties its tables between tests. It is made
    // after initEnvironment() and before the first insert, since every later line here writes to
    // it.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        // The first letter of each character's code makes up the Wubi initials the tests expect:
        // 机油泵 gives s, i, d and so "sid", 轮胎 gives "le" and 前轮胎 gives "ule". Changing a code here
        // changes those expected values.
        addWubi("机", "smn");
        addWubi("油", "imgh");
        addWubi("泵", "dgiu");
        addWubi("轮", "lwxn");
        addWubi("胎", "eckg");
        addWubi("前", "uejj");
        // The codes were inserted behind the cache's back, so it is dropped here; initials
        // computed from codes read earlier would miss these six characters.
        InvalidateWubiCache();
        // The three users differ in their rights: this one may edit and delete, the next may do
        // neither, the last may edit only. The shop code and number given here come back in the
        // fields that stored() prints.
        addUser({"张三", "pw", "*qx26@,*qx27@,*qx28@", "MORVIX", "ZS01"});
        addUser({"李四", "pw", "*qx26@"});
        addUser({"王五", "pw", "*qx26@,*qx27@"});
        setParameter("rzsz_kg", "1");
    }
    // Runs before each test and before each data row. Users and Wubi codes stay; part names and
    // the log start empty. A new login is needed only after a test that switched the user, such as
    // rights().
    void init()
    {
        Sql::exec("DELETE FROM JCDA003");
        Sql::exec("DELETE FROM SJWH005");
        if (LoginContext().OperatorName != "张三") // logging in checks a slow password hash
            loginAs("张三", "pw");
    }
    void cleanupTestCase() { m_db.reset(); }

    // Add (a blank name refused, leading blanks kept, the same name twice,
    // initials as the user left them, Wubi initials computed), edit the
    // double-clicked row, delete after the question; nothing is logged.
    void addEditDelete()
    {
        MessageSpy msgs;
        TForm_jcda_pjmcdy w;
        w.show();
        auto *name = child<QLineEdit>(&w, "pjmc");
        auto *jm = child<QLineEdit>(&w, "pjmc_jm");
        auto *grid = child<ListGrid>(&w, "GridEh_pjmc");

        // Blanks alone count as an empty name, yet the next name keeps its leading blank in the
        // table. The check must therefore look at a trimmed copy and not change the text that is
        // saved.
        name->setText("   ");
        click(&w, "Btn_save");
        QCOMPARE(msgs.lastText(), QString("[配件名称]不能为空!"));
        QCOMPARE(stored(), QStringList());

        name->setText(" 机油");
        // Setting the text is enough to fill the initials, with no key pressed. The leading blank
        // is carried over into them, while the Wubi initials of the same name are stored as "si"
        // without it.
        QCOMPARE(jm->text(), QString(" JY"));
        click(&w, "Btn_save");
        name->setText("轮胎");
        QCOMPARE(jm->text(), QString("LT"));
        // Initials typed over by hand are saved as they stand. The Wubi initials still come from
        // the name, so this record gets "le".
        jm->setText("LUNTAI");
        click(&w, "Btn_save");
        // The fields keep their text after a save, so a second press stores a second, equal
        // record. Names are not unique, and edit and delete can't find their record by name.
        click(&w, "Btn_save");
        QCOMPARE(msgs.shown.size(), 1);
        QCOMPARE(stored(), QStringList({" 机油| JY|si|MORVIX|ZS01|张三", "轮胎|LUNTAI|le|MORVIX|ZS01|张三",
                                        "轮胎|LUNTAI|le|MORVIX|ZS01|张三"}));
        QCOMPARE(gridColumn(grid, "pjmc"), QStringList({"轮胎", "轮胎", " 机油"})); // newest first

        // Row 2 is the oldest record, " 机油", because the list runs from newest to oldest. The
        // double click loads both fields and marks the record that edit and delete then act on.
        doubleClickRow(grid, 2);
        QCOMPARE(name->text(), QString(" 机油"));
        QCOMPARE(jm->text(), QString(" JY"));
        name->setText(" ");
        click(&w, "Btn_edit");
        QCOMPARE(msgs.lastText(), QString("[配件名称]不能为空!"));
        name->setText("机油泵");
        click(&w, "Btn_edit");
        // Changing the name recomputed the initials to "JYB" and the edit recomputed the Wubi
        // initials to "sid". The record is still the first by id, so it was updated in place and
        // not deleted and added again.
        QCOMPARE(stored().first(), QString("机油泵|JYB|sid|MORVIX|ZS01|张三"));

        // One refusal is queued, and the first press of delete uses it up and leaves all three
        // records. The second press finds no queued answer and goes through, so the spy's answer
        // by default is yes.
        msgs.answers << false;
        click(&w, "Btn_del");
        QCOMPARE(msgs.lastText(), QString("您确定要删除此条记录吗？"));
        QVERIFY(msgs.shown.last().yesNo);
        QCOMPARE(stored().size(), 3);
        click(&w, "Btn_del");
        QCOMPARE(stored().size(), 2);
        QVERIFY(!stored().join(",").contains("机油泵"));
        QCOMPARE(gridColumn(grid, "pjmc"), QStringList({"轮胎", "轮胎"}));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005").toInt(), 0);
    }

    // Only the shop's names are listed on the screen.
    // Enter in the name moves to the initials, then to 保存 (which Enter
    // presses); Esc closes the screen.
    void enterMovesOn()
    {
        MessageSpy msgs;
        TForm_jcda_pjmcdy w;
        w.show();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // window must be active before the focus is followed from field to field.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *name = child<QLineEdit>(&w, "pjmc");
        name->setFocus();
        name->setText("刹车片");
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(child<QLineEdit>(&w, "pjmc_jm")));
        // The key is sent to whatever holds the focus at that moment, so each step also relies on
        // the one before. The cast in the comparisons gives both sides the same type, which
        // QCOMPARE requires.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(child<QPushButton>(&w, "Btn_save")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // The first name gets its shop from the login, the second is inserted with another shop's code
    // and must stay hidden. The picker has no such filter: pickerSearch() expects another shop's
    // name among its results.
    void screenListsTheShopsNames()
    {
        PartNameOps::add("机油", "JY");
        Sql::exec("INSERT INTO JCDA003 (pjmc, pjmc_jm, SOFT_ZFDMC) VALUES ('别店名', 'BDM', 'OTHER')");
        TForm_jcda_pjmcdy w;
        w.show();
        QCOMPARE(gridColumn(child<ListGrid>(&w, "GridEh_pjmc"), "pjmc"), QStringList({"机油"}));
    }

    // Edit acts on the row the user chose, though a newer name added since
    // pushed that record one row down.
    void editActsOnTheChosenRow()
    {
        MessageSpy msgs;
        // Each letter serves as name and as initials. Added in this order they are listed as C, B,
        // A, which puts B in row 1.
        for (const char *n : {"A", "B", "C"})
            PartNameOps::add(n, n);
        TForm_jcda_pjmcdy w;
        w.show();
        auto *grid = child<ListGrid>(&w, "GridEh_pjmc");
        auto *name = child<QLineEdit>(&w, "pjmc");
        QCOMPARE(grid->currentRow(), -1); // nothing chosen yet
        doubleClickRow(grid, 1); // B
        name->setText("D");
        click(&w, "Btn_save");
        QCOMPARE(gridColumn(grid, "pjmc"), QStringList({"D", "C", "B", "A"}));
        // Saving D put it in row 0 and pushed B from row 1 to row 2. The current row moved along
        // with the record; had the screen kept the row number, the edit below would have changed
        // C.
        QCOMPARE(grid->currentRow(), 2);
        name->setText("B2");
        click(&w, "Btn_edit");
        QCOMPARE(gridColumn(grid, "pjmc"), QStringList({"D", "C", "B2", "A"}));
        // The edit reloads the list but the same record stays chosen, so delete removes B2 without
        // another click. The single message counted below is the question that delete asks; the
        // edit asks nothing.
        click(&w, "Btn_del");
        QCOMPARE(gridColumn(grid, "pjmc"), QStringList({"D", "C", "A"}));
        QCOMPARE(msgs.shown.size(), 1);
    }

    void rights_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<bool>("canDelete");
        QTest::newRow("both rights") << "张三" << true << true;
        QTest::newRow("edit only") << "王五" << true << false;
        QTest::newRow("neither") << "李四" << false << false;
    }
    // 修改 needs qx27 and 删除 qx28; saving needs no right.
    void rights()
    {
        QFETCH(QString, user);
        QFETCH(bool, canEdit);
        QFETCH(bool, canDelete);
        loginAs(user, "pw");
        MessageSpy msgs;
        PartNameOps::add("机油", "JY");
        TForm_jcda_pjmcdy w;
        w.show();
        QCOMPARE(child<QPushButton>(&w, "Btn_edit")->isEnabled(), canEdit);
        QCOMPARE(child<QPushButton>(&w, "Btn_del")->isEnabled(), canDelete);
        QVERIFY(child<QPushButton>(&w, "Btn_save")->isEnabled());
        doubleClickRow(child<ListGrid>(&w, "GridEh_pjmc"), 0);
        child<QLineEdit>(&w, "pjmc")->setText("轮胎");
        // Both handlers are called directly, so a disabled button can't stop them and they have to
        // check the right themselves. Edit runs before delete: with both rights no record is left,
        // with edit alone the record is renamed, with neither it is unchanged.
        w.Btn_editClick();
        w.Btn_delClick();
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JCDA003").toInt(), canDelete ? 0 : 1);
        if (!canDelete)
            QCOMPARE(Sql::scalar("SELECT pjmc FROM JCDA003").toString(), canEdit ? QString("轮胎") : QString("机油"));
    }

    void pickerSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        // Name, pinyin initials and Wubi initials are each matched from their beginning and
        // without regard to case. "jy" therefore finds both "JY" and "JYB", and "si" finds both
        // "si" and "sid".
        QTest::newRow("beginning of the name") << "机" << QStringList({"机油", "机油泵"});
        QTest::newRow("pinyin initials, lower case") << "jy" << QStringList({"机油", "机油泵"});
        QTest::newRow("pinyin initials, longer") << "JYB" << QStringList({"机油泵"});
        QTest::newRow("wubi initials") << "si" << QStringList({"机油", "机油泵"});
        QTest::newRow("wubi initials, upper case") << "LE" << QStringList({"轮胎"});
        QTest::newRow("wubi of a three-character name") << "ule" << QStringList({"前轮胎"});
        QTest::newRow("middle of a name is not found") << "轮" << QStringList({"轮胎"});
        // Taken as LIKE wildcards, these two characters would list all four names. They have to be
        // escaped in the search, and as no name begins with either of them the list is empty.
        QTest::newRow("percent matches itself") << "%" << QStringList();
        QTest::newRow("underscore matches itself") << "_" << QStringList();
        QTest::newRow("nothing") << "xyz" << QStringList();
    }
    // Names of every shop are offered; names entered here carry Wubi
    // initials, so they are found by them.
    void pickerSearch()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        PartNameOps::add("机油", PinyinInitials("机油"));
        PartNameOps::add("轮胎", PinyinInitials("轮胎"));
        PartNameOps::add("前轮胎", PinyinInitials("前轮胎"));
        // This record doesn't pass through PartNameOps::add(), so its Wubi initials are written
        // out here. It belongs to another shop and must still be offered.
        Sql::exec("INSERT INTO JCDA003 (pjmc, pjmc_jm, pjmc_wbjm, SOFT_ZFDMC) VALUES ('机油泵', 'JYB', 'sid', 'OTHER')");
        TForm_jhgl_rkd_pjcx picker;
        picker.show();
        auto *grid = child<ListGrid>(&picker, "GridEh_pjmc");
        child<QLineEdit>(&picker, "pjmc")->setText(typed);
        // Setting the text only starts the wait for a search, so the list can't be read yet.
        // QTRY_VERIFY keeps the event loop running until the search is done. Clearing the box
        // further down needs no such wait, as it closes the list at once.
        QVERIFY(picker.searchPending());
        QTRY_VERIFY(!picker.searchPending());
        QCOMPARE(gridColumn(grid, "pjmc"), offered);
        child<QLineEdit>(&picker, "pjmc")->clear();
        QVERIFY(!grid->isOpen());
        QCOMPARE(gridColumn(grid, "pjmc"), QStringList());
    }

    void pickerWritesBack_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("how"); // edit: Enter in the edit; grid: Enter in the grid; double: double click; esc
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("hidden");
        QTest::addColumn<bool>("refocused");
        // The mode decides what happens besides the write. RK_ADD, RD_ADD and DH_ADD also hide the
        // stock-match grid; the other modes here leave it alone. The focus goes to the part-name
        // edit except for the two _EDIT modes, qckcdj_add and the unknown code.
        QTest::newRow("goods receipt, Enter in the edit") << "RK_ADD" << "edit" << "轮胎" << 1 << true;
        QTest::newRow("transfer in, Enter in the grid") << "RD_ADD" << "grid" << "轮胎" << 1 << true;
        QTest::newRow("purchase order, double click") << "DH_ADD" << "double" << "轮胎" << 1 << true;
        QTest::newRow("sales urgent part") << "XS_JJ_ADD" << "edit" << "轮胎" << 0 << true;
        QTest::newRow("sales urgent part edit") << "XS_JJ_EDIT" << "edit" << "轮胎" << 0 << false;
        QTest::newRow("quotation urgent part edit") << "BJ_JJ_EDIT" << "grid" << "轮胎" << 0 << false;
        QTest::newRow("transfer urgent part") << "DB_JJ_ADD" << "edit" << "轮胎" << 0 << true;
        QTest::newRow("opening stock") << "qckcdj_add" << "edit" << "轮胎" << 0 << false;
        QTest::newRow("requisition urgent part") << "WX_JJ_ADD" << "double" << "轮胎" << 0 << true;
        QTest::newRow("unknown code writes nothing") << "XX_ADD" << "edit" << "" << 0 << false;
        // Leaving with Esc writes nothing and hides nothing, but for this mode the focus still
        // moves to the part-name edit. The focus step must not depend on a name having been
        // chosen.
        QTest::newRow("Esc writes nothing") << "RK_ADD" << "esc" << "" << 0 << true;
    }
    void pickerWritesBack()
    {
        QFETCH(QString, mode);
        QFETCH(QString, how);
        QFETCH(QString, written);
        QFETCH(int, hidden);
        QFETCH(bool, refocused);
        PartNameOps::add("轮胎", "LT");
        PartNameOps::add("轮毂", "LG");
        ReceiverDouble receiver;
        receiver.show();
        receiver.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&receiver));
        // The focus is parked in the other edit, so that finding it in the part-name edit at the
        // end proves the picker moved it there.
        receiver.other->setFocus();

        ModalSpy modal;
        bool focusInGrid = false;
        bool closed = false;
        // The script stands in for the dialog's own event loop and runs inside openFor(). It
        // captures by reference, so the flags have to be declared before it and outlive that call.
        // It stores its findings for checking afterwards, because the QVERIFY and QCOMPARE macros
        // can't return from a function that gives back an int.
        modal.script << [&](QWidget *w) {
            w->show();
            auto *grid = child<ListGrid>(w, "GridEh_pjmc");
            focusInGrid = w->focusWidget() == grid;
            auto *edit = child<QLineEdit>(w, "pjmc");
            QTest::keyClicks(grid, "lt"); // letters typed in the grid go to the edit
            // Enter comes right after the typing, while the search for "lt" is still waiting. The
            // picker has to run that search first and then take its first row; without it there
            // would be no row to choose.
            if (how == "edit") {
                QTest::keyClick(edit, Qt::Key_Return);
            } else if (how == "grid") {
                QTest::keyClick(grid, Qt::Key_Return);
            } else if (how == "double") {
                // A double click needs a visible row to land on, so the search is run by hand
                // instead of waiting for the pause.
                static_cast<TForm_jhgl_rkd_pjcx *>(w)->search(); // the list shown before the click
                doubleClickRow(grid, 0);
            } else {
                QTest::keyClick(w, Qt::Key_Escape);
            }
            closed = !w->isVisible();
            return 0;
        };
        // The result tells whether the picker was shown, not whether a name was chosen: it is also
        // true for the rows that end with Esc or carry an unknown code.
        QVERIFY(TForm_jhgl_rkd_pjcx::openFor(mode, &receiver, &receiver));
        QCOMPARE(modal.shown, QStringList({"TForm_jhgl_rkd_pjcx"}));
        QVERIFY(focusInGrid);
        QVERIFY(closed);
        QCOMPARE(receiver.edit->text(), written);
        QCOMPARE(receiver.changes, written.isEmpty() ? QStringList() : QStringList({written}));
        QCOMPARE(receiver.hidden, hidden);
        QCOMPARE(receiver.edit->hasFocus(), refocused);
    }

    // Typing in the grid, Backspace there, Down from the edit; choosing in
    // an empty list does nothing and leaves the picker open.
    void pickerKeys()
    {
        PartNameOps::add("轮胎", "LT");
        PartNameOps::add("轮毂", "LG");
        TForm_jhgl_rkd_pjcx picker;
        picker.show();
        picker.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        auto *grid = child<ListGrid>(&picker, "GridEh_pjmc");
        auto *edit = child<QLineEdit>(&picker, "pjmc");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
        QTest::keyClicks(grid, "l");
        QCOMPARE(edit->text(), QString("l"));
        QTRY_VERIFY(!picker.searchPending());
        // The list is ordered by name and not by age: 轮毂 was added last and yet stands first.
        QCOMPARE(gridColumn(grid, "pjmc"), QStringList({"轮毂", "轮胎"}));
        QTest::keyClicks(grid, "T-");
        QCOMPARE(edit->text(), QString("lT")); // "-" is not typed into the search
        QTRY_VERIFY(!picker.searchPending());
        QCOMPARE(gridColumn(grid, "pjmc"), QStringList({"轮胎"}));
        // Backspace in the grid takes characters off the search text: "lT" becomes "l" and then
        // empty, which closes the list.
        QTest::keyClick(grid, Qt::Key_Backspace);
        QTest::keyClick(grid, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString());
        QVERIFY(!grid->isOpen());
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return); // nothing listed: nothing chosen
        QVERIFY(picker.isVisible());
        // Enter runs the waiting search for "zz", which finds nothing, so there is no row to
        // choose and the picker stays open. Down then moves into the grid even though its list is
        // empty.
        QTest::keyClicks(edit, "zz");
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(picker.isVisible());
        QTest::keyClick(edit, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
    }

    // Typing asks the database once, after a pause; keys typed meanwhile
    // wait for nothing. Down runs a waiting search at once.
    void pickerSearchesAfterAPause()
    {
        PartNameOps::add("轮胎", "LT");
        PartNameOps::add("轮毂", "LG");
        PartNameOps::add("机油泵", "JYB");
        TForm_jhgl_rkd_pjcx picker;
        picker.show();
        auto *grid = child<ListGrid>(&picker, "GridEh_pjmc");
        auto *edit = child<QLineEdit>(&picker, "pjmc");
        // Each load of the list resets the model once, so the number of resets is the number of
        // searches. The spy is tied to the model the grid has now; the count holds only as long as
        // the grid keeps that model.
        QSignalSpy reads(grid->model(), &QAbstractItemModel::modelReset);
        edit->setFocus();
        QTest::keyClicks(edit, "jyb");
        QVERIFY(picker.searchPending());
        QCOMPARE(reads.count(), 0);
        QVERIFY(!grid->isOpen());
        QTRY_VERIFY(!picker.searchPending());
        QCOMPARE(reads.count(), 1);
        QCOMPARE(gridColumn(grid, "pjmc"), QStringList({"机油泵"}));

        edit->clear(); // an emptied box closes the list at once
        QVERIFY(!picker.searchPending());
        QVERIFY(!grid->isOpen());
        QTest::keyClicks(edit, "L");
        QTest::keyClick(edit, Qt::Key_Down);
        QVERIFY(!picker.searchPending());
        QCOMPARE(gridColumn(grid, "pjmc"), QStringList({"轮毂", "轮胎"}));
    }

    // A short beginning that many names share lists the first ones by name;
    // typing more narrows the list.
    void pickerListsAtMostItsLimit()
    {
        // Makes 601 names in one statement, numbered 1000 to 1600. All numbers have four digits,
        // so the order by text is the order by number and the first 500 end at 1499.
        Sql::exec(QStringLiteral("INSERT INTO JCDA003 (pjmc, pjmc_jm, pjmc_wbjm, SOFT_ZFDMC) "
                                 "WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 1600) "
                                 "SELECT '机油' || i, 'JY' || i, '', 'MORVIX' FROM n"));
        TForm_jhgl_rkd_pjcx picker;
        picker.show();
        auto *grid = child<ListGrid>(&picker, "GridEh_pjmc");
        child<QLineEdit>(&picker, "pjmc")->setText("jy");
        QTRY_VERIFY(!picker.searchPending());
        const QStringList listed = gridColumn(grid, "pjmc");
        QCOMPARE(listed.size(), PartNameOps::kPickerMaxNames);
        QCOMPARE(listed.first(), QString("机油1000"));
        QCOMPARE(listed.last(), QString("机油1499"));
        // Number 1600 was beyond the end of the shortened list, so finding it shows that the
        // longer text is searched in the database and not within the names already listed.
        child<QLineEdit>(&picker, "pjmc")->setText("jy16");
        QTRY_VERIFY(!picker.searchPending());
        QCOMPARE(gridColumn(grid, "pjmc"), QStringList({"机油1600"}));
    }

    // The opener shows the picker only when its part-name edit is empty.
    void pickerOnlyForAnEmptyEdit()
    {
        ReceiverDouble receiver;
        receiver.edit->setText("已有");
        ModalSpy modal;
        // False means that nothing was shown. No script is queued for the spy, and the text
        // already in the edit stays as it was.
        QVERIFY(!TForm_jhgl_rkd_pjcx::openFor("RK_ADD", &receiver));
        QCOMPARE(modal.shown, QStringList());
        QCOMPARE(receiver.edit->text(), QString("已有"));
    }

    // The menu item "2.配件名称定义" opens the screen.
    void openedFromTheMenu()
    {
        ModalSpy modal;
        QStringList listed;
        PartNameOps::add("机油", "JY");
        modal.script << [&](QWidget *w) {
            w->show();
            // The rows are read while the screen is open and kept in a local list, so the
            // comparison after open() returns doesn't touch the screen.
            listed = gridColumn(child<ListGrid>(w, "GridEh_pjmc"), "pjmc");
            click(w, "Btn_close");
            return 0;
        };
        QVERIFY(ScreenRegistry::instance().open("TForm_jcda_pjmcdy"));
        QCOMPARE(modal.shown, QStringList({"TForm_jcda_pjmcdy"}));
        QCOMPARE(listed, QStringList({"机油"}));
    }

private:
    // A pointer, because the database can't be made along with this object: the environment has to
    // be set up first.
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestPartNames)
#include "tst_part_names.moc"
