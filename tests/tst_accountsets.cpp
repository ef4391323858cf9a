// Account sets: creating, renaming and dropping sets on the screen
// "系统帐套", driven offscreen, with the databases checked afterwards.
#include "TestSupport.h"

#include "shell/LoginOps.h"
#include "shell/TForm_xtzt.h"
#include "shell/admin/AccountSetOps.h"
#include "shell/admin/TForm_sjwh_xtzt.h"
#include "core/common/LoginContext.h"
#include "core/data/Db.h"
#include "core/data/Migrations.h"
#include "core/data/Settings.h"
#include "core/data/TData.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace TestSupport;

namespace {

// Asks for the database itself and not for its FZ001 row, so a test can tell an orphan database
// from an orphan row. The parse result is dereferenced unchecked, so the locator must be well
// formed.
bool exists(const QString &locator)
{
    return Db::databaseExists(*Locator::parse(locator));
}

// The built-in set has a row too, so a fresh environment gives 1, and 2 after one creation.
int rows()
{
    return Sql::scalar("SELECT COUNT(*) FROM FZ001", {}, Db::kConnZt).toInt();
}

// Goes through listAccountSets() and not through plain SQL, so ljc comes back as a full locator
// although the column holds a bare name for created sets. With no match the caller gets a default
// AccountSet, and its comparison with an expected name then fails.
AccountSet rowOf(const QString &sjk)
{
    for (const AccountSet &s : LoginOps::listAccountSets()) {
        if (s.sjk == sjk)
            return s;
    }
    return {};
}

void click(QWidget *w, const char *name)
{
    QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
}

// Moves only the current index, which is what the delete button acts on. Renaming needs
// doubleClickRow() instead. Row 0 is the built-in set and row 1 the first set added after it.
void setCurrentRow(QWidget *w, int row)
{
    auto *grid = child<QTableView>(w, "GridEh_xtzt");
    grid->setCurrentIndex(grid->model()->index(row, 0));
}

void doubleClickRow(QWidget *w, int row)
{
    auto *grid = child<QTableView>(w, "GridEh_xtzt");
    setCurrentRow(w, row);
    // visualRect() gives viewport coordinates, so the clicks must go to grid->viewport() and not
    // to the grid. The view has to be laid out by then, which is why rename() first waits for the
    // window to be exposed.
    const QRect r = grid->visualRect(grid->model()->index(row, 0));
    // A double click is a press and release followed by a second press.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

// A trigger that makes every insert into FZ001 fail, on either engine.
void breakAccountSetInserts()
{
    // PostgreSQL triggers can only call a function, while SQLite takes the body inline. Both raise
    // the same text, which createIsAllOrNothing() looks for in the message shown to the user.
    if (onPostgres()) {
        Sql::exec("CREATE FUNCTION fz001_refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused by test'; END; $$ LANGUAGE plpgsql",
                  {}, Db::kConnZt);
        Sql::exec("CREATE TRIGGER tr_fz001_refuse BEFORE INSERT ON FZ001 FOR EACH ROW EXECUTE FUNCTION fz001_refuse()", {}, Db::kConnZt);
    } else {
        // RAISE(ABORT) makes the insert fail and undoes that statement, but leaves an open
        // transaction to the caller, so any wider cleanup has to come from the code under test.
        Sql::exec("CREATE TRIGGER tr_fz001_refuse BEFORE INSERT ON FZ001 BEGIN SELECT RAISE(ABORT, 'refused by test'); END", {},
                  Db::kConnZt);
    }
}

} // namespace

// The tests that press buttons build a FreshDatabase, name the databases they may create with
// alsoDrop(), put a MessageSpy in place of the message boxes and then drive the form. Results are
// compared in up to three places: the message text, the rows of FZ001 and the existence of the
// database. Yes/no questions are answered from msgs.answers, which must be filled before the
// click.
class TestAccountSets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }
    // Runs before each test function and each data row. createUpToTheLimit() expects this moment
    // as "2024-03-01 14:05:09" in sj; the one-digit month, day, minute and second would reveal
    // missing zero padding.
    void init() { Clock::setFixed(QDateTime(QDate(2024, 3, 1), QTime(14, 5, 9))); }
    void cleanup() { Clock::clearFixed(); }

    // The number is the row count, but at least 1. The built-in row is counted, so with it alone
    // the first new set is TARNDB1, and with two rows the next is TARNDB2.
    void databaseNameRule_data()
    {
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty list") << 0 << "TARNDB1";
        QTest::newRow("built-in set only") << 1 << "TARNDB1";
        QTest::newRow("two rows") << 2 << "TARNDB2";
        QTest::newRow("four rows") << 4 << "TARNDB4";
    }
    void databaseNameRule()
    {
        QFETCH(int, rowCount);
        QFETCH(QString, name);
        QCOMPARE(AccountSetOps::databaseNameFor(rowCount), name);
    }

    // The new locator keeps the place of the built-in one and changes only the database name. For
    // SQLite that is the folder and the .db ending; for PostgreSQL the host and port, with the
    // name in lower case, so TARNDB2 becomes tarndb2.
    void locatorRule_data()
    {
        QTest::addColumn<QString>("builtin");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("locator");
        QTest::newRow("sqlite") << "sqlite:Data/TARNDB.db" << "TARNDB1" << "sqlite:Data/TARNDB1.db";
        QTest::newRow("sqlite, absolute") << "sqlite:/srv/tarn/TARNDB.db" << "TARNDB3" << "sqlite:/srv/tarn/TARNDB3.db";
        QTest::newRow("postgresql") << "postgresql://db.local:5432/tarndb" << "TARNDB2" << "postgresql://db.local:5432/tarndb2";
    }
    void locatorRule()
    {
        QFETCH(QString, builtin);
        QFETCH(QString, database);
        QFETCH(QString, locator);
        InstallSettings &s = InstallSettings::instance();
        const QString saved = s.value("Database/builtin");
        s.setValue("Database/builtin", builtin);
        const QString got = AccountSetOps::locatorFor(database);
        // The setting is put back before the comparison because a failing QCOMPARE returns at
        // once, and InstallSettings is shared with the tests that follow.
        s.setValue("Database/builtin", saved);
        QCOMPARE(got, locator);
    }

    // TARNDB1 to TARNDB4, then the list is full; every new set is a working
    // database with the program's schema that the built-in administrator can
    // log into from the chooser.
    void createUpToTheLimit()
    {
        FreshDatabase fdb;
        // Both users are added while the fresh database is the business one. After the switch to
        // TARNDB2 further down, admin can log in with the same password and 张三 cannot.
        addUser({"admin", "root-pw", "", "MORVIX", "", "N", "Y"});
        addUser({"张三", "pw-1", ""});
        MessageSpy msgs;
        TForm_sjwh_xtzt w;
        w.show();
        QCOMPARE(w.sets().size(), 1);
        auto *ztm = child<QLineEdit>(&w, "ztm");
        // Pass i starts with i rows and ends with i + 1. In pass 3, for instance, three rows lead
        // to the name TARNDB3 and the form then lists four sets.
        for (int i = 1; i <= 4; ++i) {
            const QString sjk = "TARNDB" + QString::number(i);
            // Registered before the click, so a comparison that fails halfway does not leave the
            // new database behind.
            fdb.alsoDrop(AccountSetOps::locatorFor(sjk));
            ztm->setText("分店" + QString::number(i));
            click(&w, "Btn_dl");
            QCOMPARE(msgs.lastText(), QString("帐套创建成功!"));
            // The box is emptied after a success, so a second click would not create another set
            // of the same name.
            QCOMPARE(ztm->text(), QString());
            QCOMPARE(w.sets().size(), 1 + i);
            const AccountSet s = rowOf(sjk);
            QCOMPARE(s.ztm, "分店" + QString::number(i));
            QCOMPARE(s.ljc, AccountSetOps::locatorFor(sjk));
            QCOMPARE(s.sj, QString("2024-03-01 14:05:09"));
            QCOMPARE(s.bs, QString("N"));
            QCOMPARE(s.sfsy, QString("N"));
            QVERIFY(exists(s.ljc));
        }
        ztm->setText("分店5");
        click(&w, "Btn_dl");
        QCOMPARE(msgs.lastText(), QString("最多只能新增三个帐套!"));
        // Five is the built-in row plus the four created above; the refused attempt adds none.
        QCOMPARE(rows(), 5);
        // Registered although no such database is expected, in case the refusal fails and one is
        // made after all.
        fdb.alsoDrop(AccountSetOps::locatorFor("TARNDB5"));
        QVERIFY(!exists(AccountSetOps::locatorFor("TARNDB5")));

        // The chooser lists the new sets, and picking one opens its database.
        MessageSpy chooserMsgs;
        TForm_xtzt chooser;
        QVERIFY(chooser.FormShow());
        QCOMPARE(chooser.sets().size(), 5);
        const AccountSet set2 = rowOf("TARNDB2");
        LoginOps::pickAccountSet(set2);
        QVERIFY(TData::isCurrentBusiness(set2.ljc));
        {
            // The inner block ends the life of this handle before Db::open() is called on the same
            // connection below. Qt wants no QSqlDatabase copy alive when a connection is removed.
            QSqlDatabase conn = Db::database();
            QCOMPARE(Migrations::currentVersion(conn), Migrations::latestVersion());
        }
        QVERIFY(LoginOps::authenticate("admin", "root-pw").has_value());
        QVERIFY(!LoginOps::authenticate("张三", "pw-1").has_value()); // ordinary users stay in their set
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH001").toInt(), 1); // seed rows of the schema
        // Puts the business connection back on the fresh database, so TARNDB2 is no longer held
        // open when the databases are cleaned up. dropInUseFails() shows that an open one cannot
        // be dropped.
        Db::open(Db::kConn, fdb.locator());
    }

    // Blanks count only for deciding whether the name is empty; the name is stored exactly as
    // typed. The row with quotes would break an insert that pasted the name into its SQL text.
    void createNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("created");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("leading and trailing blanks kept") << "  前后 " << true;
        QTest::newRow("quotes") << "O'Brien \"店\"" << true;
    }
    void createNames()
    {
        QFETCH(QString, typed);
        QFETCH(bool, created);
        FreshDatabase fdb;
        fdb.alsoDrop(AccountSetOps::locatorFor("TARNDB1"));
        MessageSpy msgs;
        TForm_sjwh_xtzt w;
        w.show();
        child<QLineEdit>(&w, "ztm")->setText(typed);
        click(&w, "Btn_dl");
        if (created) {
            QCOMPARE(msgs.texts(), QStringList({"帐套创建成功!"}));
            QCOMPARE(rowOf("TARNDB1").ztm, typed);
        } else {
            QCOMPARE(msgs.texts(), QStringList({"[帐套名称]不能为空!"}));
            QCOMPARE(rows(), 1);
            QVERIFY(!exists(AccountSetOps::locatorFor("TARNDB1")));
        }
    }

    // A database of the next name that is already there without a row (a
    // creation that was killed, another workstation) is left alone and does
    // not block creation: the set takes the next free name.
    void createTakesTheNextFreeNameAndLeavesLeftoversAlone_data()
    {
        QTest::addColumn<bool>("withSchema");
        QTest::newRow("killed before the schema") << false;
        QTest::newRow("killed before the row") << true;
    }
    void createTakesTheNextFreeNameAndLeavesLeftoversAlone()
    {
        QFETCH(bool, withSchema);
        FreshDatabase fdb;
        const QString taken = AccountSetOps::locatorFor("TARNDB1");
        fdb.alsoDrop(taken);
        fdb.alsoDrop(AccountSetOps::locatorFor("TARNDB2"));
        // Leaves a bare database under the name that one existing row would lead to, without
        // adding a row to FZ001.
        Db::createDatabase(*Locator::parse(taken));
        if (withSchema) {
            // addUser() writes to the business connection, so that connection visits the leftover
            // database and returns to the fresh one before the form is built.
            Db::open(Db::kConn, taken);
            addUser({"原有用户", "pw", ""});
            Db::open(Db::kConn, fdb.locator());
        }

        MessageSpy msgs;
        TForm_sjwh_xtzt w;
        w.show();
        child<QLineEdit>(&w, "ztm")->setText("新帐套");
        click(&w, "Btn_dl");
        QCOMPARE(msgs.texts(), QStringList({"帐套创建成功!"}));
        QCOMPARE(rows(), 2);
        const AccountSet s = rowOf("TARNDB2");
        QCOMPARE(s.ztm, QString("新帐套"));
        QCOMPARE(s.ljc, AccountSetOps::locatorFor("TARNDB2"));
        // The column holds the bare name, while rowOf() returned the full locator for the same
        // row. The two forms must not be mixed when ljc is read by plain SQL.
        QCOMPARE(Sql::scalar("SELECT ljc FROM FZ001 WHERE sjk = 'TARNDB2'", {}, Db::kConnZt).toString(), QString("TARNDB2"));
        QVERIFY(exists(s.ljc));
        QVERIFY(exists(taken));
        if (withSchema) {
            Db::open(Db::kConn, taken);
            // The old user is still there, so the leftover was neither adopted nor overwritten.
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH004 WHERE yhmc = '原有用户'").toInt(), 1);
            Db::open(Db::kConn, fdb.locator());
        }
    }

    // A failure after the database was made removes it again: no orphan
    // database and no row.
    void createIsAllOrNothing()
    {
        FreshDatabase fdb;
        const QString target = AccountSetOps::locatorFor("TARNDB1");
        fdb.alsoDrop(target);
        // The trigger blocks only the row, so the attempt gets past making the database and fails
        // at the insert, where there is something to undo.
        breakAccountSetInserts();
        MessageSpy msgs;
        TForm_sjwh_xtzt w;
        w.show();
        child<QLineEdit>(&w, "ztm")->setText("新帐套");
        click(&w, "Btn_dl");
        QVERIFY(msgs.lastText().startsWith("帐套创建失败!"));
        QVERIFY(msgs.lastText().contains("refused by test"));
        QCOMPARE(rows(), 1);
        QVERIFY(!exists(target));

        // Nothing of the failure is in the way of the next creation.
        Sql::exec("DROP TRIGGER tr_fz001_refuse" + QString(onPostgres() ? " ON FZ001" : ""), {}, Db::kConnZt);
        msgs.shown.clear();
        // The name is not typed again. It must still be in the box after the failure, or this
        // click would end in the empty-name message.
        click(&w, "Btn_dl");
        QCOMPARE(msgs.texts(), QStringList({"帐套创建成功!"}));
        QCOMPARE(rows(), 2);
        QVERIFY(exists(rowOf("TARNDB1").ljc));
    }

    void rename()
    {
        FreshDatabase fdb;
        fdb.alsoDrop(AccountSetOps::locatorFor("TARNDB1"));
        const AccountSet created = AccountSetOps::create("旧名").set;
        MessageSpy msgs;
        TForm_sjwh_xtzt w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *ztm = child<QLineEdit>(&w, "ztm");

        // Typing a name is not enough: until a row has been double-clicked no set is selected, and
        // the button changes nothing.
        ztm->setText("新名");
        click(&w, "RzBitBtn1");
        QCOMPARE(msgs.texts(), QStringList({"请双击网格中的数据选择您要修改的帐套!"}));
        QCOMPARE(rowOf("TARNDB1").ztm, QString("旧名"));

        doubleClickRow(&w, 1);
        QCOMPARE(w.selectedSet(), QString::number(created.id));
        QCOMPARE(ztm->text(), QString("旧名"));

        msgs.shown.clear();
        // The blank name is refused without losing the selection, so the next rename works without
        // another double click.
        ztm->setText("  ");
        click(&w, "RzBitBtn1");
        QCOMPARE(msgs.texts(), QStringList({"[帐套名称]不能为空!"}));

        msgs.shown.clear();
        ztm->setText(" 新名 ");
        click(&w, "RzBitBtn1");
        QCOMPARE(msgs.texts(), QStringList({"[帐套名称]修改成功!"}));
        const AccountSet renamed = rowOf("TARNDB1");
        QCOMPARE(renamed.ztm, QString(" 新名 "));
        QCOMPARE(renamed.ljc, created.ljc); // only the name changes
        QCOMPARE(w.sets().at(1).ztm, QString(" 新名 "));
        // Selection and text survive the reload of the grid. The last step relies on this, as it
        // renames again without choosing a row.
        QCOMPARE(w.selectedSet(), QString::number(created.id));
        QCOMPARE(ztm->text(), QString(" 新名 "));

        // The row went away meanwhile (another workstation): no success.
        Sql::exec("DELETE FROM FZ001 WHERE id = ?", {created.id}, Db::kConnZt);
        msgs.shown.clear();
        ztm->setText("再改");
        click(&w, "RzBitBtn1");
        // An update that finds no row counts as a failure, even though the statement itself raises
        // no error.
        QCOMPARE(msgs.texts(), QStringList({"帐套修改失败!"}));
        QCOMPARE(rows(), 1);
    }

    // Either sign is enough by itself: the name TARNDB without the mark, or the mark Y on another
    // name.
    void dropRefusesTheBuiltInSet_data()
    {
        QTest::addColumn<QString>("sjk");
        QTest::addColumn<QString>("bs");
        QTest::newRow("by database name") << "TARNDB" << "N";
        QTest::newRow("by mark") << "TARNDB8" << "Y";
    }
    void dropRefusesTheBuiltInSet()
    {
        QFETCH(QString, sjk);
        QFETCH(QString, bs);
        FreshDatabase fdb;
        const QString other = newDatabaseLocator("marked");
        fdb.alsoDrop(other);
        // The row points to a real database, so the refusal cannot come from a missing one, and
        // its survival can be checked.
        createDatabaseWithSchema(other);
        Sql::exec("DELETE FROM FZ001", {}, Db::kConnZt);
        Sql::exec("INSERT INTO FZ001 (ztm, sjk, ljc, sj, bs) VALUES ('内置', ?, ?, '', ?)", {sjk, other, bs}, Db::kConnZt);
        MessageSpy msgs;
        TForm_sjwh_xtzt w;
        w.show();
        setCurrentRow(&w, 0);
        click(&w, "RzBitBtn2");
        // No answer is queued and this is the only message, so the refusal comes before the
        // confirmation question.
        QCOMPARE(msgs.texts(), QStringList({"此帐套为系统内置帐套,不能删除!"}));
        QCOMPARE(rows(), 1);
        QVERIFY(exists(other));
    }

    void drop()
    {
        FreshDatabase fdb;
        fdb.alsoDrop(AccountSetOps::locatorFor("TARNDB1"));
        const AccountSet set = AccountSetOps::create("分店").set;
        QVERIFY(exists(set.ljc));
        MessageSpy msgs;
        TForm_sjwh_xtzt w;
        w.show();
        setCurrentRow(&w, 1);

        // Answering no must leave both the row and the database; the same set is then dropped with
        // yes.
        msgs.answers << false;
        click(&w, "RzBitBtn2");
        QCOMPARE(msgs.texts(), QStringList({"删除帐套后,帐套内的数据将不能恢复,您确认要删除此帐套吗?"}));
        QVERIFY(msgs.shown.last().yesNo);
        QCOMPARE(rows(), 2);
        QVERIFY(exists(set.ljc));

        msgs.shown.clear();
        msgs.answers << true;
        setCurrentRow(&w, 1);
        click(&w, "RzBitBtn2");
        QCOMPARE(msgs.texts(), QStringList({"删除帐套后,帐套内的数据将不能恢复,您确认要删除此帐套吗?", "帐套删除成功!"}));
        QCOMPARE(rows(), 1);
        QCOMPARE(w.sets().size(), 1);
        QVERIFY(!exists(set.ljc));
        // SQLite may keep side files next to the database. They must go too, because the name
        // TARNDB1 is used again and a stale journal or log could be taken for part of the new
        // database.
        if (!onPostgres()) {
            const QString file = Locator::parse(set.ljc)->absolutePath();
            for (const char *suffix : {"", "-wal", "-shm", "-journal"})
                QVERIFY(!QFileInfo::exists(file + suffix));
        }
    }

    // While a database is open elsewhere it stays, and so does its row.
    void dropInUseFails()
    {
        FreshDatabase fdb;
        fdb.alsoDrop(AccountSetOps::locatorFor("TARNDB1"));
        const AccountSet set = AccountSetOps::create("分店").set;
        // A second named connection stands in for another user of the database.
        Db::open("elsewhere", set.ljc);
        MessageSpy msgs;
        msgs.answers << true;
        TForm_sjwh_xtzt w;
        w.show();
        setCurrentRow(&w, 1);
        click(&w, "RzBitBtn2");
        QVERIFY(msgs.lastText().startsWith("帐套删除失败!"));
        QCOMPARE(rows(), 2);
        QVERIFY(exists(set.ljc));
        // The other connection still reads its seed row, so the failed attempt did not damage the
        // data.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH001", {}, "elsewhere").toInt(), 1);

        // Closing the connection is the only change before the second attempt, so its success
        // shows that the open connection was the obstacle.
        Db::close("elsewhere");
        msgs.shown.clear();
        msgs.answers << true;
        setCurrentRow(&w, 1);
        click(&w, "RzBitBtn2");
        QCOMPARE(msgs.lastText(), QString("帐套删除成功!"));
        QCOMPARE(rows(), 1);
        QVERIFY(!exists(set.ljc));
    }

    // A row whose database is already gone is removed, so no row is left
    // pointing at nothing.
    void dropWithDatabaseAlreadyGone()
    {
        FreshDatabase fdb;
        fdb.alsoDrop(AccountSetOps::locatorFor("TARNDB1"));
        const AccountSet set = AccountSetOps::create("分店").set;
        // Removes the database behind the form's back while its row stays in FZ001.
        Db::dropDatabase(*Locator::parse(set.ljc));
        MessageSpy msgs;
        msgs.answers << true;
        TForm_sjwh_xtzt w;
        w.show();
        setCurrentRow(&w, 1);
        click(&w, "RzBitBtn2");
        QCOMPARE(msgs.lastText(), QString("帐套删除成功!"));
        QCOMPARE(rows(), 1);
    }

    // Whatever a row says, the database the program is on is never dropped.
    void dropNeverTakesTheLiveDatabase()
    {
        FreshDatabase fdb;
        // The row has an ordinary name and no built-in mark, so only a comparison of its ljc with
        // the live database can stop the drop.
        Sql::exec("INSERT INTO FZ001 (ztm, sjk, ljc, sj) VALUES ('错误', 'TARNDB9', ?, '')", {fdb.locator()}, Db::kConnZt);
        MessageSpy msgs;
        msgs.answers << true;
        TForm_sjwh_xtzt w;
        w.show();
        setCurrentRow(&w, 1);
        click(&w, "RzBitBtn2");
        QVERIFY(msgs.lastText().startsWith("帐套删除失败!"));
        QCOMPARE(rows(), 2);
        QVERIFY(exists(fdb.locator()));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH001").toInt(), 1);
    }

private:
    // Opening is what brings the schema in, as createDatabase() alone leaves the database bare.
    // The connection is closed again so that it does not hold the database open.
    static void createDatabaseWithSchema(const QString &locator)
    {
        Db::createDatabase(*Locator::parse(locator));
        Db::open("schema_only", locator);
        Db::close("schema_only");
    }
};

QTEST_MAIN(TestAccountSets)
#include "tst_accountsets.moc"
