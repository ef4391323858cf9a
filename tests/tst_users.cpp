// Users and rights: the user list, the edit dialog, the rights tab and the
// own-password change, driven offscreen and checked in the database.
#include "TestSupport.h"

#include "shell/LoginOps.h"
#include "shell/MainMenu.h"
#include "shell/TForm_main.h"
#include "shell/admin/RightsCatalogue.h"
#include "shell/admin/TForm_sjwh_xgmm.h"
#include "shell/admin/TForm_sjwh_xtyh.h"
#include "shell/admin/TForm_sjwh_xtyh_add.h"
#include "shell/admin/TForm_sjwh_xtyh_add_select.h"
#include "shell/admin/UserOps.h"
#include "core/common/LoginContext.h"
#include "core/common/Permissions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace TestSupport;

namespace {
// Replaces the whole text without any key events; the test of keyboard handling types with
// QTest::keyClicks instead.
void setText(QWidget *w, const QString &name, const QString &text) { child<QLineEdit>(w, name)->setText(text); }
// Looks the button up as QAbstractButton, so any kind of button will do. A disabled one ignores
// the click, as it would from a real mouse, and its handler does not run.
void click(QWidget *w, const QString &name) { QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton); }
// Shown in the menu: neither the item nor a menu above it is hidden.
bool shownInMenu(const MenuEntry &e)
{
    // Climbs from the item to the entry named by its parent text, and on from there until no entry
    // is found. A single hidden menu on that way is enough to hide the item.
    for (const MenuEntry *p = &e; p; p = MainMenu::find(p->parentText()))
        if (p->has(MenuEntry::Hidden))
            return false;
    return true;
}
// The shop is part of the search because the same name may exist once in each shop, as
// duplicateNamesPerShop shows.
qint64 idOf(const QString &name, const QString &shop = "MORVIX")
{
    return Sql::scalar("SELECT id FROM SJWH004 WHERE yhmc = ? AND SOFT_ZFDMC = ?", {name, shop}).toLongLong();
}
} // namespace

// The tests act as one of two accounts made in init: the built-in administrator admin, or 店长, an
// ordinary user with four rights. Most of them work a form and then read the tables or try a
// login, so that what was stored is checked and not just what the form shows.
class TestUsers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }
    void init()
    {
        // Qt Test calls init before every test function and again for every data row, so each row
        // starts from a new database with the same two users.
        m_db = std::make_unique<FreshDatabase>();
        // One shop name is the beginning of the other on purpose; scopeChoiceUsesWholeShopTokens
        // needs such a pair.
        Sql::exec("INSERT INTO SJWH001 (zfdjc) VALUES ('AB'), ('A')");
        // The final "Y" marks the built-in administrator, stored in nzgly. 店长 in the next line has
        // the same rights string but not the mark.
        addUser({"admin", "root", "*qx4@,*qx5@,*qx6@,*qx7@", "MORVIX", "", "N", "Y"});
        addUser({"店长", "boss", "*qx4@,*qx5@,*qx6@,*qx7@"});
        // Several tests read the log table SJWH005, and this parameter is set for them before
        // anything is done.
        setParameter("rzsz_kg", "1");
    }
    // Runs after the test function has returned, so its forms are destroyed before the database
    // goes.
    void cleanup() { m_db.reset(); }

    // An ordinary user can only add users to his own shop. The shop field, the stored shop columns
    // and the scope must all come out as MORVIX although the test types none of them.
    void nonAdministratorAddsUserOfOwnShop()
    {
        loginAs("店长", "boss");
        MessageSpy msgs;
        ModalSpy modal;
        TForm_sjwh_xtyh screen;
        screen.FormShow();
        modal.script << [](QWidget *w) {
            auto *qymc = child<QComboBox>(w, "qymc");
            // QVERIFY would not do here: it leaves the function with a plain return, and this
            // lambda has to return an int. qFatal ends the whole test program instead.
            if (qymc->isEnabled() || qymc->currentText() != "MORVIX")
                qFatal("the own shop must be fixed");
            setText(w, "yhdm", "007");
            setText(w, "yhmc", "新员工");
            // The apostrophe would end a string literal if the password were put into SQL text
            // unescaped, so the login further down also proves that it was stored whole.
            setText(w, "yhmm", "n'ew");
            setText(w, "yhmm_qr", "n'ew");
            click(w, "Btn_save");
            return 0;
        };
        click(&screen, "Btn_add");
        QCOMPARE(msgs.texts(), QStringList());
        SqlQuery q;
        q.run("SELECT qymc, SOFT_ZFDMC, cxfw, cldj, ckls, zhty, sys_Name FROM SJWH004 WHERE yhmc = '新员工'");
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("MORVIX"));
        QCOMPARE(q.text(1), QString("MORVIX"));
        // A scope is kept as shop names between @ signs. With nothing chosen the new user gets the
        // shop he belongs to.
        QCOMPARE(q.text(2), QString("@MORVIX@"));
        QCOMPARE(q.text(3), QString("Y"));
        QCOMPARE(q.text(4), QString("Y"));
        QCOMPARE(q.text(5), QString("N"));
        // The creator is recorded by name, taken from whoever is logged in.
        QCOMPARE(q.text(6), QString("店长"));
        // The new user logs in with the password typed, quotes and all.
        QVERIFY(LoginOps::authenticate("新员工", "n'ew").has_value());
        // The table now holds admin, 店长 and 新员工, but 店长 is shown two rows: the built-in
        // administrator is not listed for him.
        QCOMPARE(child<QTableView>(&screen, "GridEh_yh")->model()->rowCount(), 2);
    }

    // A user name is unique within a shop, not across shops. The same input is refused the second
    // time and accepted once only the shop and its scope have changed.
    void duplicateNamesPerShop()
    {
        loginAs("admin", "root");
        UserInput in;
        in.qymc = "MORVIX";
        in.yhmc = "重名";
        in.password = "x";
        // Tells saveUser that a password was entered, as opposed to a field left blank, which on
        // an edit means that the old password stays.
        in.passwordTyped = true;
        in.cxfw = "@MORVIX@";
        QCOMPARE(UserOps::saveUser(in), UserOps::SaveResult::Saved);
        QCOMPARE(UserOps::saveUser(in), UserOps::SaveResult::DuplicateName);
        in.qymc = "AB";
        in.cxfw = "@AB@";
        QCOMPARE(UserOps::saveUser(in), UserOps::SaveResult::Saved);
        // Two rows out of three calls: the refused one has added nothing.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH004 WHERE yhmc = '重名'").toInt(), 2);

    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pw1");
        QTest::addColumn<QString>("pw2");
        QTest::addColumn<QString>("message");
        // Two spaces, not an empty string: a name made of blanks counts as missing.
        QTest::newRow("blank name") << "  " << "a" << "a" << "[用户名称]不能为空!";
        QTest::newRow("passwords differ") << "甲" << "a" << "b" << "您两次输入的密码不一致,请重新输入!";
        // 店长 is created in init, in the same shop the new user would get.
        QTest::newRow("duplicate") << "店长" << "a" << "a" << "数据库中己存在用户名称为【店长】的用户,请重新输入!";
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, pw1);
        QFETCH(QString, pw2);
        QFETCH(QString, message);
        loginAs("店长", "boss");
        MessageSpy msgs;
        const int before = Sql::scalar("SELECT COUNT(*) FROM SJWH004").toInt();
        TForm_sjwh_xtyh_add dlg;
        dlg.prepareNew();
        setText(&dlg, "yhmc", name);
        setText(&dlg, "yhmm", pw1);
        setText(&dlg, "yhmm_qr", pw2);
        // The handler is called directly for its return value; false means the dialog refused and
        // saved nothing.
        QVERIFY(!dlg.Btn_saveClick());
        QCOMPARE(msgs.lastText(), message);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH004").toInt(), before);
        // Only the row with two different passwords gets here. The first field has to be empty
        // again, so that the user types both anew.
        if (pw1 != pw2)
            QCOMPARE(child<QLineEdit>(&dlg, "yhmm")->text(), QString());
    }

    // A blank password field on an edit leaves the stored password as it is. The user is renamed
    // and disabled without touching that field, and must still get in with keep-me under the new
    // name.
    void editKeepsPasswordAndLogsRename()
    {
        loginAs("admin", "root");
        addUser({"老名", "keep-me", ""});
        MessageSpy msgs;
        TForm_sjwh_xtyh_add dlg;
        QVERIFY(dlg.prepareEdit(idOf("老名")));
        // The field opens empty: the stored password is not filled in, and so the dialog can tell
        // a typed one from an untouched one.
        QCOMPARE(child<QLineEdit>(&dlg, "yhmm")->text(), QString());
        setText(&dlg, "yhmc", "新名");
        child<QCheckBox>(&dlg, "zhty")->setChecked(true);
        QVERIFY(dlg.Btn_saveClick());
        QCOMPARE(Sql::scalar("SELECT zhty FROM SJWH004 WHERE yhmc = '新名'").toString(), QString("Y"));
        // The tick just saved has disabled the account, and a disabled account cannot log in. It
        // is enabled again by SQL so that the next line tests the password alone.
        Sql::exec("UPDATE SJWH004 SET zhty = 'N' WHERE yhmc = '新名'");
        QVERIFY(LoginOps::authenticate("新名", "keep-me").has_value());
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005 WHERE cz = '修改'").toString(), QString("修改[老名]为[新名]"));
    }

    // A double click on a user opens the edit dialog through the edit
    // button: with its right only. A user holding only the menu right (qx3)
    // cannot reach another user's password this way.
    void doubleClickEditsOnlyWithTheEditRight_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("opens");
        QTest::newRow("menu right only") << "*qx3@" << false;
        QTest::newRow("add and delete, no edit") << "*qx3@,*qx4@,*qx6@" << false;
        QTest::newRow("edit right") << "*qx3@,*qx5@" << true;
    }
    void doubleClickEditsOnlyWithTheEditRight()
    {
        QFETCH(QString, rights);
        QFETCH(bool, opens);
        addUser({"查看员", "look", rights});
        addUser({"他人", "theirs", ""});
        loginAs("查看员", "look");
        MessageSpy msgs;
        ModalSpy modal;
        // If the dialog opens, this script changes the other user's password. If it does not, the
        // script is never used and the old password has to go on working.
        modal.script << [](QWidget *w) {
            setText(w, "yhmm", "taken-over");
            setText(w, "yhmm_qr", "taken-over");
            click(w, "Btn_save");
            return 0;
        };
        TForm_sjwh_xtyh screen;
        screen.show();
        auto *grid = child<QTableView>(&screen, "GridEh_yh");
        int row = -1;
        // Column 2 of the list holds the user name. The row is searched for and not assumed, so
        // the test does not depend on the order of the list.
        for (int i = 0; i < grid->model()->rowCount(); ++i)
            if (grid->model()->index(i, 2).data().toString() == "他人")
                row = i;
        QVERIFY(row >= 0);
        const QModelIndex cell = grid->model()->index(row, 1);
        grid->setCurrentIndex(cell);
        // visualRect gives viewport coordinates, and so the mouse events go to the viewport and
        // not to the grid. The form was shown earlier so that the grid has a layout to measure.
        const QPoint at = grid->visualRect(cell).center();
        // A real double click begins with a single one, which may already select the row, so both
        // are sent.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(modal.shown.size(), opens ? 1 : 0);
        // Exactly one of the two passwords may work: taken-over if the dialog opened, theirs if it
        // did not.
        QCOMPARE(LoginOps::authenticate("他人", "taken-over").has_value(), opens);
        QCOMPARE(LoginOps::authenticate("他人", "theirs").has_value(), !opens);
        // The same right is asked for even when the button is enabled again.
        if (!opens) {
            child<QAbstractButton>(&screen, "Btn_edit")->setEnabled(true);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            QCOMPARE(modal.shown.size(), 0);
        }
    }

    void deleteLogsTheDeletedUserAndSparesOwnAccount()
    {
        loginAs("店长", "boss");
        addUser({"要删的", "x", ""});
        addUser({"留下的", "x", ""});
        MessageSpy msgs;
        TForm_sjwh_xtyh screen;
        screen.FormShow();
        auto *grid = child<QTableView>(&screen, "GridEh_yh");
        int row = -1;
        for (int i = 0; i < grid->model()->rowCount(); ++i)
            if (grid->model()->index(i, 2).data().toString() == "要删的")
                row = i;
        grid->setCurrentIndex(grid->model()->index(row, 0));
        // The answer is queued before the click, because the question is asked and answered while
        // the click is being handled.
        msgs.answers << true;
        click(&screen, "Btn_del");
        QCOMPARE(msgs.shown.first().text, QString("是否确认删除该系统用户?"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH004 WHERE yhmc = '要删的'").toInt(), 0);
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005 WHERE cz = '删除'").toString(), QString("删除[要删的]"));

        // The account that is logged in cannot be deleted.
        QCOMPARE(UserOps::deleteUser(LoginContext().UserId), UserOps::DeleteResult::OwnAccount);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH004 WHERE yhmc = '店长'").toInt(), 1);
        // Answering No deletes nothing.
        msgs.answers << false;
        click(&screen, "Btn_del");
        // The two left are 店长 and 留下的. Of the three ordinary users 要删的 went in the first round,
        // and admin is not counted because of his nzgly.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH004 WHERE nzgly = 'N'").toInt(), 2);
    }

    void selectAllGivesEveryRightAndGatesTheMenu()
    {
        loginAs("店长", "boss");
        addUser({"收银员", "pay", ""});
        MessageSpy msgs;
        TForm_main main;
        TForm_sjwh_xtyh screen;
        screen.FormShow();
        // Loads the user's stored rights into the check boxes; saving with Btn_sdqx then writes
        // the boxes back for that same user.
        screen.showRightsOf(idOf("收银员"));
        // One button does both jobs. After it has ticked everything its caption turns to 全清, and a
        // successful save sets it back to 全选.
        click(&screen, "Btn_all");
        QCOMPARE(child<QPushButton>(&screen, "Btn_all")->text(), QString("全清[&A]"));
        click(&screen, "Btn_sdqx");
        QCOMPARE(msgs.lastText(), QString("用户权限设置成功!!"));
        QCOMPARE(child<QPushButton>(&screen, "Btn_all")->text(), QString("全选[&A]"));
        const QString rights = Sql::scalar("SELECT yhqx FROM SJWH004 WHERE yhmc = '收银员'").toString();
        // Rights are stored as one token for each catalogue entry, joined by commas, so the number
        // of parts equals the size of the catalogue.
        QCOMPARE(rights.split(',').size(), RightsCatalogue().size());
        QCOMPARE(rights, AllRightsString());
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005 WHERE cz = '权限'").toString(), QString("设定用户[收银员]权限"));

        // A user created here logs in and holds exactly the rights granted.
        addUser({"两项", "two", ""});
        // 两项 was put into the table behind the form's back, so the form has to read its users
        // again before it can show him.
        screen.refresh();
        screen.showRightsOf(idOf("两项"));
        // Every box is set, not just the two wanted, so ticks left from the user shown before
        // cannot slip into the saved string.
        for (auto *b : child<QWidget>(&screen, "RzPageControl2")->findChildren<QCheckBox *>())
            b->setChecked(b->objectName() == "qx1" || b->objectName() == "qx59");
        click(&screen, "Btn_sdqx");
        QCOMPARE(Sql::scalar("SELECT yhqx FROM SJWH004 WHERE yhmc = '两项'").toString(), QString("*qx1@,*qx59@"));
        loginAs("两项", "two");
        QVERIFY(HasPermission("qx1"));
        QVERIFY(HasPermission("qx59"));
        QVERIFY(!HasPermission("qx5"));
        // ... and sees exactly those menu items.
        TForm_main his;
        his.SoftQxFresh();
        int reachable = 0;
        for (const MenuEntry &e : MainMenu::entries()) {
            // Items without a right are open to anyone and hidden ones are never offered, so
            // neither says anything about the rights.
            if (!e.isGated() || e.has(MenuEntry::Hidden))
                continue;
            const bool expected = e.codeText() == "qx1";
            QVERIFY2(his.isReachable(e.nameText()) == expected, qPrintable(e.nameText()));
            reachable += expected;
        }
        // Two rights are held but one item is expected: qx59 opens none of the items looked at
        // here. The count also guards against a loop in which no item was expected at all.
        QCOMPARE(reachable, 1);
    }

    // An administrator created by an older version holds the rights stored
    // then; the rights the catalogue has gained since reach him all the same,
    // in the menu and on the buttons, though nobody can tick them for him.
    void builtinAdministratorHoldsRightsAddedLater()
    {
        QStringList older;
        // These codes, together with the last five of the catalogue, play the rights gained later.
        // All the others go into the older string.
        QStringList added{"qx1008", "qx869"};
        for (const RightBox &b : RightsCatalogue().mid(RightsCatalogue().size() - 5))
            added << b.code;
        for (const RightBox &b : RightsCatalogue())
            if (!added.contains(b.code))
                older << PermissionToken(b.code);
        Sql::exec("UPDATE SJWH004 SET yhqx = ? WHERE nzgly = 'Y'", {older.join(',')});
        loginAs("admin", "root");
        // With the string emptied, the administrator's rights can only come from his being the
        // built-in one.
        LoginContext().PermissionString.clear();
        TForm_main main;
        main.SoftQxFresh();
        for (const RightBox &b : RightsCatalogue())
            QVERIFY2(HasPermission(b.code), qPrintable(b.code));
        // shownInMenu also looks at the menus above, since an item under a hidden menu cannot be
        // reached even with every right.
        for (const MenuEntry &e : MainMenu::entries())
            if (e.isGated() && shownInMenu(e) && e.action != MenuAction::OpenScreenInBuiltinSet)
                QVERIFY2(main.isReachable(e.nameText()), qPrintable(e.nameText()));
        // The stored rights are not what decides: an ordinary user with the
        // same string lacks the added ones.
        addUser({"老用户", "old", older.join(',')});
        loginAs("老用户", "old");
        // The same main form is used for the second user, so the menu has to be worked out again
        // after the login.
        main.SoftQxFresh();
        for (const QString &code : added)
            QVERIFY2(!HasPermission(code), qPrintable(code));
    }

    void rightsAndMenuGateTheSameCodes()
    {
        // Every reachable menu item's code has a box; the boxes of the moved
        // repair definition rights are captioned after what their item opens,
        // the others carry their own captions.
        const QStringList ownCaption{"qx1", "qx814", "qx821", "qx830", "qx1008", "qx211", "qx216", "qx224"};
        QHash<QString, RightBox> boxes;
        for (const RightBox &b : RightsCatalogue())
            boxes.insert(b.code, b);
        // A hash keeps one value for each key, so a code listed twice would leave it smaller than
        // the catalogue.
        QCOMPARE(boxes.size(), RightsCatalogue().size()); // no code twice
        int checked = 0;
        for (const MenuEntry &e : MainMenu::entries()) {
            if (!e.isGated() || e.has(MenuEntry::Hidden))
                continue;
            QVERIFY2(boxes.contains(e.codeText()), qPrintable(e.codeText()));
            // The box caption has only to be contained in the item's caption, as menu texts may
            // carry more. Boxes with a parent belong to buttons and have no menu item to be
            // compared with.
            if (boxes.value(e.codeText()).parent.isEmpty() && !ownCaption.contains(e.codeText()))
                QVERIFY2(e.captionText().contains(boxes.value(e.codeText()).caption), qPrintable(e.codeText()));
            ++checked;
        }
        // Keeps the loop from passing merely because the menu came back empty or nearly so.
        QVERIFY(checked > 100);
        // The other way round: a right of a screen (not the right of a
        // button) is the right of a menu item, but for the rights that gate
        // something other than a menu item. A button's right belongs to a
        // right listed before it.
        const QStringList notInMenu{"qx960", "qx961", "qx1103"};
        QSet<QString> menuCodes, seen;
        for (const MenuEntry &e : MainMenu::entries())
            if (e.isGated())
                menuCodes.insert(e.codeText());
        for (const RightBox &b : RightsCatalogue()) {
            // Unequal means that exactly one holds: the code is in the menu, or it is on the
            // exception list. A code on the list that later gets a menu item fails here too, so
            // the list cannot go stale.
            if (b.parent.isEmpty())
                QVERIFY2(menuCodes.contains(b.code) != notInMenu.contains(b.code), qPrintable(b.code));
            else
                QVERIFY2(seen.contains(b.parent), qPrintable(b.code));
            // Added only after the check, so a right cannot name itself or a later entry as its
            // parent.
            seen.insert(b.code);
        }
        QCOMPARE(boxes.value("qx838").caption, QString("维修回访查询"));
        QCOMPARE(boxes.value("qx842").caption, QString("维修项目定义"));
        QCOMPARE(boxes.value("qx843").caption, QString("维修数据定义"));
        QCOMPARE(boxes.value("qx894").caption, QString("员工资料定义"));
    }

    // The boxes whose menu items are named otherwise keep the rights' own names.
    void rightCaptions_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("caption");
        QTest::newRow("qx1") << "qx1" << "总/分店设置";
        QTest::newRow("qx814") << "qx814" << "完工结算";
        QTest::newRow("qx821") << "qx821" << "维修收款";
        QTest::newRow("qx830") << "qx830" << "维修查询";
        QTest::newRow("qx1008") << "qx1008" << "充值历史查询";
        QTest::newRow("qx211") << "qx211" << "应收款结算";
        QTest::newRow("qx216") << "qx216" << "应付款结算";
        QTest::newRow("qx224") << "qx224" << "应付款历史查询";
        QTest::newRow("qx869") << "qx869" << "维修客户结算";
        QTest::newRow("action box") << "qx815" << "维修历史";
    }
    void rightCaptions()
    {
        QFETCH(QString, code);
        QFETCH(QString, caption);
        loginAs("店长", "boss");
        TForm_sjwh_xtyh screen;
        // The boxes carry the right's code as their object name, and they exist once the form is
        // constructed, without FormShow.
        QCOMPARE(child<QCheckBox>(&screen, code)->text(), caption);
    }

    // 维修客户结算 is granted through 维修收款: its row says so, on its tab.
    void repairReceivablesNote()
    {
        loginAs("店长", "boss");
        TForm_sjwh_xtyh screen;
        auto *note = child<QLabel>(&screen, "note_qx869");
        QCOMPARE(note->text(), QString("** 在[维修管理]维修收款中设置权限 **"));
        auto *tabs = child<QTabWidget>(&screen, "RzPageControl2");
        // The page is found by its title in RightsTabs, so the pages of the tab widget must stand
        // in the same order as that list.
        const int tab = RightsTabs().indexOf("帐务管理");
        QVERIFY(tabs->widget(tab)->isAncestorOf(note));
        QVERIFY(tabs->widget(tab)->isAncestorOf(child<QCheckBox>(&screen, "qx869")));
        // Beside its row: the same grid row as the right's box.
        auto *grid = qobject_cast<QGridLayout *>(child<QCheckBox>(&screen, "qx869")->parentWidget()->layout());
        QVERIFY(grid);
        // The two rows start with different values. If a widget were not in the grid, its row
        // would keep that value and the comparison would fail instead of matching by chance.
        int boxRow = -1, noteRow = -2, c, rs, cs;
        grid->getItemPosition(grid->indexOf(child<QCheckBox>(&screen, "qx869")), &boxRow, &c, &rs, &cs);
        // This call overwrites c, so the column checked below is that of the note and not that of
        // the box.
        grid->getItemPosition(grid->indexOf(note), &noteRow, &c, &rs, &cs);
        QCOMPARE(noteRow, boxRow);
        QCOMPARE(c, 5); // after its four action boxes
        QCOMPARE(screen.findChildren<QLabel *>(QRegularExpression("^note_")).size(), 1);
    }

    // init has already made an administrator by hand. He is deleted first, so that the row
    // examined is the one createBuiltinAdministrator writes.
    void builtinAdministratorHoldsEveryRight()
    {
        Sql::exec("DELETE FROM SJWH004 WHERE nzgly = 'Y'");
        LoginOps::createBuiltinAdministrator("first-start");
        const QString rights = Sql::scalar("SELECT yhqx FROM SJWH004 WHERE nzgly = 'Y' AND yhmc = 'admin'").toString();
        // The string only has to begin with the catalogue's rights and may hold more. The loop
        // below then looks for each right in that string, without anyone being logged in.
        QVERIFY(rights.startsWith(AllRightsString()));
        for (const RightBox &b : RightsCatalogue())
            QVERIFY2(HasPermission(rights, b.code), qPrintable(b.code));
        QVERIFY(LoginOps::authenticate("admin", "first-start").has_value());
    }

    void emptyRightsUntickEverything()
    {
        loginAs("admin", "root");
        addUser({"空", "x", ""});
        TForm_sjwh_xtyh screen;
        screen.FormShow();
        // 店长 is shown first so that there are ticks to remove. Going straight to 空 would pass even
        // if showRightsOf never unticked a box.
        screen.showRightsOf(idOf("店长"));
        QVERIFY(child<QCheckBox>(&screen, "qx4")->isChecked());
        QVERIFY(!child<QCheckBox>(&screen, "qx1")->isChecked());
        screen.showRightsOf(idOf("空"));
        for (auto *b : child<QWidget>(&screen, "RzPageControl2")->findChildren<QCheckBox *>())
            QVERIFY2(!b->isChecked(), qPrintable(b->objectName()));
    }

    void setRightsWithoutUserIsRefused()
    {
        loginAs("店长", "boss");
        MessageSpy msgs;
        TForm_sjwh_xtyh screen;
        screen.FormShow();
        // The form has just been opened and no user was chosen in it, so there is nobody the
        // rights could be saved for.
        click(&screen, "Btn_sdqx");
        QCOMPARE(msgs.lastText(), QString("请选择你要设定权限的用户名称!"));
    }

    void disabledUserInDropDownOnlyForAdministrator()
    {
        addUser({"停用者", "x", "", "MORVIX", "", "Y"});
        // A function and not a stored list: what rightsDropDown returns depends on who is logged
        // in, so it is asked again after each login.
        auto names = [] {
            QStringList n;
            for (const UserRow &u : UserOps::rightsDropDown())
                n << u.yhmc;
            return n;
        };
        loginAs("店长", "boss");
        QVERIFY(!names().contains("停用者"));
        loginAs("admin", "root");
        QVERIFY(names().contains("停用者"));
        // The built-in administrator is not offered even to himself, so his rights cannot be set
        // here.
        QVERIFY(!names().contains("admin"));
    }

    void scopeChoiceUsesWholeShopTokens()
    {
        loginAs("admin", "root");
        TForm_sjwh_xtyh_add_select dlg;
        // The first argument is the user's own shop, the second the scope so far. The own shop is
        // not offered as a choice, which leaves the two shops from init.
        dlg.setShops("MORVIX", "@MORVIX@,@AB@");
        auto *list = child<QListWidget>(&dlg, "CLB_qymc");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QString("AB"));
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        QCOMPARE(list->item(1)->text(), QString("A"));
        QCOMPARE(list->item(1)->checkState(), Qt::Unchecked); // "A" is not inside "@AB@"
        list->item(1)->setCheckState(Qt::Checked);
        dlg.Btn_selectClick();
        // The scope is put together anew: the own shop first, then the ticked shops in list order,
        // each in its @ signs. displayScope drops the signs for showing.
        QCOMPARE(dlg.scope(), QString("@MORVIX@,@AB@,@A@"));
        QCOMPARE(UserOps::displayScope(dlg.scope()), QString("MORVIX,AB,A"));
    }

    void ownPasswordChange()
    {
        loginAs("店长", "boss");
        MessageSpy msgs;
        TForm_sjwh_xgmm dlg;
        setText(&dlg, "mm_old", "wrong");
        setText(&dlg, "mm_new", "next");
        setText(&dlg, "mm_new_qr", "next");
        QVERIFY(!dlg.Btn_okClick());
        QCOMPARE(msgs.lastText(), QString("您输入的密码不正确,请重新输入!"));
        // A refused change must leave the old password working, so it is tried straight after the
        // refusal.
        QVERIFY(LoginOps::authenticate("店长", "boss").has_value());

        setText(&dlg, "mm_old", "boss");
        setText(&dlg, "mm_new_qr", "nxt");
        QVERIFY(!dlg.Btn_okClick());
        QCOMPARE(msgs.lastText(), QString("您两次输入的密码不一致,请重新输入!"));

        // Both new fields are filled again, so this step does not depend on what the refusal left
        // in them.
        setText(&dlg, "mm_new", "next");
        setText(&dlg, "mm_new_qr", "next");
        QVERIFY(dlg.Btn_okClick());
        QCOMPARE(msgs.lastText(), QString("密码修改成功,请牢记您的新密码!"));
        QVERIFY(LoginOps::authenticate("店长", "next").has_value());
        // The new password replaces the old one; accepting both would be as wrong as accepting
        // neither.
        QVERIFY(!LoginOps::authenticate("店长", "boss").has_value());
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005 WHERE cz = '修改'").toString(), QString("修改用户[店长]密码"));
    }

    // The password change is worked from the keyboard: Enter moves from
    // field to field and, on 确定, confirms; Left goes back a field.
    void ownPasswordChangeByKeys()
    {
        loginAs("店长", "boss");
        MessageSpy msgs;
        TForm_sjwh_xgmm dlg;
        dlg.show();
        // Keyboard focus exists only in an active window. Without this and the wait that follows,
        // focusWidget could be null and the keys would have no target.
        QApplication::setActiveWindow(&dlg);
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // Gives an empty name when nothing has the focus, so a lost focus shows up as a failed
        // comparison and not as a crash.
        auto focusName = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
        child<QLineEdit>(&dlg, "mm_old")->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), "boss");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focusName(), QString("mm_new"));
        QTest::keyClicks(QApplication::focusWidget(), "keys");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focusName(), QString("mm_new_qr"));
        // The confirmation field is still empty here, so Left has no text to move through and goes
        // back to mm_new.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(focusName(), QString("mm_new"));
        // mm_new still holds the text typed before, so Enter alone moves on, and the confirmation
        // can then be typed for the first time.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), "keys");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focusName(), QString("Btn_ok"));
        // Reaching the button must not press it: no message may have appeared before the last
        // Enter.
        QVERIFY(msgs.shown.isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(msgs.lastText(), QString("密码修改成功,请牢记您的新密码!"));
        QVERIFY(LoginOps::authenticate("店长", "keys").has_value());
    }

    void userOfAnotherShopLogsInWithRights()
    {
        loginAs("admin", "root");
        UserInput in;
        in.qymc = "AB";
        in.yhmc = "分店员";
        in.password = "p";
        in.passwordTyped = true;
        in.cxfw = "@AB@";
        qint64 id = 0;
        // saveUser hands back the id of the new row through the pointer, and setRights needs that
        // id to find the user.
        QCOMPARE(UserOps::saveUser(in, &id), UserOps::SaveResult::Saved);
        // setRights takes bare codes and stores them as tokens in the order given: qx9 and qx10
        // come back after the login as *qx9@,*qx10@.
        UserOps::setRights(id, {"qx9", "qx10"});
        loginAs("分店员", "p");
        TForm_main main;
        main.SoftQxFresh();
        QCOMPARE(LoginContext().PermissionString, QString("*qx9@,*qx10@"));
    }

private:
    // Held by pointer so that init can make a new database for each test and cleanup can drop it
    // at a set moment, while the test object itself lives through the whole run.
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestUsers)
#include "tst_users.moc"
