// Change of user, in the same account set and into another one, driven
// offscreen through the main menu.
#include "TestSupport.h"

#include "shell/LoginOps.h"
#include "shell/ScreenRegistry.h"
#include "shell/TForm_main.h"
#include "shell/TForm_user_change.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/data/Db.h"
#include "core/data/TData.h"

#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace TestSupport;

namespace {
// The factory captures key by value, because it is kept in the registry and can be called long
// after the caller's string is gone. It ignores the screen settings and hands over a bare dialog
// whose object name is the key; nothing here deletes that dialog.
void registerPlain(const QString &key)
{
    ScreenRegistry::instance().add(
        key,
        [key](const ScreenSettings &) -> QWidget * {
            auto *w = new QDialog;
            w->setObjectName(key);
            return w;
        },
        {});
}

// Types a user into the dialog and presses 登录.
void typeLogin(QWidget *dlg, const QString &name, const QString &password)
{
    // The name goes in as edit text and not as a choice from the list, so a name the list does not
    // offer, such as 王五, can be tried as well.
    child<QComboBox>(dlg, "yhmc")->setEditText(name);
    child<QLineEdit>(dlg, "yhmm")->setText(password);
    // QTest delivers the click at once, so the login handler has finished when this function
    // returns and the caller may read the dialog's result straight away.
    QTest::mouseClick(child<QPushButton>(dlg, "Btn_dl"), Qt::LeftButton);
}

// Gives the names in list order, and the tests compare that order too. It is a snapshot: after
// another set is picked it has to be read again.
QStringList offeredNames(QWidget *dlg)
{
    auto *combo = child<QComboBox>(dlg, "yhmc");
    QStringList names;
    for (int i = 0; i < combo->count(); ++i)
        names << combo->itemText(i);
    return names;
}

// A second account set "分店帐套" (TARNDB1) with its own user 赵六.
QString addSecondSet(FreshDatabase &fdb)
{
    // The locator is handed to the fixture for dropping before the database is created, so the
    // fixture knows of it even if a later step here throws.
    const QString other = newDatabaseLocator("set2");
    fdb.alsoDrop(other);
    Db::createDatabase(*Locator::parse(other));
    // The business connection points at the new set only while 赵六 is added and then goes back to
    // the fixture's database. Without the way back the caller would go on working in the second
    // set.
    Db::open(Db::kConn, other);
    addUser({"赵六", "pw-6", "*qx58@"});
    Db::open(Db::kConn, fdb.locator());
    // The list of account sets is reached through its own connection, kConnZt, and the bound value
    // is the locator by which the set is opened. The row comes after the built-in set, which is
    // why the tests address it as index 1 in the list and in the grid.
    Sql::exec("INSERT INTO FZ001 (ztm, sjk, ljc, sj, bs, sfsy) VALUES ('分店帐套', 'TARNDB1', ?, '2026-01-01 08:00:00', 'N', 'N')",
              {other}, Db::kConnZt);
    return other;
}

// Needs a FreshDatabase to exist already, as it reads the list of sets from it. The first entry is
// 系统内置帐套, the name the status bar checks expect.
void startInBuiltinSet()
{
    LoginOps::pickAccountSet(LoginOps::listAccountSets().first());
}
} // namespace

// Each test builds its own FreshDatabase, picks the built-in set, adds users and logs one in
// before it creates the main form. The dialog itself is worked by a lambda in ModalSpy's script,
// which must be queued before the menu item is clicked. Results are carried out of the lambda in
// local variables and compared afterwards.
class TestUserChange : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        // The registry is one object for the whole process, so these two screens are registered
        // once for all tests and taken out again under the same keys in cleanupTestCase.
        registerPlain("TForm_jhgl_rkd");
        registerPlain("TForm_wxgl_kxkd");
    }
    void cleanupTestCase()
    {
        ScreenRegistry::instance().remove("TForm_jhgl_rkd");
        ScreenRegistry::instance().remove("TForm_wxgl_kxkd");
    }

    // The last four rows expect one and the same text: the refusal does not tell whether the name,
    // the password or the state of the account was the reason.
    void refused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << "" << "pw-2" << "【用户名称】不能为空！";
        QTest::newRow("wrong password") << "李四" << "pw-1" << "您输入的用户名或密码不正确！";
        QTest::newRow("unknown user") << "王五" << "pw-2" << "您输入的用户名或密码不正确！";
        // pw-3 is the right password of 停用, so only the disabled mark can be what refuses this
        // login.
        QTest::newRow("disabled user") << "停用" << "pw-3" << "您输入的用户名或密码不正确！";
        // Put into the SQL text as it stands, this name would close the string literal and add a
        // condition of its own. Treated as a plain value it is just a name nobody has.
        QTest::newRow("quoted name") << "李四' OR '1'='1" << "pw-2" << "您输入的用户名或密码不正确！";
    }
    void refused()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        FreshDatabase fdb;
        startInBuiltinSet();
        addUser({"张三", "pw-1", "*qx58@"});
        addUser({"李四", "pw-2", "*qx826@"});
        addUser({"停用", "pw-3", "", "MORVIX", "", "Y"});
        loginAs("张三", "pw-1");
        TForm_main main;
        main.SoftQxFresh();
        // The status text is written before the attempt, so the comparison at the end shows that a
        // refused login left it alone.
        main.writeStatusBar("张三");
        MessageSpy msgs;
        ModalSpy modal;
        bool stillOpen = false;
        modal.script << [&](QWidget *w) {
            typeLogin(w, name, password);
            // A dialog's result stays at Rejected until it is accepted. Read right after the
            // click, it tells whether the login went through while the dialog is still at hand.
            stillOpen = qobject_cast<QDialog *>(w)->result() != QDialog::Accepted;
            return 0;
        };
        // The script runs inside this call, so stillOpen and the recorded messages are filled in
        // when it returns.
        QVERIFY(main.clickItem("W1_10"));
        QCOMPARE(modal.shown, QStringList({"TForm_user_change"}));
        QCOMPARE(msgs.texts(), QStringList({message}));
        QCOMPARE(msgs.shown.last().caption, QString("Orvane汽修"));
        QVERIFY(stillOpen);
        QCOMPARE(LoginContext().OperatorName, QString("张三"));
        QCOMPARE(LoginContext().PermissionString, QString("*qx58@"));
        QVERIFY(main.isReachable("J3_1"));
        QCOMPARE(main.statusText(3), QString("当前帐套：系统内置帐套    用户名：张三"));
    }

    // The two users hold opposite rights: *qx58@ opens J3_1 and *qx826@ opens R8_6. One reachable
    // item must therefore go and the other appear, which a menu that was not refreshed could not
    // show.
    void sameSetNewUserAndRights()
    {
        FreshDatabase fdb;
        startInBuiltinSet();
        addUser({"张三", "pw-1", "*qx58@"});
        UserSpec own{"李四", "pw-2", "*qx826@"};
        // This "N" is the value the OwnOnly filter is expected to come from after the login.
        own.ownDocumentsOnly = "N";
        addUser(own);
        // The built-in administrator is added so that the comparison of the offered names can show
        // he is left out. Without him the list would have two names in any case.
        addUser({"admin", "root", "", "MORVIX", "", "N", "Y"});
        loginAs("张三", "pw-1");
        setParameter("rzsz_kg", "1");
        // A new set starts with djbhsz at "3", as otherSet shows, so "2" at the end means the
        // parameters were not replaced by initial values.
        setParameter("djbhsz", "2");
        TForm_main main;
        main.SoftQxFresh();
        QVERIFY(main.isReachable("J3_1"));
        QVERIFY(!main.isReachable("R8_6"));
        // Counted after loginAs, so rows already in the log do not matter and only those written
        // by the change of user would make a difference.
        const int logRows = Sql::scalar("SELECT COUNT(*) FROM SJWH005").toInt();

        MessageSpy msgs;
        ModalSpy modal;
        QStringList offered;
        int heightAtOpen = 0;
        QString title;
        modal.script << [&](QWidget *w) {
            heightAtOpen = w->height();
            offered = offeredNames(w);
            title = w->windowTitle();
            typeLogin(w, "李四", "pw-2");
            return 0;
        };
        QVERIFY(main.clickItem("W1_10"));
        QCOMPARE(msgs.texts(), QStringList());
        QCOMPARE(title, QString("更换用户"));
        QCOMPARE(heightAtOpen, TForm_user_change::kShortHeight);
        QCOMPARE(offered, QStringList({"张三", "李四"})); // enabled users, no built-in administrator
        QCOMPARE(LoginContext().OperatorName, QString("李四"));
        QCOMPARE(LoginContext().OperatorCode, QString("李四"));
        QCOMPARE(LoginContext().OwnDocumentsFilter, LoginContextData::DocumentsFilter::OwnOnly);
        QCOMPARE(LoginContext().PermissionString, QString("*qx826@"));
        // The menu is switched again at once.
        QVERIFY(!main.isReachable("J3_1"));
        QVERIFY(main.isReachable("R8_6"));
        QCOMPARE(main.statusText(3), QString("当前帐套：系统内置帐套    用户名：李四"));
        // Same set: the parameters stay those of the set; no log entry is written.
        QCOMPARE(SystemParameters().djbhsz, QString("2"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005").toInt(), logRows);
    }

    // The old set gets a parameter and a company name of its own while the second set keeps what
    // it was created with. A value left over from the old set is then recognisable: "2" against
    // "3", and 总店汽修 against an empty name.
    void otherSet()
    {
        FreshDatabase fdb;
        startInBuiltinSet();
        addUser({"张三", "pw-1", "*qx826@"});
        loginAs("张三", "pw-1");
        setParameter("djbhsz", "2");
        Sql::exec("INSERT INTO SJWH002 (SOFT_ZFDMC, dwmc) VALUES ('MORVIX', '总店汽修')");
        const QString other = addSecondSet(fdb);
        TForm_main main;
        // Loads the company row into CompanyInfo; the check that follows makes sure the old name
        // really was in force before the switch.
        main.xtcs_fresh();
        main.SoftQxFresh();
        QCOMPARE(CompanyInfo().dwmc, QString("总店汽修"));

        MessageSpy msgs;
        ModalSpy modal;
        QStringList before, after;
        QString captionTall, captionShort;
        int heightTall = 0, heightShort = 0;
        // Both flags start with the opposite of what is expected, so a script that never ran
        // cannot pass the checks.
        bool gridShownTall = false, gridShownShort = true;
        modal.script << [&](QWidget *w) {
            auto *dlg = qobject_cast<TForm_user_change *>(w);
            before = offeredNames(dlg);
            auto *zt = child<QPushButton>(dlg, "Btn_zt");
            auto *grid = child<QTableView>(dlg, "GridEh_zt");
            QTest::mouseClick(zt, Qt::LeftButton);
            captionTall = zt->text();
            heightTall = dlg->height();
            // isHidden tells only whether the grid itself was hidden. isVisible would also be
            // false whenever the dialog is not on screen, whatever the state of the grid.
            gridShownTall = !grid->isHidden();
            grid->setCurrentIndex(grid->model()->index(1, 0));
            QTest::keyClick(grid, Qt::Key_Return); // Enter in the list picks the set
            captionShort = zt->text();
            heightShort = dlg->height();
            gridShownShort = !grid->isHidden();
            // Read before anyone logs in: picking the set is enough to refill the names, so 赵六
            // takes the place of 张三 here.
            after = offeredNames(dlg);
            typeLogin(dlg, "赵六", "pw-6");
            return 0;
        };
        QVERIFY(main.clickItem("W1_10"));
        QCOMPARE(msgs.texts(), QStringList());
        QCOMPARE(before, QStringList({"张三"}));
        QCOMPARE(after, QStringList({"赵六"}));
        QCOMPARE(captionTall, QString("选择帐套↑"));
        QCOMPARE(heightTall, TForm_user_change::kTallHeight);
        QVERIFY(gridShownTall);
        QCOMPARE(captionShort, QString("选择帐套↓"));
        QCOMPARE(heightShort, TForm_user_change::kShortHeight);
        QVERIFY(!gridShownShort);

        // The business connection, the context and the status bar name the new set.
        QVERIFY(TData::isCurrentBusiness(other));
        QCOMPARE(LoginContext().CurrentDatabase, QString("TARNDB1"));
        QCOMPARE(LoginContext().CurrentConnectionString, other);
        QCOMPARE(LoginContext().AccountSetName, QString("分店帐套"));
        QCOMPARE(LoginContext().OperatorName, QString("赵六"));
        QCOMPARE(LoginContext().PermissionString, QString("*qx58@"));
        QCOMPARE(main.statusText(3), QString("当前帐套：分店帐套    用户名：赵六"));
        // The reverse of 张三's rights: he held *qx826@ and so R8_6, while 赵六 holds *qx58@ and so
        // J3_1.
        QVERIFY(main.isReachable("J3_1"));
        QVERIFY(!main.isReachable("R8_6"));
        // The new set's own parameter and company rows, not the old set's values.
        QCOMPARE(SystemParameters().djbhsz, QString("3"));
        QCOMPARE(SystemParameters().printpreview, QString("Y"));
        QCOMPARE(CompanyInfo().dwmc, QString());
        // Later work lands in the new set.
        LoginContext().ShopCode = "MORVIX";
        setParameter("rzsz_kg", "1");
        WriteSystemLog("测试", "测试");
        QCOMPARE(Sql::scalar("SELECT yh FROM SJWH005").toString(), QString("赵六"));
        // Back in the old set the log is empty, so the entry found above was written to the new
        // set alone.
        Db::open(Db::kConn, fdb.locator());
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005").toInt(), 0);
    }

    // A pick only marks a set as pending, and the login is what switches. The name and password
    // typed here are valid for that set, so Escape is the one thing that keeps the switch from
    // happening.
    void escapeAfterPickKeepsEverything()
    {
        FreshDatabase fdb;
        startInBuiltinSet();
        addUser({"张三", "pw-1", "*qx826@"});
        loginAs("张三", "pw-1");
        addSecondSet(fdb);
        TForm_main main;
        main.SoftQxFresh();
        ModalSpy modal;
        bool pending = false;
        modal.script << [&](QWidget *w) {
            auto *dlg = qobject_cast<TForm_user_change *>(w);
            dlg->show();
            QTest::mouseClick(child<QPushButton>(dlg, "Btn_zt"), Qt::LeftButton);
            auto *grid = child<QTableView>(dlg, "GridEh_zt");
            grid->setCurrentIndex(grid->model()->index(1, 0));
            dlg->pickSet();
            pending = dlg->pendingSet().has_value();
            child<QComboBox>(dlg, "yhmc")->setEditText("赵六");
            child<QLineEdit>(dlg, "yhmm")->setText("pw-6");
            QTest::keyClick(dlg, Qt::Key_Escape);
            return dlg->result();
        };
        QVERIFY(main.clickItem("W1_10"));
        // Checked first, because without a pending set the remaining checks would hold even if
        // Escape undid nothing.
        QVERIFY(pending);
        QVERIFY(TData::isCurrentBusiness(fdb.locator()));
        QCOMPARE(LoginContext().CurrentDatabase, QString("TARNDB"));
        QCOMPARE(LoginContext().OperatorName, QString("张三"));
        QCOMPARE(LoginContext().PermissionString, QString("*qx826@"));
    }

    void unreachableSetKeepsCurrent()
    {
        FreshDatabase fdb;
        startInBuiltinSet();
        addUser({"张三", "pw-1", "*qx826@"});
        loginAs("张三", "pw-1");
        const QString other = addSecondSet(fdb);
        // Only a locator is made; no database is created for it, and the row added next lists a
        // set that cannot be opened.
        const QString missing = newDatabaseLocator("missing");
        Sql::exec("INSERT INTO FZ001 (ztm, sjk, ljc, sj) VALUES ('丢失帐套', 'TARNDB2', ?, '')", {missing}, Db::kConnZt);
        TForm_main main;
        main.SoftQxFresh();
        MessageSpy msgs;
        ModalSpy modal;
        QStringList names;
        bool pendingAfterMissing = true;
        modal.script << [&](QWidget *w) {
            auto *dlg = qobject_cast<TForm_user_change *>(w);
            auto *grid = child<QTableView>(dlg, "GridEh_zt");
            // A set whose database is missing: its error, nothing pending.
            grid->setCurrentIndex(grid->model()->index(2, 0));
            dlg->pickSet();
            pendingAfterMissing = dlg->pendingSet().has_value();
            names = offeredNames(dlg);
            // A set that goes away between the pick and the login.
            grid->setCurrentIndex(grid->model()->index(1, 0));
            dlg->pickSet();
            // The pick of row 1 was made while the database existed, so this time the login has to
            // cope with its loss.
            Db::dropDatabase(*Locator::parse(other));
            typeLogin(dlg, "赵六", "pw-6");
            return dlg->result();
        };
        QVERIFY(main.clickItem("W1_10"));
        QVERIFY(!pendingAfterMissing);
        QCOMPARE(names, QStringList({"张三"}));
        // One message from the failed pick and one from the failed login.
        QCOMPARE(msgs.shown.size(), 2);
        QVERIFY(!msgs.shown[0].text.isEmpty());
        QVERIFY(!msgs.shown[1].text.isEmpty());
        // The user must see the database error here, not be told that the password was wrong.
        QVERIFY(msgs.shown[1].text != QString("您输入的用户名或密码不正确！"));
        // Nothing was created on the way, and the current set and user stay in force.
        QVERIFY(!Db::databaseExists(*Locator::parse(missing)));
        QVERIFY(!Db::databaseExists(*Locator::parse(other)));
        QVERIFY(TData::isCurrentBusiness(fdb.locator()));
        QCOMPARE(LoginContext().CurrentDatabase, QString("TARNDB"));
        QCOMPARE(LoginContext().OperatorName, QString("张三"));
    }

    void failedSwitchLeavesSetAndUser()
    {
        // The user is found in the pending set, but its database cannot be
        // opened as the business connection (its schema cannot be brought up
        // to date): nothing of the login changes.
        FreshDatabase fdb;
        startInBuiltinSet();
        addUser({"张三", "pw-1", "*qx826@"});
        loginAs("张三", "pw-1");
        setParameter("djbhsz", "2");
        const QString other = addSecondSet(fdb);
        {
            // The inner block ends the life of the database handle and the query before
            // removeDatabase is called. Qt wants no handle in use at that point, or it warns and
            // the queries on it stop working.
            const QString raw = "raw_newer";
            {
                QSqlDatabase db = Db::openRaw(raw, *Locator::parse(other));
                // Only the version table is touched, and only after 赵六 was added, so the user
                // lookup still succeeds and the failure comes from opening the set.
                SqlQuery(db).run("DELETE FROM schema_version WHERE version = 1");
            }
            QSqlDatabase::removeDatabase(raw);
        }
        AccountSet set = LoginOps::listAccountSets().at(1);
        try {
            // Called without the dialog, so the exception reaches the test itself.
            LoginOps::changeUser("赵六", "pw-6", set);
            QFAIL("the switch should have failed");
        } catch (const DbError &) {
        }
        QVERIFY(TData::isCurrentBusiness(fdb.locator()));
        QCOMPARE(LoginContext().CurrentDatabase, QString("TARNDB"));
        QCOMPARE(LoginContext().AccountSetName, QString("系统内置帐套"));
        QCOMPARE(LoginContext().OperatorName, QString("张三"));
        // The second set would have brought "3", so "2" shows that its parameters were not loaded.
        QCOMPARE(SystemParameters().djbhsz, QString("2"));
    }
};

QTEST_MAIN(TestUserChange)
#include "tst_user_change.moc"
