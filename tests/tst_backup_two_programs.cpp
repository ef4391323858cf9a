// A backup made while the program works on, and a second program on the same
// database: the menu's backup, the exit question's backup and the clearing's
// backup each leave the program's connections as they were, so that another
// program that opens, writes and closes the database afterwards and this one
// writing again see each other's documents, and the database keeps them all.
//
// The second program is this test program started again with
// TARN_SECOND_PROGRAM set: it opens the database, reserves the numbers it is
// asked for, prints every number it sees and closes the database.
#include "TestSupport.h"

#include "shell/Startup.h"
#include "shell/TForm_main.h"
#include "shell/admin/BackupOps.h"
#include "shell/admin/BackupProgress.h"
#include "shell/admin/TForm_sjwh_backdata.h"
#include "shell/admin/TForm_sjwh_qcywsj.h"
#include "core/common/LoginContext.h"
#include "core/data/Db.h"
#include "core/data/DocumentNumbers.h"
#include "core/data/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <cstdlib>

using namespace TestSupport;

namespace {

const QString kSuccess = QStringLiteral("恭喜你，数据库备份成功！");
const char *const kUser = "张三";
const char *const kPassword = "pw-2";

// Reserves a sales number on `conn` for the logged-in user.
QString reserveSale(const QString &conn = Db::kConn)
{
    const auto number = DocumentNumbers::reserve(
        DocumentNumbers::requestFromLogin(DocumentNumbers::HeadTable::XSGL001, QStringLiteral("XS"), QStringLiteral("0")), conn);
    if (!number)
        throw DbError(QStringLiteral("no number"));
    return *number;
}

QStringList salesNumbers(const QString &conn = Db::kConn)
{
    QStringList out;
    SqlQuery q(conn);
    q.run(QStringLiteral("SELECT ywdh FROM XSGL001 WHERE ywdh LIKE 'XS%' ORDER BY ywdh"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The second program: this test program run with TARN_SECOND_PROGRAM (the
// database's locator), TARN_SECOND_DATA (the first program's data folder)
// and TARN_SECOND_RESERVE (how many numbers to reserve).
[[noreturn]] void runSecondProgram()
{
    int status = 0;
    try {
        // The same data folder as the first program: the locator names a
        // file inside it.
        InstallSettings::instance().setValue(QStringLiteral("Paths/data"), qEnvironmentVariable("TARN_SECOND_DATA"));
        Db::open(Db::kConn, qEnvironmentVariable("TARN_SECOND_PROGRAM"));
        loginAs(QString::fromUtf8(kUser), QString::fromUtf8(kPassword));
        const int count = qEnvironmentVariableIntValue("TARN_SECOND_RESERVE");
        for (int i = 0; i < count; ++i)
            reserveSale();
        std::printf("seen %s\n", qPrintable(salesNumbers().join(QLatin1Char(','))));
        Db::close(Db::kConn);
    } catch (const DbError &e) {
        std::printf("failed %s\n", qPrintable(e.text()));
        status = 1;
    }
    std::fflush(stdout);
    std::exit(status);
}

// Runs the second program and returns the numbers it saw after reserving
// `count` of its own; fails the test when it fails.
QStringList secondProgram(const QString &locator, int count)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARN_SECOND_PROGRAM"), locator);
    env.insert(QStringLiteral("TARN_SECOND_RESERVE"), QString::number(count));
    env.insert(QStringLiteral("TARN_SECOND_DATA"), dataFolder());
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qWarning("second program: %s %s", p.readAllStandardOutput().constData(), p.readAllStandardError().constData());
    const QByteArray out = p.readAllStandardOutput();
    const qsizetype at = out.indexOf("seen ");
    if (at < 0)
        return {QStringLiteral("<failed: %1>").arg(QString::fromUtf8(out))};
    return QString::fromUtf8(out.mid(at + 5)).trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The files of the data folder this process holds open that were deleted
// from the disk (a log SQLite deleted under a connection that had lost its
// locks shows as "TARNDB.db-wal (deleted)").
QStringList deletedOpenFiles()
{
    QStringList out;
    const QString folder = QFileInfo(dataFolder()).canonicalFilePath();
    std::error_code error;
    for (const auto &fd : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const QString target = QString::fromStdString(std::filesystem::read_symlink(fd.path(), error).string());
        if (target.startsWith(folder) && target.endsWith(QStringLiteral(" (deleted)")))
            out << target;
    }
    return out;
}

QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

class TestBackupTwoPrograms : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        if (qEnvironmentVariableIsSet("TARN_SECOND_PROGRAM"))
            runSecondProgram();
        BackupProgress::setShowAfterMs(60000);
    }

    void backupKeepsTheOtherProgramsDocuments_data()
    {
        QTest::addColumn<QString>("backup");
        QTest::newRow("backup screen") << "menu";
        QTest::newRow("exit question") << "exit";
        QTest::newRow("clearing screen") << "clearing";
    }
    void backupKeepsTheOtherProgramsDocuments()
    {
        QFETCH(QString, backup);
        FreshDatabase fdb;
        addUser({QString::fromUtf8(kUser), QString::fromUtf8(kPassword), ""});
        loginAs(QString::fromUtf8(kUser), QString::fromUtf8(kPassword));
        LoginContext().CurrentDatabase = "TARNDB";
        LoginContext().CurrentConnectionString = fdb.locator();
        Startup::connectServices();
        const auto noExitBackup = qScopeGuard([] { TForm_main::setExitBackup({}); });
        const QDir folder(BackupOps::defaultFolder());
        QStringList mine;
        QStringList theirs;
        constexpr int kRounds = 3;
        for (int round = 0; round < kRounds; ++round) {
            for (int i = 0; i < 3; ++i)
                mine << reserveSale();
            const int backupsBefore = int(folder.entryList({"TARNDB_*"}, QDir::Files).size());
            MessageSpy msgs;
            if (backup == "menu") {
                TForm_sjwh_backdata w;
                w.show();
                QTest::mouseClick(child<QPushButton>(&w, "Btn_back"), Qt::LeftButton);
                QCOMPARE(msgs.texts(), QStringList({kSuccess}));
            } else if (backup == "clearing") {
                TForm_sjwh_qcywsj w;
                w.show();
                QTest::mouseClick(child<QPushButton>(&w, "Btn_backdata"), Qt::LeftButton);
                QCOMPARE(msgs.texts(), QStringList({kSuccess}));
            } else {
                TForm_main main;
                main.show();
                msgs.choices << Seams::Answer::Yes;
                main.close();
                QVERIFY(!main.isVisible());
            }
            QCOMPARE(int(folder.entryList({"TARNDB_*"}, QDir::Files).size()), backupsBefore + 1);

            // The other program opens the database, writes and closes it.
            const QStringList seen = secondProgram(fdb.locator(), 3);
            QCOMPARE(seen.size(), mine.size() + theirs.size() + 3);
            for (const QString &n : seen)
                if (!mine.contains(n) && !theirs.contains(n))
                    theirs << n;
            QCOMPARE(sorted(seen), sorted(mine + theirs));

            // This program writes again and sees everything, into the log
            // that is on the disk.
            for (int i = 0; i < 3; ++i)
                mine << reserveSale();
            QCOMPARE(deletedOpenFiles(), QStringList());
            QCOMPARE(salesNumbers(), sorted(mine + theirs));
            QCOMPARE(int(QSet<QString>(mine.begin(), mine.end()).size()), mine.size());
            // And the other program sees this one's documents.
            QCOMPARE(secondProgram(fdb.locator(), 0), sorted(mine + theirs));
        }
        QCOMPARE(mine.size(), kRounds * 6);
        QCOMPARE(theirs.size(), kRounds * 3);

        // Once this program has closed the database, the file keeps them all.
        Db::close(Db::kConn);
        Db::close(Db::kConnZt);
        QCOMPARE(secondProgram(fdb.locator(), 0), sorted(mine + theirs));
    }
};

QTEST_MAIN(TestBackupTwoPrograms)
#include "tst_backup_two_programs.moc"
