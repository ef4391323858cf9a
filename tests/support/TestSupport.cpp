/*
 * Gives test programs a private installation, a throwaway database and scripted replies to the
 * program's dialogs. initEnvironment must run first, because the locators and FreshDatabase build
 * on the settings and the engine flag it leaves behind. With a FreshDatabase open, addUser,
 * loginAs and setParameter follow in that order: the login needs the user row, and the parameter
 * goes to the login's shop. The spies hook into Seams while they live, and the widget helpers find
 * their targets by object name. Other helpers turn rows or refusals into plain text that a test
 * can compare.
 */
#include "TestSupport.h"
#include "toolkit/InputLimits.h"

#include "shell/LoginOps.h"
#include "core/common/LoginContext.h"
#include "core/data/DocumentLock.h"
#include "core/common/PasswordHash.h"
#include "core/common/ShortCodes.h"
#include "core/common/Seams.h"
#include "core/data/Sql.h"
#include "core/data/Db.h"
#include "core/data/DbError.h"
#include "core/data/Settings.h"
#include "core/data/TData.h"
#include "services/CardLedger.h"
#include "services/MemberCardOps.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>
#include <QWidget>
#include <latch>
#include <thread>
#include <zip.h>

namespace {
// Owns the folder of the INI file and the data; it is static so that the folder outlasts the test
// objects and goes away when the program ends.
std::unique_ptr<QTemporaryDir> g_dir;
// Written by initEnvironment alone; until then locators come out as SQLite ones.
bool g_pg = false;
} // namespace

void TestSupport::initEnvironment()
{
    InputLimits::install();
    g_dir = std::make_unique<QTemporaryDir>();
    g_dir->setAutoRemove(true);
    const QString ini = g_dir->filePath(QStringLiteral("TARN.ini"));
    // The file is chosen before instance() is used, so that the values set below land in the
    // private INI.
    InstallSettings::useFile(ini);
    InstallSettings &s = InstallSettings::instance();
    s.setValue(QStringLiteral("Paths/data"), g_dir->filePath(QStringLiteral("data")));
    // Fresh test databases start with an empty character table (no Wubi
    // dictionary): tests that need characters write their own rows or point
    // this setting at a dictionary of their own.
    s.setValue(QStringLiteral("Wubi/dictionary"), QString());
    // An unset variable means SQLite. A value starting with "postgres" is taken apart as a URL,
    // and one without a port gets 5432.
    const QString db = qEnvironmentVariable("TARN_TEST_DB", QStringLiteral("sqlite"));
    g_pg = db.startsWith(QStringLiteral("postgres"));
    if (g_pg) {
        const QUrl u(db);
        s.setValue(QStringLiteral("Database/engine"), QStringLiteral("postgresql"));
        s.setValue(QStringLiteral("Database/host"), u.host());
        s.setValue(QStringLiteral("Database/port"), QString::number(u.port(5432)));
        s.setValue(QStringLiteral("Database/login"), u.userName());
        s.setValue(QStringLiteral("Database/password"), u.password());
    } else {
        s.setValue(QStringLiteral("Database/engine"), QStringLiteral("sqlite"));
    }
    s.sync();
}

bool TestSupport::onPostgres() { return g_pg; }
QString TestSupport::dataFolder() { return InstallSettings::instance().dataFolder(); }

QString TestSupport::newDatabaseLocator(const QString &hint)
{
    // Id128 yields 32 hex digits without braces or dashes, fit for both a file name and a database
    // name. Twelve are kept, so the hint "t" gives a name of 14 characters.
    const QString name = hint + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::Id128).left(12);
    if (g_pg) {
        const InstallSettings &s = InstallSettings::instance();
        // PostgreSQL folds unquoted names to lower case, so a lower-case name means the same
        // database quoted or not. User and password are left out of the locator; they stay in the
        // settings.
        return QStringLiteral("postgresql://%1:%2/%3").arg(s.serverHost()).arg(s.serverPort()).arg(name.toLower());
    }
    return QStringLiteral("sqlite:Data/") + name + QStringLiteral(".db");
}

TestSupport::FreshDatabase::FreshDatabase()
{
    m_locator = newDatabaseLocator(QStringLiteral("tarndb"));
    // openBuiltin takes no locator, so this setting has to name the new database before the call.
    InstallSettings::instance().setValue(QStringLiteral("Database/builtin"), m_locator);
    ResetLoginState();
    TData::openBuiltin();
}

TestSupport::FreshDatabase::~FreshDatabase()
{
    // Both connections go first: PostgreSQL refuses to drop a database that still has sessions.
    Db::close(Db::kConn);
    Db::close(Db::kConnZt);
    const QStringList all = QStringList(m_extra) << m_locator;
    for (const QString &l : all) {
        const auto loc = Locator::parse(l);
        // An exception leaving a destructor would end the program, so a failed drop becomes a
        // warning and the loop goes on to the next database. Locators that do not parse are
        // skipped.
        try {
            if (loc && Db::databaseExists(*loc))
                Db::dropDatabase(*loc);
        } catch (const DbError &e) {
            qWarning("could not drop test database: %s", qPrintable(e.text()));
        }
    }
    ResetLoginState();
}

qint64 TestSupport::addUser(const UserSpec &u)
{
    // Values bind by position, and the shop is bound twice, for qymc and SOFT_ZFDMC. For cxfw it
    // is wrapped, so MORVIX is stored as @MORVIX@. For cldj anything but "N" is written as "Y".
    return Sql::insertReturningId(
        QStringLiteral("INSERT INTO SJWH004 (qymc, zfdbs, yhdm, yhmc, yhmm, bz, cxfw, cldj, ckls, zhty, nzgly, yhqx, SOFT_ZFDMC, sys_Code, sys_Name) "
                       "VALUES (?, '', ?, ?, ?, '', ?, ?, 'Y', ?, ?, ?, ?, 'test', 'test') RETURNING id"),
        {u.shop, u.code.isEmpty() ? u.name : u.code, u.name, PasswordHash::make(u.password), QStringLiteral("@") + u.shop + QStringLiteral("@"),
         u.ownDocumentsOnly == QStringLiteral("N") ? QStringLiteral("N") : QStringLiteral("Y"), u.disabled, u.builtinAdmin, u.rights, u.shop});
}

void TestSupport::loginAs(const QString &name, const QString &password)
{
    // Expects the plain password, while addUser stored its hash. A refused login stops the program
    // here, because the lines below dereference the user.
    const auto user = LoginOps::authenticate(name, password);
    if (!user)
        qFatal("test login failed for %s", qPrintable(name));
    LoginOps::fillLoginContext(*user);
    LoginContext().PermissionString = LoginOps::heldRights(user->id);
    LoginContext().MessageCaption = QStringLiteral("Orvane软件");
    TakeRunDate();
}

void TestSupport::setParameter(const QString &column, const QString &value)
{
    // Column names come from the test's own fixed text, never from input.
    const QString shop = LoginContext().ShopCode.isEmpty() ? QStringLiteral("MORVIX") : LoginContext().ShopCode;
    // MAX over no rows still returns one row holding NULL, so a null id means that the shop has no
    // parameter row yet.
    const QVariant id = Sql::scalar(QStringLiteral("SELECT MAX(id) FROM SJWH003 WHERE SOFT_ZFDMC = ?"), {shop});
    if (id.isNull())
        Sql::exec(QStringLiteral("INSERT INTO SJWH003 (SOFT_ZFDMC) VALUES (?)"), {shop});
    Sql::exec(QStringLiteral("UPDATE SJWH003 SET ") + column + QStringLiteral(" = ? WHERE id = (SELECT MAX(id) FROM SJWH003 WHERE SOFT_ZFDMC = ?)"),
              {value, shop});
    SystemParametersData &p = SystemParameters();
// The column lists apply these macros to each name they hold, so a listed column c becomes: if
// column equals "c", assign p.c. Only that one field changes in memory. A column in neither list
// is updated in the database alone.
#define TARN_SET_TEXT(c) if (column == QStringLiteral(#c)) p.c = value;
#define TARN_SET_RATIO(c) if (column == QStringLiteral(#c)) p.c = Decimal::fromString(value);
    TARN_PARAMETER_TEXT_COLUMNS(TARN_SET_TEXT)
    TARN_PARAMETER_RATIO_COLUMNS(TARN_SET_RATIO)
#undef TARN_SET_TEXT
#undef TARN_SET_RATIO
}

TestSupport::MessageSpy::MessageSpy()
{
    // The handler holds this spy's address, so the spy must stay alive while it is installed.
    // Plain messages return before the queue is touched, which keeps the answers in step with the
    // Yes/No questions.
    Seams::setMessageHandler([this](const Seams::MessageRequest &r) {
        shown << r;
        if (!r.yesNo)
            return true;
        return answers.isEmpty() ? true : answers.takeFirst();
    });
    Seams::setQuestionHandler([this](const Seams::MessageRequest &r) {
        shown << r;
        return choices.isEmpty() ? Seams::Answer::Cancel : choices.takeFirst();
    });
}
TestSupport::MessageSpy::~MessageSpy()
{
    // Clearing leaves no handler at all, not an earlier spy's, so use one spy of a kind at a time.
    Seams::setMessageHandler({});
    Seams::setQuestionHandler({});
}

QStringList TestSupport::MessageSpy::texts() const
{
    QStringList t;
    for (const auto &r : shown)
        t << r.text;
    return t;
}

TestSupport::ModalSpy::ModalSpy()
{
    Seams::setModalHandler([this](QWidget *w) {
        shown << w->objectName();
        if (script.isEmpty())
            return 0;
        // Taken off the queue before it runs, so that a window opened from inside the handler gets
        // the next script. A window without a script returns 0, the value of QDialog::Rejected.
        auto f = script.takeFirst();
        return f(w);
    });
}
TestSupport::ModalSpy::~ModalSpy() { Seams::setModalHandler({}); }

TestSupport::QuitSpy::QuitSpy()
{
    Seams::setQuitHandler([this] { ++count; });
}
TestSupport::QuitSpy::~QuitSpy() { Seams::setQuitHandler({}); }

TestSupport::FileSpy::FileSpy()
{
    Seams::setFileHandler([this](const Seams::FileRequest &r) {
        requests << r;
        // The filter queue moves only for requests that offer a filter, so its entries need not
        // match the file answers one to one.
        if (r.selectedFilter && !filterAnswers.isEmpty())
            *r.selectedFilter = filterAnswers.takeFirst();
        return answers.isEmpty() ? QString() : answers.takeFirst();
    });
}
TestSupport::FileSpy::~FileSpy() { Seams::setFileHandler({}); }

TestSupport::Workstation::Workstation(const QString &name, const QString &locator) : m_name(name)
{
    // Qt keeps connections in one program-wide list by name, so each live workstation needs its
    // own name. The locator must parse, as the result is dereferenced.
    m_db = Db::openRaw(m_name, *Locator::parse(locator));
}

TestSupport::Workstation::~Workstation()
{
    // The order matters: Qt complains that a connection is still in use if a handle exists when it
    // is removed. Copies obtained from db() must be gone by then too.
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

void TestSupport::useWubiCodes(const QList<QPair<QString, QString>> &codes)
{
    Sql::exec(QStringLiteral("DELETE FROM ChinaWbM"));
    for (const auto &[character, code] : codes)
        Sql::exec(QStringLiteral("INSERT INTO ChinaWbM (CH_HZ, CH_WBJM) VALUES (?, ?)"), {character, code});
    // Dropped last, so that codes cached from the old rows are not used with the new ones.
    InvalidateWubiCache();
}

std::vector<QString> TestSupport::RunOnWorkstations(const QString &locator, int count,
                                                    const std::function<void(int, const QString &)> &work)
{
    // Sized before the threads start, so each thread writes its own slot without a lock.
    std::vector<QString> errors(static_cast<size_t>(count));
    std::latch start(count);
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t) {
        // The station is made and destroyed inside the thread, because a Qt database connection
        // belongs to the thread that opened it. `work` may throw only DbError; another exception
        // would end the program.
        threads.emplace_back([&, t] {
            bool waited = false;
            try {
                const Workstation station(QStringLiteral("workstation_%1").arg(t), locator);
                start.arrive_and_wait();
                waited = true;
                work(t, station.name());
            } catch (const DbError &e) {
                errors[size_t(t)] = e.text();
            }
            // A thread whose connection failed never reached the latch. It counts down here,
            // otherwise the others would wait for ever.
            if (!waited)
                start.count_down();
        });
    }
    // The threads refer to locals of this function, so it must not return before they have ended.
    for (auto &th : threads)
        th.join();
    return errors;
}

QByteArray TestSupport::ZipEntry(const QString &path, const char *name)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) == 0) {
        if (zip_file_t *f = zip_fopen(z, name, 0)) {
            // The buffer takes the unpacked size, then shrinks to what was read; a failed read
            // (negative) leaves it empty.
            out.resize(qsizetype(st.size));
            const zip_int64_t n = zip_fread(f, out.data(), st.size);
            out.resize(n < 0 ? 0 : qsizetype(n));
            zip_fclose(f);
        }
    }
    zip_close(z);
    return out;
}

QString TestSupport::inputText(QWidget *form, const QString &name)
{
    // Tries the drop-down box first; with neither kind present, child stops the program.
    if (auto *c = form->findChild<QComboBox *>(name))
        return c->currentText();
    return child<QLineEdit>(form, name)->text();
}

void TestSupport::setInput(QWidget *form, const QString &name, const QString &text)
{
    if (auto *c = form->findChild<QComboBox *>(name)) {
        // Works on editable boxes only; Qt ignores edit text for the others.
        c->setEditText(text);
        return;
    }
    child<QLineEdit>(form, name)->setText(text);
}

void TestSupport::typeInput(QWidget *form, const QString &name, const QString &text)
{
    auto *e = child<QLineEdit>(form, name);
    e->setFocus();
    e->clear();
    bool latin = true;
    // One character beyond 127 switches the whole text to setText, which does not emit textEdited.
    // "A1" is typed as two keys, "A型" is set at once.
    for (const QChar ch : text)
        latin = latin && ch.unicode() < 128;
    if (latin)
        QTest::keyClicks(e, text);
    else
        e->setText(text);
}

void TestSupport::clickButton(QWidget *form, const QString &name)
{
    QTest::mouseClick(child<QAbstractButton>(form, name), Qt::LeftButton);
}

QString TestSupport::captionOf(QWidget *form, const QString &name)
{
    auto *box = child<QWidget>(form, name);
    // Climbs from the box's parent outwards and searches the grids below each ancestor. The first
    // grid holding the box decides: at row 2, column 3 the label is expected at row 2, column 2,
    // and a box in column 0 has no caption.
    for (QWidget *w = box->parentWidget(); w; w = w->parentWidget()) {
        for (QGridLayout *g : w->findChildren<QGridLayout *>()) {
            const int i = g->indexOf(box);
            if (i < 0)
                continue;
            int row, col, rows, cols;
            g->getItemPosition(i, &row, &col, &rows, &cols);
            QLayoutItem *left = col > 0 ? g->itemAtPosition(row, col - 1) : nullptr;
            auto *label = left ? qobject_cast<QLabel *>(left->widget()) : nullptr;
            return label ? label->text() : QString();
        }
    }
    return QString();
}

qint64 TestSupport::issueCard(const QString &kh, const QString &amount, const QDate &day, bool counted)
{
    CardIssue c;
    c.kh = kh;
    c.je = Decimal::fromString(amount);
    c.fkrq = day;
    c.counted = counted;
    if (MemberCardOps::issue(c) != MemberCardOps::IssueOutcome::Issued)
        qFatal("card not issued");
    // Looked up again by number, since issue reports only an outcome.
    return CardLedger::find(kh)->id;
}

QString TestSupport::refusalOf(const std::function<void()> &run)
{
    // Only DbError counts as a refusal; other exceptions pass on to the caller.
    try {
        run();
    } catch (const DbError &e) {
        return e.text();
    }
    return {};
}

QString TestSupport::rowsText(const QString &sql, const QVariantList &values)
{
    SqlQuery q;
    q.run(sql, values);
    QStringList rows;
    while (q.next()) {
        QStringList columns;
        for (int i = 0; i < q.raw().record().count(); ++i)
            columns << q.text(i);
        rows << columns.join(u'|');
    }
    return rows.join(u'\n');
}

QString TestSupport::tablesText(const QStringList &tables)
{
    QString out;
    // Names go straight into the SQL, and each table needs an id column. An empty table still
    // leaves its heading, so ZYGL003 without rows gives "ZYGL003:", a line break and an empty
    // line.
    for (const QString &t : tables)
        out += t + QStringLiteral(":\n") + rowsText(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(t)) + u'\n';
    return out;
}

QString TestSupport::writeDeskConfig()
{
    // The process id keeps test programs running side by side from sharing a file. It can be read
    // before a QApplication exists, which runOnDesk relies on.
    const QString config = QDir::temp().filePath(QStringLiteral("tarn_desk_%1.json").arg(QCoreApplication::applicationPid()));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(R"({"windowFrameMargins": true, "screens": [{"name": "desk", "x": 0, "y": 0, "width": 1366, "height": 728,
               "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    return config;
}

QString TestSupport::leaveLockToStoppedProgram(const QString &lockKey, int silentSeconds)
{
    const QString session = QStringLiteral("stopped-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The time is stored as text. With the clock at 09:00:00 and 90 silent seconds, last_seen
    // reads 08:58:30.
    Sql::exec("INSERT INTO tarn_session (id, myip, last_seen) VALUES (?, '10.0.0.9', ?)",
              {session, Clock::now().addSecs(-silentSeconds).toString("yyyy-MM-dd hh:mm:ss")});
    // Exactly one row must change, so the test has to take the lock under the current login before
    // calling this.
    if (Sql::exec("UPDATE TempTable SET session_id = ?, myip = '10.0.0.9' WHERE ywdh = ? AND SOFT_ZFDMC = ?",
                  {session, lockKey, LoginContext().ShopCode})
        != 1)
        qFatal("no lock of %s to leave behind", qPrintable(lockKey));
    return session;
}
