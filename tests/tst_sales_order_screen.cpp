// The sales order screen driven offscreen by object name: rights and the
// controls waiting for their companions, the customer pick with the stop
// and credit checks, a typed name that drops the pick, a line added from
// the stock list through the line dialog (stock check by ckslsz), parking,
// voiding and closing.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "sales/SalesCompanions.h"
#include "sales/TForm_xsgl_xsd.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/ListGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace TestSupport;

namespace {

// Goes into SOFT_ZFDMC of every row these tests insert with their own SQL.
const QString kShop = QStringLiteral("MORVIX");
// Rights of the user most tests log in as. The second user holds only qx105 and qx108 of these,
// which is what the end of the rights test relies on.
const QString kAll = QStringLiteral("*qx105@,*qx106@,*qx107@,*qx108@,*qx109@,*qx110@,*qx112@,*qx264@,*qx29@,*qx500@,*qx501@,*qx502@");

// Sends one key event per character, so an edit reacts as it does to a user's typing.
void typeText(QWidget *e, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(e, ch.toLatin1());
        } else {
            // toLatin1() gives 0 for a character such as 客, so the text travels in the key event
            // itself and no key code is claimed for it.
            QTest::sendKeyEvent(QTest::Press, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
}
// Types instead of calling QLineEdit::setText, which does not emit textEdited. The old text is
// cleared first, so the box ends up with the new text alone.
void setText(QWidget *w, const QString &name, const QString &text)
{
    auto *e = child<QLineEdit>(w, name);
    e->setFocus();
    e->clear();
    typeText(e, text);
}
bool enabled(QWidget *w, const QString &name) { return child<QAbstractButton>(w, name)->isEnabled(); }
// The column name is spliced into the SQL because an identifier cannot be bound; pass fixed names
// only. "none" stands for a query without a valid value, which the closing check uses to see that
// the head row is gone.
QString headValue(const QString &number, const QString &column)
{
    const QVariant v = Sql::scalar(QStringLiteral("SELECT %1 FROM XSGL001 WHERE ywdh = ?").arg(column), {number});
    return v.isValid() ? v.toString() : QStringLiteral("none");
}
void addValue(const QString &kind, const QString &name, const QString &flag, const QString &isDefault = "0")
{
    Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES (?, ?, ?, ?, '0', ?)",
              {kind, name, flag, isDefault, kShop});
}
// The code fills both bm and mc_jm, and it is what the tests type to find the customer. The stop
// and limit flags are stored as given, so they must match the texts the screen compares.
void addCustomer(const QString &name, const QString &code, const QString &stop, const QString &limitFlag, const QString &limit)
{
    Sql::exec("INSERT INTO KHGL001 (bm, mc, mc_jm, xm, dh, tzwl_bs, xyed_bs, xyed, SOFT_ZFDMC) VALUES (?, ?, ?, '联系人', '123', ?, ?, ?, ?)",
              {code, name, code, stop, limitFlag, limit, kShop});
}
// Picks the first customer row found for `typed`.
void pickCustomer(QWidget *w, const QString &typed)
{
    setText(w, "khmc", typed);
    auto *grid = child<ListGrid>(w, "GridEh_kh");
    // A failed check returns from this helper only: the test is marked failed, but the caller runs
    // on.
    QVERIFY(grid->isVisible());
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
}

} // namespace

// All tests share one database and one login state. init() empties the document, stock and
// customer tables before each test and each data row, so a test inserts its own rows and does not
// depend on the order of the others.
class TestSalesOrderScreen : public QObject {
    Q_OBJECT
private slots:
    // Runs once. The values added to JCDA002 are not among the tables init() empties, so they
    // serve all the tests.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", kAll});
        addUser({"学徒", "x", "*qx105@,*qx108@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
        addValue("发票类型", "普通发票", "0", "1");
        addValue("付款方式", "现金", "1", "1");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        for (const char *t : {"KCGL001", "XSGL001", "XSGL002", "KHGL001", "TempTable", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The rights test ends logged in as the second user, so the full rights are restored here.
        loginAs("店长", "boss");
        // With "N" the line dialog refuses a quantity above the stock, as the four from three
        // below expects.
        setParameter("ckslsz", "N");
        setParameter("ckjgsz", "Y");
    }

    void rightsAndWaitingCompanions()
    {
        // installed() hands out shared state, so this empties it for the screens opened
        // afterwards. It has to come before the screen is built.
        SalesCompanions::installed() = SalesCompanions{};
        {
            // The block destroys this screen before the companions change and the next one opens.
            TForm_xsgl_xsd w;
            w.show();
            QVERIFY(w.number().startsWith("XS"));
            QCOMPARE(headValue(w.number(), "rk_bs"), QString("0"));
            for (const char *b : {"Btn_4", "Btn_5", "Btn_7", "Btn_8", "Btn_9", "Btn_1", "LbB_qc", "But_add"})
                QVERIFY2(enabled(&w, b), b);
            // settlement, recall, urgent parts and histories are not installed
            for (const char *b : {"Btn_kd", "Btn_2", "Btn_3", "Btn_6", "Btn_10"})
                QVERIFY2(!enabled(&w, b), b);
            // isVisible() is false for any child of a window not yet shown, so this check means
            // something only after w.show().
            QVERIFY(!child<QAbstractButton>(&w, "Btn_11")->isVisible());
        }
        // the part histories are built: their buttons work
        SalesCompanions::installBuilt();
        {
            TForm_xsgl_xsd w;
            w.show();
            QVERIFY(enabled(&w, "Btn_6"));
            QVERIFY(enabled(&w, "Btn_10"));
        }
        loginAs("学徒", "x");
        TForm_xsgl_xsd w;
        w.show();
        QVERIFY(enabled(&w, "Btn_4"));
        for (const char *b : {"Btn_5", "Btn_7", "Btn_8", "Btn_9"})
            QVERIFY2(!enabled(&w, b), b);
    }

    void customerChecks()
    {
        addCustomer("停止客户", "TZ", "己停止", "", "0");
        addCustomer("额度客户", "ED", "", "己启用", "100");
        // Both amounts are stored as positive numbers; the TH number is what makes the second one
        // count against the debt.
        Sql::exec("INSERT INTO XSGL001 (ywdh, SOFT_ZFDMC, rk_bs, khmc, zjje) VALUES ('XS-OLD', ?, '2', '额度客户', 130)", {kShop});
        Sql::exec("INSERT INTO XSGL001 (ywdh, SOFT_ZFDMC, rk_bs, khmc, zjje) VALUES ('TH-OLD', ?, '2', '额度客户', 30)", {kShop});
        MessageSpy msgs;
        TForm_xsgl_xsd w;
        w.show();
        pickCustomer(&w, "TZ");
        QCOMPARE(msgs.lastText(), QString("此客户己停止住来,不能销售配件给此客户！"));
        QCOMPARE(inputText(&w, "khmc"), QString());
        // 130 sold less 30 returned: a debt of 100 equals the limit and passes
        pickCustomer(&w, "ED");
        QCOMPARE(inputText(&w, "khmc"), QString("额度客户"));
        QVERIFY(child<QLabel>(&w, "L_qkze")->text().contains("100.00"));
        QCOMPARE(w.customerPick().bm, QString("ED"));
        // a typed name that differs drops the remembered values
        setText(&w, "khmc", "别的客户");
        // Typing over the name must clear the code and phone too, or the head would pair the new
        // name with the code ED.
        QCOMPARE(w.customerPick().bm, QString());
        QCOMPARE(w.head().khdm, QString());
        QCOMPARE(w.head().lxdh, QString());
        // one more unit of debt: refused
        Sql::exec("UPDATE XSGL001 SET zjje = 131 WHERE ywdh = 'XS-OLD'");
        // The debt is read again at each pick, on the same open screen: 131 less 30 is 101, above
        // the limit of 100.
        pickCustomer(&w, "ED");
        QCOMPARE(msgs.lastText(), QString("此客户欠款金额大于信用额度,不能销售配件给此客户！"));
        QCOMPARE(inputText(&w, "khmc"), QString());
    }

    void addLineParkAndClose()
    {
        addCustomer("王五", "WW", "", "", "0");
        // Three in stock, cost 5, price 9. The returned id is compared with the line's glkc_id
        // later.
        const qint64 stock = Sql::insertReturningId(
            "INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, sl, jhdj, xsdj, ck, SOFT_ZFDMC) VALUES ('P1', '刹车片', 'SCP', 3, 5, 9, '主库', ?) RETURNING id",
            {kShop});
        MessageSpy msgs;
        ModalSpy modal;
        TForm_xsgl_xsd w;
        w.show();
        const QString number = w.number();
        pickCustomer(&w, "WW");
        setText(&w, "pjbm", "P1");
        auto *kc = child<ListGrid>(&w, "GridEh_kc");
        QVERIFY(kc->isOpen());
        // The script is queued before Return is pressed, because that key press opens the dialog
        // and runs the script before it returns.
        QCOMPARE(kc->rowCount(), 1);
        // four from a stock of three with ckslsz "N": refused; then three
        modal.script << [&](QWidget *d) {
            d->show();
            // QVERIFY expands to a plain return, which does not compile in a lambda that returns a
            // value, so failures in here use qFatal.
            if (child<CurrencyEdit>(d, "dj")->valueOrZero() != Decimal(9))
                qFatal("the price is the stock row's");
            setText(d, "sl", "4");
            QTest::mouseClick(child<QAbstractButton>(d, "Btn_1"), Qt::LeftButton);
            if (msgs.lastText() != QString("出库数量大于库存数量,不能出库!"))
                qFatal("the stock check did not refuse");
            // The refusal leaves the dialog open, so the quantity is corrected in place.
            setText(d, "sl", "3");
            QTest::mouseClick(child<QAbstractButton>(d, "Btn_1"), Qt::LeftButton);
            // Passes on the result the dialog set for itself, so its button decides the outcome.
            return static_cast<QDialog *>(d)->result();
        };
        kc->setFocus();
        QTest::keyClick(kc, Qt::Key_Return);
        // Two clicks on Btn_1 but one line: the refused four wrote nothing.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL002 WHERE ywdh = ?", {number}).toInt(), 1);
        QCOMPARE(Sql::scalar("SELECT glkc_id FROM XSGL002 WHERE ywdh = ?", {number}).toLongLong(), stock);
        // The first line moves the head from "0" to "1" and stores the customer with it.
        QCOMPARE(headValue(number, "rk_bs"), QString("1"));
        QCOMPARE(headValue(number, "khdm"), QString("WW"));
        QVERIFY(w.hasLines());
        // 3 x 9, the quantity accepted at the proposed price.
        QCOMPARE(w.linesTotal(), Decimal(27));

        // park: the head keeps its values, a fresh number follows
        msgs.answers << true;
        QApplication::setActiveWindow(&w);
        auto *box = child<QLineEdit>(&w, "bz");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(w.number() != number);
        QVERIFY(!headValue(number, "ywsj").isEmpty());
        // Parking also releases the number's row in TempTable.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM TempTable WHERE ywdh = ?", {number}).toInt(), 0);
        const QString fresh = w.number();
        w.close();
        QCOMPARE(headValue(fresh, "rk_bs"), QString("none")); // a fresh "0" head is deleted on closing
        // The parked head has state "1", so closing the screen leaves it alone.
        QCOMPARE(headValue(number, "rk_bs"), QString("1"));
    }

    // A quantity or price whose text is no amount is refused with its
    // caption, focused, and no line is written (a price was saved as 0).
    void addLineRefusesTextThatIsNoAmount_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("quantity 1,2") << "sl" << "1,2" << "[数量]只能输入数字!";
        QTest::newRow("quantity comma alone") << "sl" << "," << "[数量]只能输入数字!";
        QTest::newRow("price sign alone") << "dj" << "-" << "[单价]只能输入数字!";
        // The expected text comes from Decimal itself, so it follows a change of the limit
        // message.
        QTest::newRow("price beyond the limit") << "dj" << "99999999999999" << Decimal::limitMessage("单价");
    }
    void addLineRefusesTextThatIsNoAmount()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        addCustomer("王五", "WW", "", "", "0");
        Sql::exec("INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, sl, jhdj, xsdj, ck, SOFT_ZFDMC) VALUES ('P1', '刹车片', 'SCP', 3, 5, 9, '主库', ?)",
                  {kShop});
        MessageSpy msgs;
        ModalSpy modal;
        TForm_xsgl_xsd w;
        w.show();
        const QString number = w.number();
        pickCustomer(&w, "WW");
        setText(&w, "pjbm", "P1");
        auto *kc = child<ListGrid>(&w, "GridEh_kc");
        QVERIFY(kc->isOpen());
        bool focused = false;
        modal.script << [&](QWidget *d) {
            d->show();
            // Offscreen, focusWidget() reports a box only when its window is the active one.
            QApplication::setActiveWindow(d);
            setText(d, box, typed);
            QTest::mouseClick(child<QAbstractButton>(d, "Btn_1"), Qt::LeftButton);
            // Noted while the dialog is still open and checked after the key press, since the
            // focus is no longer the dialog's by then.
            focused = QApplication::focusWidget() == child<CurrencyEdit>(d, box);
            return static_cast<QDialog *>(d)->result();
        };
        kc->setFocus();
        QTest::keyClick(kc, Qt::Key_Return);
        // QTEST compares with the "message" column of the current data row, so that column needs
        // no QFETCH.
        QTEST(msgs.lastText(), "message");
        QVERIFY(focused);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL002 WHERE ywdh = ?", {number}).toInt(), 0);
    }

private:
    // Created in initTestCase, after initEnvironment(), and not together with the test object.
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestSalesOrderScreen)
#include "tst_sales_order_screen.moc"
