// Purchase return lines and their settlement: the returnable limit when a
// line is added or changed, one line per received line, the warehouse kind,
// and a return built through the operations and settled into stock.
#include "TestSupport.h"

#include "core/data/Db.h"
#include "purchasing/PurchaseDocumentOps.h"
#include "purchasing/ReturnLineOps.h"

#include <QTest>

using namespace TestSupport;

namespace {

const QString kShop = QStringLiteral("MORVIX");

PurchaseHead head()
{
    PurchaseHead h;
    h.ywrq = QStringLiteral("2024-03-15");
    h.gysmc = QStringLiteral("华通配件");
    h.fkfs = QStringLiteral("现金");
    h.fkfs_bs = QStringLiteral("1");
    h.fplx = QStringLiteral("增值税票");
    h.taxRate = Decimal(17);
    h.zdy = QStringLiteral("店长");
    return h;
}

// A received line of 5 at 10 in warehouse 主库; returns its id.
qint64 received(const QString &number = QStringLiteral("RK-001"))
{
    return Sql::insertReturningId("INSERT INTO JHGL002 (ywdh, pjbm, pjmc, ck, hw, sl, sl_yk, sl_kt, jhdj, xsdj, rk_bs, SOFT_ZFDMC)"
                                  " VALUES (?, 'P1', '机油', '主库', 'A-1', 5, 5, 5, 10, 15, '1', ?) RETURNING id",
                                  {number, kShop});
}

ReturnLineInput input(const QString &quantity, const QString &ck_bs = QStringLiteral("0"))
{
    return ReturnLineInput{QStringLiteral("主库"), ck_bs, Decimal::fromString(quantity), Decimal(10), QStringLiteral("坏了")};
}

} // namespace

class TestPurchaseReturn : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx58@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        for (const char *table : {"KCGL001", "JHGL001", "JHGL002", "KHGL002"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        Sql::exec("INSERT INTO JHGL001 (ywdh, SOFT_ZFDMC, rk_bs, ywrq) VALUES ('RT-001', ?, '0', '2024-03-15')", {kShop});
    }

    void quantityRefusal_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("returnable");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("zero") << "0" << "5" << "[退货数量不能为零,请输入退货数量!";
        QTest::newRow("negative") << "-1" << "5" << "[退货数量不能为零,请输入退货数量!";
        QTest::newRow("all") << "5" << "5" << "";
        QTest::newRow("more") << "6" << "5" << "[退货数量:6] 大于 [可退数量:5],不能退货!";
        QTest::newRow("returned in full") << "1" << "0" << "[退货数量:1] 大于 [可退数量:0],不能退货!";
    }
    void quantityRefusal()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, returnable);
        QFETCH(QString, refusal);
        QCOMPARE(ReturnLineOps::quantityRefusal(Decimal::fromString(quantity), Decimal::fromString(returnable)), refusal);
    }

    void warehouseKind_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("kind");
        QTest::newRow("parts") << "0" << "0";
        QTest::newRow("damaged") << "CCK" << "1";
        QTest::newRow("warranty") << "SBK" << "2";
        QTest::newRow("other") << "X" << "0";
    }
    void warehouseKind()
    {
        QFETCH(QString, code);
        QFETCH(QString, kind);
        QCOMPARE(ReturnLineOps::warehouseKind(code), kind);
    }

    void addLineWritesTheReceivedLinesValues()
    {
        const qint64 rk = received();
        const auto doc = PurchaseDocumentRef::current("RT-001");
        const qint64 id = ReturnLineOps::addLine(doc, head(), rk, input("3", "CCK"));
        SqlQuery q;
        q.run("SELECT glth_id, ywdh_dh, ck_dd, ck_bs, ck_y_th, hw, sl, sl_yk, jhdj, xsdj, zzsl, pjbz, rk_bs FROM JHGL002 WHERE id = ?",
              {id});
        QVERIFY(q.next());
        QCOMPARE(q.integer(0), rk);
        QCOMPARE(q.text(1), QString("RK-001"));
        QCOMPARE(q.text(2), QString("1"));
        QCOMPARE(q.text(3), QString("CCK"));
        QCOMPARE(q.text(4), QString("主库"));
        QCOMPARE(q.text(5), QString("A-1"));
        QCOMPARE(q.dec(6), Decimal(3));
        QCOMPARE(q.dec(7), Decimal(5));
        QCOMPARE(q.dec(8), Decimal(10));
        QCOMPARE(q.dec(9), Decimal(15));
        QCOMPARE(q.dec(10), Decimal(17));
        QCOMPARE(q.text(11), QString("坏了"));
        QCOMPARE(q.text(12), QString("0"));
        QCOMPARE(PurchaseDocumentOps::state(doc), QString("1"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zjje FROM JHGL001 WHERE ywdh = 'RT-001'")), Decimal(30));
        // Nothing moves before the posting.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl_kt FROM JHGL002 WHERE id = ?", {rk})), Decimal(5));
    }

    void addAndEditRefusals()
    {
        const qint64 rk = received();
        const auto doc = PurchaseDocumentRef::current("RT-001");
        QVERIFY_THROWS_EXCEPTION(DbError, ReturnLineOps::addLine(doc, head(), rk, input("0")));
        QVERIFY_THROWS_EXCEPTION(DbError, ReturnLineOps::addLine(doc, head(), rk, input("6")));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'RT-001'").toInt(), 0);
        const qint64 id = ReturnLineOps::addLine(doc, head(), rk, input("2"));
        QString error;
        try {
            ReturnLineOps::addLine(doc, head(), rk, input("1"));
        } catch (const DbError &e) {
            error = e.text();
        }
        QCOMPARE(error, QString("此配件己经退货,您只能修改此配件!"));
        QVERIFY_THROWS_EXCEPTION(DbError, ReturnLineOps::editLine(doc, head(), id, input("6")));
        QVERIFY_THROWS_EXCEPTION(DbError, ReturnLineOps::editLine(doc, head(), id, input("0")));
        ReturnLineOps::editLine(doc, head(), id, input("5", "SBK"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM JHGL002 WHERE id = ?", {id})), Decimal(5));
        QCOMPARE(Sql::scalar("SELECT ck_dd FROM JHGL002 WHERE id = ?", {id}).toString(), QString("2"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zjje FROM JHGL001 WHERE ywdh = 'RT-001'")), Decimal(50));
    }

    // Built through the operations and settled: the received line's
    // returnable quantity and the stock row go down once; the settled
    // return takes no more lines.
    void settledReturn()
    {
        const qint64 rk = received();
        Sql::exec("INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, SOFT_ZFDMC) VALUES ('P1', '机油', '主库', 8, 10, ?)", {kShop});
        const auto doc = PurchaseDocumentRef::current("RT-001");
        ReturnLineOps::addLine(doc, head(), rk, input("3"));
        PurchaseSettlement s;
        s.time = "10:00:00";
        PurchaseDocumentOps::settle(doc, PurchaseFamily::returnOut(), head(), s,
                                    PurchasePostingRules{CostingMode::MovingAverage, {}});
        QCOMPARE(PurchaseDocumentOps::state(doc), QString("2"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl_kt FROM JHGL002 WHERE id = ?", {rk})), Decimal(2));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001")), Decimal(5));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KHGL002 WHERE mc = '华通配件'").toInt(), 1);
        QVERIFY_THROWS_EXCEPTION(DbError, ReturnLineOps::addLine(doc, head(), received("RK-002"), input("1")));
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestPurchaseReturn)
#include "tst_purchase_return.moc"
