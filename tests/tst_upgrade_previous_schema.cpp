// A database made by the previous release's schema, upgraded.
// Numbering: each series' mark takes the highest serial from every number in
// use (heads, archives, lines, the urgent-part register, receipts that list
// several documents, stock movements), so a number voided under the
// previous release is not reserved again; a mark already higher stays, and
// texts that are no number of a series are left alone.
// Labour: the lines of orders settled before amounts were in cents get back
// the four-place amounts they were billed with (their claim shares tell
// them), so head and lines agree; open orders and lines billed in cents stay
// in cents, and a billed line changed after all is in cents again.
#include "TestSupport.h"

#include "backup/SchemaScript.h"
#include "core/data/Db.h"
#include "core/data/DocumentNumbers.h"
#include "core/data/Locator.h"
#include "core/data/Migrations.h"

#include <QSqlQuery>
#include <QTest>

using namespace TestSupport;

namespace {

constexpr int kFirstNew = 530; // the first migration after the previous release

QVariant scalarOn(const QString &conn, const QString &sql, const QVariantList &values = {})
{
    SqlQuery q(conn);
    q.run(sql, values);
    return q.next() ? q.value(0) : QVariant();
}

DocumentNumbers::Request request(DocumentNumbers::HeadTable table, const char *prefix, const char *djbhsz)
{
    DocumentNumbers::Request r;
    r.table = table;
    r.prefix = QString::fromLatin1(prefix);
    r.headFlag = QStringLiteral("0");
    r.djbhsz = QString::fromLatin1(djbhsz);
    r.startYear = QStringLiteral("2024");
    r.startMonth = QStringLiteral("202403");
    r.startDate = QStringLiteral("20240315");
    r.businessDate = QStringLiteral("2024-03-15");
    r.shop = QStringLiteral("S");
    r.operatorCode = QStringLiteral("boss");
    r.operatorName = QStringLiteral("店长");
    return r;
}

} // namespace

class TestUpgradePreviousSchema : public QObject {
    Q_OBJECT
    std::unique_ptr<FreshDatabase> m_db;
    QString m_conn = QStringLiteral("marks_upgrade");

private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        const QString locator = newDatabaseLocator(QStringLiteral("marks"));
        m_db->alsoDrop(locator);
        Db::createDatabase(*Locator::parse(locator));
        QSqlDatabase db = Db::openRaw(m_conn, *Locator::parse(locator));
        QList<int> before;
        for (const Migrations::Migration &m : Migrations::all())
            if (m.version < kFirstNew)
                before << m.version;
        BackupFormat::SchemaScript::build(db, before);
        SqlQuery q(db);
        for (int v : before)
            q.run(QStringLiteral("INSERT INTO schema_version (version, name, applied_at) VALUES (?, 'old', '')"), {v});
        const char *const rows[] = {
            // a sales order in use and an archived one
            "INSERT INTO XSGL001 (ywdh, rk_bs, SOFT_ZFDMC) VALUES ('XS-20240315-002', '2', 'S')",
            "INSERT INTO XSGL006 (id, ywdh, rk_bs, SOFT_ZFDMC) VALUES (50, 'XS-20240315-005', '2', 'S')",
            // an urgent part registered under an order voided since
            "INSERT INTO XSGL003 (ywdh, SOFT_ZFDMC) VALUES ('XS-20240315-007', 'S')",
            // a receipt for two repair orders, both voided since
            "INSERT INTO WXGL010 (ywdh, bcjk, SOFT_ZFDMC) VALUES ('WX-20240315-003,WX-20240315-011', 50, 'S')",
            // a sales receipt of an order voided since, numbered without a date part
            "INSERT INTO XSGL005 (ywdh, SOFT_ZFDMC) VALUES ('XS-000041', 'S')",
            // a stock movement of a purchase voided since
            "INSERT INTO KCGL002 (ywdh, SOFT_ZFDMC) VALUES ('RK-202403-0017', 'S')",
            // another shop's numbers are its own
            "INSERT INTO XSGL003 (ywdh, SOFT_ZFDMC) VALUES ('XS-20240315-090', 'T')",
            // texts that are no number of a series
            "INSERT INTO XSGL003 (ywdh, SOFT_ZFDMC) VALUES ('XS-20240315-0A9', 'S')",
            "INSERT INTO XSGL003 (ywdh, SOFT_ZFDMC) VALUES ('临时', 'S')",
            "INSERT INTO XSGL003 (ywdh, SOFT_ZFDMC) VALUES ('WXGL-20240315-999', 'S')",
            // a mark the release before kept already, above every number in use
            "INSERT INTO tarn_number_mark (SOFT_ZFDMC, series, serial) VALUES ('S', 'DB-20240315-', 30)",
            "INSERT INTO XSGL001 (ywdh, rk_bs, SOFT_ZFDMC) VALUES ('DB-20240315-004', '2', 'S')",
            // labour as the cents upgrade left it: an order settled before it
            // (head billed 35.015, its line of 1.5 h at 10.01 split 15.015 to
            // the customer, now 15.02 in cents, and a line of whole cents)
            "INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, wxxm_bzje, SOFT_ZFDMC) VALUES ('WX-20240316-001', '1', '5', 35.015, 'S')",
            "INSERT INTO WXGL002 (ywdh, xmmc, bzgs, bzdj, kddj, nbgs, nbdj, tcbl, splb, khjs, SOFT_ZFDMC)"
            " VALUES ('WX-20240316-001', '补胎', 1.5, 10.01, 10.01, 1.5, 10.01, 0.3, '客付', 15.015, 'S')",
            "INSERT INTO WXGL002 (ywdh, xmmc, bzgs, bzdj, splb, khjs, SOFT_ZFDMC) VALUES ('WX-20240316-001', '洗车', 1, 20, '客付', 20, 'S')",
            // an order settled after it: billed in cents
            "INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, wxxm_bzje, SOFT_ZFDMC) VALUES ('WX-20240316-002', '1', '5', 15.02, 'S')",
            "INSERT INTO WXGL002 (ywdh, xmmc, bzgs, bzdj, splb, khjs, SOFT_ZFDMC) VALUES ('WX-20240316-002', '补胎', 1.5, 10.01, '客付', 15.02, 'S')",
            // an open order: not billed yet, in cents
            "INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, SOFT_ZFDMC) VALUES ('WX-20240316-003', '1', '1', 'S')",
            "INSERT INTO WXGL002 (ywdh, xmmc, bzgs, bzdj, splb, khjs, SOFT_ZFDMC) VALUES ('WX-20240316-003', '补胎', 1.5, 10.01, '客付', 15.015, 'S')",
            // an archived order billed before cents, its line rounded by the upgrade
            "INSERT INTO WXGL021 (id, ywdh, wx_bs, rk_bs, wxxm_bzje, SOFT_ZFDMC) VALUES (90, 'WX-20240316-004', '1', '5', 7.505, 'S')",
            "INSERT INTO WXGL022 (id, ywdh, xmmc, bzgs, bzdj, bzje, kddj, kdje, nbgs, nbdj, nbje, tcbl, tcje, splb, khjs, bxjs, SOFT_ZFDMC)"
            " VALUES (91, 'WX-20240316-004', '补胎', 0.5, 15.01, 7.51, 0, 0, 0, 0, 0, 0, 0, '客付', 5.005, 2.5, 'S')",
            // a staged order settled with 500 of 800 received, then a
            // customer's receipt of 200 and its insurer's of 100
            "INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, jsrq, cphm, bxgs, khjs_je, khjs_je_yjk, bxjs_je, bxjs_je_yjk, SOFT_ZFDMC)"
            " VALUES ('WX-20240317-001', '0', '5', '2024-03-17', '京A1', '平安保险', 800, 700, 100, 100, 'S')",
            "INSERT INTO WXGL010 (ywdh, ysje, yhje, bcjk, skrq, jkbz, SOFT_ZFDMC)"
            " VALUES ('WX-20240317-001', 300, 0, 200, '2024-03-18', '', 'S')",
            "INSERT INTO WXGL010 (ywdh, ysje, yhje, bcjk, skrq, jkbz, SOFT_ZFDMC)"
            " VALUES ('WX-20240317-001', 100, 0, 100, '2024-03-18', '理赔(平安保险)', 'S')",
        };
        for (const char *sql : rows)
            q.run(QString::fromUtf8(sql));
        QVERIFY(Migrations::apply(db) > 0);
        QCOMPARE(Migrations::currentVersion(db), Migrations::latestVersion());
    }
    void cleanupTestCase()
    {
        QSqlDatabase::database(m_conn).close();
        QSqlDatabase::removeDatabase(m_conn);
        m_db.reset();
    }

    void marksHoldTheHighestSerialInUse_data()
    {
        QTest::addColumn<QString>("shop");
        QTest::addColumn<QString>("series");
        QTest::addColumn<int>("serial");
        QTest::newRow("head, archive and register") << "S" << "XS-20240315-" << 7;
        QTest::newRow("receipt listing two orders") << "S" << "WX-20240315-" << 11;
        QTest::newRow("no date part") << "S" << "XS-" << 41;
        QTest::newRow("movement") << "S" << "RK-202403-" << 17;
        QTest::newRow("another shop") << "T" << "XS-20240315-" << 90;
        QTest::newRow("a higher mark stays") << "S" << "DB-20240315-" << 30;
        QTest::newRow("repair orders and the archive") << "S" << "WX-20240316-" << 4;
        QTest::newRow("a staged order") << "S" << "WX-20240317-" << 1;
    }
    void marksHoldTheHighestSerialInUse()
    {
        QFETCH(QString, shop);
        QFETCH(QString, series);
        QFETCH(int, serial);
        QCOMPARE(scalarOn(m_conn, QStringLiteral("SELECT serial FROM tarn_number_mark WHERE SOFT_ZFDMC = ? AND series = ?"),
                          {shop, series})
                     .toInt(),
                 serial);
    }

    void noOtherMarks()
    {
        QCOMPARE(scalarOn(m_conn, QStringLiteral("SELECT COUNT(*) FROM tarn_number_mark")).toInt(), 8);
    }

    // The next reservation goes past the numbers voided before the upgrade.
    void voidedNumbersAreNotReservedAgain_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("djbhsz");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sales, by day") << int(DocumentNumbers::HeadTable::XSGL001) << "XS" << "3" << "XS-20240315-008";
        QTest::newRow("repair, by day") << int(DocumentNumbers::HeadTable::WXGL001) << "WX" << "3" << "WX-20240315-012";
        QTest::newRow("sales, no date") << int(DocumentNumbers::HeadTable::XSGL001) << "XS" << "0" << "XS-000042";
        QTest::newRow("purchase, by month") << int(DocumentNumbers::HeadTable::JHGL001) << "RK" << "2" << "RK-202403-0018";
    }
    void voidedNumbersAreNotReservedAgain()
    {
        QFETCH(int, table);
        QFETCH(QString, prefix);
        QFETCH(QString, djbhsz);
        QFETCH(QString, expected);
        const std::optional<QString> number = DocumentNumbers::reserve(
            request(DocumentNumbers::HeadTable(table), prefix.toLatin1().constData(), djbhsz.toLatin1().constData()), m_conn);
        QVERIFY(number);
        QCOMPARE(*number, expected);
    }

    // The cash journal counts a staged order's settlement as what was taken
    // then: its customer's receipt booked before the upgrade is taken off,
    // its insurer's is not, and both receipts count on their own day.
    void journalCountsTheSettlementOnce()
    {
        SqlQuery q(m_conn);
        q.run(QStringLiteral("SELECT ywrq, je FROM VIEW_XSGL_JHGL_ZYGL_TJ WHERE ywdh = 'WX-20240317-001' ORDER BY ywrq, je"));
        QStringList rows;
        while (q.next())
            rows << q.text(0) + QLatin1Char('|') + q.dec(1).toString(2);
        QCOMPARE(rows, QStringList({"2024-03-17|500.00", "2024-03-18|100.00", "2024-03-18|200.00"}));
    }

    // Each line's amounts and mark after the upgrade.
    void labourLinesKeepWhatWasBilled_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("bzje");
        QTest::addColumn<QString>("tcje");
        QTest::newRow("settled before cents") << "WXGL002" << "WX-20240316-001" << "补胎" << "4" << "15.015" << "4.5045";
        QTest::newRow("settled, whole cents") << "WXGL002" << "WX-20240316-001" << "洗车" << "2" << "20" << "0";
        QTest::newRow("settled in cents") << "WXGL002" << "WX-20240316-002" << "补胎" << "2" << "15.02" << "0";
        QTest::newRow("open order") << "WXGL002" << "WX-20240316-003" << "补胎" << "2" << "15.02" << "0";
        QTest::newRow("archived before cents") << "WXGL022" << "WX-20240316-004" << "补胎" << "4" << "7.505" << "0";
    }
    void labourLinesKeepWhatWasBilled()
    {
        QFETCH(QString, table);
        QFETCH(QString, order);
        QFETCH(QString, item);
        QFETCH(QString, mark);
        QFETCH(QString, bzje);
        QFETCH(QString, tcje);
        SqlQuery q(m_conn);
        q.run(QStringLiteral("SELECT je_ws, bzje, tcje, kdje, nbje FROM %1 WHERE ywdh = ? AND xmmc = ?").arg(table), {order, item});
        QVERIFY(q.next());
        QCOMPARE(q.text(0), mark);
        QCOMPARE(q.dec(1), Decimal::fromString(bzje));
        QCOMPARE(q.dec(2), Decimal::fromString(tcje));
        if (order == QStringLiteral("WX-20240316-001") && item == QStringLiteral("补胎")) {
            QCOMPARE(q.dec(3), Decimal::fromString("15.015"));
            QCOMPARE(q.dec(4), Decimal::fromString("15.015"));
        }
    }

    // Heads billed before cents add up from their lines again, through the
    // views the statistics and reprints read.
    void settledHeadsAgreeWithTheirLines()
    {
        for (const char *order : {"WX-20240316-001", "WX-20240316-002", "WX-20240316-004"}) {
            const Decimal head = Decimal::fromVariant(scalarOn(
                m_conn, QStringLiteral("SELECT wxxm_bzje FROM VIEW_WXGL001_JOIN_WXGL021 WHERE ywdh = ?"), {QString::fromLatin1(order)}));
            const Decimal lines = Decimal::fromVariant(scalarOn(
                m_conn, QStringLiteral("SELECT SUM(bzje) FROM VIEW_WXGL002_ALL_WXGL022 WHERE ywdh = ?"), {QString::fromLatin1(order)}));
            QCOMPARE(lines, head);
        }
    }

    // A billed line whose price changes (its order reopened) is in cents
    // again; the history transfer still copies whole rows into the archive.
    void changedBilledLineIsInCents()
    {
        SqlQuery q(m_conn);
        q.run(QStringLiteral("UPDATE WXGL002 SET xmjd = '完工' WHERE ywdh = 'WX-20240316-001' AND xmmc = '补胎'"));
        QCOMPARE(scalarOn(m_conn, QStringLiteral("SELECT je_ws FROM WXGL002 WHERE ywdh = 'WX-20240316-001' AND xmmc = '补胎'")).toString(),
                 QString("4"));
        q.run(QStringLiteral("UPDATE WXGL002 SET bzdj = 10.02 WHERE ywdh = 'WX-20240316-001' AND xmmc = '补胎'"));
        q.run(QStringLiteral("SELECT je_ws, bzje FROM WXGL002 WHERE ywdh = 'WX-20240316-001' AND xmmc = '补胎'"));
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("2"));
        QCOMPARE(q.dec(1), Decimal::fromString("15.03"));
        q.run(QStringLiteral("INSERT INTO WXGL022 SELECT * FROM WXGL002 WHERE ywdh = 'WX-20240316-002'"));
        QCOMPARE(scalarOn(m_conn, QStringLiteral("SELECT bzje FROM WXGL022 WHERE ywdh = 'WX-20240316-002'")).toString().toDouble(),
                 15.02);
    }
};

QTEST_MAIN(TestUpgradePreviousSchema)
#include "tst_upgrade_previous_schema.moc"
