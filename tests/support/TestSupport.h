#pragma once
// Test fixtures: a fresh database on the engine the run is for (TARN_TEST_DB:
// "sqlite" or a PostgreSQL server URL), users and logins, and scripted seams.

#include "core/common/Seams.h"
#include "core/data/Sql.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

namespace TestSupport {

// Points the installation settings at a private INI file and data folder and
// at the engine of this run. Call once per test program (initTestCase).
void initEnvironment();
bool onPostgres();
QString dataFolder();
// A locator for a new, uniquely named database on this run's engine.
QString newDatabaseLocator(const QString &hint = QStringLiteral("t"));

// A fresh built-in database opened on Conn and Conn_zt (schema applied, the
// built-in account-set row present). Dropped again by the destructor.
class FreshDatabase {
public:
    FreshDatabase();
    ~FreshDatabase();
    QString locator() const { return m_locator; }
    // Other databases made during the test, dropped with this one.
    void alsoDrop(const QString &locator) { m_extra << locator; }

private:
    QString m_locator;
    QStringList m_extra;
};

struct UserSpec {
    QString name{};
    QString password{};
    QString rights{};         // PermissionString, e.g. "*qx1@,*qx2@"
    QString shop = QStringLiteral("MORVIX");
    QString code{};           // yhdm; the name when empty
    QString disabled = QStringLiteral("N");
    QString builtinAdmin = QStringLiteral("N");
    QString ownDocumentsOnly = QStringLiteral("Y"); // cldj
};
qint64 addUser(const UserSpec &u);
// Logs the user in without screens: fills the login context and loads the
// parameters as the main window does.
void loginAs(const QString &name, const QString &password);
// Sets a parameter column on the shop's latest SJWH003 row (creating one)
// and reloads SystemParameters.
void setParameter(const QString &column, const QString &value);

// Records every message box and answers Yes/No questions from a queue
// (Yes when the queue is empty) and Yes/No/Cancel questions from another
// (Cancel when that queue is empty).
class MessageSpy {
public:
    MessageSpy();
    ~MessageSpy();
    QList<Seams::MessageRequest> shown;
    QList<bool> answers;
    QList<Seams::Answer> choices;
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    QStringList texts() const;
};

// Hands each modal window to the next scripted handler; records the object
// names of the windows shown.
class ModalSpy {
public:
    ModalSpy();
    ~ModalSpy();
    QList<std::function<int(QWidget *)>> script;
    QStringList shown;
};

// Counts requests to end the program.
class QuitSpy {
public:
    QuitSpy();
    ~QuitSpy();
    int count = 0;
};

// Scripted answers for the file dialogs.
class FileSpy {
public:
    FileSpy();
    ~FileSpy();
    QStringList answers; // next answer per request; empty text means cancel
    QStringList filterAnswers; // file type chosen in the next save dialogs that offer several
    QList<Seams::FileRequest> requests;
};

// A second workstation: its own connection, named `name`, to the database
// of `locator`; removed again by the destructor. Use it on the thread that
// made it.
class Workstation {
public:
    Workstation(const QString &name, const QString &locator);
    ~Workstation();
    QString name() const { return m_name; }
    QSqlDatabase db() const { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// Replaces the Wubi table ChinaWbM with these (character, code) pairs, so
// that stored Wubi initials are known, and drops the cached table.
void useWubiCodes(const QList<QPair<QString, QString>> &codes);

// Runs `work` on `count` threads at once, each as a workstation with its own
// connection `conn` to the database of `locator` (opened before they start
// together, removed afterwards). Returns the database error text of each
// thread, empty where it had none.
std::vector<QString> RunOnWorkstations(const QString &locator, int count,
                                       const std::function<void(int index, const QString &conn)> &work);

// Issues member card `kh` with `amount` on `day` (a counted-use card when
// `counted`) through the card operation, and returns its row id; stops the
// test program when the card is not issued.
qint64 issueCard(const QString &kh, const QString &amount, const QDate &day, bool counted = false);

// The bytes of one member of a zip file (a workbook's XML parts); empty when
// the file or the member is missing.
QByteArray ZipEntry(const QString &path, const char *name);

// Makes the lock of `lockKey` in the login's shop look held by another
// program that stopped without closing `silentSeconds` ago (its session's
// last sign of life; the clock as Clock::now()). Returns the session id.
QString leaveLockToStoppedProgram(const QString &lockKey, int silentSeconds);

// The text of the line edit or drop-down box (its edit text) named `name`.
QString inputText(QWidget *form, const QString &name);
// Sets the text of the line edit or drop-down box (its edit text) named `name`.
void setInput(QWidget *form, const QString &name, const QString &text);
// Focuses the line edit `name`, empties it and types `text` key by key when
// it is Latin (so the box's edit signals run), else sets it.
void typeInput(QWidget *form, const QString &name, const QString &text);
// Clicks the button named `name` with the mouse.
void clickButton(QWidget *form, const QString &name);
// The caption of the box named `name`: the label left of it in the grid that
// holds it; empty when there is none.
QString captionOf(QWidget *form, const QString &name);

// The refusal `run` raised (DbError's text); empty when it ran through.
QString refusalOf(const std::function<void()> &run);
// Every row of `sql`, its columns joined by "|", the rows by "\n": a
// snapshot to compare before and after an operation.
QString rowsText(const QString &sql, const QVariantList &values = {});
// Every row of each of `tables` in id order, under the table's name: what a
// refused write must leave exactly as it was.
QString tablesText(const QStringList &tables);

// Finds a child by object name or fails the test.
template <typename T>
T *child(QObject *parent, const QString &name);

} // namespace TestSupport

#include <QTest>

// Runs the test object of type T under an offscreen desktop of 1366x728
// (a 1366x768 screen less a 40-pixel taskbar); the main of a test program
// that measures windows: `int main(int c, char **v) { return
// TestSupport::runOnDesk<TestX>(c, v); }`.
namespace TestSupport {
QString writeDeskConfig();
template <typename T>
int runOnDesk(int argc, char **argv)
{
    const QString config = writeDeskConfig();
    if (config.isEmpty())
        return 2;
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    int rc = 0;
    {
        QApplication app(argc, argv);
        T test;
        rc = QTest::qExec(&test, argc, argv);
    }
    QFile::remove(config);
    return rc;
}
} // namespace TestSupport

template <typename T>
T *TestSupport::child(QObject *parent, const QString &name)
{
    T *c = parent->findChild<T *>(name);
    if (!c)
        qFatal("no child %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return c;
}
