// The data layer on the engine of this run: schema migrations, the
// transaction guard, query errors, LIKE escaping and locators.
#include "TestSupport.h"

#include "core/data/Db.h"
#include "core/data/Migrations.h"
#include "core/data/Settings.h"
#include "core/data/TData.h"
#include "core/data/Transaction.h"

#include <QTest>

using namespace TestSupport;

class TestDataLayer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }

    void migrationsApplyOnce()
    {
        FreshDatabase fdb;
        QSqlDatabase db = Db::database(Db::kConn);
        QCOMPARE(Migrations::currentVersion(db), Migrations::latestVersion());
        const int rows = Sql::scalar("SELECT COUNT(*) FROM schema_version").toInt();
        QCOMPARE(rows, Migrations::all().size());
        // A second start applies nothing.
        QCOMPARE(Migrations::apply(db), 0);
        Db::open(Db::kConn, fdb.locator());
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM schema_version").toInt(), rows);
        // The built-in account set is recorded once.
        TData::openBuiltin();
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM FZ001 WHERE sjk = 'TARNDB'", {}, Db::kConnZt).toInt(), 1);
        QCOMPARE(Sql::scalar("SELECT bs FROM FZ001", {}, Db::kConnZt).toString(), QString("Y"));
    }

    void splitStatements()
    {
        const QString text = "CREATE TABLE a (x TEXT);\n-- comment;\n-- @sqlite\nCREATE INDEX s ON a(x);\n-- @end\n"
                             "-- @postgresql\nCREATE INDEX p ON a(x);\n-- @end\nINSERT INTO a VALUES ('1;2');\n";
        QCOMPARE(Migrations::splitStatements(text, true),
                 QStringList({"CREATE TABLE a (x TEXT);", "CREATE INDEX s ON a(x);", "INSERT INTO a VALUES ('1;2');"}));
        QCOMPARE(Migrations::splitStatements(text, false),
                 QStringList({"CREATE TABLE a (x TEXT);", "CREATE INDEX p ON a(x);", "INSERT INTO a VALUES ('1;2');"}));
    }

    void transactionRollsBackOnError()
    {
        FreshDatabase fdb;
        try {
            Transaction tx;
            Sql::exec("INSERT INTO SJWH005 (ms) VALUES (?)", {"first"});
            Sql::exec("INSERT INTO no_such_table (x) VALUES (1)");
            tx.commit();
            QFAIL("the failing statement must raise");
        } catch (const DbError &e) {
            QVERIFY(!e.text().isEmpty());
        }
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005").toInt(), 0);
        {
            Transaction tx;
            Sql::exec("INSERT INTO SJWH005 (ms) VALUES (?)", {"kept"});
            tx.commit();
        }
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005").toString(), QString("kept"));
    }

    void innerFailureAbortsOuter()
    {
        FreshDatabase fdb;
        Transaction outer;
        Sql::exec("INSERT INTO SJWH005 (ms) VALUES ('a')");
        try {
            Transaction inner;
            throw DbError("inner step failed");
        } catch (const DbError &) {
        }
        QVERIFY_THROWS_EXCEPTION(DbError, outer.commit());
    }

    void earlyReturnRollsBack()
    {
        FreshDatabase fdb;
        {
            Transaction tx;
            Sql::exec("INSERT INTO SJWH005 (ms) VALUES ('lost')");
        }
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005").toInt(), 0);
        QVERIFY(!Transaction::active());
    }

    void boundValuesAreNotSql()
    {
        FreshDatabase fdb;
        const QString evil = "x'); DELETE FROM FZ001; --";
        Sql::exec("INSERT INTO SJWH005 (ms) VALUES (?)", {evil});
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005").toString(), evil);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM FZ001", {}, Db::kConnZt).toInt(), 1);
    }

    void likeEscapes()
    {
        FreshDatabase fdb;
        for (const QString &ms : QStringList{"100%", "100 pct", "a_b", "axb"})
            Sql::exec("INSERT INTO SJWH005 (ms) VALUES (?)", {ms});
        auto count = [](const QString &typed) {
            return Sql::scalar("SELECT COUNT(*) FROM SJWH005 WHERE ms LIKE ? ESCAPE '\\'",
                               {"%" + Sql::likeEscape(typed) + "%"}).toInt();
        };
        QCOMPARE(count("%"), 1);
        QCOMPARE(count("_"), 1);
        QCOMPARE(count("a"), 2);
    }

    void numberedMarks_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("numbered");
        QTest::newRow("plain") << "a = ? AND b = ?" << "a = $1 AND b = $2";
        QTest::newRow("quoted text keeps its mark") << "a LIKE '?x' AND b = ?" << "a LIKE '?x' AND b = $1";
        QTest::newRow("quoted name keeps its mark") << "\"c?\" = ? OR d IN (?,?)" << "\"c?\" = $1 OR d IN ($2,$3)";
        QTest::newRow("doubled quote in text") << "a = 'it''s?' AND b = ?" << "a = 'it''s?' AND b = $1";
        QTest::newRow("escape clause") << "a LIKE ? ESCAPE '\\'" << "a LIKE $1 ESCAPE '\\'";
        QTest::newRow("none") << "SELECT 1" << "SELECT 1";
    }
    void numberedMarks()
    {
        QFETCH(QString, sql);
        QFETCH(QString, numbered);
        QCOMPARE(Sql::numberedMarks(sql), numbered);
    }

    void decimalsRoundTrip()
    {
        FreshDatabase fdb;
        Sql::exec("INSERT INTO SJWH003 (SOFT_ZFDMC, bl_xsdj) VALUES ('MORVIX', ?)", {Decimal::fromString("1.2345").toVariant()});
        SqlQuery q;
        q.run("SELECT bl_xsdj FROM SJWH003 WHERE bl_xsdj IS NOT NULL");
        QVERIFY(q.next());
        QCOMPARE(q.dec(0), Decimal::fromString("1.2345"));
    }

    void moneyDivisionIsDecimal()
    {
        // Whole amounts must not turn a division into an integer division.
        FreshDatabase fdb;
        Sql::exec("INSERT INTO SJWH003 (SOFT_ZFDMC, bl_xsdj, bl_ycdj) VALUES ('MORVIX', ?, ?)", {QString("110"), QString("20")});
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT ROUND(bl_xsdj / bl_ycdj, 4) FROM SJWH003 WHERE bl_ycdj IS NOT NULL")), Decimal::fromString("5.5"));
    }

    void queryErrorCarriesDatabaseText()
    {
        FreshDatabase fdb;
        try {
            Sql::exec("SELECT nonexistent_column FROM FZ001", {}, Db::kConnZt);
            QFAIL("must raise");
        } catch (const DbError &e) {
            QVERIFY2(e.text().contains("nonexistent_column"), qPrintable(e.text()));
        }
    }

    void locators_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("sqlite") << "sqlite:Data/TARNDB1.db" << true << "sqlite:Data/TARNDB1.db";
        QTest::newRow("pg") << "postgresql://db.local:5433/tarndb1" << true << "postgresql://db.local:5433/tarndb1";
        QTest::newRow("pg default port") << "postgresql://db.local/tarndb" << true << "postgresql://db.local:5432/tarndb";
        QTest::newRow("pg with login") << "postgresql://shop@db.local:5432/tarndb" << true << "postgresql://shop@db.local:5432/tarndb";
        QTest::newRow("password refused") << "postgresql://shop:secret@db.local/tarndb" << false << "";
        QTest::newRow("no database") << "postgresql://db.local:5432/" << false << "";
        QTest::newRow("other") << "Provider=SQLOLEDB.1;Initial Catalog=X" << false << "";
    }
    void locators()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, canonical);
        const auto l = Locator::parse(text);
        QCOMPARE(l.has_value(), valid);
        if (valid)
            QCOMPARE(l->toString(), canonical);
    }

    void failedSwitchKeepsConnection()
    {
        FreshDatabase fdb;
        const QString before = Db::locatorOf(Db::kConn);
        const QString missing = onPostgres() ? QString("postgresql://127.0.0.1:1/nowhere") : QString("sqlite:/proc/no/such/dir/x.db");
        QVERIFY_THROWS_EXCEPTION(DbError, TData::switchBusiness(missing));
        QCOMPARE(Db::locatorOf(Db::kConn), before);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH001").toInt(), 1);
    }
};

QTEST_MAIN(TestDataLayer)
#include "tst_datalayer.moc"
