// The backup screen and the backup list, driven offscreen.
#include "TestSupport.h"

#include "backup/BackupFile.h"
#include "shell/admin/BackupOps.h"
#include "shell/admin/BackupProgress.h"
#include "shell/admin/TForm_sjwh_backdata.h"
#include "shell/admin/TForm_sjwh_backdata_list.h"
#include "core/common/LoginContext.h"
#include "core/data/Db.h"
#include "core/data/Settings.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace TestSupport;

namespace {

// Compared in full against the recorded messages, while the failure text below is matched only as
// a prefix, so the screen may append details to it.
const QString kSuccess = QStringLiteral("恭喜你，数据库备份成功！");
const QString kFailure = QStringLiteral("备份失败，请检查硬盘空间是否有足够空间或BackUp文件夹是否存在！");

// Hidden files are listed too, so a temporary dot file left behind by a backup would break a
// comparison. Name order makes the result comparable with a literal list, and a missing folder
// gives an empty list.
QStringList files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Writes a one-byte file that is no real backup, which is enough because the list tests work with
// names. Failure ends the program through qFatal, since a QVERIFY in a helper would return from
// the helper alone and let the test go on.
void touch(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write("x");
}

// A fresh, empty folder inside the data folder.
QString freshFolder(const QString &name)
{
    const QString path = dataFolder() + "/" + name;
    // Clears what an earlier test or run left under this name; removing a folder that does not
    // exist is harmless.
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

// Makes the entry current, which is what the delete button then acts on. The match is on the full,
// case-sensitive text of the first column, and anything but exactly one hit stops the run, so a
// test cannot go on with the wrong file selected.
void selectEntry(QWidget *list, const QString &name)
{
    auto *tv = child<QTreeWidget>(list, "tv");
    const auto found = tv->findItems(name, Qt::MatchExactly);
    if (found.size() != 1)
        qFatal("entry %s not listed", qPrintable(name));
    tv->setCurrentItem(found.first());
}

} // namespace

// Drives both windows through their real child widgets, found by object name. The spies answer
// message boxes and folder dialogs from queued answers and record what was shown; a test then
// compares those records with the files on disk. Tests create their own database, so they can run
// alone or in any order.
class TestBackupScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }
    void init()
    {
        // The clock is frozen, so a backup left here by an earlier test would take the expected
        // name and push the next one to the "_2" suffix.
        QDir(BackupOps::defaultFolder()).removeRecursively();
        // Gives the name part "2024-03-01 14.05.09". Because the time stands still, repeated
        // backups within one test ask for the same name, which is what exercises the suffixes.
        Clock::setFixed(QDateTime(QDate(2024, 3, 1), QTime(14, 5, 9)));
    }
    // Runs after a failed test as well, so the frozen time does not leak out of it.
    void cleanup() { Clock::clearFixed(); }

    // Each press writes one complete backup; a name already used gets a
    // fresh one, so the second press does not touch the first file. The
    // progress window shows every time and gives the activation back, so F1
    // still works after a backup that took a while.
    void backupTwiceFromOneScreen()
    {
        // With no delay even this tiny backup brings up the progress window, so the later F1 press
        // checks that the activation came back.
        BackupProgress::setShowAfterMs(0);
        // A failing QCOMPARE returns from the function at once; the guard puts the 500 ms delay
        // back on that path too.
        const auto restore = qScopeGuard([] { BackupProgress::setShowAfterMs(500); });
        FreshDatabase fdb;
        LoginContext().CurrentDatabase = "TARNDB";
        LoginContext().CurrentConnectionString = fdb.locator();
        addUser({"张三", "pw-1", ""});
        MessageSpy msgs;

        TForm_sjwh_backdata w;
        w.show();
        const QString folder = BackupOps::defaultFolder();
        QCOMPARE(child<QLineEdit>(&w, "backpath")->text(), folder);
        QCOMPARE(child<QLineEdit>(&w, "backdataname")->text(), QString("TARNDB_2024-03-01 14.05.09.bak"));
        QVERIFY(child<QLineEdit>(&w, "backpath")->isReadOnly());
        QVERIFY(child<QLineEdit>(&w, "backdataname")->isReadOnly());

        QTest::mouseClick(child<QPushButton>(&w, "Btn_back"), Qt::LeftButton);
        QCOMPARE(msgs.texts(), QStringList({kSuccess}));
        QCOMPARE(files(folder), QStringList({"TARNDB_2024-03-01 14.05.09.bak"}));
        // Keeps the bytes of the first backup for the comparison after two more backups. The file
        // object goes out of scope with the lambda, so no open handle is in the way of the next
        // press.
        const QByteArray firstBytes = [&] {
            QFile f(folder + "/TARNDB_2024-03-01 14.05.09.bak");
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();

        // Changes the data, so a second backup written over the first file would show up as
        // different bytes.
        Sql::exec("INSERT INTO SJWH005 (ms) VALUES ('second')");
        QTest::mouseClick(child<QPushButton>(&w, "Btn_back"), Qt::LeftButton);
        QCOMPARE(msgs.texts(), QStringList({kSuccess, kSuccess}));
        // The box shows the name really used. The third backup below becomes "_3" and not "_2_3",
        // so the suffix is counted from the plain name and not added to what the box now holds.
        QCOMPARE(child<QLineEdit>(&w, "backdataname")->text(), QString("TARNDB_2024-03-01 14.05.09_2.bak"));
        // F1 presses the button too.
        QTest::keyClick(&w, Qt::Key_F1);
        QCOMPARE(msgs.texts(), QStringList({kSuccess, kSuccess, kSuccess}));
        // In name order "." comes before "_", so the file without a suffix is listed first.
        QCOMPARE(files(folder), QStringList({"TARNDB_2024-03-01 14.05.09.bak", "TARNDB_2024-03-01 14.05.09_2.bak",
                                             "TARNDB_2024-03-01 14.05.09_3.bak"}));
        QFile first(folder + "/TARNDB_2024-03-01 14.05.09.bak");
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), firstBytes);
        // The name stored inside the file stays that of the database; the numeric suffix belongs
        // to the file name alone.
        for (const QString &name : files(folder))
            QCOMPARE(BackupFormat::inspect(folder + "/" + name).databaseName, QString("TARNDB"));
    }

    // The name follows the picked set's database.
    void nameFollowsTheCurrentSet()
    {
        FreshDatabase fdb;
        LoginContext().CurrentDatabase = "TARNDB2";
        LoginContext().CurrentConnectionString = fdb.locator();
        MessageSpy msgs;
        TForm_sjwh_backdata w;
        w.show();
        QCOMPARE(child<QLineEdit>(&w, "backdataname")->text(), QString("TARNDB2_2024-03-01 14.05.09.bak"));
        QTest::mouseClick(child<QPushButton>(&w, "Btn_back"), Qt::LeftButton);
        QCOMPARE(msgs.texts(), QStringList({kSuccess}));
        // Checks the name stored in the backup as well, since a correct file name alone would not
        // show which set was written.
        QCOMPARE(BackupFormat::inspect(BackupOps::defaultFolder() + "/TARNDB2_2024-03-01 14.05.09.bak").databaseName, QString("TARNDB2"));
    }

    void chooseFolder()
    {
        FreshDatabase fdb;
        LoginContext().CurrentDatabase = "TARNDB";
        LoginContext().CurrentConnectionString = fdb.locator();
        const QString other = freshFolder("elsewhere");
        MessageSpy msgs;
        FileSpy fileSpy;
        // Answers are used in order: the empty one stands for a cancelled dialog and must leave
        // the path as it was, the second one picks the folder.
        fileSpy.answers << "" << other;
        TForm_sjwh_backdata w;
        w.show();
        auto *path = child<QLineEdit>(&w, "backpath");
        const QString before = path->text();
        QTest::mouseClick(child<QToolButton>(&w, "SpeedButton1"), Qt::LeftButton);
        QCOMPARE(path->text(), before); // cancelled
        QTest::mouseClick(child<QToolButton>(&w, "SpeedButton1"), Qt::LeftButton);
        QCOMPARE(path->text(), other);
        QCOMPARE(fileSpy.requests.size(), 2);
        QCOMPARE(fileSpy.requests.first().kind, Seams::FileRequest::Kind::Directory);
        QCOMPARE(fileSpy.requests.first().caption, QString("请选择数据库要备份到的文件夹!"));

        QTest::mouseClick(child<QPushButton>(&w, "Btn_back"), Qt::LeftButton);
        QCOMPARE(msgs.texts(), QStringList({kSuccess}));
        QCOMPARE(files(other), QStringList({"TARNDB_2024-03-01 14.05.09.bak"}));
        // The init step removed the default folder, so an empty list here means that nothing was
        // written there besides the chosen folder.
        QCOMPARE(files(BackupOps::defaultFolder()), QStringList());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("warning");
        QTest::newRow("no folder") << "" << "TARNDB_x" << "请选择数据库要备份的路径！" << false;
        QTest::newRow("no file name") << "backup-here" << "" << "[备份文件名称]不能为空！" << false;
        // Neither "gone" nor "deeper" exists, so both inputs are filled in and the failure comes
        // from the writing itself. That is why this row expects a warning icon where the two input
        // checks show plain information.
        QTest::newRow("folder gone") << "gone/deeper" << "TARNDB_x" << kFailure << true;
    }
    void refusals()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(bool, warning);
        FreshDatabase fdb;
        LoginContext().CurrentDatabase = "TARNDB";
        LoginContext().CurrentConnectionString = fdb.locator();
        const QString root = freshFolder("refusals");
        MessageSpy msgs;
        TForm_sjwh_backdata w;
        w.show();
        // The boxes are read-only for typing, but setText still works, which lets the test create
        // states a user could not type. An empty folder must stay empty here, as joining it to the
        // root would turn it into a valid path.
        child<QLineEdit>(&w, "backpath")->setText(folder.isEmpty() ? QString() : root + "/" + folder);
        child<QLineEdit>(&w, "backdataname")->setText(name);
        // Only this row gets a real folder, so its refusal can come from the empty name and not
        // from a missing path.
        if (folder == "backup-here")
            QDir().mkpath(root + "/" + folder);
        QTest::mouseClick(child<QPushButton>(&w, "Btn_back"), Qt::LeftButton);
        QCOMPARE(msgs.shown.size(), 1);
        QVERIFY2(msgs.lastText().startsWith(message), qPrintable(msgs.lastText()));
        QCOMPARE(msgs.shown.last().icon, warning ? Seams::MessageIcon::Warning : Seams::MessageIcon::Information);
        // Nothing written anywhere, and no partial file left.
        QCOMPARE(QDir(root).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList());
        if (folder == "backup-here")
            QCOMPARE(files(root + "/backup-here"), QStringList());
        // A failed backup must not create the missing folders on its way.
        QVERIFY(!QFileInfo::exists(root + "/gone"));
    }

    void listAndDelete()
    {
        FreshDatabase fdb;
        const QString folder = freshFolder("list");
        // One foreign name, one of ours in lower case and one in capitals, to cover the prefix
        // check without regard to case.
        for (const QString &n : QStringList{"notes.txt", "tarndb_old.bak", "TARNDB_2024-03-01 14.05.09.bak"})
            touch(folder + "/" + n);
        // A folder whose name starts like a backup; it must stay out of the listing.
        QDir().mkpath(folder + "/TARNDB_folder");
        MessageSpy msgs;
        FileSpy fileSpy;
        fileSpy.answers << folder;

        TForm_sjwh_backdata_list w;
        w.show();
        QCOMPARE(child<QLineEdit>(&w, "backdatapath")->text(), BackupOps::defaultFolder());
        QCOMPARE(w.entries(), QStringList()); // empty until read
        QTest::mouseClick(child<QToolButton>(&w, "SpeedButton1"), Qt::LeftButton);
        QCOMPARE(fileSpy.requests.first().caption, QString("请选择数据库备份的文件夹!"));
        QCOMPARE(child<QLineEdit>(&w, "backdatapath")->text(), folder);
        QTest::mouseClick(child<QPushButton>(&w, "Btn_dq"), Qt::LeftButton);
        QStringList listed = w.entries();
        // Sorted so that the test does not depend on the order in the window. The sort goes by
        // character code: "T" before "n" before "t".
        listed.sort();
        QCOMPARE(listed, QStringList({"TARNDB_2024-03-01 14.05.09.bak", "notes.txt", "tarndb_old.bak"}));

        // Not one of ours.
        selectEntry(&w, "notes.txt");
        QTest::mouseClick(child<QPushButton>(&w, "Btn_del"), Qt::LeftButton);
        QCOMPARE(msgs.texts(), QStringList({"对不起,你选择的不是本软件的数据库,不能删除！"}));
        QCOMPARE(msgs.shown.last().icon, Seams::MessageIcon::Warning);
        QVERIFY(QFileInfo::exists(folder + "/notes.txt"));

        // Ours (any case): asked first; No keeps it.
        msgs.shown.clear();
        // Queues the answer No for the question that the next press raises.
        msgs.answers << false;
        selectEntry(&w, "tarndb_old.bak");
        QTest::mouseClick(child<QPushButton>(&w, "Btn_del"), Qt::LeftButton);
        QCOMPARE(msgs.texts(), QStringList({"你是否要删除备份的数据库文件？"}));
        QVERIFY(msgs.shown.last().yesNo);
        QVERIFY(QFileInfo::exists(folder + "/tarndb_old.bak"));

        // Yes deletes it and reads the folder again.
        msgs.shown.clear();
        msgs.answers << true;
        // The entry is not selected again: after No it is still the current one.
        QTest::mouseClick(child<QPushButton>(&w, "Btn_del"), Qt::LeftButton);
        QCOMPARE(msgs.texts(), QStringList({"你是否要删除备份的数据库文件？"}));
        QVERIFY(!QFileInfo::exists(folder + "/tarndb_old.bak"));
        listed = w.entries();
        listed.sort();
        QCOMPARE(listed, QStringList({"TARNDB_2024-03-01 14.05.09.bak", "notes.txt"}));

        // Nothing selected: the list asks for a choice and deletes nothing.
        msgs.shown.clear();
        child<QTreeWidget>(&w, "tv")->setCurrentItem(nullptr);
        QTest::mouseClick(child<QPushButton>(&w, "Btn_del"), Qt::LeftButton);
        QCOMPARE(msgs.texts(), QStringList({"请先选择您要删除的记录!"}));
        QCOMPARE(w.entries().size(), 2);
    }

    // The file of an account set's database is never deleted from the list,
    // whatever its name.
    void liveDatabaseFilesAreKept()
    {
        FreshDatabase fdb;
        const QString data = InstallSettings::instance().dataPath("Data");
        // The database file, its write-ahead log, and a file that no account set refers to
        // although its name starts the same.
        touch(data + "/TARNDB7.db");
        touch(data + "/TARNDB7.db-wal");
        touch(data + "/TARNDB7_old");
        // Registers the first file as the database of a set. The locator is relative, so the
        // screen has to resolve it to a full path before it can recognise the file in the folder.
        Sql::exec("INSERT INTO FZ001 (ztm, sjk, ljc, sj) VALUES ('分店', 'TARNDB7', 'sqlite:Data/TARNDB7.db', '')", {}, Db::kConnZt);
        MessageSpy msgs;
        FileSpy fileSpy;
        fileSpy.answers << data;
        TForm_sjwh_backdata_list w;
        w.show();
        QTest::mouseClick(child<QToolButton>(&w, "SpeedButton1"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&w, "Btn_dq"), Qt::LeftButton);

        QStringList live{"TARNDB7.db", "TARNDB7.db-wal"};
        // On PostgreSQL the built-in set has no database file in this folder, so there is no third
        // name to try.
        if (!onPostgres()) // the built-in set's own file
            live << Locator::parse(fdb.locator())->absolutePath().section('/', -1);
        for (const QString &name : live) {
            msgs.shown.clear();
            selectEntry(&w, name);
            QTest::mouseClick(child<QPushButton>(&w, "Btn_del"), Qt::LeftButton);
            // No answer was queued, because the refusal has to come as a plain message in place of
            // the delete question.
            QCOMPARE(msgs.texts(), QStringList({"对不起,你选择的是帐套正在使用的数据库文件,不能删除！"}));
            QVERIFY(QFileInfo::exists(data + "/" + name));
        }
        // A backup lying beside them can go.
        msgs.shown.clear();
        msgs.answers << true;
        selectEntry(&w, "TARNDB7_old");
        QTest::mouseClick(child<QPushButton>(&w, "Btn_del"), Qt::LeftButton);
        QVERIFY(!QFileInfo::exists(data + "/TARNDB7_old"));
        // The built-in set and the one added above: deleting a file leaves the records of the
        // account sets alone.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM FZ001", {}, Db::kConnZt).toInt(), 2);
    }

    void missingFolderListsNothing()
    {
        FreshDatabase fdb;
        MessageSpy msgs;
        FileSpy fileSpy;
        // This folder is not created, and reading it must give an empty list without any message.
        fileSpy.answers << dataFolder() + "/not-there";
        TForm_sjwh_backdata_list w;
        w.show();
        QTest::mouseClick(child<QToolButton>(&w, "SpeedButton1"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&w, "Btn_dq"), Qt::LeftButton);
        QCOMPARE(w.entries(), QStringList());
        QCOMPARE(msgs.texts(), QStringList());
    }

    void closeButtonCloses()
    {
        FreshDatabase fdb;
        TForm_sjwh_backdata_list w;
        w.show();
        QVERIFY(w.isVisible());
        QTest::mouseClick(child<QPushButton>(&w, "Btn_gb"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // Closing must end the dialog as rejected, so a caller cannot take it for a confirmed
        // choice.
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestBackupScreens)
#include "tst_backupscreens.moc"
