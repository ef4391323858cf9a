// Leaving the program and locking it: the exit question with its backup, the
// lock screen, the lock hot key and the end of the program from the lock screen.
#include "TestSupport.h"

#include "shell/LoginOps.h"
#include "shell/MainOps.h"
#include "shell/ScreenRegistry.h"
#include "shell/TForm_main.h"
#include "shell/admin/TForm_sjwh_sdxt.h"
#include "core/common/LoginContext.h"
#include "core/data/Db.h"

#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include "shell/Startup.h"
#include "core/data/Settings.h"
#include <QDir>
#include <QTest>

using namespace TestSupport;

// Drives the main window and the lock screen the way a user would, with spies standing in for
// message boxes, modal dialogs and the quit request. Each test builds a new database, adds users
// and logs in, then queues answers or scripts before the close, click or key that uses them.
// Results are read from the spies, the windows' visibility and rows in the database. Modal scripts
// are taken in the order they were queued, so a lock opened from within a document script runs the
// next one. The exit backup and the screen registry outlive a single test and are cleared again.
Q_DECLARE_METATYPE(Seams::Answer)

// A document screen that, like the real ones, reserves a head in state "0"
// when it opens and deletes it again when it closes.
class FakeDocumentScreen : public QDialog {
    Q_OBJECT
public:
    // Inserts the head during construction, so tmp_heads must exist before the menu item creates
    // the screen. Both tests that open this screen create the table first.
    FakeDocumentScreen()
    {
        setObjectName(QStringLiteral("FakeDocumentScreen"));
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("ywdh"));
        Sql::exec(QStringLiteral("INSERT INTO tmp_heads (ywdh, rk_bs) VALUES ('XS-000001', '0')"));
    }
    QLineEdit *edit;

protected:
    // The head is deleted only when a close event arrives. Hiding or destroying the screen leaves
    // the row behind, so an empty tmp_heads proves that the screen was really closed.
    void closeEvent(QCloseEvent *e) override
    {
        Sql::exec(QStringLiteral("DELETE FROM tmp_heads WHERE ywdh = 'XS-000001' AND rk_bs = '0'"));
        QDialog::closeEvent(e);
    }
};

namespace {
// The tests compare this with fixed counts of 0 or 1, which works because each of them starts on
// its own FreshDatabase.
int exitLogRows()
{
    return Sql::scalar("SELECT COUNT(*) FROM SJWH005 WHERE cz = '退出'").toInt();
}

// Types into the lock screen and presses 解锁.
std::function<int(QWidget *)> unlockWith(const QString &password, QString *flag = nullptr)
{
    // Captures by value, so the password is still there when the script runs after unlockWith has
    // returned. The flag pointer is copied too, and its target must outlive the script.
    return [=](QWidget *w) {
        auto *lock = qobject_cast<TForm_sjwh_sdxt *>(w);
        // Any other widget gives -1 and is left untouched.
        if (!lock)
            return -1;
        child<QLineEdit>(lock, "jsmm")->setText(password);
        QTest::mouseClick(child<QPushButton>(lock, "Btn_js"), Qt::LeftButton);
        // Read inside the script, while the lock screen is known to exist.
        if (flag)
            *flag = lock->unlockedFlag();
        return lock->result();
    };
}
} // namespace

class TestExitLock : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        // Puts the fake under the name that menu item R8_6 opens, so clickItem("R8_6") brings up
        // FakeDocumentScreen.
        ScreenRegistry::instance().add<FakeDocumentScreen>("TForm_wxgl_kxkd");
    }
    void cleanupTestCase() { ScreenRegistry::instance().remove("TForm_wxgl_kxkd"); }
    // Runs after each test and after each data row. The backup lambdas capture local variables by
    // reference, so one left set would refer to variables that are gone.
    void cleanup() { TForm_main::setExitBackup({}); }

    void exitQuestion_data()
    {
        // Needs the metatype declaration of Seams::Answer at the top of the file.
        QTest::addColumn<Seams::Answer>("answer");
        QTest::addColumn<int>("backup"); // 0 none set, 1 succeeds, 2 fails
        QTest::addColumn<bool>("closed");
        // Counts calls, not successes: the failing backup below still counts as 1, while the row
        // with no backup set counts 0.
        QTest::addColumn<int>("backups");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancel stays") << Seams::Answer::Cancel << 1 << false << 0 << "";
        QTest::newRow("no ends without backup") << Seams::Answer::No << 1 << true << 0 << "";
        QTest::newRow("yes backs up, then ends") << Seams::Answer::Yes << 1 << true << 1 << "";
        QTest::newRow("yes, backup fails: stays") << Seams::Answer::Yes << 2 << false << 1 << "磁盘空间不足";
        // With no backup set, Yes must not fall through to leaving; the window stays open and a
        // message gives the reason.
        QTest::newRow("yes, no backup engine: stays") << Seams::Answer::Yes << 0 << false << 0 << "没有可用的备份程序";
    }
    void exitBackupWritesTheRealBackup()
    {
        // The program's own wiring: Yes writes a backup file of the current
        // database into BackUp/ before the window closes.
        FreshDatabase fdb;
        addUser({"张三", "pw", ""});
        loginAs("张三", "pw");
        LoginContext().CurrentDatabase = "TARNDB";
        // Installs the program's backup in place of a test lambda; it has to come before close(),
        // which uses it. cleanup() takes it out again.
        Startup::connectServices();
        const QDir folder(InstallSettings::instance().dataPath("BackUp"));
        // Counted before and after, so backup files already in the folder do not matter.
        const QStringList before = folder.entryList({"TARNDB_*"}, QDir::Files);
        MessageSpy msgs;
        TForm_main main;
        main.show();
        msgs.choices << Seams::Answer::Yes;
        main.close();
        QVERIFY(!main.isVisible());
        const QStringList after = folder.entryList({"TARNDB_*"}, QDir::Files);
        QCOMPARE(after.size(), before.size() + 1);
        // Just the question: a successful backup adds no message of its own.
        QCOMPARE(msgs.shown.size(), 1);
    }

    void exitQuestion()
    {
        QFETCH(Seams::Answer, answer);
        QFETCH(int, backup);
        QFETCH(bool, closed);
        QFETCH(int, backups);
        QFETCH(QString, message);
        FreshDatabase fdb;
        addUser({"张三", "pw", ""});
        loginAs("张三", "pw");
        // The log rows below are counted with this parameter at 1. The test of leaving from the
        // lock screen sets it as well, so its count of 0 is taken under the same setting.
        setParameter("rzsz_kg", "1");
        int calls = 0;
        // Value 0 sets nothing and relies on cleanup() having cleared the backup of the previous
        // row.
        if (backup)
            TForm_main::setExitBackup([&](QString *error) {
                // Counted before the outcome is decided, so a failed attempt is seen too.
                ++calls;
                if (backup == 2)
                    *error = "磁盘空间不足";
                return backup == 1;
            });
        MessageSpy msgs;
        TForm_main main;
        main.show();
        // Queued before close(), because the question is asked and answered inside that call.
        msgs.choices << answer;
        main.close();

        QCOMPARE(msgs.shown.first().text, QString("退出系统之前您是否要备份数据库？\n\n\n是－备份退出  否－直接退出  取消－不退出"));
        QCOMPARE(msgs.shown.first().caption, QString("Orvane软件"));
        QCOMPARE(msgs.shown.first().icon, Seams::MessageIcon::Question);
        QCOMPARE(main.isVisible(), !closed);
        QCOMPARE(calls, backups);
        // A row that stays must leave no log entry, even if its backup was tried.
        QCOMPARE(exitLogRows(), closed ? 1 : 0);
        if (closed)
            QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005 WHERE cz = '退出'").toString(), QString("用户[张三]退出系统"));
        if (message.isEmpty()) {
            QCOMPARE(msgs.shown.size(), 1);
        } else {
            // The question comes first and the failure message second. The second opens with a
            // fixed text and also carries the reason, either from *error or, with no backup set,
            // from the window itself.
            QCOMPARE(msgs.shown.size(), 2);
            QVERIFY(msgs.lastText().startsWith("备份失败，请检查硬盘空间是否有足够空间或BackUp文件夹是否存在？"));
            QVERIFY(msgs.lastText().contains(message));
        }
        // Rows that stay leave the window visible. hide() puts it away without a close event,
        // which would ask the question again.
        main.hide();
    }

    void failedBackupThenNo()
    {
        FreshDatabase fdb;
        addUser({"张三", "pw", ""});
        loginAs("张三", "pw");
        setParameter("rzsz_kg", "1");
        // Fails by throwing instead of returning false. The assignment inside the throw fills
        // *error with the same text, and the window has to survive the exception and show it.
        TForm_main::setExitBackup([](QString *error) -> bool { throw DbError(*error = "could not write BackUp/TARNDB_x"); });
        MessageSpy msgs;
        TForm_main main;
        main.show();
        // One answer for each of the two close() calls, in that order.
        msgs.choices << Seams::Answer::Yes << Seams::Answer::No;
        main.close();
        QVERIFY(main.isVisible());
        QCOMPARE(exitLogRows(), 0);
        QVERIFY(msgs.lastText().contains("could not write BackUp/TARNDB_x"));
        main.close(); // No: leaves without a backup
        QVERIFY(!main.isVisible());
        // One row in total: the failed first attempt wrote none and the second wrote its own.
        QCOMPARE(exitLogRows(), 1);
    }

    void unlock_data()
    {
        QTest::addColumn<QString>("change"); // what happened to the user's row since login
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("unlocks");
        QTest::newRow("right password") << "" << "pw-1" << true;
        QTest::newRow("wrong password") << "" << "pw-2" << false;
        QTest::newRow("empty password") << "" << "" << false;
        // pw-9 is valid, but for 李四; the check is tied to the user who logged in.
        QTest::newRow("another user's password") << "" << "pw-9" << false;
        // Would make a condition true if the typed text were pasted into the SQL.
        QTest::newRow("quote in password") << "" << "pw-1' OR '1'='1" << false;
        QTest::newRow("user deleted") << "deleted" << "pw-1" << false;
        QTest::newRow("user renamed") << "renamed" << "pw-1" << false;
        // Name and password still match here, so this row shows that the user code is compared as
        // well.
        QTest::newRow("code changed") << "recoded" << "pw-1" << false;
        // The new password counts, so the check reads the row at unlock time and does not rely on
        // what was typed at login.
        QTest::newRow("password changed since login") << "repassworded" << "pw-9" << true;
    }
    void unlock()
    {
        QFETCH(QString, change);
        QFETCH(QString, typed);
        QFETCH(bool, unlocks);
        FreshDatabase fdb;
        addUser({"张三", "pw-1", ""});
        addUser({"李四", "pw-9", ""});
        loginAs("张三", "pw-1");
        // Changes the table behind the running session. The last case copies the stored yhmm of
        // 李四, so the test need not know how passwords are stored; from then on pw-9 is the
        // password of 张三.
        if (change == "deleted")
            Sql::exec("DELETE FROM SJWH004 WHERE yhmc = '张三'");
        else if (change == "renamed")
            Sql::exec("UPDATE SJWH004 SET yhmc = '张三丰' WHERE yhmc = '张三'");
        else if (change == "recoded")
            Sql::exec("UPDATE SJWH004 SET yhdm = 'Z3' WHERE yhmc = '张三'");
        else if (change == "repassworded")
            Sql::exec("UPDATE SJWH004 SET yhmm = ? WHERE yhmc = '张三'",
                      {Sql::scalar("SELECT yhmm FROM SJWH004 WHERE yhmc = '李四'")});
        MessageSpy msgs;
        TForm_sjwh_sdxt lock;
        lock.show();
        auto *jsmm = child<QLineEdit>(&lock, "jsmm");
        jsmm->setText(typed);
        QTest::keyClick(jsmm, Qt::Key_Return); // Enter in the edit checks as 解锁 does
        QCOMPARE(lock.unlockedFlag(), unlocks ? QString("Y") : QString());
        QCOMPARE(lock.isVisible(), !unlocks);
        if (unlocks) {
            QCOMPARE(msgs.shown.size(), 0);
            QCOMPARE(lock.result(), int(QDialog::Accepted));
        } else {
            QCOMPARE(msgs.texts(), QStringList({"您输入的解锁密码不正确！"}));
            // The rejected text stays in the edit, selected, so the next key typed replaces it.
            QCOMPARE(jsmm->selectedText(), typed);
            // No limit on tries: the right password still works while the row is intact.
            if (change.isEmpty()) {
                jsmm->setText("pw-1");
                QTest::mouseClick(child<QPushButton>(&lock, "Btn_js"), Qt::LeftButton);
                QCOMPARE(lock.unlockedFlag(), QString("Y"));
            }
        }
    }

    void lockedWindowRefusesToClose()
    {
        FreshDatabase fdb;
        addUser({"张三", "pw-1", ""});
        loginAs("张三", "pw-1");
        QuitSpy quit;
        MessageSpy msgs;
        TForm_sjwh_sdxt lock;
        lock.show();
        // close() returns false when the close event is ignored.
        QVERIFY(!lock.close()); // the window frame does nothing
        QVERIFY(lock.isVisible());
        QCOMPARE(quit.count, 0);
        // A database error is shown and the screen stays locked.
        Db::close(Db::kConn);
        child<QLineEdit>(&lock, "jsmm")->setText("pw-1");
        QTest::mouseClick(child<QPushButton>(&lock, "Btn_js"), Qt::LeftButton);
        QCOMPARE(msgs.shown.size(), 1);
        // The typed password is right but the connection is closed. The message must differ from
        // the wrong password text, or the user would be misled.
        QVERIFY(msgs.lastText() != QString("您输入的解锁密码不正确！"));
        QVERIFY(lock.isVisible());
        QCOMPARE(lock.unlockedFlag(), QString());
        // Esc presses 退出, which ends the program.
        QTest::keyClick(&lock, Qt::Key_Escape);
        QCOMPARE(quit.count, 1);
        QVERIFY(!lock.isVisible());
    }

    void hotKeyLocksOnlyAfterLogin()
    {
        FreshDatabase fdb;
        addUser({"张三", "pw-1", "*qx826@"});
        ModalSpy modal;
        // A window unrelated to the main window, to show that the hot key works wherever the focus
        // is.
        QWidget somewhere;
        somewhere.show();
        TForm_main main; // registers the hot key; nobody has logged in yet
        QTest::keyClick(&somewhere, Qt::Key_Delete, Qt::MetaModifier);
        QCOMPARE(modal.shown, QStringList());

        loginAs("张三", "pw-1");
        main.SoftQxFresh();
        QString flag;
        // Queued before the key, since the lock screen opens and ends inside keyClick.
        modal.script << unlockWith("pw-1", &flag);
        QTest::keyClick(&somewhere, Qt::Key_Delete, Qt::MetaModifier);
        QCOMPARE(modal.shown, QStringList({"TForm_sjwh_sdxt"}));
        QCOMPARE(flag, QString("Y"));
        // Delete alone, or with another modifier, is no hot key.
        QTest::keyClick(&somewhere, Qt::Key_Delete);
        QTest::keyClick(&somewhere, Qt::Key_Delete, Qt::MetaModifier | Qt::ControlModifier);
        // Still the one lock from before, so the modifiers must match exactly.
        QCOMPARE(modal.shown.size(), 1);
    }

    void lockOverAnOpenDocumentScreen()
    {
        FreshDatabase fdb;
        Sql::exec("CREATE TABLE tmp_heads (ywdh TEXT, rk_bs TEXT)");
        addUser({"张三", "pw-1", "*qx826@"});
        loginAs("张三", "pw-1");
        TForm_main main;
        main.SoftQxFresh();
        ModalSpy modal;
        MessageSpy msgs;
        QString typedBefore, typedAfter, flag;
        bool stillShown = false;
        // Runs as the document screen's modal loop. The hot key below opens the lock inside this
        // script, so the second script finishes before keyClick returns.
        modal.script << [&](QWidget *w) {
            auto *doc = qobject_cast<FakeDocumentScreen *>(w);
            doc->show();
            doc->edit->setText("XS-000001 正在编辑");
            typedBefore = doc->edit->text();
            QTest::keyClick(doc->edit, Qt::Key_Delete, Qt::MetaModifier); // locks over the open screen
            typedAfter = doc->edit->text();
            stillShown = doc->isVisible();
            // Closes the screen itself so that closeEvent deletes the head; the test expects an
            // empty table at the end.
            doc->close();
            return 0;
        };
        modal.script << [&](QWidget *w) {
            auto *jsmm = child<QLineEdit>(w, "jsmm");
            // The hot key on the lock screen itself opens no second lock.
            QTest::keyClick(jsmm, Qt::Key_Delete, Qt::MetaModifier);
            jsmm->setText("wrong");
            QTest::mouseClick(child<QPushButton>(w, "Btn_js"), Qt::LeftButton);
            // Runs the shared unlock script at once on the same screen, after the wrong try.
            return unlockWith("pw-1", &flag)(w);
        };
        QVERIFY(main.clickItem("R8_6"));
        // A second lock from the hot key would appear here as a third entry.
        QCOMPARE(modal.shown, QStringList({"FakeDocumentScreen", "TForm_sjwh_sdxt"}));
        QCOMPARE(msgs.texts(), QStringList({"您输入的解锁密码不正确！"}));
        QCOMPARE(flag, QString("Y"));
        // After unlocking, the document screen is as it was.
        QVERIFY(stillShown);
        QCOMPARE(typedAfter, typedBefore);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM tmp_heads").toInt(), 0);
    }

    void lockExitClosesOpenScreens()
    {
        FreshDatabase fdb;
        Sql::exec("CREATE TABLE tmp_heads (ywdh TEXT, rk_bs TEXT)");
        addUser({"张三", "pw-1", "*qx826@"});
        loginAs("张三", "pw-1");
        setParameter("rzsz_kg", "1");
        int backups = 0;
        // Would succeed if called, so a count of 0 means that it was not asked for.
        TForm_main::setExitBackup([&](QString *) { ++backups; return true; });
        TForm_main main;
        main.show();
        ModalSpy modal;
        MessageSpy msgs;
        QuitSpy quit;
        // Stays -1 if the document script does not run, which keeps that apart from an empty
        // table.
        int headsWhileOpen = -1;
        modal.script << [&](QWidget *w) {
            w->show();
            headsWhileOpen = Sql::scalar("SELECT COUNT(*) FROM tmp_heads").toInt();
            QTest::keyClick(w, Qt::Key_Delete, Qt::MetaModifier);
            // The script does not close its screen, unlike the one in the test above. The head can
            // only go away if leaving from the lock screen closes it.
            return 0;
        };
        modal.script << [&](QWidget *w) {
            w->show();
            QTest::mouseClick(child<QPushButton>(w, "Btn_tc"), Qt::LeftButton); // 退出[&E]
            return 0;
        };
        QVERIFY(main.clickItem("R8_6"));
        QCOMPARE(modal.shown, QStringList({"FakeDocumentScreen", "TForm_sjwh_sdxt"}));
        QCOMPARE(headsWhileOpen, 1);
        // The document screen ran its own closing; the program ended without
        // the exit question, a backup or a log entry.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM tmp_heads").toInt(), 0);
        QVERIFY(!main.isVisible());
        QCOMPARE(msgs.shown.size(), 0);
        QCOMPARE(backups, 0);
        QCOMPARE(exitLogRows(), 0);
        // At least one, because the test does not fix how many times quitting is requested while
        // the windows close.
        QVERIFY(quit.count >= 1);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file below is included
// because the Q_OBJECT classes are declared in this source file.
QTEST_MAIN(TestExitLock)
#include "tst_exit_lock.moc"
