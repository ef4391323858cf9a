// Receivables of settled repair orders: the one allocation of a payment
// over several documents (a table of cases, negative amounts too), the
// customer and the insurer/warranty lists with their payment dialogs (ticks
// per window, one payer, locked re-read, refusals, a failed receipt), the
// receipt history, and the debt chase with its date dialog; driven offscreen
// and checked in the database.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/common/ReceivablesAllocation.h"
#include "core/common/ShortCodes.h"
#include "repair/DebtChaseOps.h"
#include "repair/RepairReceivablesOps.h"
#include "repair/TForm_wxgl_wxzkcx.h"
#include "repair/TForm_wxgl_wxzkcx_rq.h"
#include "repair/TForm_wxgl_yskjs.h"
#include "repair/TForm_wxgl_yskjs_bxsb.h"
#include "repair/TForm_wxgl_ysklscx.h"
#include "report/ReportPrinter.h"
#include "report/ReportRenderer.h"
#include "shell/ScreenRegistry.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/ListGrid.h"

#include <QComboBox>
#include <QDialog>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace TestSupport;

// Stops the whole run when a condition fails. The lambdas that script a dialog return an int, and
// QVERIFY contains a bare return, so it cannot be used there; qFatal needs no return value. The
// do/while makes the macro one statement, so it can stand before a semicolon or inside an if.
#define CHECK(c) \
    do { \
        if (!(c)) \
            qFatal("check failed: %s", #c); \
    } while (0)

namespace {

// Rights of the manager account. initTestCase gives the second account just four of these codes,
// and gatesAndDetailViewer relies on the difference: buttons that are on with this list must be
// off for the other user.
const QString kRights = QStringLiteral("*qx821@,*qx869@,*qx874@,*qx875@,*qx876@,*qx877@,*qx878@,*qx879@,*qx880@,"
                                       "*qx881@,*qx882@,*qx834@,*qx835@,*qx836@,*qx837@");
// init fixes the clock to this day at 10:00 and paymentFor dates its payments with it, so a
// receipt's skrq must read 2024-05-20 on whatever day the tests run.
const QDate kToday(2024, 5, 20);

// One order row to insert. The defaults describe a settled order that owes nothing, so a test sets
// only the shares it is about. The members are bare pointers: the struct owns no text, and
// whatever they point to must live until addOrder has run.
struct Order {
    const char *ywdh;
    const char *khmc = "张三";
    const char *cphm = "京A1";
    const char *khjs = "0";
    // What has already been received of khjs. A payment raises the stored column and leaves the
    // share itself alone, so the open amount is the difference between the two.
    const char *khjsYjk = "0";
    const char *bxgs = "";
    const char *bxjs = "0";
    const char *sbcs = "";
    const char *sbjs = "0";
    // "5" is a settled order. The receivables list leaves out an order with another state, which
    // customerScreenPays shows with "3".
    const char *rkBs = "5";
    const char *sgdh = "";
    const char *shop = "MORVIX";
};

// Inserts the order and returns its id, which selections and payments use to name it. The initials
// come from the same name and plate, so they match the texts. Each order gets settlement date
// 2024-05-01 and hkrq_bs '1', so it counts as chased from the start; a test that needs the chase
// off has to reset the flag itself, as chaseFromReceivables does.
qint64 addOrder(const Order &o)
{
    // Fourteen values are bound to sixteen columns, because jsrq and hkrq_bs are literals standing
    // before the last placeholder. A new column needs its placeholder and its value at the same
    // position, or the following values shift into the wrong columns.
    return Sql::insertReturningId(
        "INSERT INTO WXGL001 (ywdh, khmc, khmc_jm, cphm, cphm_jm, khjs_je, khjs_je_yjk, bxgs, bxjs_je, sbcs, sbjs_je, "
        "rk_bs, sgdh, jsrq, hkrq_bs, SOFT_ZFDMC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '2024-05-01', '1', ?) "
        "RETURNING id",
        {o.ywdh, o.khmc, PinyinInitials(QString::fromUtf8(o.khmc)), o.cphm, PinyinInitials(QString::fromUtf8(o.cphm)),
         o.khjs, o.khjsYjk, o.bxgs, o.bxjs, o.sbcs, o.sbjs, o.rkBs, o.sgdh, o.shop});
}

// An order that owes only a customer share. The plate is the same for each of them, so tests tell
// customers apart by khmc. The result keeps the pointers passed in, without copying the text.
Order customerOrder(const char *ywdh, const char *share, const char *khmc = "张三")
{
    Order o{ywdh};
    o.khmc = khmc;
    o.khjs = share;
    return o;
}

// Reads one received amount straight from the database, so a test checks what was stored and not
// what a screen shows. The column name is pasted into the statement, so pass only a fixed column
// name. Amounts are given with two decimals: an untouched order reads "0.00".
QString received(qint64 id, const QString &column = QStringLiteral("khjs_je_yjk"))
{
    return Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT %1 FROM WXGL001 WHERE id = ?").arg(column), {id})).toString(2);
}

// Counts receipts of all shops. init empties the table, so the number covers the running test or
// data row alone.
int receipts() { return Sql::scalar("SELECT COUNT(*) FROM WXGL010").toInt(); }

// ysje|yhje|bcjk of the newest receipt.
QString lastReceipt()
{
    SqlQuery q;
    q.run("SELECT ysje, yhje, bcjk FROM WXGL010 ORDER BY id DESC LIMIT 1");
    // With no receipt the text is one that no set of amounts can equal, so the comparison in the
    // test fails with a readable value.
    if (!q.next())
        return QStringLiteral("(none)");
    return q.dec(0).toString(2) + "|" + q.dec(1).toString(2) + "|" + q.dec(2).toString(2);
}

// Lets the data tables hold amounts as plain text such as "0.10"; texts() turns results back for
// comparison.
QList<Decimal> decimals(const QStringList &texts)
{
    QList<Decimal> out;
    for (const QString &t : texts)
        out << Decimal::fromString(t);
    return out;
}

// Two decimals give each amount one spelling, so a zero compares as "0.00" whether it came from
// "0" or from a subtraction.
QStringList texts(const QList<Decimal> &values)
{
    QStringList out;
    for (const Decimal &d : values)
        out << d.toString(2);
    return out;
}

// The texts of one field from top to bottom, in the order the list shows them, so comparing the
// result checks the sorting as well as the rows. A list that has not been queried gives an empty
// result, because the loop tests isOpen before it asks for rows.
QStringList column(const ListGrid *grid, const QString &field)
{
    QStringList out;
    for (int r = 0; grid->isOpen() && r < grid->rowCount(); ++r)
        out << grid->listModel()->text(r, field);
    return out;
}

// Gives -1 when the order is not listed. tick stops on that; the tests that pass the result to
// setCurrentRow have compared the listed orders first.
int rowOf(const ListGrid *grid, const QString &ywdh) { return column(grid, "ywdh").indexOf(ywdh); }

// Turns the tick of a row on or off, as a click on the box does.
void tick(ListGrid *grid, const QString &ywdh)
{
    // The row is looked up by order number on each call, because a new query can move or remove
    // rows.
    const int row = rowOf(grid, ywdh);
    if (row < 0)
        qFatal("no row %s", qPrintable(ywdh));
    // Works through the model's check state, not the mouse, so it needs no visible cell. It reads
    // the present state and writes the opposite: a second call for the same order takes the tick
    // off again, which the screen tests use to correct a refused selection.
    const QModelIndex box = grid->listModel()->index(row, grid->columnOf("js_bs"));
    const bool on = grid->listModel()->data(box, Qt::CheckStateRole).toInt() == Qt::Checked;
    grid->listModel()->setData(box, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

// Holds only for a QDialog, since the cast is unchecked. A dialog that refused the payment and
// stayed open has not been accepted, so it gives false here.
bool accepted(QWidget *w) { return static_cast<QDialog *>(w)->result() == QDialog::Accepted; }

// Builds a payment from a selection. Share, order ids, due and payer are carried over unchanged:
// pay compares this due with what the orders owe when they are read again, so a test creates a
// stale payment by changing the database between select and this payment. Method, payee, date and
// remark are fixed, and the receipt checks rely on them.
ReceivablePayment paymentFor(const ReceivableSelection &s, const char *discount, const char *payment)
{
    ReceivablePayment p;
    p.share = s.share;
    p.orderIds = s.orderIds;
    p.due = s.due;
    p.payer = s.payer;
    p.discount = Decimal::fromString(QString::fromUtf8(discount));
    p.payment = Decimal::fromString(QString::fromUtf8(payment));
    p.method = QStringLiteral("现金");
    p.payee = QStringLiteral("出纳甲");
    p.date = kToday;
    p.remark = QStringLiteral("五月款");
    return p;
}

// Fills the payment dialog and presses 结款; the question is answered Yes.
int payInDialog(QWidget *w, const QString &discount, const QString &payment)
{
    // An empty discount leaves the field as the dialog filled it. Otherwise the digits are sent as
    // key presses, because typing is what makes the dialog work out the net due and the payment
    // again.
    if (!discount.isEmpty()) {
        auto *y = child<CurrencyEdit>(w, "C_yh_je");
        y->clear();
        QTest::keyClicks(y, discount);
    }
    // Must follow the discount. Typing a discount rewrites the payment field, so with 1500 due and
    // discount 100 an earlier 400 would be replaced by 1400.
    auto *p = child<CurrencyEdit>(w, "C_bcjk_hj");
    p->setText(payment);
    // Takes the first payee offered, which needs at least one cashier among the staff;
    // initTestCase adds 出纳甲.
    child<QComboBox>(w, "skr")->setCurrentIndex(0);
    clickButton(w, "Btn_1");
    return accepted(w) ? 1 : 0;
}

// Renames a table so that statements on it fail, and back.
class BrokenTable {
public:
    // Takes the table away for the lifetime of the object, which makes a statement on it fail
    // inside otherwise normal code. Keep the object in a scope of its own: checks that read the
    // table have to run after it is gone.
    explicit BrokenTable(const char *table) : m_table(QString::fromLatin1(table))
    {
        Sql::exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_off").arg(m_table));
    }
    // Runs on each way out of the scope, also when a failed check returns early, so later tests
    // find the table under its own name again.
    ~BrokenTable() { Sql::exec(QStringLiteral("ALTER TABLE %1_off RENAME TO %1").arg(m_table)); }

private:
    QString m_table;
};

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test and each data row. The
// database, users, parameters and staff are shared by all tests, while orders, receipts and the
// log start empty each time. The tests go from the allocation arithmetic through payments on the
// database to the screens that use them.
class TestRepairReceivables : public QObject {
    Q_OBJECT
private slots:
    // The order matters: the database has to exist before users are added, and the user before the
    // login. What is set up here stays for all tests, so a test that changes it must put it back.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", kRights});
        // Has four of the manager's codes. None of them opens a button that gatesAndDetailViewer
        // looks at.
        addUser({"学徒", "x", "*qx869@,*qx874@,*qx879@,*qx834@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
        setParameter("jqmhsz", "J");
        // One cashier and one mechanic. Only the cashier may appear as payee, so with this row
        // deleted the payee box is empty although the mechanic is still there.
        Sql::exec("INSERT INTO WXGL009 (xm, lb, SOFT_ZFDMC) VALUES ('出纳甲', '结算/出纳', 'MORVIX')");
        Sql::exec("INSERT INTO WXGL009 (xm, lb, SOFT_ZFDMC) VALUES ('修理工乙', '修理工', 'MORVIX')");
        WubiInitials("京A1"); // the Wubi table is read here, not by the workstations
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // Orders, receipts and the log are emptied before each test and each data row. Staff and
        // the parts lines are not: noCashierNamesWhereStaffAreKept puts its cashier back, and
        // detailViewerGetsTheOrder clears WXGL003 itself.
        for (const char *table : {"WXGL001", "WXGL010", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
        // Needed for each test, because gatesAndDetailViewer ends with the other user logged in.
        loginAs("店长", "boss");
    }
    void cleanup()
    {
        Clock::clearFixed();
        // The handlers installed by tests capture local variables by reference. Left in place, one
        // would write to variables of a finished test at the next print; cleanup also runs after a
        // failed test.
        ReportPrinter::setOutputHandler({});
    }

    // ---- the allocation itself -------------------------------------------

    void allocation_data()
    {
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QStringList>("received");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<int>("refusal");
        // The refusal travels through the data table as an int, so the enum needs no registration
        // with the meta-type system.
        const int none = int(ReceivableAllocation::Refusal::None);
        QTest::newRow("covers both") << QStringList{"100", "200"} << "0" << "300" << QStringList{"100.00", "200.00"} << "300.00" << none;
        QTest::newRow("first in full, second part") << QStringList{"100", "200"} << "0" << "150" << QStringList{"100.00", "50.00"} << "150.00" << none;
        // Discount and payment form one sum that is dealt out from the first document on: 20 + 50
        // = 70, all of it within the first document's 100, so the second gets nothing. The receipt
        // records only the 50 paid.
        QTest::newRow("discount to the first") << QStringList{"100", "200"} << "20" << "50" << QStringList{"70.00", "0.00"} << "50.00" << none;
        // The due is 150. The credit of -50 is taken in full, which frees 50 more for the next
        // document: 100 + 50 = 150 of its 200.
        QTest::newRow("credit order first") << QStringList{"-50", "200"} << "0" << "100" << QStringList{"-50.00", "150.00"} << "100.00" << none;
        // A discount equal to the due settles both documents with no money, so the receipt amount
        // is 0.00. This is the upper limit; a cent more is refused further down.
        QTest::newRow("discount is the due") << QStringList{"100", "200"} << "300" << "0" << QStringList{"100.00", "200.00"} << "0.00" << none;
        QTest::newRow("nothing paid") << QStringList{"100", "200"} << "0" << "0" << QStringList{"0.00", "0.00"} << "0.00" << none;
        // The documents stop at what they owe, 100 and 200, while the receipt keeps the whole 500.
        // The surplus is not spread over them.
        QTest::newRow("overpaid") << QStringList{"100", "200"} << "0" << "500" << QStringList{"100.00", "200.00"} << "500.00" << none;
        QTest::newRow("insurer 1000/500") << QStringList{"1000", "500"} << "100" << "400" << QStringList{"500.00", "0.00"} << "400.00" << none;
        QTest::newRow("discount alone") << QStringList{"100", "200"} << "30" << "0" << QStringList{"30.00", "0.00"} << "0.00" << none;
        // The discount is not tied to the first document: of 20 + 50 = 70 the first takes its 10
        // and the other 60 go on to the second.
        QTest::newRow("discount above first") << QStringList{"10", "200"} << "20" << "50" << QStringList{"10.00", "60.00"} << "50.00" << none;
        QTest::newRow("cents") << QStringList{"0.10", "0.20"} << "0" << "0.15" << QStringList{"0.10", "0.05"} << "0.15" << none;
        // Negative totals: the mirror of the positive walk.
        QTest::newRow("negative due covered") << QStringList{"-100", "-200"} << "0" << "-300" << QStringList{"-100.00", "-200.00"} << "-300.00" << none;
        QTest::newRow("negative due in part") << QStringList{"-100", "-200"} << "0" << "-150" << QStringList{"-100.00", "-50.00"} << "-150.00" << none;
        // The discount is entered as a positive number but counts in the due's direction: -50 - 20
        // = -70 for the first document.
        QTest::newRow("negative due, discount") << QStringList{"-100", "-200"} << "20" << "-50" << QStringList{"-70.00", "0.00"} << "-50.00" << none;
        // The due is -150. The document with the opposite sign, 50, is taken in full, so the other
        // one receives -100 - 50 = -150.
        QTest::newRow("negative due, debit order") << QStringList{"50", "-200"} << "0" << "-100" << QStringList{"50.00", "-150.00"} << "-100.00" << none;
        // Two documents that cancel out are both settled by a payment of zero.
        QTest::newRow("zero due") << QStringList{"-50", "50"} << "0" << "0" << QStringList{"-50.00", "50.00"} << "0.00" << none;
        // Refusals: nothing is allocated.
        QTest::newRow("payment against a positive due") << QStringList{"100", "200"} << "0" << "-50" << QStringList{} << "0.00"
                                                         << int(ReceivableAllocation::Refusal::PaymentAgainstDue);
        QTest::newRow("payment against a negative due") << QStringList{"-100"} << "0" << "50" << QStringList{} << "0.00"
                                                         << int(ReceivableAllocation::Refusal::PaymentAgainstDue);
        // A zero due accepts no negative payment, so in this respect it is treated like a positive
        // one.
        QTest::newRow("negative payment on a zero due") << QStringList{"-50", "50"} << "0" << "-1" << QStringList{} << "0.00"
                                                         << int(ReceivableAllocation::Refusal::PaymentAgainstDue);
        // One cent above the due of 300 is enough for a refusal.
        QTest::newRow("discount above the due") << QStringList{"100", "200"} << "300.01" << "0" << QStringList{} << "0.00"
                                                 << int(ReceivableAllocation::Refusal::DiscountAboveDue);
        // For a negative due the sizes are compared: 101 is more than 100.
        QTest::newRow("discount above a negative due") << QStringList{"-100"} << "101" << "0" << QStringList{} << "0.00"
                                                        << int(ReceivableAllocation::Refusal::DiscountAboveDue);
        QTest::newRow("negative discount") << QStringList{"100"} << "-1" << "50" << QStringList{} << "0.00"
                                            << int(ReceivableAllocation::Refusal::NegativeDiscount);
    }
    // Runs one row through AllocateReceivable and then checks rules that must hold for any
    // accepted row, so a new row in the table is checked beyond its own numbers.
    void allocation()
    {
        QFETCH(QStringList, open);
        QFETCH(QString, discount);
        QFETCH(QString, payment);
        QFETCH(int, refusal);
        const ReceivableAllocation a = AllocateReceivable(decimals(open), Decimal::fromString(discount), Decimal::fromString(payment));
        QCOMPARE(int(a.refusal), refusal);
        // A refusal text exists exactly when the payment is refused. The dialog shows this text to
        // the user.
        QCOMPARE(a.refused(), !a.refusalText().isEmpty());
        QTEST(texts(a.received), "received");
        QTEST(a.receiptAmount.toString(2), "receipt");
        // The received list is empty after a refusal, so the loop below would index past its end.
        if (a.refused())
            return;
        // No document receives more than it owes, counted in the due's sign.
        const int sign = DueSign(a.due);
        for (qsizetype i = 0; i < open.size(); ++i) {
            const Decimal owed = Decimal::fromString(open.at(i));
            const Decimal got = a.received.at(i);
            // A document whose sign is opposite to the due is exempt from the limit, such as the
            // credit of -50 within a due of 150. For a negative due the comparison turns round:
            // -50 is less than the -200 owed because it lies nearer to zero, hence >=.
            QVERIFY2((sign > 0 ? got <= owed || owed.isNegative() : got >= owed || !owed.isNegative()), qPrintable(open.at(i)));
            // The flag has to agree with the amounts: 150 paid on 100 and 200 gives true for the
            // first and false for the second.
            QCOMPARE(a.paidInFull.at(i), got == owed);
        }
        // Unless the payment covers everything, the documents together
        // receive the payment plus the discount.
        if (!a.fullPayment) {
            // Full payments are left out because their sum is the due, not the money: 500 paid on
            // 300 puts only 300 on the documents.
            Decimal sum;
            for (const Decimal &d : a.received)
                sum += d;
            // The discount takes the due's sign before it is added: payment -50 with discount 20
            // gives -70.
            const Decimal expected = Decimal::fromString(payment) + (sign < 0 ? -Decimal::fromString(discount) : Decimal::fromString(discount));
            if (!(Decimal::fromString(payment).isZero() && Decimal::fromString(discount).isZero()))
                QCOMPARE(sum.toString(2), expected.toString(2));
        }
    }

    void netDue_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("net");
        // A discount brings the due nearer to zero from either side: 300 becomes 280 and -300
        // becomes -280.
        QTest::newRow("positive") << "300" << "20" << "280.00";
        // The net comes from the full due each time, so taking a discount back to 0 gives 300
        // again.
        QTest::newRow("back to none") << "300" << "0" << "300.00";
        QTest::newRow("negative") << "-300" << "20" << "-280.00";
    }
    void netDue()
    {
        QFETCH(QString, due);
        QFETCH(QString, discount);
        QTEST(NetDue(Decimal::fromString(due), Decimal::fromString(discount)).toString(2), "net");
    }

    // ---- the payment on the database --------------------------------------

    // The allocation cases on two orders of one customer: the amount received
    // on each order and the receipt's due, discount and payment.
    void customerPayment_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("received1");
        QTest::addColumn<QString>("received2");
        QTest::addColumn<QString>("receipt");
        // The receipt text holds total due, discount and payment. The due is the sum of both
        // shares before any discount, so -50 and 200 give 150.00 in the row below that mixes
        // signs.
        QTest::newRow("payment 300") << "100" << "200" << "0" << "300" << "100.00" << "200.00" << "300.00|0.00|300.00";
        QTest::newRow("payment 150") << "100" << "200" << "0" << "150" << "100.00" << "50.00" << "300.00|0.00|150.00";
        QTest::newRow("discount 20, payment 50") << "100" << "200" << "20" << "50" << "70.00" << "0.00" << "300.00|20.00|50.00";
        QTest::newRow("shares -50 and 200") << "-50" << "200" << "0" << "100" << "-50.00" << "150.00" << "150.00|0.00|100.00";
        QTest::newRow("discount is the due") << "100" << "200" << "300" << "0" << "100.00" << "200.00" << "300.00|300.00|0.00";
        QTest::newRow("payment 0") << "100" << "200" << "0" << "0" << "0.00" << "0.00" << "300.00|0.00|0.00";
        QTest::newRow("payment 500") << "100" << "200" << "0" << "500" << "100.00" << "200.00" << "300.00|0.00|500.00";
        QTest::newRow("negative shares") << "-100" << "-200" << "0" << "-150" << "-100.00" << "-50.00" << "-300.00|0.00|-150.00";
    }
    void customerPayment()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, discount);
        QFETCH(QString, payment);
        // Order stores pointers only, so the UTF-8 bytes need named arrays that outlive both
        // inserts.
        const QByteArray a = first.toUtf8(), b = second.toUtf8();
        const qint64 o1 = addOrder(customerOrder("WX001", a.constData()));
        const qint64 o2 = addOrder(customerOrder("WX002", b.constData()));
        // The ids go in reversed and must come back as o1, o2. The order decides who is paid
        // first: 150 on 100 and 200 gives 100 and 50, but starting with o2 it would give 150 to
        // that order and nothing to the other.
        const ReceivableSelection s = RepairReceivablesOps::select(ReceivableShare::Customer, {o2, o1});
        QCOMPARE(int(s.outcome), int(ReceivableSelection::Outcome::Ready));
        QCOMPARE(s.orderIds, (QList<qint64>{o1, o2}));
        const ReceivablePaymentResult r = RepairReceivablesOps::pay(
            paymentFor(s, discount.toUtf8().constData(), payment.toUtf8().constData()));
        QCOMPARE(int(r.outcome), int(ReceivablePaymentResult::Outcome::Paid));
        QTEST(received(o1), "received1");
        QTEST(received(o2), "received2");
        QTEST(lastReceipt(), "receipt");
        // The receipt describes both orders in one row. Numbers and plates are joined with commas,
        // one per order even when the plate repeats, while the shared customer name stands once.
        // Two empty sgdh values leave an empty text, not a lone comma. receiptHistory depends on
        // the joined numbers for its search.
        SqlQuery q;
        q.run("SELECT ywdh, sgdh, khmc, khmc_jm, cphm, jsfs, skr, skrq, jkbz, SOFT_ZFDMC, sys_Name FROM WXGL010");
        QVERIFY(q.next());
        QCOMPARE(q.text("ywdh"), QString("WX001,WX002"));
        QCOMPARE(q.text("sgdh"), QString());
        QCOMPARE(q.text("khmc"), QString("张三"));
        QCOMPARE(q.text("khmc_jm"), QString("ZS"));
        QCOMPARE(q.text("cphm"), QString("京A1,京A1"));
        QCOMPARE(q.text("skrq"), QString("2024-05-20"));
        QCOMPARE(q.text("jkbz"), QString("五月款"));
        QCOMPARE(q.text("SOFT_ZFDMC"), QString("MORVIX"));
        QCOMPARE(q.text("sys_Name"), QString("店长"));
    }

    // A payment against the due's sign, or a discount above it, writes nothing.
    void refusedPaymentWritesNothing()
    {
        const qint64 o1 = addOrder(customerOrder("WX001", "100"));
        const ReceivableSelection s = RepairReceivablesOps::select(ReceivableShare::Customer, {o1});
        // One payment runs against the sign of the due, the other has a discount one cent above
        // the 100 owed. Both come back as an outcome with a message, not as an exception.
        for (auto [y, p] : {std::pair{"0", "-10"}, std::pair{"100.01", "0"}}) {
            const ReceivablePaymentResult r = RepairReceivablesOps::pay(paymentFor(s, y, p));
            QCOMPARE(int(r.outcome), int(ReceivablePaymentResult::Outcome::Refused));
            QVERIFY(!r.message().isEmpty());
        }
        QCOMPARE(received(o1), QString("0.00"));
        QCOMPARE(receipts(), 0);
    }

    // The receipt insert fails: no order keeps a change.
    void failedReceiptChangesNoOrder()
    {
        const qint64 o1 = addOrder(customerOrder("WX001", "100"));
        const qint64 o2 = addOrder(customerOrder("WX002", "200"));
        const ReceivableSelection s = RepairReceivablesOps::select(ReceivableShare::Customer, {o1, o2});
        {
            // The selection is made before the table disappears, so only the payment can fail.
            // Order updates and receipt must succeed or fail together: the 300 would have filled
            // both orders, yet both have to read 0.00 afterwards. The braces bring the table back
            // before receipts() reads it.
            BrokenTable broken("WXGL010");
            QVERIFY_THROWS_EXCEPTION(DbError, RepairReceivablesOps::pay(paymentFor(s, "0", "300")));
        }
        QCOMPARE(received(o1), QString("0.00"));
        QCOMPARE(received(o2), QString("0.00"));
        QCOMPARE(receipts(), 0);
    }

    // The chosen orders are gone (or of another shop) by the time of paying:
    // the user is told, nothing is written. A due that changed meanwhile is
    // refused too.
    void nothingFoundAndChangedDue()
    {
        const qint64 o1 = addOrder(customerOrder("WX001", "100"));
        Order other = customerOrder("WX002", "100");
        other.shop = "OTHER";
        const qint64 foreign = addOrder(other);
        ReceivableSelection s = RepairReceivablesOps::select(ReceivableShare::Customer, {o1});
        // Deletes the order after it was chosen, as another desk could while the payment dialog is
        // open.
        Sql::exec("DELETE FROM WXGL001 WHERE id = ?", {o1});
        ReceivablePaymentResult r = RepairReceivablesOps::pay(paymentFor(s, "0", "100"));
        QCOMPARE(int(r.outcome), int(ReceivablePaymentResult::Outcome::NothingFound));
        QVERIFY(!r.message().isEmpty());
        // Keeps the old selection but points it at another shop's order. That order exists and
        // owes exactly the stated 100, so only the shop check in pay can keep it from being
        // credited.
        s.orderIds = {foreign};
        QCOMPARE(int(RepairReceivablesOps::pay(paymentFor(s, "0", "100")).outcome),
                 int(ReceivablePaymentResult::Outcome::NothingFound));
        QCOMPARE(received(foreign), QString("0.00"));

        const qint64 o3 = addOrder(customerOrder("WX003", "100"));
        s = RepairReceivablesOps::select(ReceivableShare::Customer, {o3});
        // The selection says 100 is due, but with 40 received only 60 is left. pay must refuse and
        // leave the 40 as it is, because the user agreed to a different amount.
        Sql::exec("UPDATE WXGL001 SET khjs_je_yjk = 40 WHERE id = ?", {o3});
        r = RepairReceivablesOps::pay(paymentFor(s, "0", "100"));
        QCOMPARE(int(r.outcome), int(ReceivablePaymentResult::Outcome::DueChanged));
        QCOMPARE(received(o3), QString("40.00"));
        QCOMPARE(receipts(), 0);
    }

    // Two workstations pay the same order at the same moment: it is locked
    // and re-read, so exactly one payment credits it.
    void twoWorkstationsPayOneOrder()
    {
        const qint64 o1 = addOrder(customerOrder("WX001", "100"));
        const ReceivableSelection s = RepairReceivablesOps::select(ReceivableShare::Customer, {o1});
        const ReceivablePayment p = paymentFor(s, "0", "100");
        // One slot per workstation, sized beforehand, so the threads write to separate elements
        // and need no lock. -1 marks a payment that never finished. The results are compared only
        // after both threads are done.
        std::vector<int> outcomes(2, -1);
        const auto errors = RunOnWorkstations(m_db->locator(), 2, [&](int i, const QString &conn) {
            outcomes[size_t(i)] = int(RepairReceivablesOps::pay(p, conn).outcome);
        });
        for (const QString &e : errors)
            QVERIFY2(e.isEmpty(), qPrintable(e));
        // Which desk comes first is open, so the outcomes are counted and not matched to a desk.
        // The later one finds 0 due where its selection says 100 and gets DueChanged; without the
        // lock both could read 100 and write two receipts.
        QCOMPARE(std::count(outcomes.begin(), outcomes.end(), int(ReceivablePaymentResult::Outcome::Paid)), 1);
        QCOMPARE(std::count(outcomes.begin(), outcomes.end(), int(ReceivablePaymentResult::Outcome::DueChanged)), 1);
        QCOMPARE(received(o1), QString("100.00"));
        QCOMPARE(receipts(), 1);
    }

    // Two workstations, each on its own connection, pay the orders each
    // chose at the same moment: every payment credits only its own orders.
    void twoWorkstationsPayTheirOwnOrders()
    {
        const qint64 o1 = addOrder(customerOrder("WX001", "100"));
        const qint64 o2 = addOrder(customerOrder("WX002", "200", "李四"));
        // Chosen by neither desk; it must stay at 0.00.
        const qint64 o3 = addOrder(customerOrder("WX003", "300", "王五"));
        const QList<qint64> chosen[2] = {{o1}, {o2}};
        ReceivablePayment payments[2];
        for (int i = 0; i < 2; ++i) {
            const ReceivableSelection s = RepairReceivablesOps::select(ReceivableShare::Customer, chosen[i]);
            QCOMPARE(s.orderIds, chosen[i]);
            // The amounts differ, one in part and one in full, so a payment credited to the wrong
            // order would show in the received amounts.
            payments[i] = paymentFor(s, "0", i == 0 ? "60" : "200");
        }
        std::vector<int> outcomes(2, -1);
        const auto errors = RunOnWorkstations(m_db->locator(), 2, [&](int i, const QString &conn) {
            outcomes[size_t(i)] = int(RepairReceivablesOps::pay(payments[i], conn).outcome);
        });
        for (const QString &e : errors)
            QVERIFY2(e.isEmpty(), qPrintable(e));
        QCOMPARE(outcomes, (std::vector<int>(2, int(ReceivablePaymentResult::Outcome::Paid))));
        QCOMPARE(received(o1), QString("60.00"));
        QCOMPARE(received(o2), QString("200.00"));
        QCOMPARE(received(o3), QString("0.00"));
        SqlQuery q;
        // Sorted by order number, since the two receipts can be written in either order.
        q.run("SELECT ywdh, khmc, bcjk FROM WXGL010 ORDER BY ywdh");
        QStringList rows;
        while (q.next())
            rows << q.text(0) + "|" + q.text(1) + "|" + q.dec(2).toString(2);
        QCOMPARE(rows, (QStringList{"WX001|张三|60.00", "WX002|李四|200.00"}));
    }

    // Insurer shares 1000 and 500, discount 100, payment 400: the first order's
    // insurer received rises by 500, nothing else moves; the remark names
    // the insurer. Paying in full leaves the customer and warranty columns.
    void insurerPayment()
    {
        // This order owes all three shares, each with its own received column, so a payment
        // credited to the wrong column shows up.
        Order a{"WX001"};
        a.bxgs = "平安保险";
        a.bxjs = "1000";
        a.khjs = "80";
        a.sbcs = "某厂";
        a.sbjs = "30";
        Order b{"WX002"};
        b.khmc = "李四";
        b.cphm = "京B2";
        b.bxgs = "平安保险";
        b.bxjs = "500";
        const qint64 o1 = addOrder(a), o2 = addOrder(b);
        ReceivableSelection s = RepairReceivablesOps::select(ReceivableShare::Insurer, {o1, o2});
        // Only the insurer shares count: 1000 + 500. The 80 owed by the customer and the 30 of the
        // warranty stay out.
        QCOMPARE(s.due.toString(2), QString("1500.00"));
        QCOMPARE(s.payer, QString("平安保险"));
        // 100 discount and 400 paid make 500, which the first order's 1000 takes up completely;
        // the second order gets nothing.
        QCOMPARE(int(RepairReceivablesOps::pay(paymentFor(s, "100", "400")).outcome), int(ReceivablePaymentResult::Outcome::Paid));
        QCOMPARE(received(o1, "bxjs_je_yjk"), QString("500.00"));
        QCOMPARE(received(o2, "bxjs_je_yjk"), QString("0.00"));
        SqlQuery q;
        q.run("SELECT khmc, cphm, jkbz, ysje, bcjk FROM WXGL010");
        QVERIFY(q.next());
        QCOMPARE(q.text("khmc"), QString("张三,李四"));
        QCOMPARE(q.text("cphm"), QString("京A1,京B2"));
        // The insurer is added to the remark in brackets, because khmc on the receipt holds the
        // customers of the orders and not the one who paid.
        QCOMPARE(q.text("jkbz"), QString("五月款(平安保险)"));

        // Chosen again, the order owes 1000 - 500 = 500, so this payment completes it.
        s = RepairReceivablesOps::select(ReceivableShare::Insurer, {o1});
        QCOMPARE(s.due.toString(2), QString("500.00"));
        QCOMPARE(int(RepairReceivablesOps::pay(paymentFor(s, "0", "500")).outcome), int(ReceivablePaymentResult::Outcome::Paid));
        QCOMPARE(received(o1, "bxjs_je_yjk"), QString("1000.00"));
        QCOMPARE(received(o1, "khjs_je_yjk"), QString("0.00"));
        QCOMPARE(received(o1, "sbjs_je_yjk"), QString("0.00"));

        // The warranty share of the same order on its own.
        s = RepairReceivablesOps::select(ReceivableShare::Warranty, {o1});
        QCOMPARE(s.payer, QString("某厂"));
        QCOMPARE(int(RepairReceivablesOps::pay(paymentFor(s, "0", "30")).outcome), int(ReceivablePaymentResult::Outcome::Paid));
        QCOMPARE(received(o1, "sbjs_je_yjk"), QString("30.00"));
        QCOMPARE(received(o1, "bxjs_je_yjk"), QString("1000.00"));
    }

    // ---- the screens ------------------------------------------------------

    // The customer list: only open customer shares of settled orders; two
    // customers ticked are refused; one customer's orders are paid through
    // the dialog, the list is read again without ticks.
    void customerScreenPays()
    {
        // Covers the way from the list through the dialog to the database and back. Three of the
        // five orders qualify; the other two each miss one condition, an open amount or the
        // settled state.
        const qint64 o1 = addOrder(customerOrder("WX001", "100"));
        const qint64 o2 = addOrder(customerOrder("WX002", "200"));
        addOrder(customerOrder("WX003", "50", "李四"));
        addOrder(customerOrder("WX004", "0"));                     // nothing open
        Order open = customerOrder("WX005", "70");
        open.rkBs = "3";                                           // not settled
        addOrder(open);
        MessageSpy msgs;
        ModalSpy modal;
        TForm_wxgl_yskjs w;
        w.show();
        clickButton(&w, "Btn_cx");
        auto *grid = child<ListGrid>(&w, "GridEh_ysk");
        QCOMPARE(column(grid, "ywdh"), (QStringList{"WX001", "WX002", "WX003"}));
        // The footer sums the open amounts of the listed rows: 100 + 200 + 50.
        QCOMPARE(grid->footerText("khjs_je_sq"), QString("￥350.00"));

        // Nothing ticked: nothing happens.
        clickButton(&w, "Btn_1");
        QVERIFY(msgs.shown.isEmpty());
        QVERIFY(modal.shown.isEmpty());

        tick(grid, "WX001");
        tick(grid, "WX003");
        clickButton(&w, "Btn_1");
        QCOMPARE(msgs.lastText(), QString("不同客户不能在一起结款，请重新选择！"));
        QVERIFY(modal.shown.isEmpty());

        tick(grid, "WX003"); // off again
        tick(grid, "WX002");
        // Filled inside the script and compared after it, since the comparing macros cannot be
        // used in a lambda that returns a value. The same pattern is used by the other dialog
        // tests.
        QString due, payer, method;
        // Queued now and run when the click on Btn_1 opens the dialog. It works on the open
        // dialog, and its return value stands for the dialog's result.
        modal.script << [&](QWidget *dlg) {
            due = child<CurrencyEdit>(dlg, "C_sqje_hj")->text();
            payer = child<QLabel>(dlg, "L_cphm")->text();
            method = child<QComboBox>(dlg, "jsfs")->currentText();
            // The discount moves the net due and the payment; back to 0 restores them.
            auto *y = child<CurrencyEdit>(dlg, "C_yh_je");
            y->clear();
            QTest::keyClicks(y, "20");
            CHECK(child<CurrencyEdit>(dlg, "C_ysje_hj")->valueOrZero() == Decimal(280));
            CHECK(child<CurrencyEdit>(dlg, "C_bcjk_hj")->valueOrZero() == Decimal(280));
            y->clear();
            QTest::keyClicks(y, "0");
            // The payment returns to 300 because the field follows the net due as the discount is
            // typed.
            CHECK(child<CurrencyEdit>(dlg, "C_bcjk_hj")->valueOrZero() == Decimal(300));
            // No payee: refused, the dialog stays.
            clickButton(dlg, "Btn_1");
            CHECK(msgs.lastText() == QStringLiteral("[收款人]不能为空！"));
            // The discount argument is empty, so the 0 typed above stays in force and the 150 is
            // dealt out as 100 and 50.
            return payInDialog(dlg, QString(), "150");
        };
        clickButton(&w, "Btn_1");
        QCOMPARE(modal.shown, QStringList{"TForm_wxgl_yskjs_js"});
        QCOMPARE(due, QString("300.00"));
        QCOMPARE(payer, QString("张三"));
        QCOMPARE(method, QString("现金"));
        QVERIFY(msgs.texts().contains("本次结款【￥150.00】您确定要结款吗？"));
        QCOMPARE(received(o1), QString("100.00"));
        QCOMPARE(received(o2), QString("50.00"));
        QCOMPARE(lastReceipt(), QString("300.00|0.00|150.00"));
        // WX001 is paid in full and leaves the list; WX002 still owes 150 and stays.
        QCOMPARE(column(grid, "ywdh"), (QStringList{"WX002", "WX003"}));
        QCOMPARE(column(grid, "js_bs"), (QStringList{"0", "0"}));
    }

    // Two desks: each window ticks its own orders. One desk's ticks never
    // enter the other's customer check or due, and one desk's payment
    // leaves the other's ticks.
    void ticksBelongToTheirWindow()
    {
        const qint64 o1 = addOrder(customerOrder("WX001", "100"));
        const qint64 o2 = addOrder(customerOrder("WX002", "200", "李四"));
        MessageSpy msgs;
        ModalSpy modal;
        // Both windows belong to the same login and database, so what one of them ticks could only
        // reach the other through shared storage.
        TForm_wxgl_yskjs deskA, deskB;
        for (TForm_wxgl_yskjs *w : {&deskA, &deskB}) {
            w->show();
            clickButton(w, "Btn_cx");
        }
        tick(child<ListGrid>(&deskA, "GridEh_ysk"), "WX001");
        tick(child<ListGrid>(&deskB, "GridEh_ysk"), "WX002");
        QString dueA;
        modal.script << [&](QWidget *dlg) {
            dueA = child<CurrencyEdit>(dlg, "C_sqje_hj")->text();
            return payInDialog(dlg, QString(), "100");
        };
        clickButton(&deskA, "Btn_1");
        QVERIFY(!msgs.texts().contains("不同客户不能在一起结款，请重新选择！"));
        QCOMPARE(dueA, QString("100.00"));
        QCOMPARE(received(o1), QString("100.00"));
        QCOMPARE(received(o2), QString("0.00"));
        // Paying empties the ticks of the window that paid. The other window keeps its own, and
        // its later due is therefore 200 and not 300.
        QCOMPARE(deskA.tickedIds(), QList<qint64>{});
        QCOMPARE(deskB.tickedIds(), QList<qint64>{o2});

        QString dueB;
        modal.script << [&](QWidget *dlg) {
            dueB = child<CurrencyEdit>(dlg, "C_sqje_hj")->text();
            return payInDialog(dlg, QString(), "200");
        };
        clickButton(&deskB, "Btn_1");
        QCOMPARE(dueB, QString("200.00"));
        QCOMPARE(received(o2), QString("200.00"));
        QCOMPARE(received(o1), QString("100.00"));
        QCOMPARE(receipts(), 2);
        // The ticks live in the windows; the js_bs column of the orders is never set by them.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM WXGL001 WHERE js_bs <> 0").toInt(), 0);
    }

    // The insurer and warranty list: the share chooser switches the amount
    // columns but not the rows; two insurers ticked are refused; 打印 does
    // nothing; the receipt's remark names the insurer.
    void insurerScreen()
    {
        // Three orders with an insurer share, two of them at the same insurer, and one with a
        // warranty share only. The fourth can be listed only under the warranty choice.
        Order a{"WX001"};
        a.bxgs = "平安保险";
        a.bxjs = "1000";
        Order b{"WX002"};
        b.bxgs = "平安保险";
        b.bxjs = "500";
        Order c{"WX003"};
        c.bxgs = "人保";
        c.bxjs = "10";
        Order d{"WX004"};
        d.sbcs = "某厂";
        d.sbjs = "60";
        const qint64 o1 = addOrder(a), o2 = addOrder(b);
        addOrder(c);
        addOrder(d);
        MessageSpy msgs;
        ModalSpy modal;
        int printed = 0;
        ReportPrinter::setOutputHandler([&](const RenderedReport &, ReportPrinter::Mode) {
            ++printed;
            return true;
        });
        TForm_wxgl_yskjs_bxsb w;
        w.show();
        auto *grid = child<ListGrid>(&w, "GridEh_ysk");
        QVERIFY(child<QRadioButton>(&w, "R_bx")->isChecked());
        QVERIFY(grid->isColumnHidden(grid->columnOf("sbjs_je")));
        QVERIFY(!grid->isColumnHidden(grid->columnOf("bxjs_je")));
        clickButton(&w, "Btn_cx");
        QCOMPARE(column(grid, "ywdh"), (QStringList{"WX001", "WX002", "WX003"}));
        // Switching the share exchanges the amount columns at once, but the rows stay those of the
        // last query until Btn_cx is pressed again. Only then does WX004 appear.
        child<QRadioButton>(&w, "R_sb")->click();
        QVERIFY(!grid->isColumnHidden(grid->columnOf("sbjs_je")));
        QVERIFY(grid->isColumnHidden(grid->columnOf("bxjs_je")));
        QCOMPARE(column(grid, "ywdh"), (QStringList{"WX001", "WX002", "WX003"}));
        clickButton(&w, "Btn_cx");
        QCOMPARE(column(grid, "ywdh"), QStringList{"WX004"});
        child<QRadioButton>(&w, "R_bx")->click();
        clickButton(&w, "Btn_cx");

        clickButton(&w, "Btn_3");
        QCOMPARE(printed, 0);

        tick(grid, "WX001");
        tick(grid, "WX003");
        clickButton(&w, "Btn_1");
        QCOMPARE(msgs.lastText(), QString("不同索赔单位不能在一起结款，请重新选择！"));
        QVERIFY(modal.shown.isEmpty());
        tick(grid, "WX003");
        tick(grid, "WX002");
        QString payer;
        modal.script << [&](QWidget *dlg) {
            payer = child<QLabel>(dlg, "L_bxsb")->text();
            child<QPlainTextEdit>(dlg, "jkbz")->setPlainText("理赔");
            // 100 + 400 = 500 fits into the first order's 1000, so WX002 receives nothing although
            // it was ticked.
            return payInDialog(dlg, "100", "400");
        };
        clickButton(&w, "Btn_1");
        QCOMPARE(modal.shown, QStringList{"TForm_wxgl_yskjs_bxsb_js"});
        QCOMPARE(payer, QString("平安保险"));
        QCOMPARE(received(o1, "bxjs_je_yjk"), QString("500.00"));
        QCOMPARE(received(o2, "bxjs_je_yjk"), QString("0.00"));
        QCOMPARE(Sql::scalar("SELECT jkbz FROM WXGL010").toString(), QString("理赔(平安保险)"));
        QCOMPARE(lastReceipt(), QString("1500.00|100.00|400.00"));
    }

    // A refused payment in the dialog: told before the question, nothing written.
    void dialogRefusesPaymentAgainstDue()
    {
        const qint64 o1 = addOrder(customerOrder("WX001", "100"));
        MessageSpy msgs;
        ModalSpy modal;
        TForm_wxgl_yskjs w;
        w.show();
        clickButton(&w, "Btn_cx");
        tick(child<ListGrid>(&w, "GridEh_ysk"), "WX001");
        bool stayed = false;
        modal.script << [&](QWidget *dlg) {
            payInDialog(dlg, QString(), "-50");
            // The dialog must still be open for a correction, so its result may not be accepted at
            // this point.
            stayed = !accepted(dlg);
            return 0;
        };
        clickButton(&w, "Btn_1");
        QVERIFY(stayed);
        // The expected text comes from the allocation itself, with the same due of 100 and payment
        // of -50, so the test holds when the wording changes. As the last message it also shows
        // that no confirmation question followed it.
        QCOMPARE(msgs.lastText(), AllocateReceivable({Decimal(100)}, Decimal(), Decimal(-50)).refusalText());
        QCOMPARE(received(o1), QString("0.00"));
        QCOMPARE(receipts(), 0);
        // The ticks stay in the window after closing the dialog unpaid.
        QCOMPARE(w.tickedIds(), QList<qint64>{o1});
    }

    // A new shop without a cashier among its staff: the payment is refused
    // with the menu item where the staff are kept, nothing written.
    void noCashierNamesWhereStaffAreKept()
    {
        const qint64 o1 = addOrder(customerOrder("WX001", "100"));
        // Removes a row shared by all tests, so it has to be restored before this one ends.
        Sql::exec("DELETE FROM WXGL009 WHERE lb = '结算/出纳'");
        MessageSpy msgs;
        ModalSpy modal;
        TForm_wxgl_yskjs w;
        w.show();
        clickButton(&w, "Btn_cx");
        tick(child<ListGrid>(&w, "GridEh_ysk"), "WX001");
        int payees = -1;
        modal.script << [&](QWidget *dlg) {
            payees = child<QComboBox>(dlg, "skr")->count();
            clickButton(dlg, "Btn_1");
            return 0;
        };
        clickButton(&w, "Btn_1");
        // Restored before the first comparison. A failed comparison returns at once, and the later
        // tests would then find no payee.
        Sql::exec("INSERT INTO WXGL009 (xm, lb, SOFT_ZFDMC) VALUES ('出纳甲', '结算/出纳', 'MORVIX')");
        QCOMPARE(payees, 0);
        // The complete list of messages is compared, so a confirmation question besides the hint
        // would fail the test too.
        QCOMPARE(msgs.texts(), QStringList{"请先在[维修管理→13.员工资料定义]中添加收款人(类别为[结算/出纳]的员工)!"});
        QCOMPARE(received(o1), QString("0.00"));
        QCOMPARE(receipts(), 0);
    }

    // Gates: the buttons whose codes the user lacks are off; the detail
    // viewer is off until a screen is registered under its name.
    void gatesAndDetailViewer()
    {
        {
            // Lives in its own block so that the manager's window is gone before the other user
            // logs in.
            TForm_wxgl_yskjs w;
            for (const char *b : {"Btn_1", "Btn_2", "Btn_3", "Btn_4", "Btn_6", "Btn_7"})
                QVERIFY2(child<QPushButton>(&w, b)->isEnabled(), b);
            // This button depends on whether the viewer is registered, not only on a right, so it
            // is compared with the registry and not with a fixed value.
            QCOMPARE(child<QPushButton>(&w, "Btn_5")->isEnabled(), ScreenRegistry::instance().has("TForm_wxgl_wxls_mx"));
        }
        loginAs("学徒", "x");
        TForm_wxgl_yskjs_bxsb w;
        for (const char *b : {"Btn_1", "Btn_2", "Btn_3", "Btn_4"})
            QVERIFY2(!child<QPushButton>(&w, b)->isEnabled(), b);
        TForm_wxgl_ysklscx h;
        for (const char *b : {"Btn_1", "Btn_2", "Btn_3"})
            QVERIFY2(!child<QPushButton>(&h, b)->isEnabled(), b);
        TForm_wxgl_wxzkcx z;
        for (const char *b : {"Btn_1", "Btn_2", "Btn_3"})
            QVERIFY2(!child<QPushButton>(&z, b)->isEnabled(), b);
    }

    // 单据明细 hands the current order and its two memos to the real detail
    // viewer and shows it: the viewer shows that order's lines and each memo
    // in its own field.
    void detailViewerGetsTheOrder()
    {
        QVERIFY(ScreenRegistry::instance().has("TForm_wxgl_wxls_mx"));
        // init does not empty this table, so lines from another test could otherwise appear in the
        // viewer.
        Sql::exec("DELETE FROM WXGL003");
        const qint64 o1 = addOrder(customerOrder("WX001", "100"));
        addOrder(customerOrder("WX002", "50", "李四"));
        // The four memo texts all differ, so swapped fields or the memos of the wrong order are
        // noticed. The number of parts differs as well: one line for WX001, two for WX002.
        Sql::exec("UPDATE WXGL001 SET khcs = '异响', gzzd = '刹车片' WHERE id = ?", {o1});
        Sql::exec("UPDATE WXGL001 SET khcs = '漏油', gzzd = '油封' WHERE ywdh = 'WX002'");
        Sql::exec("INSERT INTO WXGL003 (ywdh, dd_bs, pjbm, pjmc, sl, SOFT_ZFDMC) VALUES ('WX001', '0', 'P1', '刹车片', 2, 'MORVIX')");
        Sql::exec("INSERT INTO WXGL003 (ywdh, dd_bs, pjbm, pjmc, sl, SOFT_ZFDMC) VALUES ('WX002', '0', 'P2', '油封', 1, 'MORVIX')");
        Sql::exec("INSERT INTO WXGL003 (ywdh, dd_bs, pjbm, pjmc, sl, SOFT_ZFDMC) VALUES ('WX002', '0', 'P3', '机油', 1, 'MORVIX')");
        ModalSpy modal;
        QString viewer, complaint, diagnosis;
        QStringList parts;
        // The viewer's contents are read while it is open and compared after the click has
        // returned.
        modal.script << [&](QWidget *w) {
            viewer = w->objectName();
            complaint = child<QPlainTextEdit>(w, "khcs")->toPlainText();
            diagnosis = child<QPlainTextEdit>(w, "gzzd")->toPlainText();
            auto *grid = child<ListGrid>(w, "GridEh_wxll");
            for (int r = 0; r < grid->rowCount(); ++r)
                parts << grid->listModel()->text(r, QStringLiteral("pjmc"));
            return int(QDialog::Rejected);
        };
        TForm_wxgl_yskjs w;
        w.show();
        clickButton(&w, "Btn_cx");
        auto *list = child<ListGrid>(&w, "GridEh_ysk");
        QCOMPARE(list->rowCount(), 2);
        // The current row is WX001's, whichever way the list is sorted.
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->listModel()->text(r, QStringLiteral("ywdh")) == QLatin1String("WX001"))
                list->setCurrentRow(r);
        QCOMPARE(list->text(QStringLiteral("ywdh")), QString("WX001"));
        QVERIFY(child<QPushButton>(&w, "Btn_5")->isEnabled());
        clickButton(&w, "Btn_5");
        QCOMPARE(modal.shown.size(), 1);
        QCOMPARE(viewer, QString("TForm_wxgl_wxls_mx"));
        QCOMPARE(complaint, QString("异响"));
        QCOMPARE(diagnosis, QString("刹车片"));
        QCOMPARE(parts, QStringList{"刹车片"});
    }

    // The customer list prints itself through wx_ysk_lb.grf with its rows.
    void customerListPrints()
    {
        addOrder(customerOrder("WX001", "100"));
        addOrder(customerOrder("WX002", "40", "李四"));
        QStringList printed;
        QString title;
        // Collects the text of each item on each page in place of real output, so the test needs
        // no printer.
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            title = r.title;
            for (const auto &page : r.pages)
                for (const auto &item : page.items)
                    printed << item.text;
            return true;
        });
        TForm_wxgl_yskjs w;
        w.show();
        // The filter leaves only WX002 in the list. WX001 exists too and must be missing from the
        // print, which shows that the list's rows are printed and not all open orders.
        child<QLineEdit>(&w, "khmc")->setText("李四");
        clickButton(&w, "Btn_cx");
        clickButton(&w, "Btn_3");
        QCOMPARE(title, QString("维修应收款清单"));
        QVERIFY(printed.contains("WX002"));
        QVERIFY(!printed.contains("WX001"));
    }

    // ---- receipt history ----------------------------------------------------

    // A receipt of two orders: exact search on one number misses it, contains
    // finds it; opened for an order from a receivables list it is listed at
    // once; deleting it leaves the orders' received amounts.
    void receiptHistory()
    {
        const qint64 o1 = addOrder(customerOrder("WX001", "100"));
        const qint64 o2 = addOrder(customerOrder("WX002", "200"));
        const qint64 o3 = addOrder(customerOrder("WX003", "30"));
        // Creates one receipt whose number field reads "WX001,WX002" and, on the next line, one
        // that reads "WX003". The searches below depend on this difference.
        RepairReceivablesOps::pay(paymentFor(RepairReceivablesOps::select(ReceivableShare::Customer, {o1, o2}), "0", "300"));
        RepairReceivablesOps::pay(paymentFor(RepairReceivablesOps::select(ReceivableShare::Customer, {o3}), "0", "30"));
        MessageSpy msgs;
        TForm_wxgl_ysklscx w;
        w.show();
        auto *grid = child<ListGrid>(&w, "GridEh_jkls");
        QVERIFY(!grid->isOpen());
        // An exact search compares the whole field, and "WX002" is not equal to "WX001,WX002". The
        // same search for WX003 succeeds further down because that receipt has a single order.
        child<QRadioButton>(&w, "R_jq")->setChecked(true);
        child<QLineEdit>(&w, "ywdh")->setText("WX002");
        clickButton(&w, "Btn_cx");
        QCOMPARE(grid->rowCount(), 0);
        child<QRadioButton>(&w, "R_mh")->setChecked(true);
        clickButton(&w, "Btn_cx");
        QCOMPARE(column(grid, "ywdh"), QStringList{"WX001,WX002"});
        child<QLineEdit>(&w, "ywdh")->setText("WX003");
        child<QRadioButton>(&w, "R_jq")->setChecked(true);
        clickButton(&w, "Btn_cx");
        QCOMPARE(column(grid, "ywdh"), QStringList{"WX003"});

        TForm_wxgl_ysklscx forOrder;
        // Opens and fills the list by itself, without the window being shown or the query button
        // pressed. It finds the joined receipt, so it does not search for the exact number.
        forOrder.setOrderNumber("WX002");
        auto *grid2 = child<ListGrid>(&forOrder, "GridEh_jkls");
        QCOMPARE(column(grid2, "ywdh"), QStringList{"WX001,WX002"});
        QCOMPARE(grid2->footerText("bcjk"), QString("￥300.00"));

        // Answers the question asked before the deletion.
        msgs.answers << true;
        clickButton(&forOrder, "Btn_1");
        QCOMPARE(grid2->rowCount(), 0);
        // Only the listed receipt is deleted; the one for WX003 remains. The amounts received on
        // the orders are not taken back, so both still count as paid.
        QCOMPARE(receipts(), 1);
        QCOMPARE(received(o1), QString("100.00"));
        QCOMPARE(received(o2), QString("200.00"));
    }

    // The receivables list's 收款历史 opens the history for the current order.
    void receivablesOpenHistory()
    {
        const qint64 o1 = addOrder(customerOrder("WX001", "100"));
        // Only 40 of 100 is paid on purpose: an order paid in full would drop out of the list, and
        // there would be no current row to open the history for.
        RepairReceivablesOps::pay(paymentFor(RepairReceivablesOps::select(ReceivableShare::Customer, {o1}), "0", "40"));
        ModalSpy modal;
        QStringList listed;
        modal.script << [&](QWidget *h) {
            listed = column(child<ListGrid>(h, "GridEh_jkls"), "bcjk");
            return 0;
        };
        TForm_wxgl_yskjs w;
        w.show();
        clickButton(&w, "Btn_cx");
        clickButton(&w, "Btn_6");
        QCOMPARE(modal.shown, QStringList{"TForm_wxgl_ysklscx"});
        QCOMPARE(listed.size(), 1);
        // Goes through Decimal so that the comparison does not depend on how many decimals the
        // list shows.
        QCOMPARE(Decimal::fromString(listed.first()).toString(2), QString("40.00"));
    }

    // ---- debt chase --------------------------------------------------------

    // Chased settled orders that owe money are listed; one paid in full or
    // stopped is not; a new date keeps an order listed; the log is written.
    void debtChase()
    {
        const qint64 o1 = addOrder(customerOrder("WX001", "100"));
        addOrder(customerOrder("WX002", "0"));                  // paid in full
        Order other = customerOrder("WX003", "70");
        other.cphm = "沪C3";
        const qint64 o3 = addOrder(other);
        MessageSpy msgs;
        ModalSpy modal;
        TForm_wxgl_wxzkcx w;
        w.show();
        auto *grid = child<ListGrid>(&w, "GridEh_wxzk");
        QVERIFY(!grid->isOpen());
        clickButton(&w, "Btn_cx");
        // WX003 stands before WX001, and the later comparison of the hkrq column relies on this
        // order.
        QCOMPARE(column(grid, "ywdh"), (QStringList{"WX003", "WX001"}));
        QCOMPARE(grid->footerText("wx_sqje"), QString("￥170.00"));

        grid->setCurrentRow(rowOf(grid, "WX001"));
        modal.script << [&](QWidget *dlg) {
            child<QDateEdit>(dlg, "rq")->setDate(QDate(2024, 6, 30));
            clickButton(dlg, "Btn_zk");
            return 1;
        };
        // Opens the date dialog for the current row. The date is stored and the list read again,
        // and WX001 must still be in it: a date in the future does not remove an order from the
        // chase.
        clickButton(&w, "Btn_1");
        QCOMPARE(modal.shown, QStringList{"TForm_wxgl_wxzkcx_rq"});
        QCOMPARE(column(grid, "hkrq"), (QStringList{"", "2024-06-30"}));
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005 ORDER BY id DESC LIMIT 1").toString(), QString("设置车牌号码为[京A1]的追款记录"));

        grid->setCurrentRow(rowOf(grid, "WX003"));
        msgs.answers << true;
        clickButton(&w, "Btn_2");
        QVERIFY(msgs.texts().contains("你确定要停止车牌号码为: 沪C3 的还款记录吗?"));
        QCOMPARE(column(grid, "ywdh"), QStringList{"WX001"});
        // Stopping clears the flag only. The order still owes 70, so the flag alone keeps it off
        // the list.
        QCOMPARE(Sql::scalar("SELECT hkrq_bs FROM WXGL001 WHERE id = ?", {o3}).toString(), QString("0"));
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005 ORDER BY id DESC LIMIT 1").toString(), QString("停止车牌号码为[沪C3]的追款记录"));

        // The chase list cannot move the date of a stopped order.
        QVERIFY(!DebtChaseOps::setChaseDate(o3, kToday, DebtChaseOps::DateSetter::ChaseList));
        // A receivables list switches the chase on again, on the order it hands over.
        child<QLineEdit>(&w, "cphm")->setText("沪");
        // The same order that the chase list could not move: coming from a receivables list, the
        // call sets the flag to 1 again as well as the date, so the order is back in the next
        // query.
        QVERIFY(DebtChaseOps::setChaseDate(o3, QDate(2024, 7, 1), DebtChaseOps::DateSetter::Receivables));
        clickButton(&w, "Btn_cx");
        QCOMPARE(column(grid, "ywdh"), QStringList{"WX003"});
        QCOMPARE(column(grid, "hkrq"), QStringList{"2024-07-01"});
        Q_UNUSED(o1);
    }

    // 追款 of the insurer list acts on that list's current order, whatever
    // other window is open, and keeps the window's ticks.
    void chaseFromReceivables()
    {
        Order a{"WX001"};
        a.bxgs = "平安保险";
        a.bxjs = "100";
        Order b = a;
        b.ywdh = "WX002";
        addOrder(a);
        const qint64 o2 = addOrder(b);
        // addOrder stores the flag as '1'. With it off on both orders, the test can see that the
        // chase is switched on, and for which order.
        Sql::exec("UPDATE WXGL001 SET hkrq_bs = '0'");
        ModalSpy modal;
        TForm_wxgl_yskjs customers; // open beside it, untouched
        TForm_wxgl_yskjs_bxsb w;
        w.show();
        clickButton(&w, "Btn_cx");
        auto *grid = child<ListGrid>(&w, "GridEh_ysk");
        // The tick is on one order and the current row on the other, so the result shows which of
        // the two the chase follows: it is the current row.
        tick(grid, "WX001");
        grid->setCurrentRow(rowOf(grid, "WX002"));
        modal.script << [&](QWidget *dlg) {
            child<QDateEdit>(dlg, "rq")->setDate(QDate(2024, 6, 1));
            clickButton(dlg, "Btn_zk");
            return 1;
        };
        clickButton(&w, "Btn_2");
        SqlQuery q;
        q.run("SELECT ywdh, hkrq_bs, hkrq FROM WXGL001 ORDER BY id");
        QStringList rows;
        while (q.next())
            rows << q.text(0) + "|" + q.text(1) + "|" + q.text(2);
        // WX001 is ticked but keeps its flag at 0 and has no date; only WX002 was changed.
        QCOMPARE(rows, (QStringList{"WX001|0|", "WX002|1|2024-06-01"}));
        QCOMPARE(w.tickedIds().size(), 1);
        // The list already shows the new date, and the tick has survived the refresh.
        QCOMPARE(column(grid, "hkrq"), (QStringList{"", "2024-06-01"}));
        Q_UNUSED(o2);
    }

    // The chase list prints its own rows through wxzk.grf.
    void chaseListPrints()
    {
        addOrder(customerOrder("WX001", "100"));
        Order other = customerOrder("WX002", "70");
        other.cphm = "沪C3";
        addOrder(other);
        QStringList printed;
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            for (const auto &page : r.pages)
                for (const auto &item : page.items)
                    printed << item.text;
            return true;
        });
        TForm_wxgl_wxzkcx w;
        w.show();
        // Limits the list to the plate 沪C3, so a print that ignored the filter would also contain
        // WX001.
        child<QLineEdit>(&w, "cphm")->setText("沪");
        clickButton(&w, "Btn_cx");
        clickButton(&w, "RzBitBtn1");
        QVERIFY(printed.contains("WX002"));
        QVERIFY(!printed.contains("WX001"));
    }

private:
    // Created in initTestCase and not with the test object. The workstation tests take its locator
    // so that each thread opens its own connection to the same database.
    std::unique_ptr<FreshDatabase> m_db;
};

// Creates the QApplication that the windows need and runs the class. Because the class with
// Q_OBJECT is defined in a .cpp file, its generated moc code has to be included after it.
QTEST_MAIN(TestRepairReceivables)
#include "tst_repair_receivables.moc"
