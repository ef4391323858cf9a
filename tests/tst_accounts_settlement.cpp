// Later settlement of sales receivables and purchase payables: the
// discount written off beside the money, returns counted negative, the
// overpayment given back or kept as prepayment (changed relatively on the
// customer's row), payment from the prepayment, refusals on a changed due
// amount or several parties, the lists with their per-window ticks and the
// payment dialog, and the receipt history; checked in the database.
#include "TestSupport.h"

#include "accounts/SettlementOps.h"
#include "accounts/TForm_zwgl_yfkjs.h"
#include "accounts/TForm_zwgl_yfklscx.h"
#include "accounts/TForm_zwgl_yskjs.h"
#include "core/common/LoginContext.h"
#include "core/common/ReceivablesAllocation.h"
#include "report/ReportPrinter.h"
#include "report/ReportRenderer.h"
#include "sales/TForm_xsgl_xszkcx_rq.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/ListGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

using namespace TestSupport;

namespace {

// addSale, addPurchase and addCustomer store this in SOFT_ZFDMC, so their rows belong to the same
// shop as the payment method added in initTestCase.
const QString kShop = QStringLiteral("MORVIX");
// Serves both as the fixed clock's date and as the payment date. The documents added below are
// dated 2024-06-01, nine days earlier.
const QDate kToday(2024, 6, 10);
const QString kRights = QStringLiteral("*qx211@,*qx212@,*qx213@,*qx214@,*qx215@,*qx216@,*qx217@,*qx218@,*qx219@,"
                                       "*qx220@,*qx221@,*qx222@,*qx223@,*qx224@,*qx225@,*qx226@,*qx227@");

// Adds a sales head with nothing received and nothing written off, and returns its id. sqje is not
// inserted: the tests read it back and expect zjje less yisje less hxje, even after a plain UPDATE
// of yisje. Returns are stored with a positive amount too; the minus sign appears only when they
// are selected for settlement.
qint64 addSale(const QString &ywdh, const QString &amount, const QString &khmc = QStringLiteral("张三"),
               const QString &state = QStringLiteral("2"))
{
    return Sql::insertReturningId("INSERT INTO XSGL001 (ywdh, khmc, zjje, yisje, hxje, rk_bs, ywrq, SOFT_ZFDMC)"
                                  " VALUES (?, ?, ?, 0, 0, ?, '2024-06-01', ?) RETURNING id",
                                  {ywdh, khmc, amount, state, kShop});
}

// The paid and written-off columns are not named in the INSERT, and the tests expect them to read
// as 0.00 on a document without payments. A return to supplier is also passed with a positive
// amount.
qint64 addPurchase(const QString &ywdh, const QString &amount, const QString &gysmc = QStringLiteral("华通配件"))
{
    return Sql::insertReturningId("INSERT INTO JHGL001 (ywdh, gysmc, zjje, rk_bs, ywrq, SOFT_ZFDMC)"
                                  " VALUES (?, ?, ?, '2', '2024-06-01', ?) RETURNING id",
                                  {ywdh, gysmc, amount, kShop});
}

// Sales documents carry the customer's name and not this id. The name must therefore match the
// document's khmc, because the prepayment account is looked up by name.
qint64 addCustomer(const QString &name, const QString &prepayment)
{
    return Sql::insertReturningId("INSERT INTO KHGL001 (mc, yck, SOFT_ZFDMC) VALUES (?, ?, ?) RETURNING id",
                                  {name, prepayment, kShop});
}

// Turning the scalar into text with two decimals makes the comparison independent of the type in
// which the database returns the number.
QString money(const QString &sql, const QVariantList &values = {})
{
    return Decimal::fromVariant(Sql::scalar(sql, values)).toString(2);
}

// received|written off|still owed of one head.
QString saleState(qint64 id)
{
    // sqje is read from the table instead of being computed from the other two, so an expected
    // state such as "90.00|10.00|0.00" checks all three columns.
    return money("SELECT yisje FROM XSGL001 WHERE id = ?", {id}) + "|" + money("SELECT hxje FROM XSGL001 WHERE id = ?", {id})
         + "|" + money("SELECT sqje FROM XSGL001 WHERE id = ?", {id});
}

// Same order as saleState, with sfje in the place of yisje, so the expected strings of both sides
// read alike.
QString purchaseState(qint64 id)
{
    return money("SELECT sfje FROM JHGL001 WHERE id = ?", {id}) + "|" + money("SELECT hxje FROM JHGL001 WHERE id = ?", {id})
         + "|" + money("SELECT sqje FROM JHGL001 WHERE id = ?", {id});
}

// due|discount|recorded|method of the newest receipt of a table.
QString lastReceipt(const QString &table, const QString &due)
{
    SqlQuery q;
    // Table and column names cannot be bound as values, so they are put into the text; the callers
    // pass literals. The highest id counts as the newest receipt, which works because init empties
    // the receipt tables before each test.
    q.run(QStringLiteral("SELECT %1, yhje, bcjk, jsfs FROM %2 ORDER BY id DESC LIMIT 1").arg(due, table));
    // An empty table gives a text of its own, so a refused payment can be expected in the same
    // data column as a receipt.
    if (!q.next())
        return QStringLiteral("(none)");
    return q.dec(0).toString(2) + "|" + q.dec(1).toString(2) + "|" + q.dec(2).toString(2) + "|" + q.text(3);
}

// Builds the payment as the dialog would from a selection. The due amount is the one read at
// selection time, and pay compares it with the database again, so a test can change the document
// in between. The customer id, the payment from prepayment and the treatment of an overpayment
// keep their defaults; tests that need them set them afterwards.
SettlementPayment paymentFor(const SettlementSelection &s, const QString &discount, const QString &payment)
{
    SettlementPayment p;
    p.side = s.side;
    p.ids = s.ids;
    p.due = s.due;
    p.party = s.party;
    p.discount = Decimal::fromString(discount);
    p.payment = Decimal::fromString(payment);
    p.method = QStringLiteral("现金");
    p.person = QStringLiteral("店长");
    p.date = kToday;
    p.remark = QStringLiteral("六月款");
    return p;
}

// Lets the data rows hold plain strings, from which the amounts are made without passing through
// floating point.
QList<Decimal> decimals(const QStringList &texts)
{
    QList<Decimal> out;
    for (const QString &t : texts)
        out << Decimal::fromString(t);
    return out;
}

QStringList texts(const QList<Decimal> &values)
{
    QStringList out;
    for (const Decimal &d : values)
        out << d.toString(2);
    return out;
}

// The open check stands in the loop condition, so a grid that has not been queried yet gives -1
// just like an unknown number.
int rowOf(const ListGrid *grid, const QString &ywdh)
{
    for (int r = 0; grid->isOpen() && r < grid->rowCount(); ++r)
        if (grid->listModel()->text(r, "ywdh") == ywdh)
            return r;
    return -1;
}

// Ticks through the model's check state role, as a click on the box would. A missing row aborts
// with qFatal, because a QVERIFY in a helper would return from the helper alone and let the test
// go on.
void tick(ListGrid *grid, const QString &ywdh)
{
    const int row = rowOf(grid, ywdh);
    if (row < 0)
        qFatal("no row %s", qPrintable(ywdh));
    const QModelIndex box = grid->listModel()->index(row, grid->columnOf("js_bs"));
    grid->listModel()->setData(box, Qt::Checked, Qt::CheckStateRole);
}

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test function and each of its
// data rows. The rows therefore share one database but start with empty document, receipt and
// customer tables.
class TestAccountsSettlement : public QObject {
    Q_OBJECT
private slots:
    // The environment must be set up before the database is made, and the user must exist before
    // the login. These steps run once; init repeats just the login.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", kRights});
        loginAs("店长", "boss");
        setParameter("jqmhsz", "J");
        // The dialog tests never choose a method and still expect 现金 on the receipt, so the table
        // needs this row.
        Sql::exec("INSERT INTO JCDA002 (lx, mc, mc_mr, SOFT_ZFDMC) VALUES ('付款方式', '现金', '1', ?)", {kShop});
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // Several tests count whole tables or read the newest receipt, so rows left by an earlier
        // test would falsify them. The user, the parameter and the payment method stay, since they
        // are added only once.
        for (const char *table : {"XSGL001", "XSGL005", "JHGL001", "JHGL003", "KHGL001"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
        loginAs("店长", "boss");
    }
    // Qt Test calls this after a failed test as well, so the fixed time does not outlive the test.
    void cleanup() { Clock::clearFixed(); }

    // The discount is written off on the first documents that receive
    // anything, each at most what it received.
    void writtenOff_data()
    {
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QStringList>("received");
        QTest::addColumn<QStringList>("writtenOff");
        // Money and discount together cover 120 + 10 = 130: the first document takes its 100 and
        // the second the remaining 30. The received figure includes the part written off, so the
        // first got 90 in money and 10 by discount.
        QTest::newRow("spread") << QStringList{"100", "50"} << "10" << "120" << QStringList{"100.00", "30.00"}
                                << QStringList{"10.00", "0.00"};
        // 140 + 10 is exactly the 150 open, so both documents close and the discount still falls
        // on the first alone.
        QTest::newRow("full payment") << QStringList{"100", "50"} << "10" << "140" << QStringList{"100.00", "50.00"}
                                      << QStringList{"10.00", "0.00"};
        // 50 + 20 = 70 splits into 10 and 60. The first document received 10 and can take no more
        // than 10 of the discount; the other 10 moves on to the second.
        QTest::newRow("discount above the first") << QStringList{"10", "200"} << "20" << "50"
                                                  << QStringList{"10.00", "60.00"} << QStringList{"10.00", "10.00"};
        QTest::newRow("no discount") << QStringList{"100", "50"} << "0" << "120" << QStringList{"100.00", "20.00"}
                                     << QStringList{"0.00", "0.00"};
        // With a negative due the discount is entered as a positive number but works in the
        // direction of the due: -50 and -10 make -60.
        QTest::newRow("negative due") << QStringList{"-100"} << "10" << "-50" << QStringList{"-60.00"}
                                      << QStringList{"-10.00"};
        // The credit of 30 is used whole and adds to the 60 + 10, so the second document gets its
        // full 100. The discount passes over the credit document, which received a negative
        // amount, and is written off on the second.
        QTest::newRow("credit document first") << QStringList{"-30", "100"} << "10" << "60"
                                               << QStringList{"-30.00", "100.00"} << QStringList{"0.00", "10.00"};
    }
    void writtenOff()
    {
        QFETCH(QStringList, open);
        QFETCH(QString, discount);
        QFETCH(QString, payment);
        // The allocation is called on its own here, without a database, so a failure in this test
        // points to the arithmetic and not to the storage.
        const ReceivableAllocation a
            = AllocateReceivable(decimals(open), Decimal::fromString(discount), Decimal::fromString(payment));
        QVERIFY(!a.refused());
        QTEST(texts(a.received), "received");
        QTEST(texts(a.writtenOff), "writtenOff");
    }

    // The settlement cases on the database: two sales documents of one
    // customer (a "TH" number is a return), a discount, a payment and what
    // happens to an overpayment.
    void salesPayment_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<bool>("prepay");
        QTest::addColumn<QString>("state1");
        QTest::addColumn<QString>("state2");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("prepayment");
        // 120 fills the first document with 100 and leaves 20 for the second, which still owes 30.
        // The customer's prepayment of 5 stays as it was.
        QTest::newRow("100, 50 with 120") << "XS-1:100" << "XS-2:50" << "0" << "120" << false << "100.00|0.00|0.00"
                                          << "20.00|0.00|30.00" << "150.00|0.00|120.00|现金" << "5.00";
        // The heads store money and discount apart: 90 and 10 on the first document. The second
        // gets 120 - 90 = 30 and still owes 20. The receipt records the 120 in money, with the
        // discount in its own field.
        QTest::newRow("with discount 10") << "XS-1:100" << "XS-2:50" << "10" << "120" << false << "90.00|10.00|0.00"
                                          << "30.00|0.00|20.00" << "150.00|10.00|120.00|现金" << "5.00";
        // The return reduces the due to 100 - 30 = 70. After the payment its head shows 30
        // received as a positive number, because the heads keep amounts without the sign of their
        // kind.
        QTest::newRow("sale 100 + return 30 with 70") << "XS-1:100" << "TH-1:30" << "0" << "70" << false
                                                      << "100.00|0.00|0.00" << "30.00|0.00|0.00" << "70.00|0.00|70.00|现金"
                                                      << "5.00";
        // A return settled alone has a negative due, so money is paid out. The receipt shows -100
        // and -40, while the head stores 40 settled and 60 still open. The second document is left
        // empty.
        QTest::newRow("return open -100 paid -40") << "TH-1:100" << "" << "0" << "-40" << false << "40.00|0.00|60.00"
                                                   << "" << "-100.00|0.00|-40.00|现金" << "5.00";
        // The 10 above the due goes back to the customer, so the receipt records 150 and not the
        // 160 handed over, and the prepayment does not move.
        QTest::newRow("due 150 paid 160, change back") << "XS-1:100" << "XS-2:50" << "0" << "160" << false
                                                       << "100.00|0.00|0.00" << "50.00|0.00|0.00"
                                                       << "150.00|0.00|150.00|现金" << "5.00";
        // The stored prepayment (changed to 25 after the dialog read 5) gains 10.
        QTest::newRow("due 150 paid 160 to prepayment") << "XS-1:100" << "XS-2:50" << "0" << "160" << true
                                                        << "100.00|0.00|0.00" << "50.00|0.00|0.00"
                                                        << "150.00|0.00|160.00|现金" << "35.00";
    }
    void salesPayment()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, discount);
        QFETCH(QString, payment);
        QFETCH(bool, prepay);
        QList<qint64> ids;
        // A document is written as number:amount, so "XS-1:100" gives XS-1 and 100. An empty
        // second entry is skipped and leaves one id.
        for (const QString &doc : {first, second})
            if (!doc.isEmpty())
                ids << addSale(doc.section(':', 0, 0), doc.section(':', 1, 1));
        addCustomer("李四", "0"); // another customer's row never changes
        const qint64 customer = addCustomer("张三", "5");
        const SettlementSelection s = SettlementOps::select(SettlementSide::Kind::Sales, ids);
        QCOMPARE(int(s.outcome), int(SettlementSelection::Outcome::Ready));
        SettlementPayment p = paymentFor(s, discount, payment);
        // Read before the stored amount is changed below, in the order a dialog would do it: the
        // screen shows 5 while the row may move on.
        const PrepaymentAccount account = SettlementOps::prepayment("张三");
        QCOMPARE(account.id, customer);
        QCOMPARE(account.amount.toString(2), QString("5.00"));
        p.customerId = account.id;
        p.overpayment = prepay ? Overpayment::Prepay : Overpayment::GiveChange;
        // Stands for a change made elsewhere between reading and paying. The row then holds 25 and
        // must end at 35; writing back the 5 that was read plus the 10 would give 15 and lose the
        // 20.
        if (prepay)
            Sql::exec("UPDATE KHGL001 SET yck = yck + 20 WHERE id = ?", {customer});
        const SettlementResult r = SettlementOps::pay(p);
        QCOMPARE(int(r.outcome), int(SettlementResult::Outcome::Paid));
        QTEST(saleState(ids.at(0)), "state1");
        // Rows with a single document have no second state to compare.
        if (ids.size() > 1)
            QTEST(saleState(ids.at(1)), "state2");
        QTEST(lastReceipt("XSGL005", "ysje"), "receipt");
        QTEST(money("SELECT yck FROM KHGL001 WHERE id = ?", {customer}), "prepayment");
        QCOMPARE(money("SELECT yck FROM KHGL001 WHERE mc = '李四'"), QString("0.00"));
        // js_bs is the tick column of the list; after a settlement no tick may be found in the
        // table.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL001 WHERE js_bs <> 0").toInt(), 0);
    }

    void purchasePayment_data()
    {
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("state1");
        QTest::addColumn<QString>("state2");
        QTest::addColumn<QString>("receipt");
        // 350 closes the document of 300 and puts 50 on the one of 200, leaving 150.
        QTest::newRow("300 and 200 with 350") << "350" << "300.00|0.00|0.00" << "50.00|0.00|150.00" << "500.00|0.00|350.00|现金";
        // The documents take just the 500 they owe, yet the receipt keeps the full 600. This
        // differs from the sales side, where change given back is not recorded.
        QTest::newRow("above the due, recorded whole") << "600" << "300.00|0.00|0.00" << "200.00|0.00|0.00"
                                                       << "500.00|0.00|600.00|现金";
    }
    void purchasePayment()
    {
        QFETCH(QString, payment);
        const qint64 a = addPurchase("RK-1", "300");
        const qint64 b = addPurchase("RK-2", "200");
        const SettlementSelection s = SettlementOps::select(SettlementSide::Kind::Purchase, {a, b});
        QCOMPARE(s.due.toString(2), QString("500.00"));
        // paymentFor does not say what happens to an overpayment, so the row with 600 also shows
        // that a purchase needs no such choice.
        QCOMPARE(int(SettlementOps::pay(paymentFor(s, "0", payment)).outcome), int(SettlementResult::Outcome::Paid));
        QTEST(purchaseState(a), "state1");
        QTEST(purchaseState(b), "state2");
        QTEST(lastReceipt("JHGL003", "yfje"), "receipt");
    }

    // The payment's remark box takes 200 characters; the operation refuses a
    // longer one with the box's text and writes nothing.
    void purchaseRemarkWithinItsBox()
    {
        const qint64 a = addPurchase("RK-1", "300");
        const SettlementSelection s = SettlementOps::select(SettlementSide::Kind::Purchase, {a});
        SettlementPayment p = paymentFor(s, "0", "100");
        // The character takes three bytes in UTF-8, so the 200 accepted below are 600 bytes: the
        // limit counts characters, not bytes.
        p.remark = QString(201, QChar(0x5239));
        QString refused;
        try {
            SettlementOps::pay(p);
        } catch (const DbError &e) {
            // If nothing is thrown the text stays empty and the comparison below fails, so a
            // missing refusal is noticed too.
            refused = e.text();
        }
        QCOMPARE(refused, QStringLiteral("[付款备注]不能超过200个字符!"));
        QCOMPARE(lastReceipt("JHGL003", "yfje"), QString("(none)"));
        QCOMPARE(purchaseState(a), QString("0.00|0.00|300.00"));
        // Shortened to exactly 200, the same payment goes through. This also shows that the
        // refusal left the due amount unchanged, since a changed one would be refused.
        p.remark.chop(1);
        QCOMPARE(int(SettlementOps::pay(p).outcome), int(SettlementResult::Outcome::Paid));
        QCOMPARE(purchaseState(a), QString("100.00|0.00|200.00"));
    }

    // A return to supplier counts negative: 300 owed, 100 returned, 200 due.
    void purchaseReturnCountsNegative()
    {
        const qint64 a = addPurchase("RK-1", "300");
        const qint64 b = addPurchase("RT-1", "100");
        const SettlementSelection s = SettlementOps::select(SettlementSide::Kind::Purchase, {a, b});
        QCOMPARE(s.due.toString(2), QString("200.00"));
        SettlementFilter f;
        f.side = SettlementSide::Kind::Purchase;
        const ListSource src = SettlementOps::listSource(f);
        SqlQuery q;
        // The list's own query is wrapped and summed, with its bound values passed along. In the
        // list the return's open amount is negative, so 300 - 100 gives 200, although the table
        // holds a positive 100.
        q.run("SELECT SUM(sqje) FROM (" + src.sql() + ") t", src.where.values());
        QVERIFY(q.next());
        QCOMPARE(q.dec(0).toString(2), QString("200.00"));
        // The 200 in money and the 100 of the return together close the document of 300, and the
        // return is used up as well.
        QCOMPARE(int(SettlementOps::pay(paymentFor(s, "0", "200")).outcome), int(SettlementResult::Outcome::Paid));
        QCOMPARE(purchaseState(a), QString("300.00|0.00|0.00"));
        QCOMPARE(purchaseState(b), QString("100.00|0.00|0.00"));
    }

    // The list's kind boxes: only the ticked kinds, never orders.
    void purchaseListKinds()
    {
        addPurchase("RK-1", "10");
        addPurchase("RD-1", "20");
        addPurchase("RT-1", "30");
        addPurchase("DH-1", "40");
        SettlementFilter f;
        f.side = SettlementSide::Kind::Purchase;
        // With 0 and 2 switched off and 1 left at its default, only the RD document may remain.
        f.kinds[0] = false;
        f.kinds[2] = false;
        ListSource src = SettlementOps::listSource(f);
        SqlQuery q;
        q.run(src.sql(), src.where.values());
        QStringList numbers;
        while (q.next())
            numbers << q.text("ywdh");
        QCOMPARE(numbers, QStringList{"RD-1"});
        f.kinds[0] = f.kinds[1] = f.kinds[2] = true;
        // The source was built from the earlier filter, so it is built again after the boxes
        // change. DH-1 stays out even with all three kinds ticked.
        src = SettlementOps::listSource(f);
        q.run(src.sql(), src.where.values());
        numbers.clear();
        while (q.next())
            numbers << q.text("ywdh");
        QCOMPARE(numbers, (QStringList{"RK-1", "RD-1", "RT-1"}));
    }

    void payFromPrepayment_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("prepayment");
        QTest::addColumn<QString>("receipt");
        // The document owes 80, so 20 of the 100 remain. The receipt names 预存款 as the method,
        // although paymentFor put in 现金.
        QTest::newRow("enough") << "100" << "80" << int(SettlementResult::Outcome::Paid) << "80.00|0.00|0.00" << "20.00"
                                << "80.00|0.00|80.00|预存款";
        // The 90 typed is cut to the due of 80. The account therefore keeps 20 and not 10, and the
        // receipt records 80.
        QTest::newRow("typed more than due uses only the due") << "100" << "90" << int(SettlementResult::Outcome::Paid)
                                                               << "80.00|0.00|0.00" << "20.00" << "80.00|0.00|80.00|预存款";
        QTest::newRow("part") << "100" << "30" << int(SettlementResult::Outcome::Paid) << "30.00|0.00|50.00" << "70.00"
                              << "80.00|0.00|30.00|预存款";
        // 50 cannot cover 80. The payment is refused as a whole instead of using the 50, so
        // document, account and receipts stay as they were.
        QTest::newRow("not enough") << "50" << "80" << int(SettlementResult::Outcome::PrepaymentShort) << "0.00|0.00|80.00"
                                    << "50.00" << "(none)";
    }
    void payFromPrepayment()
    {
        QFETCH(QString, stored);
        QFETCH(QString, payment);
        const qint64 doc = addSale("XS-1", "80");
        const qint64 customer = addCustomer("张三", stored);
        const SettlementSelection s = SettlementOps::select(SettlementSide::Kind::Sales, {doc});
        SettlementPayment p = paymentFor(s, "0", payment);
        // This switch takes the money from the customer's row, so the customer id must be set with
        // it.
        p.fromPrepayment = true;
        p.customerId = customer;
        QTEST(int(SettlementOps::pay(p).outcome), "outcome");
        QTEST(saleState(doc), "state");
        QTEST(money("SELECT yck FROM KHGL001 WHERE id = ?", {customer}), "prepayment");
        QTEST(lastReceipt("XSGL005", "ysje"), "receipt");
        // the cash journal counts no money for a settlement from prepayment
        QCOMPARE(money("SELECT COALESCE(SUM(je), 0) FROM VIEW_XSGL_JHGL_ZYGL_TJ WHERE lb = 'XS'"), QString("0.00"));
    }

    // Another workstation paid meanwhile, or the chosen documents belong to
    // two customers: nothing is written.
    void refusals()
    {
        const qint64 a = addSale("XS-1", "100");
        const qint64 b = addSale("XS-2", "50", "李四");
        // The selection already reports the two customers, so no payment is attempted for them.
        QCOMPARE(int(SettlementOps::select(SettlementSide::Kind::Sales, {a, b}).outcome),
                 int(SettlementSelection::Outcome::SeveralParties));
        const SettlementSelection s = SettlementOps::select(SettlementSide::Kind::Sales, {a});
        // Plays the other workstation: the selection still says 100 while the document now owes
        // 90. The payment of 90 would fit the new due, so the refusal comes from comparing the two
        // due amounts.
        Sql::exec("UPDATE XSGL001 SET yisje = 10 WHERE id = ?", {a});
        QCOMPARE(int(SettlementOps::pay(paymentFor(s, "0", "90")).outcome), int(SettlementResult::Outcome::DueChanged));
        QCOMPARE(saleState(a), QString("10.00|0.00|90.00"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL005").toInt(), 0);
        // a payment against the sign of the due amount
        const SettlementSelection again = SettlementOps::select(SettlementSide::Kind::Sales, {a});
        QCOMPARE(int(SettlementOps::pay(paymentFor(again, "0", "-5")).outcome), int(SettlementResult::Outcome::Refused));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL005").toInt(), 0);
    }

    // Two lists stand for two workstations: each keeps its own ticks, the
    // database holds none, and a payment in one leaves the other's ticks.
    void twoWorkstationsTickTheirOwnCustomers()
    {
        addSale("XS-1", "100", "张三");
        addSale("XS-2", "50", "李四");
        TForm_zwgl_yskjs one, two;
        // Both lists are filled before the first tick, so each shows both documents and neither
        // has seen the other's choice.
        for (TForm_zwgl_yskjs *w : {&one, &two})
            w->Btn_cxClick();
        QCOMPARE(one.grid()->rowCount(), 2);
        tick(one.grid(), "XS-1");
        tick(two.grid(), "XS-2");
        QCOMPARE(one.tickedIds().size(), 1);
        QCOMPARE(two.tickedIds().size(), 1);
        // Both counts are one even if the lists shared a tick, so the ids themselves are compared.
        QVERIFY(one.tickedIds() != two.tickedIds());
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL001 WHERE js_bs <> 0").toInt(), 0);

        ModalSpy modal;
        MessageSpy messages;
        // Queued before the button is pressed, because the click opens a modal dialog and returns
        // only when that is closed. The script does the user's part inside it: it types the
        // amount, confirms and hands back the dialog's result.
        modal.script << [](QWidget *w) {
            child<CurrencyEdit>(w, "C_bcjk_hj")->setText("100");
            clickButton(w, "Btn_1");
            return static_cast<QDialog *>(w)->result();
        };
        one.Btn_1Click();
        QCOMPARE(modal.shown, QStringList{"TForm_zwgl_yskjs_js"});
        QCOMPARE(saleState(Sql::scalar("SELECT id FROM XSGL001 WHERE ywdh = 'XS-1'").toLongLong()),
                 QString("100.00|0.00|0.00"));
        QCOMPARE(lastReceipt("XSGL005", "ysje"), QString("100.00|0.00|100.00|现金"));
        QCOMPARE(one.grid()->rowCount(), 1); // the paid document left the list
        QCOMPARE(two.tickedIds().size(), 1);
        // The question is asked once. No answer is queued for it, and the payment goes ahead.
        QCOMPARE(messages.texts().filter("确定要结款").size(), 1);
    }

    // The list refuses an empty kind choice and the dialog asks how to
    // treat an overpayment: 否 keeps it as prepayment.
    void listAndDialogQuestions()
    {
        addSale("XS-1", "150");
        addCustomer("张三", "0");
        TForm_zwgl_yskjs w;
        MessageSpy messages;
        // All three boxes are cleared, because a single ticked kind would be a valid choice.
        for (const char *box : {"C_xs", "C_db", "C_th"})
            child<QCheckBox>(&w, box)->setChecked(false);
        w.Btn_cxClick();
        QCOMPARE(messages.lastText(), QString("[销售] [调拨] [退货] 必须选择一项才能查询!"));
        for (const char *box : {"C_xs", "C_db", "C_th"})
            child<QCheckBox>(&w, box)->setChecked(true);
        w.Btn_cxClick();
        tick(w.grid(), "XS-1");
        ModalSpy modal;
        // Runs while the dialog is open, so its wrong states end in qFatal: a failed QVERIFY would
        // return from the lambda and not from the test.
        modal.script << [](QWidget *d) -> int {
            if (child<CurrencyEdit>(d, "C_zyle_hj")->valueOrZero().toString(2) != QLatin1String("0.00"))
                qFatal("prepayment shown wrong");
            // the prepayment box refuses a customer without prepayment
            child<QCheckBox>(d, "C_syylk")->click();
            if (child<QCheckBox>(d, "C_syylk")->isChecked())
                qFatal("prepayment box stayed ticked");
            // 160 against a due of 150 leaves 10 over, which makes the dialog ask how to treat it.
            child<CurrencyEdit>(d, "C_bcjk_hj")->setText("160");
            clickButton(d, "Btn_1");
            return static_cast<QDialog *>(d)->result();
        };
        messages.answers << true << false; // 结款? yes; 找零? no: keep as prepayment
        w.Btn_1Click();
        QVERIFY(messages.texts().contains("此客户预留款为零不能使用！"));
        QCOMPARE(messages.texts().filter("找钱方式").size(), 1);
        // The customer began with 0, so the 10 kept is the whole prepayment. The receipt below
        // records the full 160, as no money went back.
        QCOMPARE(money("SELECT yck FROM KHGL001 WHERE mc = '张三'"), QString("10.00"));
        QCOMPARE(lastReceipt("XSGL005", "ysje"), QString("150.00|0.00|160.00|现金"));
    }

    // 打印 hands the list as shown to the statistics template of its side.
    void listPrints_data()
    {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<QString>("title");
        QTest::newRow("receivables") << true << "销售统计报表";
        QTest::newRow("payables") << false << "入库统计报表";
    }
    void listPrints()
    {
        QFETCH(bool, sales);
        if (sales) {
            addSale("XS-1", "100");
            addSale("XS-2", "40", "李四");
        } else {
            addPurchase("RK-1", "100");
            addPurchase("RK-2", "40", "宏达汽配");
        }
        QStringList printed;
        QString title;
        // The handler receives the rendered report in place of a printer and gathers the text of
        // every item on every page, so the checks do not depend on the layout.
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            title = r.title;
            for (const auto &page : r.pages)
                for (const auto &item : page.items)
                    printed << item.text;
            return true;
        });
        // The two screens share a base class and use the same names for the number box and the
        // buttons, so one test drives both.
        std::unique_ptr<SettlementListScreen> w;
        if (sales)
            w = std::make_unique<TForm_zwgl_yskjs>();
        else
            w = std::make_unique<TForm_zwgl_yfkjs>();
        // The filter leaves one of the two documents in the list. The print must then hold that
        // one and not the other, which shows that it follows the list and not the whole table.
        child<QLineEdit>(w.get(), "ywdh")->setText(sales ? "XS-2" : "RK-2");
        clickButton(w.get(), "Btn_cx");
        clickButton(w.get(), "Btn_3");
        // Taken away before the first check, because a failed check returns at once and would
        // leave a handler that refers to local variables already gone.
        ReportPrinter::setOutputHandler({});
        QTEST(title, "title");
        QVERIFY(printed.contains(sales ? "XS-2" : "RK-2"));
        QVERIFY(!printed.contains(sales ? "XS-1" : "RK-1"));
    }

    // The footer sums in the colours of their kind: due red, paid green,
    // still owed maroon, on both sides.
    void footerColours_data()
    {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("paid");
        QTest::newRow("receivables") << true << "ysje" << "yisje";
        QTest::newRow("payables") << false << "yfje" << "sfje";
    }
    void footerColours()
    {
        QFETCH(bool, sales);
        QFETCH(QString, due);
        QFETCH(QString, paid);
        std::unique_ptr<SettlementListScreen> w;
        if (sales)
            w = std::make_unique<TForm_zwgl_yskjs>();
        else
            w = std::make_unique<TForm_zwgl_yfkjs>();
        ListGrid *g = w->grid();
        // Confirms that both columns exist in this grid before their colours are compared. No
        // query is run, so the colours must be in place as soon as the screen is made.
        QVERIFY(g->columnOf(due) >= 0 && g->columnOf(paid) >= 0);
        QCOMPARE(g->footerColor(due), QColor(255, 0, 0));
        QCOMPARE(g->footerColor(paid), QColor(0, 128, 0));
        QCOMPARE(g->footerColor("sqje"), QColor(128, 0, 0));
        // ywrq is no amount and has no colour of its own, so the footer falls back to the
        // palette's button text.
        QCOMPARE(g->footerColor("ywrq"), g->palette().buttonText().color());
    }

    // 追款 sets the repayment date of the chosen document through the sales
    // chase-date dialog and chases it again; the list keeps its ticks.
    void chaseFromTheList()
    {
        const qint64 a = addSale("XS-1", "100");
        addSale("XS-2", "40");
        TForm_zwgl_yskjs w;
        w.Btn_cxClick();
        tick(w.grid(), "XS-2");
        // The current row and the ticked row differ on purpose: the date must go to XS-1, the
        // current one, and the tick must stay on XS-2.
        w.grid()->setCurrentRow(rowOf(w.grid(), "XS-1"));
        ModalSpy modal;
        modal.script << [](QWidget *d) -> int {
            static_cast<TForm_xsgl_xszkcx_rq *>(d)->dateBox()->setDate(QDate(2024, 7, 1));
            static_cast<TForm_xsgl_xszkcx_rq *>(d)->Btn_okClick();
            return static_cast<QDialog *>(d)->result();
        };
        clickButton(&w, "Btn_2");
        QCOMPARE(modal.shown, QStringList{"TForm_xsgl_xszkcx_rq"});
        // Date and mark are joined into one text, so a single query checks both.
        QCOMPARE(Sql::scalar("SELECT hkrq || '|' || hkbs FROM XSGL001 WHERE id = ?", {a}).toString(), QString("2024-07-01|1"));
        // The row is looked up again, since a refreshed list need not keep its positions.
        QCOMPARE(w.grid()->listModel()->text(rowOf(w.grid(), "XS-1"), "hkrq"), QString("2024-07-01"));
        QCOMPARE(w.tickedIds().size(), 1);
    }

    // The history lists a document's payments; deleting one keeps the
    // documents paid.
    void historyDeleteKeepsDocuments()
    {
        const qint64 a = addPurchase("RK-1", "300");
        SettlementOps::pay(paymentFor(SettlementOps::select(SettlementSide::Kind::Purchase, {a}), "0", "300"));
        TForm_zwgl_yfklscx history;
        history.setDocumentNumber("RK-1");
        // The list is checked right after the number is set, with no search button pressed, so
        // setting the number must load it. The single row also proves that the payment above was
        // written.
        QCOMPARE(history.grid()->rowCount(), 1);
        MessageSpy messages;
        history.Btn_1Click();
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL003").toInt(), 0);
        QCOMPARE(history.grid()->rowCount(), 0);
        // The head still shows 300 paid: deleting the receipt does not open the document again.
        QCOMPARE(purchaseState(a), QString("300.00|0.00|0.00"));
    }

private:
    // Held by pointer because the database may be made only after initEnvironment has run, while a
    // plain member would be constructed before that.
    std::unique_ptr<FreshDatabase> m_db;
};

// QTEST_MAIN supplies the main function and the application object the screens need. The moc file
// is included because a Q_OBJECT class declared in a source file has no header for moc to process.
QTEST_MAIN(TestAccountsSettlement)
#include "tst_accounts_settlement.moc"
