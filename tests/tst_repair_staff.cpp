// The workshop staff: the role text, the entry dialog (from the list and in
// dispatch mode, handing over to a test double of the dispatch dialog), the
// lists filtered by role, and the staff list with its search, delete with
// log, rights and print, driven offscreen and checked in the database.
#include "TestSupport.h"

#include "repair/MechanicListTarget.h"
#include "repair/StaffOps.h"
#include "repair/TForm_wxgl_ygzldy.h"
#include "repair/TForm_wxgl_ygzldy_add.h"
#include "report/ReportPrinter.h"
#include "report/ReportRenderer.h"
#include "shell/ScreenRegistry.h"
#include "core/common/LoginContext.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace TestSupport;

namespace {

// Each right code is written as an asterisk, the code and an at sign, with commas between. 店长 gets
// all six; the apprentice gets qx894 alone, which lets buttonsFollowRights show what the other
// five are needed for.
const QString kAllRights = QStringLiteral("*qx894@,*qx844@,*qx845@,*qx846@,*qx847@,*qx848@");

// Sets the text without key events, so whatever filters single keys is not exercised here.
// ratioBoxKeys types through QTest for that reason.
void setText(QWidget *w, const QString &name, const QString &text) { child<QLineEdit>(w, name)->setText(text); }
QString text(QWidget *w, const QString &name) { return child<QLineEdit>(w, name)->text(); }
// Sends a real mouse click instead of calling click(), through QAbstractButton, so push buttons
// and other button kinds are both reached. A disabled button ignores it.
void click(QWidget *w, const QString &name) { QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton); }
void tick(QWidget *w, const QString &name, bool on = true) { child<QCheckBox>(w, name)->setChecked(on); }

// Writes the row past the dialog, so fields such as the initials and the operator stamp stay
// unset. roles is the comma-joined text in lb; the returned id serves later updates and lookups.
qint64 person(const QString &name, const QString &roles, const QString &shop = QStringLiteral("MORVIX"))
{
    return Sql::insertReturningId("INSERT INTO WXGL009 (xm, lb, SOFT_ZFDMC) VALUES (?, ?, ?) RETURNING id", {name, roles, shop});
}

// Fills a real combo box and reads its items back, so tests compare what a user would be offered,
// in the order offered.
QStringList listed(const ComboSource &source)
{
    QComboBox box;
    FillComboFromTable(&box, source);
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}

// A grid that has not been opened gives an empty list, just like a search without hits. A test
// that must tell the two apart checks isOpen() itself, as listSearch does.
QStringList gridNames(const ListGrid *grid)
{
    QStringList out;
    for (int r = 0; grid->isOpen() && r < grid->rowCount(); ++r)
        out << grid->listModel()->text(r, "xm");
    return out;
}

// The dispatch dialog as the staff dialog sees it: its list of mechanics,
// read again when asked.
class DispatchDouble : public MechanicListTarget {
public:
    // Queries the table at the moment of the call. The new person is in the result only if the
    // dialog stored the row before it asked for the refresh.
    void refreshMechanics() override
    {
        ++refreshed;
        mechanics = listed(ComboSource::staffWithRole("修理工"));
    }
    // A counter and not a flag, so that dispatchMode can demand exactly one refresh per save.
    int refreshed = 0;
    // Snapshot taken by the last refresh; later changes to the table do not show here.
    QStringList mechanics;
};

} // namespace

// One database serves the whole class and init() empties the tables the tests write to, so each
// function, and each row of a _data function, starts without staff, teams or log entries. Users
// and the log parameter are set up once and stay.
class TestRepairStaff : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. The database has to exist before users, login and parameter
    // can be stored, so the order of these calls matters.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", kAllRights});
        addUser({"学徒", "x", "*qx894@"});
        loginAs("店长", "boss");
        // Turns the system log on for the whole class; deleteLogsName relies on it to find its
        // entry.
        setParameter("rzsz_kg", "1");
    }
    void cleanupTestCase() { m_db.reset(); }
    // Runs before every function and every data row. The login is repeated because
    // buttonsFollowRights switches to the apprentice, and a check failing there would leave that
    // user logged in.
    void init()
    {
        loginAs("店长", "boss");
        for (const char *t : {"WXGL009", "WXGL006", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // printsCurrentSearch installs a handler that refers to its own local list. Clearing it
        // here keeps a later print from reaching a variable that no longer exists.
        ReportPrinter::setOutputHandler({});
    }

    // The position in the list is the role: index 0 belongs to box lb1, index 7 to lb8. The second
    // and seventh flags give "修理工,结算/出纳", where the slash is part of one role and the comma
    // separates two.
    void joinRoles_data()
    {
        QTest::addColumn<QList<bool>>("ticked");
        QTest::addColumn<QString>("lb");
        // No roles give an empty text, and reading that text back must yield eight false flags,
        // not an empty list, since QCOMPARE also compares the length.
        QTest::newRow("none") << QList<bool>{false, false, false, false, false, false, false, false} << "";
        QTest::newRow("mechanic and cashier")
            << QList<bool>{false, true, false, false, false, false, true, false} << "修理工,结算/出纳";
        QTest::newRow("receiver and claim clerk")
            << QList<bool>{true, false, false, false, false, false, false, true} << "接车员,索赔员";
        QTest::newRow("all") << QList<bool>{true, true, true, true, true, true, true, true}
                             << "接车员,修理工,领料员,仓管员,业务员,回访员,结算/出纳,索赔员";
    }
    // Checks both directions on the same row, so a role added to JoinRoles but not to RolesOf, or
    // at another position, fails here.
    void joinRoles()
    {
        QFETCH(QList<bool>, ticked);
        QFETCH(QString, lb);
        QCOMPARE(StaffOps::JoinRoles(ticked), lb);
        QCOMPARE(StaffOps::RolesOf(lb), ticked);
    }

    // Each list offers the shop's people whose roles hold its role, in the
    // order entered; another shop's people never.
    void rolesFilterTheStaffLists_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("receivers") << "接车员" << QStringList{"甲", "丁"};
        // 丙 holds 修理工 and 领料员 and so appears in this row and in the next one: a person is matched
        // on each role in the text, not on the whole text.
        QTest::newRow("mechanics") << "修理工" << QStringList{"乙", "丙"};
        QTest::newRow("storemen") << "领料员" << QStringList{"丙"};
        QTest::newRow("salesmen") << "业务员" << QStringList{"甲"};
        QTest::newRow("cashiers") << "结算/出纳" << QStringList{"乙"};
        QTest::newRow("claim clerks") << "索赔员" << QStringList{"丁"};
    }
    void rolesFilterTheStaffLists()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, names);
        person("甲", "接车员,业务员");
        person("乙", "修理工,结算/出纳");
        person("丙", "修理工,领料员");
        person("丁", "接车员,索赔员");
        // Without a role 戊 belongs to none of the role lists but still has to appear in
        // allStaff().
        person("戊", "");
        // This person of another shop holds each of the six roles tested, so a list that forgot
        // the shop would fail in every row.
        person("别店", "接车员,修理工,领料员,业务员,结算/出纳,索赔员", "OTHER");
        QCOMPARE(listed(ComboSource::staffWithRole(role)), names);
        QCOMPARE(listed(ComboSource::allStaff()), QStringList({"甲", "乙", "丙", "丁", "戊"}));
    }

    // A new person: roles joined, initials and stamp written; the dialog
    // stays open with its inputs emptied, remark and roles kept.
    void savesNewPerson()
    {
        // Two teams of the login's shop and one of another shop; the team box must therefore offer
        // 2. bs holds the ratio that choosing a team puts into tcbl.
        Sql::exec("INSERT INTO WXGL006 (lb, mc, bs, SOFT_ZFDMC) VALUES ('维修班组', '一班', '0.05', 'MORVIX'), "
                  "('维修班组', '二班', '0.08', 'MORVIX'), ('维修班组', '别店班', '0.5', 'OTHER')");
        MessageSpy msgs;
        bool saved = false;
        TForm_wxgl_ygzldy_add dlg;
        QObject::connect(&dlg, &TForm_wxgl_ygzldy_add::saved, [&] { saved = true; });
        dlg.show();
        auto *team = child<QComboBox>(&dlg, "wxbz");
        QCOMPARE(team->count(), 2);
        setText(&dlg, "gh", "007");
        setText(&dlg, "xm", " 王小明 ");
        setText(&dlg, "dx", "2500.5");
        setText(&dlg, "dh", "0731-1");
        child<QComboBox>(&dlg, "xb")->setCurrentText("男");
        team->setCurrentIndex(0);
        // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the
        // user. It is emitted by hand so that the dialog takes over the team's ratio.
        emit team->activated(0);
        QCOMPARE(text(&dlg, "tcbl"), QString("0.05")); // the team's ratio, then changed
        setText(&dlg, "tcbl", "0.06");
        child<QPlainTextEdit>(&dlg, "bz")->setPlainText("夜班");
        tick(&dlg, "lb2");
        tick(&dlg, "lb7");
        click(&dlg, "Btn_cx");

        QVERIFY(msgs.shown.isEmpty());
        QVERIFY(saved);
        SqlQuery q;
        // No WHERE is needed: init() emptied the table, so the row read is the one just saved.
        q.run("SELECT gh, xm, xm_jm, xb, wxbz, tcbl, dx, jt, lb, bz, dh, SOFT_ZFDMC, sys_Name FROM WXGL009");
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("007"));
        // Typed with a blank on both sides and stored trimmed; the initials below are derived from
        // the characters of the name.
        QCOMPARE(q.text(1), QString("王小明"));
        QCOMPARE(q.text(2), QString("WXM"));
        QCOMPARE(q.text(3), QString("男"));
        QCOMPARE(q.text(4), QString("一班"));
        QCOMPARE(q.dec(5), Decimal::parse("0.06").value());
        QCOMPARE(q.dec(6), Decimal::parse("2500.5").value());
        // The allowance was left empty, which is accepted and reads back as the default Decimal.
        QCOMPARE(q.dec(7), Decimal());
        QCOMPARE(q.text(8), QString("修理工,结算/出纳"));
        QCOMPARE(q.text(9), QString("夜班"));
        QCOMPARE(q.text(10), QString("0731-1"));
        // Shop and operator are not typed anywhere in the dialog; they come from the login.
        QCOMPARE(q.text(11), QString("MORVIX"));
        QCOMPARE(q.text(12), QString("店长"));

        QVERIFY(dlg.isVisible());
        // The name and ratio are emptied and the team choice is taken back to none, while the
        // remark and ticked roles stay for the next person.
        QCOMPARE(text(&dlg, "xm"), QString());
        QCOMPARE(text(&dlg, "tcbl"), QString());
        QCOMPARE(team->currentIndex(), -1);
        QCOMPARE(child<QPlainTextEdit>(&dlg, "bz")->toPlainText(), QString("夜班"));
        QVERIFY(child<QCheckBox>(&dlg, "lb2")->isChecked());
        // The next save is another person.
        setText(&dlg, "xm", "李四");
        click(&dlg, "Btn_cx");
        // Two rows prove that the second save inserted again and did not overwrite the person
        // saved before. It also passes with ratio and team left empty.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM WXGL009").toInt(), 2);
    }

    // The blank name comes with an empty ratio so that the name alone is at fault. The other rows
    // use texts that could begin a number but hold no digit, in each of the three number boxes.
    void refusesBadInput_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank name") << "  " << "tcbl" << "" << "请输入您要保存的员工姓名!";
        QTest::newRow("ratio a point") << "甲" << "tcbl" << "." << "无效的提成比率,请重新输入!";
        QTest::newRow("ratio a minus") << "甲" << "tcbl" << "-" << "无效的提成比率,请重新输入!";
        QTest::newRow("ratio minus point") << "甲" << "tcbl" << "-." << "无效的提成比率,请重新输入!";
        QTest::newRow("base pay a minus") << "甲" << "dx" << "-" << "无效的底薪,请重新输入!";
        QTest::newRow("allowance minus point") << "甲" << "jt" << "-." << "无效的津贴,请重新输入!";
    }
    // Exactly one message must appear and no row be stored, so the number is checked before
    // anything is written.
    void refusesBadInput()
    {
        QFETCH(QString, name);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        MessageSpy msgs;
        TForm_wxgl_ygzldy_add dlg;
        dlg.show();
        setText(&dlg, "xm", name);
        setText(&dlg, box, typed);
        click(&dlg, "Btn_cx");
        QCOMPARE(msgs.texts(), QStringList{message});
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM WXGL009").toInt(), 0);
    }

    // The ratio box takes digits and one point (or a minus before it).
    void ratioBoxKeys()
    {
        TForm_wxgl_ygzldy_add dlg;
        dlg.show();
        auto *ratio = child<QLineEdit>(&dlg, "tcbl");
        ratio->setFocus();
        // Traced key by key: 0 stays, a is dropped, the point stays, 0 stays, the comma is
        // dropped, 5 stays and the second point is dropped, leaving 0.05.
        QTest::keyClicks(ratio, "0a.0,5.");
        QCOMPARE(ratio->text(), QString("0.05"));
    }

    // Opened for a change: every field and the role boxes shown; saving
    // unchanged keeps the role text and closes the dialog.
    void changesPerson()
    {
        const qint64 id = person("赵六", "接车员,索赔员");
        // The team set here is not in WXGL006, which init() emptied, so the combo box has to show
        // a value it does not offer.
        Sql::exec("UPDATE WXGL009 SET gh = 'A1', wxbz = '旧班', tcbl = 0.1, jt = 300 WHERE id = ?", {id});
        MessageSpy msgs;
        TForm_wxgl_ygzldy_add dlg;
        dlg.setRecordId(id);
        dlg.show();
        // "接车员,索赔员" are the first and the eighth role. The remaining six boxes are checked too, so
        // a role read as ticked by mistake would be noticed.
        for (const char *box : {"lb1", "lb8"})
            QVERIFY2(child<QCheckBox>(&dlg, box)->isChecked(), box);
        for (const char *box : {"lb2", "lb3", "lb4", "lb5", "lb6", "lb7"})
            QVERIFY2(!child<QCheckBox>(&dlg, box)->isChecked(), box);
        QCOMPARE(text(&dlg, "gh"), QString("A1"));
        QCOMPARE(child<QComboBox>(&dlg, "wxbz")->currentText(), QString("旧班")); // no longer on the list
        // The two numbers are shown differently: the ratio without padding, the allowance with two
        // decimals.
        QCOMPARE(text(&dlg, "tcbl"), QString("0.1"));
        QCOMPARE(text(&dlg, "jt"), QString("300.00"));
        click(&dlg, "Btn_cx");
        QVERIFY(msgs.shown.isEmpty());
        // Unlike after entering a new person, the dialog closes. The count of 1 below shows that
        // the row was updated in place.
        QVERIFY(!dlg.isVisible());
        QCOMPARE(Sql::scalar("SELECT lb FROM WXGL009 WHERE id = ?", {id}).toString(), QString("接车员,索赔员"));
        QCOMPARE(Sql::scalar("SELECT wxbz FROM WXGL009 WHERE id = ?", {id}).toString(), QString("旧班"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM WXGL009").toInt(), 1);
    }

    // From the dispatch dialog: "修理工" is ticked, the dispatch dialog's
    // mechanics are read again with the new one, and the dialog closes.
    void dispatchMode()
    {
        // A mechanic who was there before; the list after the save must hold both, the new one
        // last.
        person("老张", "修理工");
        MessageSpy msgs;
        DispatchDouble dispatch;
        bool listRefreshed = false;
        TForm_wxgl_ygzldy_add dlg;
        QObject::connect(&dlg, &TForm_wxgl_ygzldy_add::saved, [&] { listRefreshed = true; });
        // Given before show(), because the mechanic role must already be ticked when the dialog
        // appears.
        dlg.setOpener(TForm_wxgl_ygzldy_add::Opener::Dispatch, &dispatch);
        dlg.show();
        QVERIFY(child<QCheckBox>(&dlg, "lb2")->isChecked());
        setText(&dlg, "xm", "小王");
        click(&dlg, "Btn_cx");
        QVERIFY(msgs.shown.isEmpty());
        QCOMPARE(dispatch.refreshed, 1);
        QCOMPARE(dispatch.mechanics, QStringList({"老张", "小王"}));
        // In this mode the refresh goes through the target pointer and saved() stays silent, so a
        // staff list listening to it is not asked to reload.
        QVERIFY(!listRefreshed);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    // Dispatch mode without its dialog is a fault: nothing is stored.
    void dispatchModeWithoutDialogStoresNothing()
    {
        MessageSpy msgs;
        TForm_wxgl_ygzldy_add dlg;
        dlg.setOpener(TForm_wxgl_ygzldy_add::Opener::Dispatch, nullptr);
        dlg.show();
        setText(&dlg, "xm", "小王");
        click(&dlg, "Btn_cx");
        QCOMPARE(msgs.shown.size(), 1);
        // One message and an empty table: a missing target must be noticed before a row is left
        // behind.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM WXGL009").toInt(), 0);
    }

    // With the rows listSearch inserts, fuzzy "A" finds A01 and A03. A04 fits as well but belongs
    // to another shop, and it shares its name with A01, so the exact name row also tests the shop
    // filter.
    void listSearch_data()
    {
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("all") << true << "xm" << "" << QStringList{"王一", "王一二", "李三"};
        QTest::newRow("exact name") << true << "xm" << "王一" << QStringList{"王一"};
        QTest::newRow("fuzzy name") << false << "xm" << "王一" << QStringList{"王一", "王一二"};
        QTest::newRow("exact staff number") << true << "gh" << "A" << QStringList{};
        QTest::newRow("fuzzy staff number") << false << "gh" << "A" << QStringList{"王一", "李三"};
        // As an unescaped LIKE wildcard the percent sign would return all three people of the
        // shop.
        QTest::newRow("a percent sign matches itself") << false << "gh" << "%" << QStringList{};
    }
    void listSearch()
    {
        QFETCH(bool, exact);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        Sql::exec("INSERT INTO WXGL009 (gh, xm, SOFT_ZFDMC) VALUES ('A01', '王一', 'MORVIX'), ('B02', '王一二', 'MORVIX'), "
                  "('A03', '李三', 'MORVIX'), ('A04', '王一', 'OTHER')");
        TForm_wxgl_ygzldy list;
        list.show();
        // Showing the window runs no search; the grid opens with the first press of Btn_cx.
        QVERIFY(!list.grid()->isOpen());
        child<QRadioButton>(&list, exact ? "R_jq" : "R_mh")->setChecked(true);
        setText(&list, box, typed);
        click(&list, "Btn_cx");
        QCOMPARE(gridNames(list.grid()), names);
    }

    // Delete asks, removes the row and logs the person's name.
    void deleteLogsName()
    {
        person("甲", "");
        person("乙", "");
        MessageSpy msgs;
        // Two answers for three presses of BtnDel: the first press has no record to ask about and
        // uses none, the second takes No and the third Yes.
        msgs.answers << false << true;
        TForm_wxgl_ygzldy list;
        list.show();
        click(&list, "BtnDel"); // no search yet: a choice is asked for, nothing deleted
        QCOMPARE(msgs.texts(), QStringList({"请先选择您要删除的记录!"}));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM WXGL009").toInt(), 2);
        msgs.shown.clear();
        click(&list, "Btn_cx");
        // Row 1 is 乙. The row stays current after the No, so the next press asks about the same
        // person.
        list.grid()->setCurrentRow(1);
        click(&list, "BtnDel"); // No
        QCOMPARE(gridNames(list.grid()), QStringList({"甲", "乙"}));
        click(&list, "BtnDel"); // Yes
        QCOMPARE(msgs.texts(), QStringList({"您确定要删除此条记录吗？", "您确定要删除此条记录吗？"}));
        QCOMPARE(gridNames(list.grid()), QStringList({"甲"}));
        SqlQuery q;
        q.run("SELECT ms, cz FROM SJWH005");
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("删除员工资料,员工姓名为[乙]"));
        QCOMPARE(q.text(1), QString("删除"));
        // A single log row: the declined delete must not have written one.
        QVERIFY(!q.next());
    }

    // New and changed rows show in the list afterwards.
    void listRefreshesAfterSave()
    {
        const qint64 id = person("甲", "");
        // ModalSpy hands each modal dialog to the next script in turn. The script plays the user
        // and its return value stands for the result of the dialog.
        ModalSpy modal;
        modal.script << [](QWidget *w) {
            setText(w, "xm", "甲改");
            click(w, "Btn_cx");
            return 1;
        };
        // Returns 0, as when the user closes the entry dialog after saving. The new person must be
        // listed all the same, so the refresh cannot hang on an accepted result.
        modal.script << [](QWidget *w) {
            setText(w, "xm", "乙");
            click(w, "Btn_cx");
            return 0;
        };
        TForm_wxgl_ygzldy list;
        list.show();
        click(&list, "Btn_cx");
        // The signal of a double click on the first row, which opens the dialog for a change.
        emit list.grid()->rowActivated(0);
        QCOMPARE(gridNames(list.grid()), QStringList({"甲改"}));
        QCOMPARE(Sql::scalar("SELECT xm FROM WXGL009 WHERE id = ?", {id}).toString(), QString("甲改"));
        click(&list, "BtnNew");
        QCOMPARE(gridNames(list.grid()), QStringList({"甲改", "乙"}));
        QCOMPARE(modal.shown, QStringList({"TForm_wxgl_ygzldy_add", "TForm_wxgl_ygzldy_add"}));
    }

    // Without the rights the toolbar is off and a double click opens nothing.
    void buttonsFollowRights()
    {
        person("甲", "");
        loginAs("学徒", "x");
        ModalSpy modal;
        TForm_wxgl_ygzldy list;
        list.show();
        for (const char *name : {"BtnNew", "BtnEdit", "BtnDel", "BtnXls", "BtnPr"})
            QVERIFY2(!child<QPushButton>(&list, name)->isEnabled(), name);
        // Searching needs none of the missing rights. It is run first so that the double click has
        // a row to act on.
        click(&list, "Btn_cx");
        emit list.grid()->rowActivated(0);
        QVERIFY(modal.shown.isEmpty());
        loginAs("店长", "boss");
        // A second window made after the login, so each window is checked under the user who was
        // logged in when it was built.
        TForm_wxgl_ygzldy full;
        full.show();
        for (const char *name : {"BtnNew", "BtnEdit", "BtnDel", "BtnXls", "BtnPr"})
            QVERIFY2(child<QPushButton>(&full, name)->isEnabled(), name);
    }

    void printsCurrentSearch()
    {
        Sql::exec("INSERT INTO WXGL009 (gh, xm, tcbl, SOFT_ZFDMC) VALUES ('A01', '王一', 0.05, 'MORVIX'), "
                  "('B02', '李二', 0, 'MORVIX')");
        QList<RenderedReport> printed;
        // Takes the finished report in place of a printer; true reports success to the caller.
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            printed << r;
            return true;
        });
        TForm_wxgl_ygzldy list;
        list.show();
        click(&list, "BtnPr");
        // Before a search there is nothing to print, so no report may be produced.
        QVERIFY(printed.isEmpty());
        child<QRadioButton>(&list, "R_mh")->setChecked(true);
        // Fuzzy "A" leaves A01 and drops B02. The report must hold the one row found, not the
        // whole staff.
        setText(&list, "gh", "A");
        click(&list, "Btn_cx");
        click(&list, "BtnPr");
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed.first().pages.first().textsOf("f_xm"), QStringList({"王一"}));
        QCOMPARE(printed.first().pages.first().textsOf("f_tcbl"), QStringList({"0.05"}));
    }

    // The registry is asked by class name, the text a caller must match exactly. Neither window is
    // created here.
    void registeredForTheMenu()
    {
        QVERIFY(ScreenRegistry::instance().has("TForm_wxgl_ygzldy"));
        QVERIFY(ScreenRegistry::instance().has("TForm_wxgl_wxxmdy_jdb"));
    }

private:
    // Created in initTestCase and released in cleanupTestCase, so it lives through all the tests
    // of the class.
    std::unique_ptr<FreshDatabase> m_db;
};

// Supplies main() with the application object that widgets need. The moc include must follow
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestRepairStaff)
#include "tst_repair_staff.moc"
