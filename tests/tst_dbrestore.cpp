// The restore tool dbrestore: its window TForm_Data driven offscreen, the
// database restored checked row by row, and a restore killed halfway that
// must leave the previous target as it was.
#include "DumpDatabase.h"
#include "TestSupport.h"

#include "backup/BackupFile.h"
#include "restore/RestoreOps.h"
#include "restore/RestoreSeams.h"
#include "restore/RestoreSettings.h"
#include "restore/TForm_Data.h"
#include "shell/admin/BackupOps.h"
#include "core/data/Db.h"
#include "core/data/Settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QLabel>
#include <QTest>
#include <QDeadlineTimer>
#include <QThread>
#include <QUuid>

using namespace TestSupport;

namespace {

const QString kSuccess = QStringLiteral("恭喜您，数据库还原成功！");
const QString kFailure = QStringLiteral("数据库还原失败，请检查您选择的文件是否正确？");

// Scripts the restore tool's own seams.
struct RestoreSpy {
    QList<Restore::Seams::Message> shown;
    QList<bool> answers;
    QStringList files;
    QList<Restore::Seams::FileRequest> fileRequests;
    int quits = 0;
    RestoreSpy()
    {
        Restore::Seams::setMessageHandler([this](const Restore::Seams::Message &m) {
            shown << m;
            return m.question ? (answers.isEmpty() ? true : answers.takeFirst()) : true;
        });
        Restore::Seams::setFileHandler([this](const Restore::Seams::FileRequest &r) {
            fileRequests << r;
            return files.isEmpty() ? QString() : files.takeFirst();
        });
        Restore::Seams::setQuitHandler([this] { ++quits; });
    }
    ~RestoreSpy()
    {
        Restore::Seams::setMessageHandler({});
        Restore::Seams::setFileHandler({});
        Restore::Seams::setQuitHandler({});
    }
    QStringList texts() const
    {
        QStringList t;
        for (const auto &m : shown)
            t << m.text;
        return t;
    }
};

Restore::Settings settings()
{
    InstallSettings::instance().sync();
    return Restore::Settings::load(InstallSettings::instance().filePath());
}

QString uniqueName()
{
    return QStringLiteral("tbk") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// The locator the main program would use for the tool's target.
QString locatorOf(const BackupFormat::DatabaseRef &ref)
{
    if (ref.isSqlite())
        return QStringLiteral("sqlite:") + ref.sqlitePath;
    return QStringLiteral("postgresql://%1:%2/%3").arg(ref.server.host).arg(ref.server.port).arg(ref.database);
}

// Fills the current database with rows worth restoring and writes its
// backup, named as the program names it, into a folder of its own.
QString makeBackup(const FreshDatabase &fdb, const QString &databaseName, int logRows = 50)
{
    addUser({"张三", "pw-1", "*qx1@"});
    Sql::exec("INSERT INTO BFX002 (ywdh, sl, dj, tp) VALUES ('XS-1', 2, '3.3333', ?)", {QByteArray("\x00\x10", 2)});
    for (int i = 0; i < logRows; ++i)
        Sql::exec("INSERT INTO SJWH005 (ms, cz) VALUES (?, '登录')", {QString(200, QChar(u'日'))});
    const QString folder = dataFolder() + "/backups-" + uniqueName();
    QDir().mkpath(folder);
    const QString path = folder + "/" + databaseName + "_2024-03-01 14.05.09";
    BackupOps::backupDatabase(fdb.locator(), databaseName, path);
    return path;
}

void chooseAndRestore(TForm_Data &w, RestoreSpy &spy, const QString &path, const QString &typedName = {})
{
    spy.files << path;
    QTest::mouseClick(child<QPushButton>(&w, "But_1"), Qt::LeftButton);
    if (!typedName.isNull())
        child<QLineEdit>(&w, "data_3")->setText(typedName);
    QTest::mouseClick(child<QPushButton>(&w, "Btn_1"), Qt::LeftButton);
}

// The child process of the kill test: restores with a progress callback
// that announces itself and then hangs until the parent kills it.
int runChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Restore::Settings s = Restore::Settings::load();
    const BackupFormat::DatabaseRef target = Restore::targetFor(qEnvironmentVariable("TARN_CHILD_TARGET"), s);
    const QString marker = qEnvironmentVariable("TARN_CHILD_MARKER");
    bool announced = false;
    BackupFormat::restore(qEnvironmentVariable("TARN_CHILD_BACKUP"), target, [&](qint64, qint64) {
        if (announced)
            return;
        announced = true;
        QFile m(marker);
        m.open(QIODevice::WriteOnly);
        m.close();
        QThread::sleep(120);
    });
    return 0;
}

// Starts this program as the child above, restoring `path` into the
// database `name`, and waits until its restore is under way.
bool startChildRestore(QProcess &child, const QString &path, const QString &name, const QString &marker)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARN_CONFIG", InstallSettings::instance().filePath());
    env.insert("TARN_CHILD_BACKUP", path);
    env.insert("TARN_CHILD_TARGET", name);
    env.insert("TARN_CHILD_MARKER", marker);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForStarted())
        return false;
    QDeadlineTimer deadline(60000);
    while (!QFileInfo::exists(marker) && !deadline.hasExpired())
        QTest::qWait(50);
    return QFileInfo::exists(marker);
}

} // namespace

class TestDbRestore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }

    void proposedName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::newRow("backup of the built-in set") << "TARNDB_2024-03-01 14.05.09" << "TARNDB";
        QTest::newRow("second backup in one second") << "TARNDB2_2024-03-01 14.05.09_2" << "TARNDB2";
        QTest::newRow("no underscore keeps the extension") << "shop.bak" << "shop.bak";
        QTest::newRow("leading underscore") << "_2024-03-01" << "";
    }
    void proposedName()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QCOMPARE(Restore::proposedDatabaseName(file), name);
    }

    void nameProblems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("postgres");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain") << "TARNDB" << false << false;
        QTest::newRow("quote and bracket") << "O'Brien [1]" << false << false;
        QTest::newRow("slash leaves the data folder") << "../x" << false << true;
        QTest::newRow("backslash") << "a\\b" << false << true;
        QTest::newRow("parent folder") << ".." << false << true;
        QTest::newRow("63 bytes on the server") << QString(63, 'a') << true << false;
        QTest::newRow("longer than the server keeps") << QString(64, 'a') << true << true;
        QTest::newRow("the server's own database") << "postgres" << true << true;
        QTest::newRow("a template") << "Template1" << true << true;
        QTest::newRow("postgres as a SQLite file") << "postgres" << false << false;
    }
    void nameProblems()
    {
        QFETCH(QString, name);
        QFETCH(bool, postgres);
        QFETCH(bool, refused);
        Restore::Settings s;
        s.postgres = postgres;
        QCOMPARE(!Restore::nameProblem(name, s).isEmpty(), refused);
    }

    void targetsFollowTheProgramsNaming()
    {
        Restore::Settings s;
        s.dataFolder = "/srv/tarn";
        QCOMPARE(Restore::targetFor("TARNDB", s).sqlitePath, QString("/srv/tarn/Data/TARNDB.db"));
        s.postgres = true;
        s.server.host = "db.local";
        QCOMPARE(Restore::targetFor("TARNDB", s).database, QString("tarndb"));
        QCOMPARE(Restore::targetFor("TARNDB", s).server.host, QString("db.local"));
    }

    void chooseFile()
    {
        FreshDatabase fdb;
        const QString path = makeBackup(fdb, "TARNDB", 1);
        RestoreSpy spy;
        TForm_Data w(settings());
        QVERIFY(w.openConnection());
        w.show();
        QCOMPARE(w.windowTitle(), QString("【Orvane汽配】数据库还原工具"));
        // A fresh installation: no backup has been written, so BackUp does not exist yet.
        QVERIFY(QDir(dataFolder() + "/BackUp").removeRecursively());
        QVERIFY(!QFileInfo::exists(dataFolder() + "/BackUp"));
        spy.files << "" << dataFolder() + "/no-such-file" << path;
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(child<QPushButton>(&w, "But_1"), Qt::LeftButton);
            QCOMPARE(child<QLineEdit>(&w, "data_1")->text(), QString());
            QCOMPARE(child<QLineEdit>(&w, "data_3")->text(), QString());
        }
        QTest::mouseClick(child<QPushButton>(&w, "But_1"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(&w, "data_1")->text(), path);
        QCOMPARE(child<QLineEdit>(&w, "data_2")->text(), QString("TARNDB_2024-03-01 14.05.09"));
        QCOMPARE(child<QLineEdit>(&w, "data_3")->text(), QString("TARNDB"));
        QCOMPARE(spy.texts(), QStringList());
        // The dialog opens in the data folder's BackUp and shows the backups the program writes.
        QCOMPARE(spy.fileRequests.size(), 3);
        const Restore::Seams::FileRequest &r = spy.fileRequests.last();
        QCOMPARE(r.caption, QString("选择还原数据库文件"));
        QCOMPARE(QDir::cleanPath(r.directory), QDir::cleanPath(InstallSettings::instance().dataFolder() + "/BackUp"));
        // ... made first, so the dialog opens inside it instead of typing its name into the name box.
        for (const Restore::Seams::FileRequest &each : spy.fileRequests)
            QVERIFY2(QFileInfo(each.directory).isDir(), qPrintable(each.directory));
        QVERIFY2(r.filter.startsWith("备份文件 (*.bak)"), qPrintable(r.filter));
        QVERIFY(BackupOps::backupFileName("TARNDB", QDateTime(QDate(2024, 3, 1), QTime(14, 5, 9))).endsWith(".bak"));
    }

    void emptyInputs_data()
    {
        QTest::addColumn<QString>("d1");
        QTest::addColumn<QString>("d2");
        QTest::addColumn<QString>("d3");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no file") << " " << "x" << "x" << "请选择您要还原的数据库文件!" << "data_1";
        QTest::newRow("no file name") << "/x" << "" << "x" << "[当前数据库文件]不能为空!" << "data_2";
        QTest::newRow("no database name") << "/x" << "x" << "  " << "[还原数据库名]不能为空!" << "data_3";
        QTest::newRow("name leaving the data folder") << "/x" << "x" << "../../etc" << "[还原数据库名]不能包含 / \\ 等路径符号!"
                                                      << "data_3";
    }
    void emptyInputs()
    {
        QFETCH(QString, d1);
        QFETCH(QString, d2);
        QFETCH(QString, d3);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        RestoreSpy spy;
        Restore::Settings s = settings();
        s.postgres = false; // the checks come before any server work
        TForm_Data w(s);
        w.show();
        QApplication::setActiveWindow(&w);
        child<QLineEdit>(&w, "data_1")->setText(d1);
        child<QLineEdit>(&w, "data_2")->setText(d2);
        child<QLineEdit>(&w, "data_3")->setText(d3);
        QTest::mouseClick(child<QPushButton>(&w, "Btn_1"), Qt::LeftButton);
        QCOMPARE(spy.texts(), QStringList({message}));
        QCOMPARE(spy.shown.first().caption, QString("Orvane软件"));
        QVERIFY(!spy.shown.first().question);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&w, focus));
    }

    // A missing database is created and gets exactly the backed-up rows; a
    // name typed with blanks around it is used without them.
    void restoreIntoNewDatabase()
    {
        FreshDatabase fdb;
        const QString name = uniqueName();
        const QString path = makeBackup(fdb, name);
        const BackupFormat::DatabaseRef target = Restore::targetFor(name, settings());
        fdb.alsoDrop(locatorOf(target));
        QVERIFY(!BackupFormat::databaseExists(target));

        RestoreSpy spy;
        TForm_Data w(settings());
        QVERIFY(w.openConnection());
        w.show();
        chooseAndRestore(w, spy, path, "  " + name + " ");
        QCOMPARE(spy.texts(), QStringList({kSuccess}));
        const auto before = dumpDatabase(fdb.locator());
        const auto after = dumpDatabase(locatorOf(target));
        QVERIFY2(firstDifference(before, after).isEmpty(), qPrintable(firstDifference(before, after)));
    }

    // An existing database is replaced only after a Yes.
    void replacingAsksFirst()
    {
        FreshDatabase fdb;
        const QString name = uniqueName();
        const QString path = makeBackup(fdb, name);
        const BackupFormat::DatabaseRef target = Restore::targetFor(name, settings());
        const QString targetLocator = locatorOf(target);
        fdb.alsoDrop(targetLocator);
        BackupFormat::restore(path, target);
        Db::open(Db::kConn, targetLocator);
        addUser({"只在目标里", "pw", ""});
        Db::open(Db::kConn, fdb.locator());
        const auto old = dumpDatabase(targetLocator);

        RestoreSpy spy;
        TForm_Data w(settings());
        QVERIFY(w.openConnection());
        w.show();
        spy.answers << false;
        chooseAndRestore(w, spy, path);
        QCOMPARE(spy.texts(), QStringList({QString("数据库[%1]已存在,还原后其中现有的数据将被备份文件中的数据替换,您确认要还原吗?").arg(name)}));
        QVERIFY(spy.shown.first().question);
        QVERIFY(firstDifference(old, dumpDatabase(targetLocator)).isEmpty());

        // The boxes keep their texts: another press restores again.
        spy.shown.clear();
        spy.answers << true;
        QTest::mouseClick(child<QPushButton>(&w, "Btn_1"), Qt::LeftButton);
        QCOMPARE(spy.texts().size(), 2);
        QCOMPARE(spy.texts().last(), kSuccess);
        const auto after = dumpDatabase(targetLocator);
        QVERIFY2(firstDifference(dumpDatabase(fdb.locator()), after).isEmpty(), qPrintable(firstDifference(dumpDatabase(fdb.locator()), after)));
    }

    void refusesBadFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("foreign file") << "foreign";
        QTest::newRow("truncated backup") << "truncated";
    }
    void refusesBadFiles()
    {
        QFETCH(QString, kind);
        FreshDatabase fdb;
        const QString name = uniqueName();
        const QString good = makeBackup(fdb, name, 400);
        const QString bad = QFileInfo(good).absolutePath() + "/" + name + "_bad";
        if (kind == "foreign") {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'x'));
        } else {
            QVERIFY(QFile::copy(good, bad));
            QFile f(bad);
            QVERIFY(f.resize(f.size() - 4096));
        }
        const BackupFormat::DatabaseRef target = Restore::targetFor(name, settings());
        const QString targetLocator = locatorOf(target);
        fdb.alsoDrop(targetLocator);
        BackupFormat::restore(good, target);
        const auto old = dumpDatabase(targetLocator);

        RestoreSpy spy;
        TForm_Data w(settings());
        QVERIFY(w.openConnection());
        w.show();
        chooseAndRestore(w, spy, bad);
        QCOMPARE(spy.shown.size(), 1); // refused before any question
        QVERIFY2(spy.texts().first().startsWith(kFailure), qPrintable(spy.texts().first()));
        QVERIFY(firstDifference(old, dumpDatabase(targetLocator)).isEmpty());

        // Into a name that does not exist: nothing is created.
        const BackupFormat::DatabaseRef fresh = Restore::targetFor(name + "x", settings());
        fdb.alsoDrop(locatorOf(fresh));
        spy.shown.clear();
        child<QLineEdit>(&w, "data_3")->setText(name + "x");
        QTest::mouseClick(child<QPushButton>(&w, "Btn_1"), Qt::LeftButton);
        QVERIFY(spy.texts().first().startsWith(kFailure));
        QVERIFY(!BackupFormat::databaseExists(fresh));
    }

    void escapeAndExitEndTheProgram()
    {
        RestoreSpy spy;
        Restore::Settings s = settings();
        s.postgres = false;
        TForm_Data w(s);
        w.show();
        QTest::keyClick(&w, Qt::Key_Escape);
        QCOMPARE(spy.quits, 1);
        QTest::mouseClick(child<QPushButton>(&w, "Btn_2"), Qt::LeftButton);
        QCOMPARE(spy.quits, 2);
    }

    void unreachableServer()
    {
        RestoreSpy spy;
        Restore::Settings s = settings();
        s.postgres = true;
        s.server.host = "127.0.0.1";
        s.server.port = 1;
        s.server.password = "secret-pw";
        TForm_Data w(s);
        QVERIFY(!w.openConnection());
        QCOMPARE(spy.shown.size(), 1);
        QVERIFY(!spy.texts().first().isEmpty());
        QVERIFY(!spy.texts().first().contains("secret-pw"));
    }

    // The restore process dies in the middle of its work: the target keeps
    // its previous rows, and the next restore goes through.
    void killedRestoreLeavesTheTargetIntact()
    {
        FreshDatabase fdb;
        const QString name = uniqueName();
        const QString path = makeBackup(fdb, name, 3000);
        const BackupFormat::DatabaseRef target = Restore::targetFor(name, settings());
        const QString targetLocator = locatorOf(target);
        fdb.alsoDrop(targetLocator);
        BackupFormat::restore(path, target);
        Db::open(Db::kConn, targetLocator);
        addUser({"旧数据", "pw", ""});
        Sql::exec("DELETE FROM SJWH005 WHERE id > 10");
        Db::open(Db::kConn, fdb.locator());
        const auto old = dumpDatabase(targetLocator);

        QProcess child;
        QVERIFY(startChildRestore(child, path, name, dataFolder() + "/child-" + name));
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        if (onPostgres()) // the server notices the dead client and rolls back
            QTRY_COMPARE_WITH_TIMEOUT(Sql::scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = ?", {target.database}).toInt(),
                                      0, 20000);
        const auto after = dumpDatabase(targetLocator);
        QVERIFY2(firstDifference(old, after).isEmpty(), qPrintable(firstDifference(old, after)));
        const QString folder = QFileInfo(target.sqlitePath).absolutePath();
        const QStringList pattern{"." + name + ".db.restore-*"};
        if (!onPostgres()) // killed after the copy had begun, before the swap
            QCOMPARE(QDir(folder).entryList(pattern, QDir::Files | QDir::Hidden).size(), 1);

        BackupFormat::restore(path, target);
        if (!onPostgres())
            QCOMPARE(QDir(folder).entryList(pattern, QDir::Files | QDir::Hidden), QStringList());
        const auto restored = dumpDatabase(targetLocator);
        QVERIFY2(firstDifference(dumpDatabase(fdb.locator()), restored).isEmpty(),
                 qPrintable(firstDifference(dumpDatabase(fdb.locator()), restored)));
    }

    // A restore into a new database that is killed half-way leaves nothing
    // under the database's name: the program never opens an empty or
    // half-filled set. The next restore goes through.
    void killedRestoreIntoANewDatabaseLeavesNoName()
    {
        FreshDatabase fdb;
        const QString name = uniqueName();
        const QString path = makeBackup(fdb, name, 3000);
        const BackupFormat::DatabaseRef target = Restore::targetFor(name, settings());
        fdb.alsoDrop(locatorOf(target));
        QVERIFY(!BackupFormat::databaseExists(target));

        QProcess child;
        QVERIFY(startChildRestore(child, path, name, dataFolder() + "/child-new-" + name));
        QVERIFY(!BackupFormat::databaseExists(target));
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        QVERIFY(!BackupFormat::databaseExists(target));

        BackupFormat::restore(path, target);
        QVERIFY(BackupFormat::databaseExists(target));
        const auto restored = dumpDatabase(locatorOf(target));
        QVERIFY2(firstDifference(dumpDatabase(fdb.locator()), restored).isEmpty(),
                 qPrintable(firstDifference(dumpDatabase(fdb.locator()), restored)));
    }

    // The window says where the restore writes, from the settings file the
    // program uses.
    void windowShowsWhereItWrites()
    {
        const Restore::Settings s = settings();
        TForm_Data w(s);
        const QString shown = child<QLabel>(&w, "Label_target")->text();
        QVERIFY2(shown.contains(s.postgres ? "PostgreSQL" : "SQLite"), qPrintable(shown));
        QVERIFY2(shown.contains(QDir::toNativeSeparators(InstallSettings::instance().filePath())), qPrintable(shown));
        QVERIFY(!shown.contains(s.server.password.isEmpty() ? QString("\x01") : s.server.password));
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("TARN_CHILD_BACKUP"))
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestDbRestore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dbrestore.moc"
