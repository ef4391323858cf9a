// Permission tokens and the routines that switch controls by them.

#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/common/Permissions.h"
#include "toolkit/ButtonRoute.h"

#include <QAction>
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QWidget>

using namespace TestSupport;

class TestPermissions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }
    // The rights live in the shared login state, so they are reset after each test and each data
    // row; otherwise one row's rights would decide the next one's gates.
    void cleanup() { ResetLoginState(); }

    void tokenMatching_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("held");
        // A right is held when its whole token, from "*" to "@", is in the string. "*qx11@"
        // contains the text "qx1" but not "*qx1@", so a plain search for the code would grant too
        // much.
        QTest::newRow("held among others") << "*qx1@,*qx2@,*qx59@" << "qx59" << true;
        QTest::newRow("first token") << "*qx1@,*qx2@,*qx59@" << "qx1" << true;
        QTest::newRow("qx1 not inside qx11") << "*qx11@" << "qx1" << false;
        QTest::newRow("qx1 not inside qx21") << "*qx21@" << "qx1" << false;
        QTest::newRow("qx11 not inside qx1") << "*qx1@" << "qx11" << false;
        QTest::newRow("qx5 not inside qx15") << "*qx15@" << "qx5" << false;
        QTest::newRow("qx1 not inside qx15") << "*qx15@" << "qx1" << false;
        QTest::newRow("qx110 not inside qx1100") << "*qx1100@" << "qx110" << false;
        // Longer codes that begin alike come first here; they must not end the search before the
        // exact token is reached.
        QTest::newRow("held after longer codes") << "*qx11@,*qx100@,*qx1@" << "qx1" << true;
        QTest::newRow("stored in capitals") << "*QX5@" << "qx5" << true;
        QTest::newRow("asked in capitals") << "*qx5@" << "QX5" << true;
        QTest::newRow("mixed case") << "*Qx960@" << "qX960" << true;
        QTest::newRow("empty rights") << "" << "qx1" << false;
        // Codes without their marks are no tokens, so this string grants nothing even though the
        // code is in it.
        QTest::newRow("code without token marks") << "qx1,qx2" << "qx1" << false;
    }
    void tokenMatching()
    {
        QFETCH(QString, rights);
        QFETCH(QString, code);
        QFETCH(bool, held);
        // The form with two arguments looks in the string it is given, the form with one looks in
        // the rights of the current login. Both must give the same answer for the same rights.
        QCOMPARE(HasPermission(rights, code), held);
        LoginContext().PermissionString = rights;
        QCOMPARE(HasPermission(code), held);
    }

    // Menu routines enable and disable; button routines only disable; the
    // radio routine unchecks and disables.
    void gates_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("enabledBefore");
        QTest::addColumn<bool>("enabledAfter");
        const QStringList buttons = {"GateButton", "GateToolButton", "GateSpeedButton", "GateLbSpeedButton", "GateRadioButton"};
        QTest::newRow("menu: held enables") << "GateMenuItem" << true << false << true;
        QTest::newRow("menu: held stays enabled") << "GateMenuItem" << true << true << true;
        QTest::newRow("menu: missing disables") << "GateMenuItem" << false << true << false;
        for (const QString &b : buttons) {
            QTest::addRow("%s: held keeps enabled", qPrintable(b)) << b << true << true << true;
            // A button may be disabled for a reason of its own, and holding the right must not
            // override that. Menu items are different: their gate sets the state both ways.
            QTest::addRow("%s: held never enables", qPrintable(b)) << b << true << false << false;
            QTest::addRow("%s: missing disables", qPrintable(b)) << b << false << true << false;
        }
    }
    void gates()
    {
        QFETCH(QString, routine);
        QFETCH(bool, held);
        QFETCH(bool, enabledBefore);
        QFETCH(bool, enabledAfter);
        // Without the right the string still holds two codes that resemble qx7, so a loose match
        // would show up here as a wrongly enabled control.
        LoginContext().PermissionString = held ? "*qx7@,*qx77@" : "*qx77@,*qx17@";
        // The form is declared before its buttons, so it is destroyed after them. In the opposite
        // order it would delete children that live on the stack.
        QWidget form;
        QAction item("item");
        QPushButton button(&form);
        QToolButton tool(&form);
        QRadioButton radio(&form);
        item.setEnabled(enabledBefore);
        button.setEnabled(enabledBefore);
        tool.setEnabled(enabledBefore);
        radio.setEnabled(enabledBefore);
        bool after = false;
        if (routine == "GateMenuItem") {
            GateMenuItem(&item, "qx7");
            after = item.isEnabled();
        } else if (routine == "GateButton") {
            GateButton(&button, "qx7");
            after = button.isEnabled();
        } else if (routine == "GateToolButton") {
            GateToolButton(&tool, "qx7");
            after = tool.isEnabled();
        } else if (routine == "GateSpeedButton") {
            GateSpeedButton(&button, "qx7");
            after = button.isEnabled();
        } else if (routine == "GateLbSpeedButton") {
            GateLbSpeedButton(&tool, "qx7");
            after = tool.isEnabled();
        } else {
            GateRadioButton(&radio, "qx7");
            after = radio.isEnabled();
        }
        QCOMPARE(after, enabledAfter);
    }

    void radioUncheckedAndDisabled_data()
    {
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("grouped");
        QTest::newRow("missing, alone") << false << false;
        QTest::newRow("missing, in a group") << false << true;
        QTest::newRow("held, in a group") << true << true;
    }
    void radioUncheckedAndDisabled()
    {
        QFETCH(bool, held);
        QFETCH(bool, grouped);
        LoginContext().PermissionString = held ? "*qx960@" : "*qx9600@";
        QWidget form;
        auto *unaudited = new QRadioButton("未审核", &form);
        auto *all = new QRadioButton("全部", &form);
        QButtonGroup group;
        if (grouped) {
            group.addButton(unaudited);
            group.addButton(all);
        }
        unaudited->setChecked(true);
        // Qt ignores setChecked(false) on the checked button of an exclusive group, and radio
        // buttons that share a parent behave as such a group even without a QButtonGroup. The gate
        // must lift that exclusiveness for a moment and put it back, since the choice below still
        // has to uncheck the other button.
        GateRadioButton(unaudited, "qx960");
        QCOMPARE(unaudited->isChecked(), held);
        QCOMPARE(unaudited->isEnabled(), held);
        // Taking the check away leaves no button chosen. The gate doesn't pick the neighbour in
        // its place.
        QVERIFY(!all->isChecked());
        QVERIFY(all->isEnabled());
        // An unchecked button keeps its place in the group: another can be chosen.
        all->setChecked(true);
        QVERIFY(all->isChecked());
        QVERIFY(!unaudited->isChecked());
    }

    void menuPair()
    {
        QAction shortcut("shortcut"), menuA("A"), menuB("B");
        // The shortcut and A start disabled and B starts enabled, the opposite of what the first
        // call for each must bring about, so a gate that did nothing would be noticed.
        shortcut.setEnabled(false);
        menuA.setEnabled(false);
        menuB.setEnabled(true);

        LoginContext().PermissionString = "*qx3@";
        GateMenuItemPair(&shortcut, &menuA, "qx3");
        QVERIFY(shortcut.isEnabled());
        QVERIFY(menuA.isEnabled());

        // One shortcut doubling several items: the last call's code decides.
        GateMenuItemPair(&shortcut, &menuB, "qx4");
        QVERIFY(!shortcut.isEnabled());
        QVERIFY(!menuB.isEnabled());
        // The call for B switched the shared shortcut off but left A alone, so the shortcut and A
        // now differ. Repeating the call for A brings them together again, which makes the order
        // of the calls matter to a screen.
        QVERIFY(menuA.isEnabled());
        GateMenuItemPair(&shortcut, &menuA, "qx3");
        QVERIFY(shortcut.isEnabled());

        LoginContext().PermissionString.clear();
        GateMenuItemPair(&shortcut, &menuA, "qx3");
        QVERIFY(!shortcut.isEnabled());
        QVERIFY(!menuA.isEnabled());
    }

    // The rights stored for a user decide after login; the built-in
    // administrator holds every right of the catalogue whatever was stored.
    void storedRightsAfterLogin_data()
    {
        QTest::addColumn<QString>("builtinAdmin");
        QTest::addColumn<bool>("everyRight");
        QTest::newRow("ordinary user") << "N" << false;
        QTest::newRow("built-in administrator") << "Y" << true;
    }
    void storedRightsAfterLogin()
    {
        QFETCH(QString, builtinAdmin);
        QFETCH(bool, everyRight);
        FreshDatabase fdb;
        // The stored rights hold qx5 in capitals and qx15, but not qx1. That leaves qx1 as the one
        // code whose result depends on the administrator flag; the other two are held by both
        // users.
        addUser({"王五", "pw", "*QX5@,*qx15@", "MORVIX", "", "N", builtinAdmin});
        loginAs("王五", "pw");
        QAction a1("a1"), a5("a5"), a15("a15");
        GateMenuItem(&a1, "qx1");
        GateMenuItem(&a5, "qx5");
        GateMenuItem(&a15, "qx15");
        QCOMPARE(a1.isEnabled(), everyRight);
        QVERIFY(a5.isEnabled());
        QVERIFY(a15.isEnabled());
        QWidget form;
        QPushButton b1(&form), b5(&form);
        // Buttons start enabled and their gate can only disable, so b1 stays enabled for the
        // administrator and is switched off for the ordinary user.
        GateButton(&b1, "qx1");
        GateButton(&b5, "qx5");
        QCOMPARE(b1.isEnabled(), everyRight);
        QVERIFY(b5.isEnabled());
    }

    void emptyRightsDisableEverything()
    {
        LoginContext().PermissionString.clear();
        QWidget form;
        QAction item("item");
        QPushButton button(&form);
        QToolButton tool(&form);
        QRadioButton radio(&form);
        // All controls start enabled and this one also starts checked, so each check below sees a
        // change that the gate made.
        radio.setChecked(true);
        GateMenuItem(&item, "qx1");
        GateButton(&button, "qx1");
        GateToolButton(&tool, "qx2");
        GateRadioButton(&radio, "qx3");
        QVERIFY(!item.isEnabled());
        QVERIFY(!button.isEnabled());
        QVERIFY(!tool.isEnabled());
        QVERIFY(!radio.isEnabled());
        QVERIFY(!radio.isChecked());
    }

    // A button gated by two codes needs both, on the button and on a second
    // route into it (a key), even after the screen enables it again.
    void twoGatesNeedBoth_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("both") << "*qx902@,*qx1002@" << true;
        QTest::newRow("first only") << "*qx902@" << false;
        QTest::newRow("second only") << "*qx1002@" << false;
        QTest::newRow("neither") << "" << false;
    }
    void twoGatesNeedBoth()
    {
        QFETCH(QString, rights);
        QFETCH(bool, pressed);
        LoginContext().PermissionString = rights;
        QWidget form;
        QPushButton button(&form);
        // Counts the clicks that really arrive, so the result of PressThrough() can be compared
        // with what happened.
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
        GateButton(&button, "qx902");
        // The second gate adds its code to the first instead of replacing it. With only qx902 held
        // the first call leaves the button enabled and this one disables it.
        GateButton(&button, "qx1002");
        QCOMPARE(button.isEnabled(), pressed);
        // Enabling the button again wipes out the visible effect of the gates. PressThrough() must
        // still refuse, so the codes have to be remembered with the button, apart from its enabled
        // state.
        button.setEnabled(true);
        QCOMPARE(PressThrough(&button), pressed);
        QCOMPARE(clicks, pressed ? 1 : 0);
    }
};

// Supplies main() with the application object that the widgets need. The .moc file is included
// below because a class with Q_OBJECT declared in a .cpp file has its generated code compiled
// along with that file.
QTEST_MAIN(TestPermissions)
#include "tst_permissions.moc"
