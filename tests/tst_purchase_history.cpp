// The purchase history queries: payment state three ways, the shop and kind
// of every listed document, the archive as a source, and the reprint of an
// archived document (its head, total and lines).
#include "TestSupport.h"

#include "core/data/Db.h"
#include "purchasing/PurchaseHistoryOps.h"

#include <QTest>

using namespace TestSupport;

namespace {

const QString kShop = QStringLiteral("MORVIX");

// Current heads take their id in insertion order; an archived head keeps the id given.
void addHead(const QString &table, qint64 id, const QString &number, const QString &shop, const QString &state,
             const QString &zjje, const QString &sfje, const QString &hxje = QStringLiteral("0"))
{
    const bool archive = table == QLatin1String("JHGL004");
    const Decimal total = Decimal::fromString(zjje);
    const Decimal owed = total - Decimal::fromString(sfje) - Decimal::fromString(hxje);
    if (archive)
        Sql::exec("INSERT INTO JHGL004 (id, ywdh, SOFT_ZFDMC, rk_bs, ywrq, ywsj, gysmc, sl, zjje, yfyf, sfje, hxje, yfje, sqje)"
                  " VALUES (?, ?, ?, ?, '2023-05-02', '09:30:00', '华通配件', 17, ?, 0, ?, ?, ?, ?)",
                  {id, number, shop, state, total.toVariant(), Decimal::fromString(sfje).toVariant(),
                   Decimal::fromString(hxje).toVariant(), total.toVariant(), owed.toVariant()});
    else
        Sql::exec("INSERT INTO JHGL001 (ywdh, SOFT_ZFDMC, rk_bs, ywrq, ywsj, gysmc, sl, zjje, yfyf, sfje, hxje)"
                  " VALUES (?, ?, ?, '2024-03-15', '10:00:00', '华通配件', 0, ?, 0, ?, ?)",
                  {number, shop, state, total.toVariant(), Decimal::fromString(sfje).toVariant(),
                   Decimal::fromString(hxje).toVariant()});
}

QStringList listed(const PurchaseHistoryFilter &f, const QString &shop = kShop)
{
    QVariantList values;
    const QString sql = PurchaseHistoryOps::documentsSql(shop, f, &values);
    QStringList out;
    SqlQuery q;
    q.run(sql, values);
    while (q.next())
        out << q.text(QStringLiteral("ywdh"));
    return out;
}

} // namespace

class TestPurchaseHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        // Paid in full, paid in full by a write-off, part paid, unpaid, a
        // parked one, another shop's, another kind.
        addHead("JHGL001", 1, "RK-001", kShop, "2", "100", "100");
        addHead("JHGL001", 2, "RK-002", kShop, "4", "100", "60", "40");
        addHead("JHGL001", 3, "RK-003", kShop, "2", "100", "30");
        addHead("JHGL001", 4, "RK-004", kShop, "2", "100", "0");
        addHead("JHGL001", 5, "RK-005", kShop, "1", "100", "0");
        addHead("JHGL001", 6, "RK-006", "OTHER", "2", "100", "0");
        addHead("JHGL001", 7, "RT-001", kShop, "2", "100", "0");
        addHead("JHGL004", 1000000, "RK-000", kShop, "2", "50", "10", "5");
    }
    void cleanupTestCase() { m_db.reset(); }

    void payState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("all") << "" << QStringList{"RK-004", "RK-003", "RK-002", "RK-001"};
        QTest::newRow("paid, written off included") << "全部付清" << QStringList{"RK-002", "RK-001"};
        QTest::newRow("part paid") << "部分付款" << QStringList{"RK-003"};
        QTest::newRow("unpaid") << "尚未付款" << QStringList{"RK-004"};
        QTest::newRow("other text adds no term") << "随便" << QStringList{"RK-004", "RK-003", "RK-002", "RK-001"};
    }
    void payState()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, numbers);
        PurchaseHistoryFilter f;
        f.kind = "RK";
        f.payState = state;
        QCOMPARE(listed(f), numbers);
    }

    void sourcesAndShop()
    {
        PurchaseHistoryFilter f;
        f.kind = "RK";
        f.source = HistorySource::Archive;
        QCOMPARE(listed(f), QStringList{"RK-000"});
        f.source = HistorySource::Both;
        QCOMPARE(listed(f), (QStringList{"RK-000", "RK-004", "RK-003", "RK-002", "RK-001"}));
        QCOMPARE(listed(f, "OTHER"), QStringList{"RK-006"});
        f.kind = "RT";
        QCOMPARE(listed(f), QStringList{"RT-001"});
        f.kind = "DH";
        QCOMPARE(listed(f), QStringList{});
    }

    void supplierExactAndFuzzy()
    {
        PurchaseHistoryFilter f;
        f.kind = "RK";
        f.supplier = "华通";
        QCOMPARE(listed(f), QStringList{});
        f.exact = false;
        QCOMPARE(listed(f).size(), 4);
        f.supplier = "' OR 1=1 --";
        QCOMPARE(listed(f), QStringList{});
    }

    // The reprint of an archived document: its head, the total as the
    // settlement printed it and the archived lines.
    void archivedReprint()
    {
        Sql::exec("INSERT INTO JHGL005 (id, ywdh, pjmc, sl, jhdj, jhje, SOFT_ZFDMC) VALUES (81, 'RK-000', '机油', 5, 10, 50, ?)",
                  {kShop});
        QVERIFY_THROWS_EXCEPTION(DbError, PurchaseHistoryOps::reprintHead(kShop, "RK-000", HistorySource::Current));
        const PurchaseReprintHead h = PurchaseHistoryOps::reprintHead(kShop, "RK-000", HistorySource::Archive);
        QCOMPARE(h.ywrq, QString("2023-05-02"));
        QCOMPARE(h.ywsj, QString("09:30:00"));
        QVERIFY(h.vat());
        QCOMPARE(h.total(), Decimal(45)); // 50 + 0 freight - 5 written off
        QCOMPARE(PurchaseHistoryOps::reprintHead(kShop, "RK-000", HistorySource::Both).total(), Decimal(45));
        SqlQuery q;
        q.run(PurchaseHistoryOps::reprintLinesSql(), {kShop, "RK-000"});
        QVERIFY(q.next());
        QCOMPARE(q.text(QStringLiteral("pjmc")), QString("机油"));
        QVERIFY(!q.next());
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestPurchaseHistory)
#include "tst_purchase_history.moc"
