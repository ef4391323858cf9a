// Sales settlement without and with its dialog: the amount chain of the
// dialog as a table, the sale posting (only sl - sl_1 moves, urgent parts
// touch no stock, a retry posts nothing twice), the head values by family
// and branch (printed total, cost total, receipts booked since the last
// settlement kept), the refusal of more than is open, a failure between
// stock and head that leaves the stock as it was, and the dialog of the
// sales order and the quotation driven by object name.
#include "ExpectedPrintout.h"
#include "FailureInjection.h"
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "sales/SalesAmounts.h"
#include "sales/SalesCompanions.h"
#include "sales/SalesDocumentOps.h"
#include "sales/SalesEntryScreen.h"
#include "sales/SalesFamily.h"
#include "sales/SalesSettlementDialog.h"
#include "sales/TForm_xsgl_xsd.h"
#include "stock/StockPosting.h"
#include "report/TextPrinter.h"
#include "toolkit/CurrencyEdit.h"
#include "core/data/Settings.h"
#include "toolkit/ListGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

namespace {

// The helpers store their rows under this shop and headValue reads heads back by it, so a head
// written under another shop would not be found here.
const QString kShop = QStringLiteral("MORVIX");

// The text must be an amount, as value() is taken without a check. An empty table cell has to be
// caught with isEmpty first, as amounts() does.
Decimal dec(const QString &t) { return Decimal::parse(t).value(); }

SalesDocumentRef ref(const QString &number) { return SalesDocumentRef::current(number); }

// The default state "1" is what the tests hand to settle as the state the screen saw. A head added
// in another state needs that state passed there too, or the settlement is refused.
void addHead(const QString &number, const QString &state = QStringLiteral("1"))
{
    Sql::exec("INSERT INTO XSGL001 (ywdh, SOFT_ZFDMC, rk_bs, khmc) VALUES (?, ?, ?, '王五')", {number, kShop, state});
}

qint64 addStock(const QString &qty, const QString &name = QStringLiteral("刹车片"))
{
    return Sql::insertReturningId("INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, dw, ck, hw, sl, jhdj, xsdj, SOFT_ZFDMC)"
                                  " VALUES ('P1', ?, 'SCP', '个', '主库', 'A1', ?, 5, 9, ?) RETURNING id",
                                  {name, qty, kShop});
}

// A line of `number` from stock row `stock` (0: an urgent part, kind "2").
qint64 addLine(const QString &number, qint64 stock, const QString &sl, const QString &price = QStringLiteral("10"),
               const QString &kind = QStringLiteral("0"))
{
    // sl_1 is left out, so the first posting moves the whole quantity. Stock row 0 forces kind "2"
    // whatever the caller passes. The face part F1 at 1 x 50 differs on purpose from the real
    // quantity and price, so a printed total taken from the wrong columns shows up.
    return Sql::insertReturningId(
        "INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, ck_dd, pjbm, pjmc, sl, sl_yk, sl_kt, jhdj, xsdj, pjbm_dd, sl_dd, xsdj_dd)"
        " VALUES (?, ?, ?, ?, 'P1', '刹车片', ?, ?, ?, 5, ?, 'F1', 1, 50) RETURNING id",
        {number, kShop, stock, stock == 0 ? QStringLiteral("2") : kind, sl, sl, sl, price});
}

Decimal stockQty(qint64 id) { return Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE id = ?", {id})); }
QVariant headValue(const QString &number, const QString &column)
{
    // A column name cannot be bound as a value, so it is pasted into the statement and must be a
    // literal from the tests. Shop and number are bound.
    return Sql::scalar(QStringLiteral("SELECT %1 FROM XSGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ?").arg(column), {kShop, number});
}
Decimal headDec(const QString &number, const QString &column) { return Decimal::fromVariant(headValue(number, column)); }

SalesHead head(const QString &customer = QStringLiteral("王五"))
{
    SalesHead h;
    h.ywrq = QStringLiteral("2024-03-15");
    h.khmc = customer;
    h.fkfs = QStringLiteral("现金");
    h.fkfs_bs = QStringLiteral("1");
    h.fplx = QStringLiteral("增值税票");
    // The settlement tests look for this 17 in zzsl of the lines, so changing it here means
    // changing those counts too.
    h.taxRate = Decimal(17);
    h.zdy = QStringLiteral("店长");
    h.chase = true;
    h.hkrq = QStringLiteral("2024-03-20");
    return h;
}

// The total is taken as given and not summed from the lines, so each test passes what its own
// lines make, such as "30" for 3 at 10.
SalesSettlement settlement(const QString &total, const QString &received, bool forApproval = false)
{
    SalesSettlement s;
    s.total = dec(total);
    s.received = dec(received);
    s.forApproval = forApproval;
    s.time = QStringLiteral("10:11:12");
    return s;
}

void addValue(const QString &kind, const QString &name, const QString &flag)
{
    Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES (?, ?, ?, '1', '0', ?)",
              {kind, name, flag, kShop});
}

} // namespace

// One database serves the whole run, and init() empties the working tables between tests, so each
// test builds its own head, lines and stock row. The tests without a screen call the posting or
// settle directly and read the rows back. The dialog tests queue a function in ModalSpy first,
// because the click that opens the dialog does not return until the dialog is done.
class TestSalesSettlement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The order matters: the database needs the environment, the user must exist before the
        // login, and the two value lists are written into the fresh database.
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx105@,*qx107@,*qx112@,*qx124@,*qx136@,*qx961@,*qx962@"});
        loginAs("店长", "boss");
        addValue("发票类型", "普通发票", "0");
        // Same name and flag as in head(). dialogSellsAtOnce picks no payment method itself and
        // still counts on cash, where the amount received follows the amount due.
        addValue("付款方式", "现金", "1");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // Qt Test runs init() before each test function and again before each data row, so fixed
        // numbers such as XS-1 can be used again. JCDA002 is left out because its rows are written
        // once in initTestCase and are needed throughout.
        for (const char *table : {"KCGL001", "XSGL001", "XSGL002", "KHGL001", "TempTable"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Both parameters are stored in the database and outlive a test. dialogByKind and
        // printAfterTheCommit set them to "1", so they go back to direct settling and an unticked
        // print box here.
        setParameter("cksfsh", "0");
        setParameter("ck_dydj", "0");
    }

    // total, rate, freight, received typed, write-off tick -> discount, due, write-off, received
    void amounts_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("payNow");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("typedDiscount");
        QTest::addColumn<QString>("freight");
        QTest::addColumn<QString>("paid"); // empty: not typed
        QTest::addColumn<bool>("writeOff");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("writtenOff");
        QTest::addColumn<QString>("received");
        QTest::addColumn<bool>("canWriteOff");
        // 10% of 100 is a discount of 10, and 100 - 10 + 5 freight leaves 95 due. Paying now
        // receives the full 95, so nothing is open to write off.
        QTest::newRow("pay now follows the due") << "100" << true << "10" << "" << "5" << "" << false << "10" << "95" << "0" << "95" << false;
        // 3% of 33.33 is 0.9999, rounded to 1.00, which leaves 32.33 due. Without pay now, the
        // received amount stays 0 until it is typed.
        QTest::newRow("rate rounds to cents") << "33.33" << false << "3" << "" << "0" << "" << false << "1" << "32.33" << "0" << "0" << false;
        // The open 20 moves into the discount, which brings the due down to the 80 received.
        // writtenOff() stays 0, because the amount is carried as discount and not beside it.
        QTest::newRow("write-off 80 of 100") << "100" << false << "" << "" << "0" << "80" << true << "20" << "80" << "0" << "80" << true;
        // The typed 5 leaves 95 due, of which 15 is open after the 80. The write-off adds that 15
        // to the 5, and unticking has to return to 5 and not to 0.
        QTest::newRow("write-off adds to a typed discount") << "100" << false << "" << "5" << "0" << "80" << true << "20" << "80" << "0" << "80" << true;
        QTest::newRow("paid in full: no write-off") << "100" << false << "" << "" << "0" << "100" << true << "0" << "100" << "0" << "100" << false;
        // A typed "0" differs from an empty cell, which skips setReceived. All 100 is open here,
        // yet the write-off is not offered, so a whole sale cannot be written off this way.
        QTest::newRow("nothing paid: no write-off") << "100" << false << "" << "" << "0" << "0" << true << "0" << "100" << "0" << "0" << false;
        // Freight counts towards the due: 110 less 60 received leaves 50 to write off, more than
        // the 40 that the goods alone would leave.
        QTest::newRow("freight and write-off") << "100" << false << "" << "" << "10" << "60" << true << "50" << "60" << "0" << "60" << true;
    }
    void amounts()
    {
        QFETCH(QString, total);
        QFETCH(bool, payNow);
        QFETCH(QString, rate);
        QFETCH(QString, typedDiscount);
        QFETCH(QString, freight);
        QFETCH(QString, paid);
        QFETCH(bool, writeOff);
        SalesAmounts a(dec(total), payNow);
        if (!rate.isEmpty())
            a.setRate(dec(rate));
        if (!typedDiscount.isEmpty())
            a.setDiscount(dec(typedDiscount));
        a.setFreight(dec(freight));
        if (!paid.isEmpty())
            a.setReceived(dec(paid));
        // Read before the tick, while the open rest still stands. Once written off, due equals
        // received and there is nothing left to judge.
        QTEST(a.writeOffEnabled(), "canWriteOff");
        // Called even where the write-off is not offered. The rows "paid in full" and "nothing
        // paid" show that the tick then leaves discount and due as they were.
        a.setWriteOff(writeOff);
        QFETCH(QString, discount);
        QFETCH(QString, due);
        QFETCH(QString, writtenOff);
        QFETCH(QString, received);
        QCOMPARE(a.discount(), dec(discount));
        QCOMPARE(a.due(), dec(due));
        QCOMPARE(a.writtenOff(), dec(writtenOff));
        QCOMPARE(a.received(), dec(received));
        // unticking takes exactly the write-off back off the discount
        if (a.writeOff()) {
            a.setWriteOff(false);
            // Falling back to zero works because no row combines a rate with a write-off that
            // takes effect. Such a row would have to expect the discount from the rate here.
            QCOMPARE(a.discount(), typedDiscount.isEmpty() ? Decimal() : dec(typedDiscount));
        }
    }

    void receivedElsewhereLimitsTheOpenAmount()
    {
        // 30 of 100 were received through the receivables since the last settlement
        SalesAmounts a(Decimal(100), true, Decimal(30));
        // Pay now receives what is still open, 100 - 30 = 70, and exactly that much is allowed.
        // With 71 the receipts would come to 101 of 100.
        QCOMPARE(a.received(), Decimal(70));
        QVERIFY(!a.receivedTooMuch());
        a.setReceived(Decimal(71));
        QVERIFY(a.receivedTooMuch());
    }

    void postingMovesOnlyTheDifference()
    {
        const qint64 row = addStock("10");
        addHead("XS-1");
        const qint64 line = addLine("XS-1", row, "3");
        addLine("XS-1", 0, "2"); // urgent part: no stock row
        RepairIssueResult r = StockPosting::postSalesIssue(SalesIssueRequest{kShop, "XS-1", Decimal(17)});
        // The urgent line counts as issued although it has no stock row to change, so this number
        // is lines and not stock movements.
        QCOMPARE(r.linesIssued, 2);
        QCOMPARE(stockQty(row), Decimal(7));
        // The posting sets sl_1 to sl on each line. As the next posting moves sl - sl_1, this is
        // what makes the retry below a movement of 0.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL002 WHERE ywdh = 'XS-1' AND rk_bs = '1' AND sl_1 = sl AND zzsl = 17").toInt(), 2);
        // a retry moves nothing
        StockPosting::postSalesIssue(SalesIssueRequest{kShop, "XS-1", Decimal(17)});
        QCOMPARE(stockQty(row), Decimal(7));
        // the line raised to 5 moves 2 more; lowered to 1 gives 4 back
        Sql::exec("UPDATE XSGL002 SET sl = 5 WHERE id = ?", {line});
        StockPosting::postSalesIssue(SalesIssueRequest{kShop, "XS-1", Decimal(17)});
        QCOMPARE(stockQty(row), Decimal(5));
        Sql::exec("UPDATE XSGL002 SET sl = 1 WHERE id = ?", {line});
        StockPosting::postSalesIssue(SalesIssueRequest{kShop, "XS-1", Decimal(17)});
        // Here sl - sl_1 is 1 - 5 = -4, so 4 pieces return and the stock goes from 5 to 9. After
        // each posting the stock is the starting 10 less the line's current sl.
        QCOMPARE(stockQty(row), Decimal(9));
    }

    // family, approval branch -> state, stock moved, lines posted, zjje_dd, jhje
    void settleByFamily_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("forApproval");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("stockLeft");
        QTest::addColumn<int>("linesPosted");
        QTest::addColumn<QString>("jhje");
        QTest::addColumn<QString>("yisje");
        QTest::addColumn<QString>("hkbs");
        // 2 x 10 from stock (cost 5) and a face line of 1 x 10 printed as 1 x 50
        QTest::newRow("sale") << "XS" << false << "2" << "7" << 2 << "15" << "30" << "1";
        // The approval branch already writes the cost total, the receipt and the printed total to
        // the head, but posts no line and leaves the stock at 10.
        QTest::newRow("sale for approval") << "XS" << true << "3" << "10" << 0 << "15" << "30" << "1";
        // A quotation marks its lines as posted without touching the stock. Cost, receipt and hkbs
        // stay 0 even though the test passes 30 received and a head with chase set.
        QTest::newRow("quotation") << "BJ" << false << "2" << "10" << 2 << "0" << "0" << "0";
        QTest::newRow("quotation for approval") << "BJ" << true << "3" << "10" << 0 << "0" << "0" << "0";
        QTest::newRow("transfer") << "DB" << false << "2" << "7" << 2 << "15" << "30" << "1";
        QTest::newRow("transfer for approval") << "DB" << true << "3" << "10" << 0 << "15" << "30" << "1";
    }
    void settleByFamily()
    {
        QFETCH(QString, prefix);
        QFETCH(bool, forApproval);
        const QString number = prefix + "-1";
        const qint64 row = addStock("10");
        addHead(number);
        addLine(number, row, "2");
        // The face line still takes its real 1 piece from stock, 10 - 2 - 1 = 7, and adds 5 to the
        // cost total. The 1 x 50 shows in the printed total alone.
        addLine(number, row, "1", "10", "1");
        const SalesFamily *family = SalesFamily::ofNumber(number);
        // The last argument is the state the screen last saw. settle compares it with the stored
        // head, and on success returns the new state that it also wrote there.
        const QString to = SalesDocumentOps::settle(ref(number), *family, head(), settlement("30", "30", forApproval), "1");
        QTEST(to, "state");
        QTEST(headValue(number, "rk_bs").toString(), "state");
        QFETCH(QString, stockLeft);
        QCOMPARE(stockQty(row), dec(stockLeft));
        QTEST(Sql::scalar("SELECT COUNT(*) FROM XSGL002 WHERE ywdh = ? AND rk_bs = '1'", {number}).toInt(), "linesPosted");
        // the printed total in both branches: 20 + 1 x 50
        QCOMPARE(headDec(number, "zjje_dd"), Decimal(70));
        QFETCH(QString, jhje);
        QCOMPARE(headDec(number, "jhje"), dec(jhje));
        QFETCH(QString, yisje);
        QCOMPARE(headDec(number, "yisje"), dec(yisje));
        QTEST(headValue(number, "hkbs").toString(), "hkbs");
        // Both lines carry the tax rate in the approval rows too, where none is posted, so the
        // rate does not depend on the stock posting.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL002 WHERE ywdh = ? AND zzsl = 17", {number}).toInt(), 2);
        QCOMPARE(headValue(number, "sys_Code").toString(), LoginContext().OperatorCode);
        // the customer is registered
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KHGL001 WHERE mc = '王五' AND SOFT_ZFDMC = ?", {kShop}).toInt(), 1);
        // a second try from the state the screen saw is refused and posts nothing
        QVERIFY_THROWS_EXCEPTION(DbError, SalesDocumentOps::settle(ref(number), *family, head(), settlement("30", "30"), "1"));
        // The head now stands in "2" or "3" while the caller still claims "1". This is what stops
        // a screen with an old view from settling the same document twice.
        QCOMPARE(stockQty(row), dec(stockLeft));
    }

    void secondSettlementPostsOnlyTheDifference()
    {
        const qint64 row = addStock("10");
        addHead("XS-2");
        addLine("XS-2", row, "3");
        SalesDocumentOps::settle(ref("XS-2"), SalesFamily::order(), head(), settlement("30", "30"), "1");
        QCOMPARE(stockQty(row), Decimal(7));
        // reopened with a new line of 2: back to "1", settled again
        SalesLine l;
        l.stockRowId = row;
        l.pjmc = QStringLiteral("刹车片");
        l.sl = Decimal(2);
        l.xsdj = Decimal(10);
        QString state;
        // This goes through SalesDocumentOps and not the insert helper because adding a line must
        // also reopen the head. The caller passes the state it saw, "2", and gets the new one back
        // in `state`.
        SalesDocumentOps::addLine(ref("XS-2"), head(), l, "2", &state);
        QCOMPARE(state, QString("1"));
        SalesDocumentOps::settle(ref("XS-2"), SalesFamily::order(), head(), settlement("50", "50"), "1");
        // 10 - 3 - 2 = 5. If the first line were posted again as well, 2 would be left.
        QCOMPARE(stockQty(row), Decimal(5));
    }

    void resettlementKeepsReceiptsBookedSince()
    {
        const qint64 row = addStock("10");
        addHead("XS-3");
        addLine("XS-3", row, "10");
        SalesDocumentOps::settle(ref("XS-3"), SalesFamily::order(), head(), settlement("100", "40"), "1");
        QCOMPARE(headDec("XS-3", "yisje"), Decimal(40));
        // the receivables settlement books 25 more
        Sql::exec("UPDATE XSGL001 SET yisje = yisje + 25 WHERE ywdh = 'XS-3'");
        // yisje is now 65, of which the last settlement itself received 40, and the remaining 25
        // came from elsewhere.
        QCOMPARE(SalesDocumentOps::receivedElsewhere(ref("XS-3")), Decimal(25));
        // recalled and settled again receiving 35 now: 25 + 35
        SalesDocumentOps::settle(ref("XS-3"), SalesFamily::order(), head(), settlement("100", "35"), "2");
        // The 40 of the first settlement is replaced, not added to, while the 25 booked since is
        // kept. That leaves 100 - 60 = 40 open in sqje, and dsjke holds just what this settlement
        // received.
        QCOMPARE(headDec("XS-3", "yisje"), Decimal(60));
        QCOMPARE(headDec("XS-3", "dsjke"), Decimal(35));
        QCOMPARE(headDec("XS-3", "sqje"), Decimal(40));
        // what is open is 75: receiving 76 is refused, the head untouched
        QVERIFY_THROWS_EXCEPTION(DbError, SalesDocumentOps::settle(ref("XS-3"), SalesFamily::order(), head(),
                                                                   settlement("100", "76"), "2"));
        // The limit is 100 - 25 = 75. The 35 of the previous settlement does not lower it, as a
        // new settlement takes its place.
        QCOMPARE(headDec("XS-3", "yisje"), Decimal(60));
        SalesDocumentOps::settle(ref("XS-3"), SalesFamily::order(), head(), settlement("100", "75"), "2");
        QCOMPARE(headDec("XS-3", "sqje"), Decimal(0));
        // The document was settled three times, but its 10 pieces left the stock once.
        QCOMPARE(stockQty(row), Decimal(0));
    }

    void overpayment_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("refused");
        QTest::newRow("sale refuses") << "XS" << true;
        QTest::newRow("transfer accepts") << "DB" << false;
    }
    void overpayment()
    {
        QFETCH(QString, prefix);
        QFETCH(bool, refused);
        const QString number = prefix + "-4";
        const qint64 row = addStock("10");
        addHead(number);
        addLine(number, row, "1");
        const SalesFamily &family = *SalesFamily::ofNumber(number);
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(DbError, SalesDocumentOps::settle(ref(number), family, head(), settlement("10", "11"), "1"));
            QCOMPARE(headValue(number, "rk_bs").toString(), QString("1"));
            QCOMPARE(stockQty(row), Decimal(10));
        } else {
            SalesDocumentOps::settle(ref(number), family, head(), settlement("10", "11"), "1");
            // The 11 is stored in full and not cut to the 10 due. The refusal of overpayment is
            // thus a rule of the family and not of settle as a whole.
            QCOMPARE(headDec(number, "yisje"), Decimal(11));
            QCOMPARE(headDec(number, "dsjke"), Decimal(11));
        }
    }

    void failureBetweenStockAndHeadChangesNothing()
    {
        const qint64 row = addStock("10");
        addHead("XS-5");
        addLine("XS-5", row, "4");
        {
            // the head write after the posting and the registration fails
            FailureInjection failure(QStringLiteral("XSGL001"), QStringLiteral("UPDATE"), QStringLiteral("NEW.rk_bs = '2'"));
            // The customer is a name that no other test registers, so its row in KHGL001 can come
            // from this settlement alone and its absence below shows that the registration was
            // undone too.
            QVERIFY_THROWS_EXCEPTION(DbError, SalesDocumentOps::settle(ref("XS-5"), SalesFamily::order(), head("新客户"),
                                                                       settlement("40", "40"), "1"));
        }
        // Stock, head, line marks and customer are checked one by one, since each is written at a
        // different step and the transaction has to take all of them back.
        QCOMPARE(stockQty(row), Decimal(10));
        QCOMPARE(headValue("XS-5", "rk_bs").toString(), QString("1"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL002 WHERE ywdh = 'XS-5' AND rk_bs = '1'").toInt(), 0);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KHGL001 WHERE mc = '新客户'").toInt(), 0);
        // the retry posts once
        SalesDocumentOps::settle(ref("XS-5"), SalesFamily::order(), head("新客户"), settlement("40", "40"), "1");
        // 10 - 4 = 6. Had the failed try left its movement behind, the stock would stand at 2.
        QCOMPARE(stockQty(row), Decimal(6));
    }

    // The dialog of the sales order: amounts typed, write-off ticked, sold at once.
    void dialogSellsAtOnce()
    {
        // Emptied before the built ones are installed, so nothing set by an earlier test stays. In
        // the other order the companions just installed would be wiped.
        SalesCompanions::installed() = SalesCompanions{};
        SalesCompanions::installBuilt();
        const qint64 row = addStock("10");
        ModalSpy modal;
        MessageSpy msgs;
        TForm_xsgl_xsd w;
        w.show();
        // Taken before the click, because the screen moves on to a fresh number after settling and
        // the checks below need the old one.
        const QString number = w.number();
        setInput(&w, "khmc", "王五");
        addLine(number, row, "10"); // the head stays in "0", as the screen saw it
        // The line was written straight to the database, so the screen does not know of it until
        // it reloads.
        w.reloadLines();
        QString btn1, btn2;
        bool approvalEnabled = true;
        // Runs while the click on Btn_kd waits inside the dialog. Failures in here use qFatal
        // because QCOMPARE would just return from this function and not from the test.
        modal.script << [&](QWidget *d) {
            d->show();
            btn1 = child<QAbstractButton>(d, "Btn_1")->text();
            btn2 = child<QAbstractButton>(d, "Btn_2")->text();
            approvalEnabled = child<QAbstractButton>(d, "Btn_2")->isEnabled();
            // cash: the amount received follows the amount due
            setInput(d, "yfyf", "10");
            if (child<CurrencyEdit>(d, "bcsk")->valueOrZero() != Decimal(110))
                qFatal("received does not follow the amount due");
            setInput(d, "bcsk", "80");
            // 120 received of 110 is refused
            setInput(d, "bcsk", "120");
            // The refusal leaves the dialog open, so the same dialog is corrected below and
            // settled with a second click.
            clickButton(d, "Btn_1");
            if (msgs.lastText() != SalesDocumentOps::overpayText())
                qFatal("overpayment not refused");
            setInput(d, "bcsk", "80");
            // Ticked after the 80 is typed, since the write-off is the rest then open: 100 + 10 -
            // 80 = 30.
            child<QCheckBox>(d, "C_sfhx")->setChecked(true);
            clickButton(d, "Btn_1");
            return static_cast<QDialog *>(d)->result();
        };
        clickButton(&w, "Btn_kd");
        QCOMPARE(modal.shown, QStringList{"TForm_xsgl_xsd_js"});
        QCOMPARE(btn1, QString("销售出库[F1]"));
        QCOMPARE(btn2, QString("审核出库[F1]"));
        QVERIFY(!approvalEnabled); // cksfsh "0"
        QCOMPARE(headValue(number, "rk_bs").toString(), QString("2"));
        // The 30 written off is stored as discount, and hxje below stays 0, the same split as in
        // the amounts table.
        QCOMPARE(headDec(number, "yhje"), Decimal(30));
        QCOMPARE(headDec(number, "yfyf"), Decimal(10));
        QCOMPARE(headDec(number, "ysje"), Decimal(80));
        QCOMPARE(headDec(number, "yisje"), Decimal(80));
        QCOMPARE(headDec(number, "hxje"), Decimal(0));
        QCOMPARE(stockQty(row), Decimal(0));
        // a fresh number, not locked
        QVERIFY(w.number() != number);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM TempTable WHERE ywdh = ?", {number}).toInt(), 0);
    }

    // A typed box whose text is no amount (a comma outside whole groups of
    // three, a sign or a comma alone, a value beyond the limit) is refused
    // with its caption on settling: nothing is sold, no stock moves.
    void dialogRefusesTextThatIsNoAmount_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("freight 1,2") << "yfyf" << "1,2" << "[运输费]只能输入数字!";
        QTest::newRow("received beyond the limit") << "bcsk" << "99999999999999" << Decimal::limitMessage("本次收款");
        QTest::newRow("discount sign alone") << "yhje" << "-" << "[优惠]只能输入数字!";
        QTest::newRow("rate comma alone") << "yhl" << "," << "[优惠率]只能输入数字!";
    }
    void dialogRefusesTextThatIsNoAmount()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        SalesCompanions::installed() = SalesCompanions{};
        SalesCompanions::installBuilt();
        const qint64 row = addStock("10");
        ModalSpy modal;
        MessageSpy msgs;
        TForm_xsgl_xsd w;
        w.show();
        const QString number = w.number();
        setInput(&w, "khmc", "王五");
        addLine(number, row, "10");
        w.reloadLines();
        QString text;
        bool focused = false;
        // -1 is no dialog result, so the comparison below also fails if the dialog never opened.
        int result = -1;
        modal.script << [&](QWidget *d) {
            d->show();
            // Qt gives a focus widget just for the active window, so without this the check that
            // the refused box got the focus could not pass.
            QApplication::setActiveWindow(d);
            setInput(d, box, typed);
            clickButton(d, "Btn_1");
            text = msgs.lastText();
            focused = QApplication::focusWidget() == child<CurrencyEdit>(d, box);
            // Still the initial Rejected: the click on Btn_1 showed its message and did not accept
            // the dialog.
            result = static_cast<QDialog *>(d)->result();
            return QDialog::Rejected;
        };
        clickButton(&w, "Btn_kd");
        QTEST(text, "refusal");
        QVERIFY(focused);
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(headValue(number, "rk_bs").toString() != QString("2"));
        QCOMPARE(stockQty(row), Decimal(10));
    }

    // The print follows the commit: it reads the saved document, and a
    // printer that fails leaves the settlement done.
    void printAfterTheCommit_data()
    {
        QTest::addColumn<bool>("mapped");
        QTest::newRow("printer") << true;
        QTest::newRow("no printer") << false;
    }
    void printAfterTheCommit()
    {
        QFETCH(bool, mapped);
        setParameter("ck_dydj", "1");
        setParameter("dysz", "TXT");
        setParameter("print_dydk", "LPT1");
        QTemporaryDir dir;
        const QString port = dir.filePath(QStringLiteral("lp0"));
        // The port name is mapped to a file in the temporary folder, so the printed bytes can be
        // read back. An empty value stands for a port without a printer.
        InstallSettings::instance().setValue(QStringLiteral("Printer/LPT1"), mapped ? port : QString());
        SalesCompanions::installed() = SalesCompanions{};
        SalesCompanions::installBuilt();
        const qint64 row = addStock("10");
        MessageSpy msgs;
        ModalSpy modal;
        TForm_xsgl_xsd w;
        w.show();
        const QString number = w.number();
        setInput(&w, "khmc", "王五");
        addLine(number, row, "2");
        w.reloadLines();
        modal.script << [&](QWidget *d) {
            d->show();
            clickButton(d, "Btn_1");
            return static_cast<QDialog *>(d)->result();
        };
        clickButton(&w, "Btn_kd");
        // Cleared before the first check, because a failed QCOMPARE leaves the test at once and
        // the install settings would carry the mapping into later tests.
        InstallSettings::instance().setValue(QStringLiteral("Printer/LPT1"), QString());
        QCOMPARE(headValue(number, "rk_bs").toString(), QString("2"));
        QCOMPARE(stockQty(row), Decimal(8));
        QVERIFY(w.number() != number);
        QFile f(port);
        if (mapped) {
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            // The printout is compared as GBK bytes. The number and the total, 2 x 10 = 20.00, are
            // those of the saved document, not of the fresh one the screen already shows.
            QVERIFY(bytes.contains(ExpectedPrintout::gbk(QStringLiteral("业务单号：") + number)));
            QVERIFY(bytes.contains(ExpectedPrintout::gbk(QStringLiteral("合  计：￥20.00"))));
            QVERIFY(msgs.shown.isEmpty());
        } else {
            QVERIFY(!f.exists());
            // The printer error is the last message shown, yet the state is "2" and the stock is
            // down to 8: a failed print does not undo the sale.
            QCOMPARE(msgs.lastText(), TextPrinter::kPrinterError);
        }
    }

    // Each member's screen gets its own dialog from the one class.
    void dialogByKind_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("direct");
        QTest::addColumn<QString>("approval");
        QTest::addColumn<bool>("payment");
        QTest::newRow("sale") << "XS" << "TForm_xsgl_xsd_js" << "销售开单" << "销售出库[F1]" << "审核出库[F1]" << true;
        QTest::newRow("quotation") << "BJ" << "TForm_xsgl_bjd_js" << "报价开单" << "配件报价[F1]" << "审核报价[F1]" << false;
        QTest::newRow("transfer") << "DB" << "TForm_xsgl_dbd_js" << "调拨开单" << "销售调拨[F1]" << "审核调拨[F1]" << true;
    }
    void dialogByKind()
    {
        QFETCH(QString, prefix);
        // "1" disables the direct button and gives F1 to the approval. It is set before the screen
        // opens its dialog.
        setParameter("cksfsh", "1");
        setParameter("ck_dydj", "1");
        SalesCompanions::installed() = SalesCompanions{};
        SalesCompanions::installBuilt();
        const qint64 row = addStock("10");
        SalesEntryScreen w(*SalesFamily::ofNumber(prefix));
        w.show();
        const QString number = w.number();
        QVERIFY(number.startsWith(prefix));
        setInput(&w, "khmc", "王五");
        addLine(number, row, "4"); // the head stays in "0", as the screen saw it
        w.reloadLines();
        ModalSpy modal;
        QStringList seen;
        // Each start value is one that fails a check below if the function never runs, except the
        // payment flag for the quotation, which is expected to be false.
        bool payment = false, directEnabled = true, printTicked = false;
        modal.script << [&](QWidget *d) {
            d->show();
            seen << d->windowTitle() << child<QAbstractButton>(d, "Btn_1")->text() << child<QAbstractButton>(d, "Btn_2")->text();
            // isVisible is true just for a widget whose window is shown, which is why show() comes
            // first.
            payment = child<CurrencyEdit>(d, "bcsk")->isVisible() && child<QCheckBox>(d, "C_sfhx")->isVisible();
            directEnabled = child<QAbstractButton>(d, "Btn_1")->isEnabled();
            printTicked = child<QCheckBox>(d, "C_dydj")->isChecked();
            // Unticked after its state was read, so that this settlement does not go on to print.
            child<QCheckBox>(d, "C_dydj")->setChecked(false);
            // cksfsh "1": F1 hands to the approval
            QApplication::setActiveWindow(d);
            child<CurrencyEdit>(d, "yfyf")->setFocus();
            // The key is sent to an amount box and not to a button, which shows that F1 works
            // while the user is still typing.
            QTest::keyClick(child<CurrencyEdit>(d, "yfyf"), Qt::Key_F1);
            return static_cast<QDialog *>(d)->result();
        };
        clickButton(&w, "Btn_kd");
        QFETCH(QString, name);
        QCOMPARE(modal.shown, QStringList{name});
        QFETCH(QString, caption);
        QFETCH(QString, direct);
        QFETCH(QString, approval);
        QCOMPARE(seen, (QStringList{caption, direct, approval}));
        QTEST(payment, "payment");
        QVERIFY(!directEnabled);
        QVERIFY(printTicked);
        QCOMPARE(headValue(number, "rk_bs").toString(), QString("3"));
        QCOMPARE(headDec(number, "zjje_dd"), Decimal(40));
        // Handed to the approval, so even the sale and the transfer leave all 10 in stock, while
        // the head already has its printed total of 4 x 10.
        QCOMPARE(stockQty(row), Decimal(10));
    }

private:
    // Made in initTestCase and dropped in cleanupTestCase, so the tests in between share it.
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestSalesSettlement)
#include "tst_sales_settlement.moc"
