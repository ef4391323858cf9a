// The posting of a sales return and the borrowing and lending of parts
// between shops: where the goods go, what the sold lines may still give
// back, the cost by the costing mode, and that each is all or nothing.
#include "TestSupport.h"
#include "FailureInjection.h"

#include "core/data/Db.h"
#include "core/data/Transaction.h"
#include "sales/BorrowLendOps.h"
#include "stock/StockPosting.h"
#include "sales/TForm_xsgl_pjjccx.h"
#include "sales/TForm_xsgl_pjjrcx.h"
#include "sales/TForm_xsgl_xsd_pjjg.h"
#include "sales/TForm_xsgl_xsd_pjjr.h"
#include "toolkit/ListGrid.h"

#include <QTest>

using namespace TestSupport;

namespace {

const QString kShop = QStringLiteral("MORVIX");

qint64 addStock(const QString &part, const QString &ck, const QString &ckBs, const QString &qty, const QString &cost,
                const QString &shop = kShop)
{
    return Sql::insertReturningId(
        "INSERT INTO KCGL001 (pjbm, pjmc, cx, cd, ck, ck_bs, hw, sl, jhdj, SOFT_ZFDMC) VALUES (?, ?, '', '', ?, ?, 'A1', ?, ?, ?) RETURNING id",
        {part, part + QStringLiteral("名"), ck, ckBs, Decimal::fromString(qty).toVariant(),
         Decimal::fromString(cost).toVariant(), shop});
}

// A sold line of XS-1 taken from `stockRow` with `returnable` left.
qint64 addSold(qint64 stockRow, const QString &part, const QString &qty, const QString &returnable)
{
    return Sql::insertReturningId(
        "INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, ck_dd, pjbm, pjmc, ck, sl, sl_1, sl_kt, jhdj, xsdj, rk_bs)"
        " VALUES ('XS-1', ?, ?, '0', ?, ?, '主库', ?, ?, ?, 5, 9, '1') RETURNING id",
        {kShop, stockRow, part, part + QStringLiteral("名"), Decimal::fromString(qty).toVariant(),
         Decimal::fromString(qty).toVariant(), Decimal::fromString(returnable).toVariant()});
}

// A line of return `number` giving back `qty` of sold line `sold` into
// target kind `kind` ("0" its stock row, "1"/"2" a store of that kind).
qint64 addReturnLine(const QString &number, qint64 sold, const QString &qty, const QString &kind = QStringLiteral("0"),
                     const QString &cost = QStringLiteral("5"), const QString &ck = QStringLiteral("主库"),
                     const QString &soldFrom = QStringLiteral("主库"))
{
    const QVariant soldRow = Sql::scalar("SELECT glkc_id FROM XSGL002 WHERE id = ?", {sold});
    const QString part = Sql::scalar("SELECT pjbm FROM XSGL002 WHERE id = ?", {sold}).toString();
    const QString bs = kind == QLatin1String("1") ? QStringLiteral("CCK") : kind == QLatin1String("2") ? QStringLiteral("SBK") : QStringLiteral("0");
    return Sql::insertReturningId(
        "INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, glth_id, ywdh_bj, ck_dd, ck_bs, ck, ck_y_th, pjbm, pjmc, hw, sl, jhdj, xsdj, pjbz, rk_bs)"
        " VALUES (?, ?, ?, ?, 'XS-1', ?, ?, ?, ?, ?, ?, 'B2', ?, ?, 9, '退回', '0') RETURNING id",
        {number, kShop, soldRow, sold, kind, bs, ck, soldFrom, part, part + QStringLiteral("名"),
         Decimal::fromString(qty).toVariant(), Decimal::fromString(cost).toVariant()});
}

PostingResult post(const QString &number, CostingMode mode = CostingMode::MovingAverage, bool warehouseTerm = false,
                   SalesReturnWarehouse wh = SalesReturnWarehouse::SoldFrom)
{
    SalesReturnPostingRequest r;
    r.shop = kShop;
    r.number = number;
    r.taxRate = Decimal(13);
    r.mode = mode;
    r.rule.pjbm = true;
    r.rule.ck = warehouseTerm;
    r.warehouse = wh;
    Transaction tx;
    const PostingResult result = StockPosting::postSalesReturn(r);
    tx.commit();
    return result;
}

QString stock(qint64 id) { return Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE id = ?", {id})).toString(); }
QString returnable(qint64 id) { return Decimal::fromVariant(Sql::scalar("SELECT sl_kt FROM XSGL002 WHERE id = ?", {id})).toString(); }

} // namespace

class TestSalesReturnPosting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx156@,*qx157@,*qx158@,*qx160@,*qx161@,*qx162@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        for (const char *t : {"KCGL001", "XSGL002", "XSGL004", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Sql::exec("DELETE FROM SJWH001 WHERE zfdjc <> ?", {kShop});
    }

    // Quantity equal to what may be returned passes; above, 0 and below
    // are refused and change nothing.
    void quantities_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<bool>("posts");
        QTest::newRow("equal to returnable") << "3" << true;
        QTest::newRow("less") << "1" << true;
        QTest::newRow("above") << "3.5" << false;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("negative") << "-1" << false;
    }
    void quantities()
    {
        QFETCH(QString, qty);
        QFETCH(bool, posts);
        const qint64 row = addStock("P1", "主库", "0", "10", "5");
        const qint64 sold = addSold(row, "P1", "5", "3");
        const qint64 line = addReturnLine("TH-1", sold, qty);
        if (posts) {
            QCOMPARE(post("TH-1").linesPosted, 1);
            QCOMPARE(stock(row), (Decimal(10) + Decimal::fromString(qty)).toString());
            QCOMPARE(returnable(sold), (Decimal(3) - Decimal::fromString(qty)).toString());
            QCOMPARE(Sql::scalar("SELECT rk_bs FROM XSGL002 WHERE id = ?", {line}).toString(), QString("1"));
        } else {
            QVERIFY_THROWS_EXCEPTION(DbError, post("TH-1"));
            QCOMPARE(stock(row), QString("10"));
            QCOMPARE(returnable(sold), QString("3"));
            QCOMPARE(Sql::scalar("SELECT rk_bs FROM XSGL002 WHERE id = ?", {line}).toString(), QString("0"));
        }
    }

    // Two returns of one sold line that together exceed it: the second
    // posting is refused; posting the first again does nothing.
    void secondReturnRefused()
    {
        const qint64 row = addStock("P1", "主库", "0", "0", "5");
        const qint64 sold = addSold(row, "P1", "5", "5");
        addReturnLine("TH-1", sold, "4");
        addReturnLine("TH-2", sold, "4");
        post("TH-1");
        QVERIFY_THROWS_EXCEPTION(DbError, post("TH-2"));
        QCOMPARE(post("TH-1").linesPosted, 0);
        QCOMPARE(stock(row), QString("4"));
        QCOMPARE(returnable(sold), QString("1"));
    }

    // The worked example of the moving average into a defective-goods store:
    // 10 @ 5.00 + 2 @ 8.00 + 1 @ 6.00 = 13 @ 5.54; of two matching rows only
    // the lowest id takes the goods.
    void movingAverageIntoOneStoreRow()
    {
        const qint64 ordinary = addStock("P1", "主库", "0", "0", "5");
        const qint64 cck = addStock("P1", "次品库", "CCK", "10", "5");
        const qint64 cck2 = addStock("P1", "次品库", "CCK", "4", "5");
        const qint64 sold = addSold(ordinary, "P1", "5", "5");
        addReturnLine("TH-1", sold, "2", "1", "8", "次品库");
        addReturnLine("TH-1", sold, "1", "1", "6", "次品库");
        const PostingResult r = post("TH-1");
        QCOMPARE(r.rowsUpdated, 1);
        QCOMPARE(r.rowsInserted, 0);
        QCOMPARE(stock(cck), QString("13"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT jhdj FROM KCGL001 WHERE id = ?", {cck})).toString(), QString("5.54"));
        QCOMPARE(stock(cck2), QString("4"));
        QCOMPARE(stock(ordinary), QString("0"));
        QCOMPARE(returnable(sold), QString("2"));
    }

    // The cost of a store row by the costing mode.
    void costingModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<int>("inserted");
        QTest::newRow("first in keeps") << int(CostingMode::FirstIn) << "5" << 0;
        QTest::newRow("last in takes the line's") << int(CostingMode::LastIn) << "8" << 0;
        QTest::newRow("by cost: other cost makes a row") << int(CostingMode::ByCost) << "5" << 1;
    }
    void costingModes()
    {
        QFETCH(int, mode);
        QFETCH(QString, cost);
        QFETCH(int, inserted);
        const qint64 ordinary = addStock("P1", "主库", "0", "0", "5");
        const qint64 cck = addStock("P1", "次品库", "CCK", "10", "5");
        const qint64 sold = addSold(ordinary, "P1", "5", "5");
        addReturnLine("TH-1", sold, "2", "1", "8", "次品库");
        QCOMPARE(post("TH-1", CostingMode(mode)).rowsInserted, inserted);
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT jhdj FROM KCGL001 WHERE id = ?", {cck})).toString(), cost);
    }

    // A store line without a matching row becomes a row of that store with
    // the line's bin, cost and the price paid back; a line of kind "0"
    // whose sold row is gone becomes a row in its warehouse.
    void unmatchedLinesBecomeRows()
    {
        const qint64 ordinary = addStock("P1", "主库", "0", "0", "5");
        const qint64 sold = addSold(ordinary, "P1", "5", "5");
        addReturnLine("TH-1", sold, "2", "2", "7", "三包库");
        QCOMPARE(post("TH-1").rowsInserted, 1);
        SqlQuery q;
        q.run("SELECT ck, ck_bs, hw, sl, jhdj, xsdj, bz FROM KCGL001 WHERE id <> ?", {ordinary});
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("三包库"));
        QCOMPARE(q.text(1), QString("SBK"));
        QCOMPARE(q.text(2), QString("B2"));
        QCOMPARE(q.dec(3).toString(), QString("2"));
        QCOMPARE(q.dec(4).toString(), QString("7"));
        QCOMPARE(q.dec(5).toString(), QString("9"));
        QCOMPARE(q.text(6), QString("退回"));

        Sql::exec("DELETE FROM KCGL001 WHERE id = ?", {ordinary});
        addReturnLine("TH-2", sold, "1");
        QCOMPARE(post("TH-2").rowsInserted, 1);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KCGL001 WHERE ck = '主库' AND ck_bs = '0' AND sl = 1").toInt(), 1);
    }

    // With the warehouse term, the direct return compares the warehouse the
    // goods were sold from; the audit compares the target warehouse.
    void warehouseTerm()
    {
        const qint64 ordinary = addStock("P1", "主库", "0", "0", "5");
        const qint64 cck = addStock("P1", "次品库", "CCK", "10", "5");
        const qint64 sold = addSold(ordinary, "P1", "5", "5");
        addReturnLine("TH-1", sold, "1", "1", "5", "次品库", "主库");
        QCOMPARE(post("TH-1", CostingMode::FirstIn, true, SalesReturnWarehouse::SoldFrom).rowsInserted, 1);
        QCOMPARE(stock(cck), QString("10"));
        addReturnLine("TH-2", sold, "1", "1", "5", "次品库", "主库");
        QCOMPARE(post("TH-2", CostingMode::FirstIn, true, SalesReturnWarehouse::Target).rowsInserted, 0);
        QCOMPARE(stock(cck), QString("11"));
    }

    // A failure while marking the lines leaves stock and sold lines as they were.
    void failureChangesNothing()
    {
        const qint64 row = addStock("P1", "主库", "0", "10", "5");
        const qint64 sold = addSold(row, "P1", "5", "5");
        addReturnLine("TH-1", sold, "2");
        {
            FailureInjection f("XSGL002", "UPDATE", "NEW.rk_bs = '1' AND NEW.ywdh = 'TH-1'");
            QVERIFY_THROWS_EXCEPTION(DbError, post("TH-1"));
        }
        QCOMPARE(stock(row), QString("10"));
        QCOMPARE(returnable(sold), QString("5"));
        QCOMPARE(post("TH-1").linesPosted, 1);
        QCOMPARE(stock(row), QString("12"));
        QCOMPARE(returnable(sold), QString("3"));
    }

    // Borrowing 2 from a partner holding 1: -1 there, +2 here, recorded with
    // the partner's cost as the agreed price; lending the other way; a
    // failure changes neither row; 0 is refused.
    void borrowAndLend()
    {
        Sql::exec("INSERT INTO SJWH001 (zfdjc, SOFT_ZFDMC) VALUES ('东店', '东店')");
        QCOMPARE(BorrowLendOps::otherShops(), QStringList{"东店"});
        const qint64 own = addStock("P1", "主库", "0", "5", "4");
        const qint64 partner = addStock("P1", "主库", "0", "1", "6.5", "东店");
        addStock("P2", "主库", "0", "1", "6.5", "东店");
        BorrowRequest r;
        r.ownRow = own;
        r.partnerRow = partner;
        r.quantity = Decimal(2);
        r.date = QDate(2026, 6, 1);
        r.operatorName = "店长";
        const qint64 id = BorrowLendOps::record(r);
        QCOMPARE(stock(partner), QString("-1"));
        QCOMPARE(stock(own), QString("7"));
        QCOMPARE(Sql::scalar("SELECT jrc_bs || ':' || SOFT_ZFDMC_RC FROM XSGL004 WHERE id = ?", {id}).toString(), QString("R:东店"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT jrcdj FROM XSGL004 WHERE id = ?", {id})).toString(), QString("6.5"));

        r.direction = BorrowDirection::Out;
        r.price = Decimal::fromString("7.25");
        r.quantity = Decimal(1);
        const qint64 lent = BorrowLendOps::record(r);
        QCOMPARE(stock(partner), QString("0"));
        QCOMPARE(stock(own), QString("6"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT jrcje FROM XSGL004 WHERE id = ?", {lent})).toString(), QString("7.25"));

        {
            FailureInjection f("KCGL001", "UPDATE", QStringLiteral("NEW.id = %1").arg(own));
            QVERIFY_THROWS_EXCEPTION(DbError, BorrowLendOps::record(r));
        }
        QCOMPARE(stock(partner), QString("0"));
        QCOMPARE(stock(own), QString("6"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL004").toInt(), 2);

        r.quantity = Decimal(0);
        QVERIFY_THROWS_EXCEPTION(DbError, BorrowLendOps::record(r));
        // Rows of the same shop, or of another part, are refused.
        r.quantity = Decimal(1);
        r.partnerRow = own;
        QVERIFY_THROWS_EXCEPTION(DbError, BorrowLendOps::record(r));

        // The lists: own shop, one direction each; deleting keeps the stock.
        BorrowListFilter in;
        QCOMPARE(ListSourceCount(BorrowLendOps::list(in)), 1);
        QVERIFY(BorrowLendOps::remove(id, BorrowDirection::In));
        QVERIFY(!BorrowLendOps::remove(id, BorrowDirection::In));
        QVERIFY(!BorrowLendOps::remove(lent, BorrowDirection::In));
        QCOMPARE(stock(own), QString("6"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005 WHERE ms = '删除配件借入中配件名称为[P1名]的记录'").toInt(), 1);
    }

    // The borrowing dialog on the screen: a zero quantity is refused with its
    // message; a borrowing moves both rows and reloads the caller; the lists
    // show the shop's records of their direction and delete without moving stock.
    void borrowDialogAndLists()
    {
        Sql::exec("INSERT INTO SJWH001 (zfdjc, SOFT_ZFDMC) VALUES ('东店', '东店')");
        const qint64 own = addStock("P1", "主库", "0", "5", "4");
        const qint64 partner = addStock("P1", "主库", "0", "3", "6", "东店");
        int reloads = 0;
        MessageSpy msgs;
        {
            TForm_xsgl_xsd_pjjr d;
            d.OwnRow = own;
            d.reload = [&] { ++reloads; };
            d.load();
            QCOMPARE(d.partners()->rowCount(), 1);
            setInput(&d, "sl", "0");
            clickButton(&d, "Btn_save");
            QCOMPARE(msgs.lastText(), QString("[借入数量]不能为零!"));
            setInput(&d, "sl", "2");
            clickButton(&d, "Btn_save");
            QCOMPARE(reloads, 1);
        }
        QCOMPARE(stock(own), QString("7"));
        QCOMPARE(stock(partner), QString("1"));
        {
            TForm_xsgl_xsd_pjjg prices;
            prices.OwnRow = own;
            prices.load();
            QCOMPARE(prices.grid()->rowCount(), 1);
        }
        TForm_xsgl_pjjrcx borrowed;
        borrowed.show();
        clickButton(&borrowed, "Btn_search");
        QCOMPARE(borrowed.grid()->rowCount(), 1);
        TForm_xsgl_pjjccx lent;
        lent.show();
        clickButton(&lent, "Btn_search");
        QCOMPARE(lent.grid()->rowCount(), 0);
        clickButton(&borrowed, "Btn_delete");
        QCOMPARE(borrowed.grid()->rowCount(), 0);
        QCOMPARE(stock(own), QString("7"));
    }

private:
    static int ListSourceCount(const ListSource &s)
    {
        SqlQuery q;
        q.run(s.sql(), s.where.values());
        int n = 0;
        while (q.next())
            ++n;
        return n;
    }
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestSalesReturnPosting)
#include "tst_sales_return_posting.moc"
