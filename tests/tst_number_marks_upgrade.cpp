// A database made by the schema before the numbering marks were seeded:
// the upgrade takes each series' highest serial from every number in use
// (heads, archives, lines, the urgent-part register, receipts that list
// several documents, stock movements), so a number voided under the
// previous release is not reserved again; a mark already higher stays, and
// texts that are no number of a series are left alone.
#include "TestSupport.h"

#include "backup/SchemaScript.h"
#include "core/data/Db.h"
#include "core/data/DocumentNumbers.h"
#include "core/data/Locator.h"
#include "core/data/Migrations.h"

#include <QTest>

using namespace TestSupport;

namespace {

constexpr int kSeededMarks = 530;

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

class TestNumberMarksUpgrade : public QObject {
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
            if (m.version < kSeededMarks)
                before << m.version;
        BackupFormat::SchemaScript::build(db, before);
        SqlQuery q(db);
        for (int v : before)
            q.run(QStringLiteral("INSERT INTO schema_version (version, name, applied_at) VALUES (?, 'old', '')"), {v});
        const char *const rows[] = {
            // a sales order in use and an archived one
            "INSERT INTO XSGL001 (ywdh, rk_bs, SOFT_ZFDMC) VALUES ('XS-20240315-002', '2', 'S')",
            "INSERT INTO XSGL006 (ywdh, rk_bs, SOFT_ZFDMC) VALUES ('XS-20240315-005', '2', 'S')",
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
        QCOMPARE(scalarOn(m_conn, QStringLiteral("SELECT COUNT(*) FROM tarn_number_mark")).toInt(), 6);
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
};

QTEST_MAIN(TestNumberMarksUpgrade)
#include "tst_number_marks_upgrade.moc"
