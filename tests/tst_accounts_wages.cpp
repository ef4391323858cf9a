// Wages: paying all employees in one transaction, paying one with the
// amount dialog, changing and deleting payments, the payment states, the
// month range and the year filter of the query screen, on both engines.
#include "TestSupport.h"
#include "FailureInjection.h"

#include "accounts/TForm_zwgl_gzhs_gzzfcx.h"
#include "accounts/TForm_zwgl_gzhs_zfgz.h"
#include "accounts/WageOps.h"
#include "core/common/LoginContext.h"
#include "report/ReportPrinter.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/ListGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace TestSupport;

namespace {

// The wage screens take their default year and month from this date, so the tests expect 2024 and
// 5 there.
const QDate kToday(2024, 5, 20);
const QString kRights = QStringLiteral("*qx228@,*qx229@,*qx230@,*qx231@,*qx232@,*qx233@");

// Sends a real mouse click, which a disabled button ignores. A test that uses it therefore also
// depends on the button being enabled, unlike a direct call of the handler.
void click(QWidget *w, const QString &name) { QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton); }

// The allowance of 100 and the deduction of 50 are fixed, so the wage due is the basic wage plus
// 50: 1000 gives 1050.
void addEmployee(const QString &name, const QString &basic, const QString &shop = QStringLiteral("MORVIX"))
{
    Sql::exec(QStringLiteral("INSERT INTO JCDA004 (ygxm, jbgz, jj, kcfy, SOFT_ZFDMC) VALUES (?, ?, 100, 50, ?)"),
              {name, Decimal::parse(basic)->toVariant(), shop});
}

// The fields are filled by position: year, month, payment date, method, handler. A change in the
// struct's order has to be followed here.
WagePayMonth month(int year, int m)
{
    return WagePayMonth{year, m, kToday, QStringLiteral("现金"), QStringLiteral("店长")};
}

// An employee may have payments for several months; the highest id picks the one written last.
qint64 paymentOf(const QString &name)
{
    return Sql::scalar(QStringLiteral("SELECT MAX(id) FROM ZYGL002 WHERE ygxm = ?"), {name}).toLongLong();
}

// "name/month" of the payments a condition selects, in name and id order.
QStringList found(const SqlCondition &c)
{
    // The condition's text follows WHERE directly, so it must be a valid condition even when
    // nothing is filtered; the empty year in yearFilter uses that. Ordering by id within a name
    // keeps the months in the order they were paid.
    SqlQuery q;
    q.run(QStringLiteral("SELECT ygxm, yf FROM ZYGL002 WHERE ") + c.text() + QStringLiteral(" ORDER BY ygxm, id"), c.values());
    QStringList out;
    while (q.next())
        out << q.text(0) + QLatin1Char('/') + q.text(1);
    return out;
}

// Counts the payments of every shop, so a row written for another shop by mistake would show up
// too.
int payments() { return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM ZYGL002")).toInt(); }

} // namespace

// One database serves the whole class, while init rebuilds employees and payments for each test
// and data row. The login is made once, so a test that changes the user must put it back.
class TestAccountsWages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", kRights});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // The log table SJWH005 is emptied as well, because queryScreen reads its entry without a
        // condition and must find the one of its own deletion.
        for (const char *t : {"ZYGL002", "JCDA004", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The time includes seconds, since the payments store it as text and 10:15:30 is compared
        // in full.
        Clock::setFixed(QDateTime(kToday, QTime(10, 15, 30)));
        addEmployee(QStringLiteral("甲"), QStringLiteral("1000"));
        addEmployee(QStringLiteral("乙"), QStringLiteral("800"));
        addEmployee(QStringLiteral("丙"), QStringLiteral("500"));
        // The employee of the other shop has a wage as well, so a missing shop filter would show
        // as 4 payments instead of 3.
        addEmployee(QStringLiteral("别店"), QStringLiteral("900"), QStringLiteral("OTHER"));
    }
    void cleanup() { Clock::clearFixed(); }

    // 全部支付 writes every employee of the shop with the wage due and no
    // amount paid; all three start unpaid.
    void payAllWritesTheShopsEmployees()
    {
        QCOMPARE(WageOps::payAll(month(2024, 5)), 3);
        SqlQuery q;
        q.run(QStringLiteral("SELECT ygxm, yfje, sfje, sqje, nf, yf, zfrq, zfsj, zffs, jbr, SOFT_ZFDMC, sys_Name FROM ZYGL002 ORDER BY id"));
        QStringList rows;
        // A wage that is due but not yet paid has no amount in sfje. It is written out as "null"
        // here, so that a stored zero would not pass for it.
        while (q.next())
            rows << QStringList{q.text(0), q.dec(1).toString(2), q.value(2).isNull() ? "null" : q.text(2), q.dec(3).toString(2),
                                q.text(4), q.text(5), q.text(6), q.text(7), q.text(8), q.text(9), q.text(10), q.text(11)}
                        .join(QLatin1Char('|'));
        // Names in the database's order of ygxm: compare as a set of rows.
        rows.sort();
        // The due amounts follow from 500, 800 and 1000 with 100 added and 50 taken off: 550, 850
        // and 1050. With nothing paid, the open amount equals the due one.
        QStringList expected{"丙|550.00|null|550.00|2024|5|2024-05-20|10:15:30|现金|店长|MORVIX|店长",
                             "乙|850.00|null|850.00|2024|5|2024-05-20|10:15:30|现金|店长|MORVIX|店长",
                             "甲|1050.00|null|1050.00|2024|5|2024-05-20|10:15:30|现金|店长|MORVIX|店长"};
        expected.sort();
        QCOMPARE(rows, expected);
    }

    void paymentStates_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("付清") << kWagePaid << QStringList{"甲/5"};
        QTest::newRow("部分付清") << kWagePartlyPaid << QStringList{"乙/5"};
        QTest::newRow("未付") << kWageUnpaid << QStringList{"丙/5"};
    }
    void paymentStates()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, names);
        WageOps::payAll(month(2024, 5));
        // Three employees end in three states: 甲 gets the full 1050, 乙 gets 300.5 of 850, and 丙
        // keeps the payment without an amount.
        WageOps::changePayment(paymentOf(QStringLiteral("甲")), *Decimal::parse("1050"), QStringLiteral("全额"));
        WageOps::changePayment(paymentOf(QStringLiteral("乙")), *Decimal::parse("300.5"), QString());
        WageQuery q;
        q.state = state;
        QCOMPARE(found(WageOps::queryCondition(q)), names);
    }

    void monthRange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("months");
        // A zero in the data means that this end of the range is not set; real months start at 1.
        QTest::newRow("3 to 5") << 3 << 5 << QStringList{"3", "4", "5"};
        // A first month without a second means that month alone, not everything after it.
        QTest::newRow("only the first") << 3 << 0 << QStringList{"3"};
        // A second month alone reaches back to January. Compared as text, 10, 11 and 12 would also
        // come before 2, so this row shows that months are compared as numbers.
        QTest::newRow("only the second") << 0 << 2 << QStringList{"1", "2"};
        QTest::newRow("10 to 12, numbers not text") << 10 << 12 << QStringList{"10", "11", "12"};
    }
    void monthRange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, months);
        // With one employee left, each month gives exactly one row and the result reads as a list
        // of months.
        Sql::exec(QStringLiteral("DELETE FROM JCDA004 WHERE ygxm <> '甲'"));
        for (int m = 1; m <= 12; ++m)
            WageOps::payAll(month(2024, m));
        WageQuery q;
        if (from)
            q.monthFrom = from;
        if (to)
            q.monthTo = to;
        QStringList expected;
        for (const QString &m : months)
            expected << QStringLiteral("甲/") + m;
        QCOMPARE(found(WageOps::queryCondition(q)), expected);
    }

    // The year is a number: the fuzzy filter looks for the typed digits in
    // its text, the exact one compares the number; both engines agree.
    void yearFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<int>("rows");
        // The payments are for 2023 and 2024. "02" occurs in both years, while "24" in the next
        // row occurs in 2024 alone.
        QTest::newRow("fuzzy part") << "02" << false << 2;
        QTest::newRow("fuzzy end") << "24" << false << 1;
        QTest::newRow("fuzzy whole") << "2023" << false << 1;
        QTest::newRow("exact") << "2024" << true << 1;
        QTest::newRow("exact part finds none") << "202" << true << 0;
        // Text that is no number must give an empty result and not an error from the database.
        QTest::newRow("exact letters find none") << "abc" << true << 0;
        // Used as a wildcard, the sign would match both years; taken literally it occurs in
        // neither.
        QTest::newRow("fuzzy wildcard is literal") << "%" << false << 0;
        // An empty year sets no condition, even with the exact switch on, so both payments are
        // found.
        QTest::newRow("empty") << "" << true << 2;
    }
    void yearFilter()
    {
        QFETCH(QString, typed);
        QFETCH(bool, exact);
        QFETCH(int, rows);
        Sql::exec(QStringLiteral("DELETE FROM JCDA004 WHERE ygxm <> '甲'"));
        WageOps::payAll(month(2023, 12));
        WageOps::payAll(month(2024, 1));
        WageQuery q;
        q.year = typed;
        q.exact = exact;
        QCOMPARE(found(WageOps::queryCondition(q)).size(), rows);
    }

    // A failure in the middle of 全部支付 writes nothing: no half month.
    void failedPayAllLeavesNothing()
    {
        addEmployee(QStringLiteral("坏"), QStringLiteral("100"));
        // Makes the INSERT for 坏 fail while the others would succeed. The object lives to the end
        // of the test, so the attempt through the screen meets the same failure.
        FailureInjection failure(QStringLiteral("ZYGL002"), QStringLiteral("INSERT"), QStringLiteral("NEW.ygxm = '坏'"));
        QVERIFY_THROWS_EXCEPTION(DbError, WageOps::payAll(month(2024, 5)));
        // Payments written for other employees before the failing one must be rolled back with it.
        QCOMPARE(payments(), 0);

        // Through the screen: the error is shown, nothing is written, and
        // the button can be pressed again.
        MessageSpy msgs;
        TForm_zwgl_gzhs_zfgz w;
        // The form is never shown on screen, so the step that fills its inputs and lists is called
        // by hand.
        w.FormShow();
        click(&w, "Btn_all");
        QCOMPARE(payments(), 0);
        QVERIFY(msgs.lastText().contains(QStringLiteral("注入的故障")));
        QVERIFY(child<QPushButton>(&w, "Btn_all")->isEnabled());
        QVERIFY(!w.payments()->isOpen());
    }

    // The screen asks first, writes the month from its inputs and shows
    // the payments of the month; No writes nothing.
    void payAllFromTheScreen()
    {
        MessageSpy msgs;
        TForm_zwgl_gzhs_zfgz w;
        w.FormShow();
        QCOMPARE(child<QSpinBox>(&w, "nf")->value(), 2024);
        QCOMPARE(child<QSpinBox>(&w, "yf")->value(), 5);
        QCOMPARE(w.employees()->rowCount(), 3);
        child<QSpinBox>(&w, "yf")->setValue(3);
        child<QComboBox>(&w, "zffs")->setEditText(QStringLiteral("转帐"));
        // The first click is answered with no. The queue is empty at the second click, and the
        // payment then goes through.
        msgs.answers << false;
        click(&w, "Btn_all");
        QCOMPARE(payments(), 0);
        // The question names the year and month taken from the inputs, so the changed month must
        // already appear in it.
        QVERIFY(msgs.lastText().startsWith(QStringLiteral("年份:2024   月份:3\r\r点击[全部支付]按钮后")));
        click(&w, "Btn_all");
        QCOMPARE(payments(), 3);
        // Month and method come from the inputs, not from the defaults: all three rows carry 3 and
        // 转帐.
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM ZYGL002 WHERE yf = 3 AND zffs = '转帐'")).toInt(), 3);
        QCOMPARE(w.payments()->rowCount(), 3);
        // Another month does not change the list while it shows rows.
        child<QSpinBox>(&w, "yf")->setValue(4);
        click(&w, "Btn_all");
        QCOMPARE(payments(), 6);
        QCOMPARE(w.payments()->rowCount(), 3);
    }

    // 单个支付 through the amount dialog: zero is refused, the amount and
    // note are written for the chosen employee; 修改 changes them.
    void payOneAndChange()
    {
        MessageSpy msgs;
        ModalSpy modal;
        TForm_zwgl_gzhs_zfgz w;
        w.FormShow();
        w.employees()->setCurrentRow(0);
        // Name and due amount are read from the row, since the order of the employees depends on
        // how the database sorts the names.
        const QString name = w.employees()->text("ygxm");
        const QString due = w.employees()->dec("yfje").toString(2);
        QString shownAmount;
        // One script covers two attempts. The zero is refused with a message and the dialog stays
        // open, so the same run can type 600.25 with a note and confirm again.
        modal.script << [&](QWidget *d) {
            shownAmount = child<CurrencyEdit>(d, "zfje")->valueOrZero().toString(2);
            child<CurrencyEdit>(d, "zfje")->setText("0");
            click(d, "Btn_1");
            child<CurrencyEdit>(d, "zfje")->setText("600.25");
            child<QLineEdit>(d, "bz")->setText("预支");
            click(d, "Btn_1");
            return 0;
        };
        click(&w, "Btn_one");
        QCOMPARE(shownAmount, due);
        // Comparing the whole list shows that the second attempt raised no message.
        QCOMPARE(msgs.texts(), QStringList{"[支付金额]不能为零!"});
        SqlQuery q;
        q.run(QStringLiteral("SELECT ygxm, sfje, bz, sqje FROM ZYGL002"));
        QVERIFY(q.next());
        QCOMPARE(q.text(0), name);
        QCOMPARE(q.dec(1).toString(2), QString("600.25"));
        QCOMPARE(q.text(2), QString("预支"));
        QCOMPARE(q.dec(3), *Decimal::parse(due) - *Decimal::parse("600.25"));
        QCOMPARE(w.payments()->rowCount(), 1);

        // A second script for the change: the dialog starts from the amount already paid, not from
        // the wage due.
        modal.script << [&](QWidget *d) {
            if (child<CurrencyEdit>(d, "zfje")->valueOrZero().toString(2) != "600.25")
                qFatal("the dialog must show the amount paid");
            // The new amount replaces the old one. The open amount therefore ends at zero, where
            // adding it to the 600.25 would have left a negative one.
            child<CurrencyEdit>(d, "zfje")->setText(due);
            click(d, "Btn_1");
            return 0;
        };
        click(&w, "Btn_1");
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT sqje FROM ZYGL002")).toDouble(), 0.0);
        // The list must show the new open amount without a further search.
        QCOMPARE(w.payments()->listModel()->dec(0, "sqje"), Decimal());
    }

    // The query screen: defaults, the search, deletion with its log entry,
    // and the print of the grid.
    void queryScreen()
    {
        WageOps::payAll(month(2024, 5));
        WageOps::payAll(month(2024, 2));
        MessageSpy msgs;
        TForm_zwgl_gzhs_gzzfcx w;
        w.FormShow();
        QCOMPARE(child<QLineEdit>(&w, "nf")->text(), QString("2024"));
        // Both ends of the range start at the current month, so the first search finds the three
        // payments of May and not those of February.
        QCOMPARE(child<QSpinBox>(&w, "yf1")->value(), 5);
        QCOMPARE(child<QSpinBox>(&w, "yf2")->value(), 5);
        click(&w, "Btn_cx");
        QCOMPARE(w.grid()->rowCount(), 3);
        QCOMPARE(w.grid()->footerText("zfrq"), QString("记录数(3)"));
        // 1050 + 850 + 550 = 2450.
        QCOMPARE(w.grid()->footerText("yfje"), QString("￥2,450.00"));
        // From January to May the range also covers February, which doubles the three rows.
        child<QSpinBox>(&w, "yf1")->setValue(1);
        click(&w, "Btn_cx");
        QCOMPARE(w.grid()->rowCount(), 6);

        w.grid()->setCurrentRow(0);
        // Taken before the deletion, because the log text is built from the name and the row is
        // gone afterwards.
        const QString name = w.grid()->text("ygxm");
        click(&w, "Btn_1");
        QCOMPARE(w.grid()->rowCount(), 5);
        QCOMPARE(payments(), 5);
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT ms FROM SJWH005")).toString(),
                 QStringLiteral("删除工资支付中员工姓名为[%1]记录").arg(name));

        RenderedReport printed;
        ReportPrinter::setOutputHandler([&](const RenderedReport &d, ReportPrinter::Mode) {
            printed = d;
            return true;
        });
        click(&w, "Btn_2");
        // Removed as soon as the print is done, because the handler writes into a local variable.
        ReportPrinter::setOutputHandler({});
        QCOMPARE(printed.pages.value(0).textsOf("lbTitle"), QStringList{"工资支付查询"});
        // One cell of the third column is printed for each row, so five cells match the five
        // payments left after the deletion.
        QCOMPARE(printed.pages.value(0).textsOf("f_c3").size(), 5);
    }

    void queryRights()
    {
        loginAs("店长", "boss");
        // With this single right the search still works, while the other three buttons must be
        // disabled.
        addUser({"学徒", "x", "*qx230@"});
        loginAs("学徒", "x");
        TForm_zwgl_gzhs_gzzfcx w;
        w.FormShow();
        for (const char *b : {"Btn_1", "Btn_2", "Btn_3"})
            QVERIFY(!child<QPushButton>(&w, b)->isEnabled());
        QVERIFY(child<QPushButton>(&w, "Btn_cx")->isEnabled());
        // init does not log in, so the tests that follow need the first user back here.
        loginAs("店长", "boss");
    }

    // The payments refuse what the payment screen and the amount dialog
    // refuse, with their texts, whoever calls them: nothing is written.
    void paymentsRefuseWhatTheDialogsRefuse_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("refusal");
        const QString limit = QStringLiteral("超出允许范围(最大99,999,999,999.9999)!");
        // One character above the limit, and the next text exactly at it, so both sides of the
        // boundary are tried.
        const QString longText(201, QChar(0x5239));
        const QString full(200, QChar(0x5239));
        QTest::newRow("all, long method") << "all" << longText << "店长" << "" << "" << "[支付方式]不能超过200个字符!";
        QTest::newRow("all, long handler") << "all" << "现金" << longText << "" << "" << "[经办人]不能超过200个字符!";
        QTest::newRow("all, full boxes") << "all" << full << full << "" << "" << "";
        QTest::newRow("one, zero") << "one" << "现金" << "店长" << "0" << "" << "[支付金额]不能为零!";
        // The amount is 0.0001 above the largest one allowed; the last row shows that
        // 99999999999.9999 itself is accepted.
        QTest::newRow("one, beyond") << "one" << "现金" << "店长" << "100000000000" << "" << "[支付金额]" + limit;
        QTest::newRow("one, long note") << "one" << "现金" << "店长" << "10" << longText << "[备注]不能超过200个字符!";
        QTest::newRow("one, long method") << "one" << longText << "店长" << "10" << "" << "[支付方式]不能超过200个字符!";
        // A negative amount is accepted, as zero and amounts beyond the limit are what gets
        // refused. The full note of 200 characters passes too.
        QTest::newRow("one, negative") << "one" << "现金" << "店长" << "-10" << full << "";
        QTest::newRow("change, zero") << "change" << "" << "" << "0" << "" << "[支付金额]不能为零!";
        QTest::newRow("change, beyond below") << "change" << "" << "" << "-100000000000" << "" << "[支付金额]" + limit;
        QTest::newRow("change, long note") << "change" << "" << "" << "10" << longText << "[备注]不能超过200个字符!";
        QTest::newRow("change, at the limit") << "change" << "" << "" << "99999999999.9999" << "" << "";
    }
    void paymentsRefuseWhatTheDialogsRefuse()
    {
        QFETCH(QString, operation);
        QFETCH(QString, method);
        QFETCH(QString, handler);
        QFETCH(QString, amount);
        QFETCH(QString, note);
        QFETCH(QString, refusal);
        const qint64 employee = Sql::scalar(QStringLiteral("SELECT id FROM JCDA004 WHERE ygxm = '甲'")).toLongLong();
        // An existing payment for April gives the change cases something to change and puts a
        // known row into the table.
        WageOps::payOne(month(2024, 4), employee, *Decimal::parse("100"), QStringLiteral("原"));
        const qint64 paid = paymentOf(QStringLiteral("甲"));
        // Count, sum and note in one text: an added payment, a changed amount or a changed note of
        // the April row each alter it.
        const auto table = [] {
            return Sql::scalar(QStringLiteral("SELECT CAST(COUNT(*) AS TEXT) || '/' || CAST(SUM(sfje) AS TEXT) || '/' || MAX(bz) "
                                              "FROM ZYGL002"))
                .toString();
        };
        const QString before = table();
        const WagePayMonth m{2024, 5, kToday, method, handler};
        const Decimal value = Decimal::fromString(amount);
        QString refused;
        // An accepted call leaves the text empty, which is what the accepted rows expect, so one
        // comparison serves both kinds of row.
        try {
            if (operation == QLatin1String("all"))
                WageOps::payAll(m);
            else if (operation == QLatin1String("one"))
                WageOps::payOne(m, employee, value, note);
            else
                WageOps::changePayment(paid, value, note);
        } catch (const DbError &e) {
            refused = e.text();
        }
        QCOMPARE(refused, refusal);
        // After a refusal the table must read as before. Paying everybody adds three payments to
        // the one of April, which makes 4. In the other cases the newest row is the one written or
        // changed, so its amount is compared.
        if (!refusal.isEmpty())
            QCOMPARE(table(), before);
        else if (operation == QLatin1String("all"))
            QCOMPARE(payments(), 4);
        else
            QCOMPARE(Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT sfje FROM ZYGL002 WHERE id = (SELECT MAX(id) FROM "
                                                                      "ZYGL002)"))),
                     value);
    }

private:
    // Filled in initTestCase once the environment is ready, and released in cleanupTestCase.
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestAccountsWages)
#include "tst_accounts_wages.moc"
