// Financial approval of purchase and sales documents awaiting approval:
// the claim of the head before any posting (two workstations never post one
// document twice), the postings through StockPosting (moving average of a
// receipt and of a return, the sales difference of a recalled and edited
// order, a sales return back into stock), the kinds that move no stock, and the
// approval screens with the opener's kind filter.
#include "TestSupport.h"

#include "accounts/AuditOps.h"
#include "accounts/TForm_zwgl_rkcwsh.h"
#include "accounts/TForm_zwgl_xscwsh.h"
#include "core/common/LoginContext.h"
#include "core/data/HeadLock.h"
#include "toolkit/ListGrid.h"

#include <QPushButton>
#include <QTest>

#include <atomic>

using namespace TestSupport;

namespace {

const QString kShop = QStringLiteral("MORVIX");
const QDate kToday(2024, 6, 10);

void purchaseHead(const QString &ywdh, const QString &state = QStringLiteral("3"))
{
    Sql::exec("INSERT INTO JHGL001 (ywdh, gysmc, rk_bs, sl, ywrq, fkfs, fplx, SOFT_ZFDMC)"
              " VALUES (?, '华通配件', ?, 17, '2024-06-01', '现金', '普通发票', ?)",
              {ywdh, state, kShop});
}

qint64 purchaseLine(const QString &ywdh, const QString &sl, const QString &jhdj, qint64 glth = 0,
                    const QString &ywdhDh = QString())
{
    return Sql::insertReturningId("INSERT INTO JHGL002 (ywdh, pjbm, pjmc, ck, sl, sl_yk, sl_kt, jhdj, rk_bs, glth_id,"
                                  " ywdh_dh, SOFT_ZFDMC) VALUES (?, 'P1', '机油', '主库', ?, ?, ?, ?, '0', ?, ?, ?)"
                                  " RETURNING id",
                                  {ywdh, sl, sl, sl, jhdj, glth, ywdhDh, kShop});
}

qint64 stockRow(const QString &sl, const QString &jhdj)
{
    return Sql::insertReturningId("INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, SOFT_ZFDMC)"
                                  " VALUES ('P1', '机油', '主库', ?, ?, ?) RETURNING id",
                                  {sl, jhdj, kShop});
}

// quantity@cost of a stock row.
QString stock(qint64 id)
{
    SqlQuery q;
    q.run("SELECT sl, jhdj FROM KCGL001 WHERE id = ?", {id});
    if (!q.next())
        return QStringLiteral("(gone)");
    return q.dec(0).toString(2) + "@" + q.dec(1).toString(2);
}

QString headState(const QString &table, const QString &ywdh)
{
    return Sql::scalar(QStringLiteral("SELECT rk_bs FROM %1 WHERE ywdh = ?").arg(table), {ywdh}).toString();
}

// Sales return TH-1 awaiting approval: 2 of sold line XS-1 (3 returnable,
// taken from stock row `row`) back into 主库.
void salesReturn(qint64 row)
{
    Sql::exec("INSERT INTO XSGL001 (ywdh, khmc, rk_bs, sl, SOFT_ZFDMC) VALUES ('TH-1', '张三', '3', 13, ?)",
              {kShop});
    const qint64 sold = Sql::insertReturningId(
        "INSERT INTO XSGL002 (ywdh, glkc_id, ck_dd, pjbm, pjmc, ck, sl, sl_1, sl_kt, jhdj, xsdj, rk_bs, SOFT_ZFDMC)"
        " VALUES ('XS-1', ?, '0', 'P1', '机油', '主库', 5, 5, 3, 10, 20, '1', ?) RETURNING id",
        {row, kShop});
    Sql::exec("INSERT INTO XSGL002 (ywdh, glkc_id, glth_id, ywdh_bj, ck_dd, ck_bs, ck, ck_y_th, pjbm, pjmc, sl, jhdj,"
              " xsdj, rk_bs, SOFT_ZFDMC) VALUES ('TH-1', ?, ?, 'XS-1', '0', '0', '主库', '主库', 'P1', '机油', 2, 10, 20,"
              " '0', ?)",
              {row, sold, kShop});
}

AuditRequest request(AuditSide side, const QString &ywdh)
{
    return AuditRequest{side, ywdh, QStringLiteral("店长"), kToday, QStringLiteral("核对无误")};
}

} // namespace

class TestAccountsAudit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx207@,*qx208@,*qx209@,*qx210@"});
        addUser({"学徒", "x", "*qx207@,*qx209@"});
        loginAs("店长", "boss");
        setParameter("rkjgbz", "JJRK");
        setParameter("rkppbz", "");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        for (const char *table : {"KCGL001", "JHGL001", "JHGL002", "XSGL001", "XSGL002"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
        loginAs("店长", "boss");
    }
    void cleanup() { Clock::clearFixed(); }

    void kinds_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("label");
        QTest::newRow("receipt") << int(AuditSide::Purchase) << "RK20240601-1" << "入库";
        QTest::newRow("transfer in") << int(AuditSide::Purchase) << "RD20240601-1" << "调拨";
        QTest::newRow("order") << int(AuditSide::Purchase) << "DH20240601-1" << "订货";
        QTest::newRow("return") << int(AuditSide::Purchase) << "RT20240601-1" << "入退";
        QTest::newRow("sale") << int(AuditSide::Sales) << "XS20240601-1" << "销售";
        QTest::newRow("sales transfer") << int(AuditSide::Sales) << "DB20240601-1" << "调拨";
        QTest::newRow("quotation") << int(AuditSide::Sales) << "BJ20240601-1" << "报价";
        QTest::newRow("sales return") << int(AuditSide::Sales) << "TH20240601-1" << "退货";
    }
    void kinds()
    {
        QFETCH(int, side);
        QFETCH(QString, number);
        const AuditSide s = AuditSide(side);
        QTEST(AuditOps::kindLabel(s, AuditOps::kindOf(s, number)), "label");
        // the list works the label out the same way
        const QString table = s == AuditSide::Purchase ? "JHGL001" : "XSGL001";
        Sql::exec(QStringLiteral("INSERT INTO %1 (ywdh, rk_bs, SOFT_ZFDMC) VALUES (?, '3', ?)").arg(table), {number, kShop});
        AuditFilter f;
        f.side = s;
        const ListSource src = AuditOps::listSource(f);
        SqlQuery q;
        q.run(src.sql(), src.where.values());
        QVERIFY(q.next());
        QTEST(q.text("djlx"), "label");
    }

    // JJRK: 10 at 10.00 on hand, 10 at 12.00 received -> 20 at 11.00; the
    // head is approved with approver, date and note, the lines posted.
    void receiptMovingAverage()
    {
        const qint64 row = stockRow("10", "10");
        purchaseHead("RK-1");
        purchaseLine("RK-1", "10", "12");
        const AuditResult r = AuditOps::approve(request(AuditSide::Purchase, "RK-1"));
        QCOMPARE(int(r.outcome), int(AuditResult::Outcome::Approved));
        QCOMPARE(r.message(AuditSide::Purchase), QString("审核成功,配件己更新库存!"));
        QCOMPARE(stock(row), QString("20.00@11.00"));
        SqlQuery q;
        q.run("SELECT rk_bs, shy, shrq, shbz FROM JHGL001 WHERE ywdh = 'RK-1'");
        QVERIFY(q.next());
        QCOMPARE(q.text(0) + "|" + q.text(1) + "|" + q.text(2) + "|" + q.text(3), QString("4|店长|2024-06-10|核对无误"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL002 WHERE rk_bs = '1' AND zzsl = 17").toInt(), 1);
    }

    // Two workstations approve the same receipt: the stock rises once, the
    // second is refused and posts nothing.
    void twoWorkstationsApproveOnce()
    {
        const qint64 row = stockRow("10", "10");
        purchaseHead("RK-1");
        purchaseLine("RK-1", "5", "10");
        Workstation other(QStringLiteral("desk2"), m_db->locator());
        const AuditResult first = AuditOps::approve(request(AuditSide::Purchase, "RK-1"));
        const AuditResult second = AuditOps::approve(request(AuditSide::Purchase, "RK-1"), other.name());
        QCOMPARE(int(first.outcome), int(AuditResult::Outcome::Approved));
        QCOMPARE(int(second.outcome), int(AuditResult::Outcome::AlreadyApproved));
        QCOMPARE(second.message(AuditSide::Purchase), QString("此单据己被审核,您不能再审核!"));
        QCOMPARE(stock(row), QString("15.00@10.00"));
    }

    // Both at the same moment on their own threads: exactly one posts.
    void concurrentApprovalsPostOnce()
    {
        const qint64 row = stockRow("10", "10");
        purchaseHead("RK-1");
        purchaseLine("RK-1", "5", "10");
        std::atomic<int> approved{0};
        const std::vector<QString> errors = RunOnWorkstations(m_db->locator(), 2, [&](int, const QString &conn) {
            if (AuditOps::approve(request(AuditSide::Purchase, "RK-1"), conn).outcome == AuditResult::Outcome::Approved)
                ++approved;
        });
        for (const QString &e : errors)
            QVERIFY2(e.isEmpty(), qPrintable(e));
        QCOMPARE(approved.load(), 1);
        QCOMPARE(stock(row), QString("15.00@10.00"));
    }

    // A return under JJRK: 20 at 11.00 on hand, 5 at 12.00 returned ->
    // 15 at 10.67; the received line's returnable quantity falls by 5.
    void returnMovingAverage()
    {
        const qint64 row = stockRow("20", "11");
        purchaseHead("RK-0", "2");
        const qint64 received = purchaseLine("RK-0", "20", "11");
        Sql::exec("UPDATE JHGL002 SET rk_bs = '1' WHERE id = ?", {received});
        purchaseHead("RT-1");
        purchaseLine("RT-1", "5", "12", received, "RK-0");
        const AuditResult r = AuditOps::approve(request(AuditSide::Purchase, "RT-1"));
        QCOMPARE(r.message(AuditSide::Purchase), QString("审核成功,退货单己通过审核!"));
        QCOMPARE(stock(row), QString("15.00@10.67"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl_kt FROM JHGL002 WHERE id = ?", {received})).toString(2),
                 QString("15.00"));
        QCOMPARE(headState("JHGL001", "RT-1"), QString("4"));
    }

    // A return that would take out more than the receipt has left rolls the
    // claim back too: the head stays awaiting approval.
    void failedPostingKeepsTheHead()
    {
        stockRow("20", "11");
        purchaseHead("RK-0", "2");
        const qint64 received = purchaseLine("RK-0", "2", "11");
        Sql::exec("UPDATE JHGL002 SET rk_bs = '1' WHERE id = ?", {received});
        purchaseHead("RT-1");
        purchaseLine("RT-1", "5", "12", received, "RK-0");
        QVERIFY_THROWS_EXCEPTION(DbError, AuditOps::approve(request(AuditSide::Purchase, "RT-1")));
        QCOMPARE(headState("JHGL001", "RT-1"), QString("3"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'RT-1' AND rk_bs = '1'").toInt(), 0);
    }

    // Orders and quotations mark their lines and move no stock.
    void noStockKinds_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("purchase order") << int(AuditSide::Purchase) << "DH-1" << "审核成功,订货单己通过审核!";
        QTest::newRow("quotation") << int(AuditSide::Sales) << "BJ-1" << "审核成功,配件己成功报价!";
    }
    void noStockKinds()
    {
        QFETCH(int, side);
        QFETCH(QString, number);
        const qint64 row = stockRow("10", "10");
        const bool purchase = AuditSide(side) == AuditSide::Purchase;
        if (purchase) {
            purchaseHead(number);
            purchaseLine(number, "4", "10");
        } else {
            Sql::exec("INSERT INTO XSGL001 (ywdh, khmc, rk_bs, sl, SOFT_ZFDMC) VALUES (?, '张三', '3', 13, ?)", {number, kShop});
            Sql::exec("INSERT INTO XSGL002 (ywdh, glkc_id, pjbm, pjmc, sl, xsdj, rk_bs, SOFT_ZFDMC)"
                      " VALUES (?, ?, 'P1', '机油', 4, 20, '0', ?)",
                      {number, row, kShop});
        }
        const AuditResult r = AuditOps::approve(request(AuditSide(side), number));
        QTEST(r.message(AuditSide(side)), "message");
        QCOMPARE(stock(row), QString("10.00@10.00"));
        const QString lines = purchase ? "JHGL002" : "XSGL002";
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE rk_bs = '1' AND zzsl = ?").arg(lines),
                             {purchase ? 17 : 13})
                     .toInt(),
                 1);
    }

    // A sales order settled (4 posted), recalled, raised to 6 and settled for
    // approval: the approval takes the difference, 6 out of stock in all.
    void recalledSaleApprovesTheDifference()
    {
        const qint64 row = stockRow("100", "10");
        Sql::exec("UPDATE KCGL001 SET sl = 96 WHERE id = ?", {row}); // the first settlement took 4
        Sql::exec("INSERT INTO XSGL001 (ywdh, khmc, rk_bs, sl, SOFT_ZFDMC) VALUES ('XS-1', '张三', '3', 13, ?)", {kShop});
        Sql::exec("INSERT INTO XSGL002 (ywdh, glkc_id, ck_dd, pjbm, pjmc, sl, sl_1, xsdj, rk_bs, SOFT_ZFDMC)"
                  " VALUES ('XS-1', ?, '0', 'P1', '机油', 6, 4, 20, '0', ?)",
                  {row, kShop});
        const AuditResult r = AuditOps::approve(request(AuditSide::Sales, "XS-1"));
        QCOMPARE(r.message(AuditSide::Sales), QString("审核成功,配件己成功出库!"));
        QCOMPARE(stock(row), QString("94.00@10.00"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl_1 FROM XSGL002 WHERE ywdh = 'XS-1'")).toString(2),
                 QString("6.00"));
        // approving again is refused and moves nothing
        QCOMPARE(int(AuditOps::approve(request(AuditSide::Sales, "XS-1")).outcome),
                 int(AuditResult::Outcome::AlreadyApproved));
        QCOMPARE(stock(row), QString("94.00@10.00"));
    }

    // An approved sales return goes back into stock through the one sales
    // return posting: the stock row grows, the sold line gives back what
    // returned, the return line is marked posted with the head's tax rate.
    void salesReturnPosts()
    {
        const qint64 row = stockRow("10", "10");
        salesReturn(row);
        const AuditResult r = AuditOps::approve(request(AuditSide::Sales, "TH-1"));
        QCOMPARE(r.message(AuditSide::Sales), QString("审核成功,配件己成功退货!"));
        QCOMPARE(headState("XSGL001", "TH-1"), QString("4"));
        QCOMPARE(stock(row), QString("12.00@10.00"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl_kt FROM XSGL002 WHERE ywdh = 'XS-1'")).toString(2),
                 QString("1.00"));
        QCOMPARE(Sql::scalar("SELECT rk_bs FROM XSGL002 WHERE ywdh = 'TH-1'").toString(), QString("1"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zzsl FROM XSGL002 WHERE ywdh = 'TH-1'")).toString(0),
                 QString("13"));
        // approving again is refused and moves nothing
        QCOMPARE(int(AuditOps::approve(request(AuditSide::Sales, "TH-1")).outcome),
                 int(AuditResult::Outcome::AlreadyApproved));
        QCOMPARE(stock(row), QString("12.00@10.00"));
    }

    // The screen: the business guide's kind filter lists only that kind;
    // the lines follow the chosen head; 审核 asks, approves and refreshes.
    void purchaseScreen()
    {
        const qint64 row = stockRow("10", "10");
        purchaseHead("RK-1");
        purchaseLine("RK-1", "10", "12");
        purchaseHead("DH-1");
        purchaseLine("DH-1", "3", "9");
        purchaseLine("DH-1", "2", "9");
        TForm_zwgl_rkcwsh w;
        w.setFilter(DocumentFilter::numberContains("RK"));
        w.runQuery();
        QCOMPARE(w.heads()->rowCount(), 1);
        QCOMPARE(w.lines()->rowCount(), 1);
        w.setFilter(DocumentFilter::all());
        w.Btn_searchClick();
        QCOMPARE(w.heads()->rowCount(), 2);
        w.heads()->setCurrentRow(1);
        QCOMPARE(w.lines()->rowCount(), 2);
        w.heads()->setCurrentRow(0);
        QCOMPARE(w.lines()->rowCount(), 1);
        MessageSpy messages;
        w.Btn_1Click();
        QVERIFY(messages.shown.first().text.startsWith("总 金 额: "));
        QCOMPARE(messages.lastText(), QString("审核成功,配件己更新库存!"));
        QCOMPARE(stock(row), QString("20.00@11.00"));
        QCOMPARE(w.heads()->rowCount(), 1);
        QCOMPARE(w.heads()->text("ywdh"), QString("DH-1"));
        QCOMPARE(w.lines()->rowCount(), 2);
        // a stale list: another desk approved the order meanwhile
        Sql::exec("UPDATE JHGL001 SET rk_bs = '4' WHERE ywdh = 'DH-1'");
        w.Btn_1Click();
        QCOMPARE(messages.lastText(), QString("此单据己被审核,您不能再审核!"));
        QCOMPARE(w.heads()->rowCount(), 0);
    }

    // A stale line list: another desk changed a line of the listed document
    // since the screen read its lines. 审核 is refused and nothing is
    // approved; after 查询 the screen shows the new lines and approves them.
    void changedLinesAreRefusedOnTheScreen()
    {
        const qint64 row = stockRow("10", "10");
        purchaseHead("RK-1");
        const qint64 line = purchaseLine("RK-1", "10", "12");
        TForm_zwgl_rkcwsh w;
        w.setFilter(DocumentFilter::all());
        w.runQuery();
        QCOMPARE(w.lines()->rowCount(), 1);
        {
            Workstation other(QStringLiteral("audit_desk"), m_db->locator());
            Sql::exec("UPDATE JHGL002 SET sl = 11 WHERE id = ?", {line}, other.name());
        }
        MessageSpy messages;
        w.Btn_1Click();
        QCOMPARE(messages.lastText(), HeadLock::changedText());
        QCOMPARE(headState("JHGL001", "RK-1"), QString("3"));
        QCOMPARE(stock(row), QString("10.00@10.00"));
        w.Btn_searchClick();
        w.Btn_1Click();
        QCOMPARE(messages.lastText(), QString("审核成功,配件己更新库存!"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zjje FROM JHGL001 WHERE ywdh = 'RK-1'")), Decimal(132));
    }

    // The sales screen asks with the returned amount and approves a sales
    // return into stock.
    void salesScreenApprovesReturns()
    {
        const qint64 row = stockRow("10", "10");
        salesReturn(row);
        TForm_zwgl_xscwsh w;
        w.setFilter(DocumentFilter::numberContains("TH"));
        w.runQuery();
        QCOMPARE(w.heads()->rowCount(), 1);
        MessageSpy messages;
        w.Btn_1Click();
        QVERIFY(messages.shown.first().text.startsWith("退货金额: "));
        QCOMPARE(messages.lastText(), QString("审核成功,配件己成功退货!"));
        QCOMPARE(headState("XSGL001", "TH-1"), QString("4"));
        QCOMPARE(stock(row), QString("12.00@10.00"));
        QCOMPARE(w.heads()->rowCount(), 0);
    }

    // 审核 needs its right.
    void approvalNeedsTheRight()
    {
        loginAs("学徒", "x");
        TForm_zwgl_xscwsh w;
        QVERIFY(!child<QPushButton>(&w, "Btn_1")->isEnabled());
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestAccountsAudit)
#include "tst_accounts_audit.moc"
