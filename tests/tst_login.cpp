// The account-set chooser and the login window, driven offscreen.
#include "TestSupport.h"

#include "shell/MainOps.h"
#include "shell/TForm_main.h"
#include "shell/TForm_user.h"
#include "shell/TForm_user_change.h"
#include "shell/TForm_xtzt.h"
#include "core/common/LoginContext.h"
#include "core/data/Db.h"
#include "core/data/TData.h"
#include "core/data/Settings.h"
#include "core/common/PasswordHash.h"
#include "shell/Startup.h"
#include "shell/LoginOps.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPasswordDigestor>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace TestSupport;

namespace {
// A modal handler that types into the login window and presses 登录.
std::function<int(QWidget *)> typeLogin(const QString &name, const QString &password)
{
    // The handler copies both strings, so it stays valid after this call returns and can wait in a
    // ModalSpy script until the window opens.
    return [=](QWidget *w) {
        auto *login = qobject_cast<TForm_user *>(w);
        // Reaching this means the scripted handlers are out of step with the windows being opened;
        // stopping here also avoids using a null login below.
        if (!login)
            qFatal("expected the login window");
        // Only the edit text is set, no list entry is picked, so names missing from the list, such
        // as 王五 or admin, can be entered too.
        child<QComboBox>(login, "yhmc")->setEditText(name);
        child<QLineEdit>(login, "yhmm")->setText(password);
        // The click is delivered synchronously. After a successful login the main window therefore
        // opens inside this call, and the next scripted handler runs before this one returns.
        QTest::mouseClick(child<QPushButton>(login, "Btn_dl"), Qt::LeftButton);
        return 0;
    };
}

// The login window shown and active on a fresh database with the user 张三
// (password pw-1); messages, modal windows and the program's end scripted.
struct ShownLogin {
    // Member order matters: the database must exist before addUser writes to it, and the spies
    // must be in place before the login window is built. Destruction runs in reverse, so the
    // window goes while its database is still there.
    FreshDatabase fdb;
    // The comma expression only serves to run addUser between two member initialisations; the flag
    // is true whatever happens.
    bool userAdded = (addUser({"张三", "pw-1", ""}), true);
    MessageSpy msgs;
    ModalSpy modal;
    QuitSpy quit;
    TForm_user login;
    bool show()
    {
        // Focus checks need an active window, because QApplication::focusWidget() is null without
        // one. The wait gives up with false after a timeout, so callers wrap this in QVERIFY.
        login.show();
        QApplication::setActiveWindow(&login);
        return QTest::qWaitForWindowActive(&login);
    }
};
} // namespace

// Each test builds its own FreshDatabase, directly or through ShownLogin, so users and account
// sets do not carry over. LoginContext() is shared by the whole process, and a test that depends
// on a clean value has to reset it.
class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }

    // A password stored by an earlier version (PBKDF2) still logs in, and the
    // login replaces it by a memory-hard hash; a wrong password replaces
    // nothing.
    void olderHashLogsInAndIsReplaced()
    {
        FreshDatabase fdb;
        // This password only gets the row created; the UPDATE below overwrites it with the PBKDF2
        // text.
        addUser({"老用户", "placeholder", ""});
        const QByteArray salt("0123456789abcdef");
        // The iteration count is given here and again in the stored text below, and the two must
        // agree or the right password would be refused. The text has four fields parted by $:
        // scheme, 60000, the 16-byte salt and the 32-byte key, the last two in Base64.
        const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, QByteArray("old-pw"), salt, 60000, 32);
        const QString old = QString("pbkdf2-sha256$60000$%1$%2").arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
        Sql::exec("UPDATE SJWH004 SET yhmm = ? WHERE yhmc = '老用户'", {old});
        // Without this precondition the replacement checked further down would prove nothing.
        QVERIFY(PasswordHash::needsRehash(old));

        // A new hash can only be made from the right plain password, which a refused login does
        // not have, so the stored text must stay exactly as it was.
        QVERIFY(!LoginOps::authenticate("老用户", "wrong").has_value());
        QCOMPARE(Sql::scalar("SELECT yhmm FROM SJWH004 WHERE yhmc = '老用户'").toString(), old);

        QVERIFY(LoginOps::authenticate("老用户", "old-pw").has_value());
        const QString stored = Sql::scalar("SELECT yhmm FROM SJWH004 WHERE yhmc = '老用户'").toString();
        QVERIFY2(stored.startsWith("$argon2id$"), qPrintable(stored));
        // The new hash must not ask for replacement again, or each login would rewrite the row.
        // The last comparison of this test confirms it: after one more good and one more bad login
        // the text is unchanged.
        QVERIFY(!PasswordHash::needsRehash(stored));
        QVERIFY(!stored.contains("old-pw"));
        QVERIFY(LoginOps::authenticate("老用户", "old-pw").has_value());
        QVERIFY(!LoginOps::authenticate("老用户", "wrong").has_value());
        QCOMPARE(Sql::scalar("SELECT yhmm FROM SJWH004 WHERE yhmc = '老用户'").toString(), stored);
    }

    // The first-start password of the settings file is used once and then
    // leaves the file; the file is readable by its owner only.
    void firstStartPasswordLeavesTheSettingsFile()
    {
        FreshDatabase fdb;
        InstallSettings &s = InstallSettings::instance();
        s.setValue("Admin/initial_password", "first-pw");
        // The value is written to disk before prepareDatabase runs, so the later check of the
        // file's bytes starts from a file that did hold the password.
        s.sync();
        // No user has been added to this database, so the admin that logs in next comes from this
        // call and got its password from the setting.
        QVERIFY(Startup::prepareDatabase());
        QVERIFY(LoginOps::authenticate("admin", "first-pw").has_value());
        QVERIFY(s.initialAdminPassword().isEmpty());
        // The file is read directly as well, since an empty value in the settings object would not
        // show that the text has left the disk.
        QFile ini(s.filePath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(!ini.readAll().contains("first-pw"));
        // The mask covers the group bits (0x0070) and the bits for others (0x0007). Mode 0600
        // reads as 0x6600 and leaves 0; mode 0644 reads as 0x6644 and would leave 0x0044.
        QCOMPARE(QFile::permissions(s.filePath()) & 0x0077, QFileDevice::Permissions());
    }

    void loginCases_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        QTest::newRow("right password") << "张三" << "pw-1" << true << "";
        // A wrong password, an unknown name and a disabled user share one message, so the refusal
        // does not tell which names exist.
        QTest::newRow("wrong password") << "张三" << "pw-2" << false << "您输入的用户名或密码不正确！";
        QTest::newRow("unknown user") << "王五" << "pw-1" << false << "您输入的用户名或密码不正确！";
        QTest::newRow("disabled user") << "李四" << "pw-3" << false << "您输入的用户名或密码不正确！";
        // The administrator is missing from the offered names, yet typing the name works.
        QTest::newRow("built-in administrator typed") << "admin" << "root-pw" << true << "";
        // Only a truly empty name gets its own message. A single space is not trimmed away, so the
        // next row is looked up as a name and refused like any unknown one.
        QTest::newRow("empty name") << "" << "pw-1" << false << "【用户名称】不能为空！";
        QTest::newRow("blank name is a name") << " " << "pw-1" << false << "您输入的用户名或密码不正确！";
        QTest::newRow("quote in name") << "O'Brien" << "a'b\"c" << true << "";
        // Made part of the SQL text, these values would turn the condition true for every row;
        // handled as plain data they are a name and a password that no user has.
        QTest::newRow("quote injection refused") << "张三' OR '1'='1" << "x' OR '1'='1" << false << "您输入的用户名或密码不正确！";
    }
    void loginCases()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        QFETCH(QString, message);

        FreshDatabase fdb;
        addUser({"张三", "pw-1", "*qx1@,*qx8@"});
        // The fields are positional: the sixth, "Y" here, disables the user, and the seventh, "Y"
        // for admin below, marks the built-in administrator.
        addUser({"李四", "pw-3", "*qx1@", "MORVIX", "", "Y"});
        addUser({"admin", "root-pw", "*qx2@", "MORVIX", "", "N", "Y"});
        addUser({"O'Brien", "a'b\"c", ""});
        setParameter("rzsz_kg", "1");

        MessageSpy msgs;
        ModalSpy modal;
        QuitSpy quit;
        TForm_xtzt chooser;
        // The chooser is never shown in this test, so the list is loaded by calling FormShow
        // directly. A fresh database lists the built-in set alone.
        QVERIFY(chooser.FormShow());
        QCOMPARE(chooser.sets().size(), 1);

        // Both handlers fill these by reference while the click on Btn_ok is still running, so
        // they must be declared outside the handlers and read only after it.
        QString panel3;
        QStringList offered;
        // Handlers are queued in the order the windows open, login first and main window second.
        // This one records the offered names before anything is typed.
        modal.script << [&](QWidget *w) {
            auto *combo = child<QComboBox>(w, "yhmc");
            for (int i = 0; i < combo->count(); ++i)
                offered << combo->itemText(i);
            return typeLogin(name, password)(w);
        };
        // Used only when the login succeeds; in refused cases it stays in the queue. The panel
        // text has to be read between show and close.
        modal.script << [&](QWidget *w) {
            auto *main = qobject_cast<TForm_main *>(w);
            w->show();
            panel3 = main->statusText(3);
            w->close();
            return 0;
        };
        // This one click carries the whole run, with the login and main windows nested inside it,
        // so everything below sees the final state.
        QTest::mouseClick(child<QPushButton>(&chooser, "Btn_ok"), Qt::LeftButton);

        // Disabled users and built-in administrators are not offered.
        QCOMPARE(offered, QStringList({"张三", "O'Brien"}));
        if (accepted) {
            QCOMPARE(modal.shown, QStringList({"TForm_user", "TForm_main"}));
            QCOMPARE(LoginContext().OperatorName, name);
            QCOMPARE(LoginContext().ShopCode, QString("MORVIX"));
            QCOMPARE(LoginContext().AccountSetName, QString("系统内置帐套"));
            // Name and address depend on the machine running the test, so they are only required
            // to be filled; the log row is then compared with the same values.
            QVERIFY(!LoginContext().ComputerName.isEmpty());
            QVERIFY(!LoginContext().ComputerIP.isEmpty());
            QCOMPARE(panel3, QString("当前帐套：系统内置帐套    用户名：") + name);
            QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005 WHERE cz = '登录'").toString(), "用户[" + name + "]成功登录系统");
            QCOMPARE(Sql::scalar("SELECT jssm FROM SJWH005").toString(),
                     LoginContext().ComputerName + "(" + LoginContext().ComputerIP + ")");
            QCOMPARE(quit.count, 1); // the main window closes only when the program ends
            QCOMPARE(LoginContext().isBuiltInAdmin(), name == "admin");
        } else {
            // A refusal leaves no trace: no main window, no operator, no log row and no request to
            // end the program.
            QCOMPARE(modal.shown, QStringList({"TForm_user"}));
            QCOMPARE(msgs.lastText(), message);
            QCOMPARE(msgs.shown.last().caption, QString("Orvane汽修"));
            QCOMPARE(LoginContext().OperatorName, QString());
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005").toInt(), 0);
            QCOMPARE(quit.count, 0);
        }
    }

    void setOnItsOwnDatabase()
    {
        FreshDatabase fdb;
        addUser({"张三", "pw-1", ""});
        // A second account set with a user that exists only there.
        const QString other = newDatabaseLocator("set2");
        fdb.alsoDrop(other);
        Db::createDatabase(*Locator::parse(other));
        // The working connection visits the second database just long enough to add 赵六, then
        // returns to the first. Left there, the test could not show that picking the set is what
        // switches databases.
        Db::open(Db::kConn, other);
        addUser({"赵六", "pw-6", "*qx3@"});
        Db::open(Db::kConn, fdb.locator());
        // The list of sets lives on its own connection, kConnZt. After the login, ztm turns up as
        // AccountSetName, sjk as CurrentDatabase, and ljc holds the locator that gets opened.
        Sql::exec("INSERT INTO FZ001 (ztm, sjk, ljc, sj) VALUES ('分店帐套', 'TARNDB1', ?, '2026-01-01 08:00:00')", {other}, Db::kConnZt);

        MessageSpy msgs;
        ModalSpy modal;
        QuitSpy quit;
        TForm_xtzt chooser;
        QVERIFY(chooser.FormShow());
        QCOMPARE(chooser.sets().size(), 2);
        auto *grid = child<QTableView>(&chooser, "GridEh_zt");
        // Row 0 is the built-in set, so index 1 picks the inserted one.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        modal.script << typeLogin("赵六", "pw-6");
        modal.script << [](QWidget *w) { w->show(); w->close(); return 0; };
        msgs.choices << Seams::Answer::No; // closing the main window asks the exit question
        QTest::mouseClick(child<QPushButton>(&chooser, "Btn_ok"), Qt::LeftButton);

        // The exit question is the only message, so opening the other set and logging in raised
        // none.
        QCOMPARE(msgs.texts(), QStringList({MainOps::exitQuestionText()}));
        QCOMPARE(LoginContext().OperatorName, QString("赵六"));
        QCOMPARE(LoginContext().CurrentDatabase, QString("TARNDB1"));
        QCOMPARE(LoginContext().AccountSetName, QString("分店帐套"));
        QVERIFY(TData::isCurrentBusiness(other));
        QCOMPARE(LoginContext().PermissionString, QString("*qx3@"));
        // The built-in set's user does not exist in the other set.
        QVERIFY(!LoginOps::authenticate("张三", "pw-1").has_value());
    }

    void unreadableListEnds()
    {
        FreshDatabase fdb;
        MessageSpy msgs;
        // Closing the list's connection first makes FormShow fail. That differs from an empty
        // list, for which it returns true in emptyListPickDoesNothing.
        Db::close(Db::kConnZt);
        TForm_xtzt chooser;
        QVERIFY(!chooser.FormShow());
        QCOMPARE(msgs.lastText(), QString("打开数据库失败！"));
    }

    void unopenableSetShowsChooserAgain()
    {
        FreshDatabase fdb;
        // Each backend gets a locator that cannot be opened: a port where no server is expected,
        // or a folder that cannot be created under /proc.
        const QString bad = onPostgres() ? QString("postgresql://127.0.0.1:1/nowhere") : QString("sqlite:/proc/none/x.db");
        Sql::exec("INSERT INTO FZ001 (ztm, sjk, ljc, sj) VALUES ('坏帐套', 'TARNDB1', ?, '')", {bad}, Db::kConnZt);
        MessageSpy msgs;
        ModalSpy modal;
        TForm_xtzt chooser;
        // Shown for real here, because the test ends by checking that the chooser is still
        // visible.
        chooser.show();
        QVERIFY(chooser.FormShow());
        auto *grid = child<QTableView>(&chooser, "GridEh_zt");
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QTest::mouseClick(child<QPushButton>(&chooser, "Btn_ok"), Qt::LeftButton);
        QCOMPARE(modal.shown, QStringList());
        QCOMPARE(msgs.shown.size(), 1);
        // The wording depends on the backend, so only the presence of a text is checked.
        QVERIFY(!msgs.lastText().isEmpty());
        QVERIFY(chooser.isVisible());
        // A failed switch must leave things as they were: no current database is recorded and the
        // working connection still points to the first one.
        QCOMPARE(LoginContext().CurrentDatabase, QString());
        QVERIFY(TData::isCurrentBusiness(fdb.locator()));
    }

    void emptyListPickDoesNothing()
    {
        FreshDatabase fdb;
        Sql::exec("DELETE FROM FZ001", {}, Db::kConnZt);
        ModalSpy modal;
        QuitSpy quit;
        TForm_xtzt chooser;
        QVERIFY(chooser.FormShow());
        QTest::mouseClick(child<QPushButton>(&chooser, "Btn_ok"), Qt::LeftButton);
        QCOMPARE(modal.shown, QStringList());
        QTest::mouseClick(child<QPushButton>(&chooser, "Btn_exit"), Qt::LeftButton);
        // The count covers both clicks, so the end was requested exactly once.
        QCOMPARE(quit.count, 1);
    }

    void enterMovesOnAndPressesLogin()
    {
        ShownLogin shown;
        QVERIFY(shown.show());
        TForm_user &login = shown.login;
        ModalSpy &modal = shown.modal;
        auto *name = child<QComboBox>(&login, "yhmc");
        auto *pw = child<QLineEdit>(&login, "yhmm");
        name->setFocus();
        name->setEditText("张三");
        // The key goes to whatever widget holds the focus, as a real key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), pw);
        QTest::keyClicks(pw, "pw-1");
        // The cursor stands behind four typed characters, and Left still leaves the box instead of
        // moving within the text.
        QTest::keyClick(pw, Qt::Key_Left);
        QVERIFY(QApplication::focusWidget() != pw); // Left goes back a control
        child<QPushButton>(&login, "Btn_dl")->setFocus();
        // Queued before the key press, since the main window opens and closes inside keyClick.
        modal.script << [](QWidget *w) { w->show(); w->close(); return 0; };
        QTest::keyClick(child<QPushButton>(&login, "Btn_dl"), Qt::Key_Return);
        QCOMPARE(modal.shown, QStringList({"TForm_main"}));
        QCOMPARE(LoginContext().OperatorName, QString("张三"));
    }

    // Enter and the keypad's Enter in the password box log in, as a click
    // on 登录 does; a wrong password is refused the same way. The same in
    // the change-of-user window, whose other boxes move on with Enter.
    void enterInPasswordLogsIn_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("logsIn");
        for (const QString window : {"TForm_user", "TForm_user_change"}) {
            // The prefix keeps row names distinct: three rows for each of two windows, such as
            // "Enter" and "change of user: Enter".
            const QString change = window == "TForm_user" ? QString() : QString("change of user: ");
            QTest::newRow(qPrintable(change + "Enter")) << window << int(Qt::Key_Return) << int(Qt::NoModifier) << "pw-1" << true;
            // Qt reports the keypad's key as Key_Enter with KeypadModifier and the main one as
            // Key_Return, so both need a row.
            QTest::newRow(qPrintable(change + "keypad Enter"))
                << window << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "pw-1" << true;
            QTest::newRow(qPrintable(change + "wrong password"))
                << window << int(Qt::Key_Return) << int(Qt::NoModifier) << "pw-2" << false;
        }
    }
    void enterInPasswordLogsIn()
    {
        QFETCH(QString, window);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, password);
        QFETCH(bool, logsIn);
        // The context outlives a row; a 张三 left by an earlier one would otherwise satisfy the
        // check of the operator.
        LoginContext().OperatorName.clear();
        if (window == "TForm_user_change") {
            FreshDatabase fdb;
            addUser({"张三", "pw-1", ""});
            MessageSpy msgs;
            TForm_user_change change;
            change.show();
            QApplication::setActiveWindow(&change);
            QVERIFY(QTest::qWaitForWindowActive(&change));
            auto *name = child<QComboBox>(&change, "yhmc");
            name->setFocus();
            name->setEditText("张三");
            // Enter in the name box moves on to the password.
            QTest::keyClick(name->lineEdit(), Qt::Key_Return);
            auto *pw = child<QLineEdit>(&change, "yhmm");
            QCOMPARE(QApplication::focusWidget(), pw);
            // Enter in the name box must not try to log in with the password still empty, which
            // would have raised a message.
            QVERIFY(msgs.shown.isEmpty());
            QTest::keyClicks(pw, password);
            QTest::keyClick(pw, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            // A QDialog's result starts as Rejected, so one comparison serves both outcomes:
            // Accepted after a login, unchanged after a refusal.
            QCOMPARE(change.result() == QDialog::Accepted, logsIn);
            if (logsIn)
                QCOMPARE(LoginContext().OperatorName, QString("张三"));
            else
                QCOMPARE(msgs.texts(), QStringList({"您输入的用户名或密码不正确！"}));
            return;
        }
        ShownLogin shown;
        QVERIFY(shown.show());
        TForm_user &login = shown.login;
        child<QComboBox>(&login, "yhmc")->setEditText("张三");
        auto *pw = child<QLineEdit>(&login, "yhmm");
        pw->setFocus();
        QTest::keyClicks(pw, password);
        // Queued for both outcomes; with the wrong password it stays unused and the list of shown
        // windows is empty.
        shown.modal.script << [](QWidget *w) { w->show(); w->close(); return 0; };
        QTest::keyClick(pw, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(shown.modal.shown, logsIn ? QStringList({"TForm_main"}) : QStringList());
        if (logsIn)
            QCOMPARE(LoginContext().OperatorName, QString("张三"));
        else
            QVERIFY(!shown.msgs.shown.isEmpty()); // the refusal
    }

    void closingLoginEndsProgram()
    {
        FreshDatabase fdb;
        QuitSpy quit;
        TForm_user login;
        login.show();
        login.close();
        // QuitSpy counts the request instead of letting the program end, so the test can go on and
        // press Btn_tc, which makes a second request of its own.
        QCOMPARE(quit.count, 1);
        QTest::mouseClick(child<QPushButton>(&login, "Btn_tc"), Qt::LeftButton);
        QCOMPARE(quit.count, 2);
    }
};

// Supplies main with a QApplication, which the widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
