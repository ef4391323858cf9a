// The goods receipt screen and its settlement dialog, driven offscreen by
// object name: the controls, rights and keys, adding lines with catalogue
// completion, the supplier pick and a typed name, parking, voiding,
// closing, the settlement with freight and write-off, and the printout of a
// settled receipt (report parameters, and the text printout byte for byte).
#include "TestSupport.h"

#include "core/common/AmountWords.h"
#include "core/common/LoginContext.h"
#include "core/data/Db.h"
#include "core/data/DocumentLock.h"
#include "core/data/Locator.h"
#include "core/data/Settings.h"
#include "purchasing/PurchaseCompanions.h"
#include "purchasing/PurchasePrint.h"
#include "purchasing/TForm_jhgl_rkd.h"
#include "purchasing/TForm_jhgl_rkd_js.h"
#include "report/ReportFormats.h"
#include "report/ReportPrinter.h"
#include "report/ReportRenderer.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/Export.h"
#include "toolkit/ListGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

namespace {

// Rows the tests insert by hand carry this value in SOFT_ZFDMC, the same column the document
// tables, the stock and the value lists use to tell shops apart.
const QString kShop = QStringLiteral("MORVIX");
// Each right is one token in a single string. The second user in initTestCase gets only *qx58@ and
// *qx65@, and the tests of disabled buttons live on that difference.
const QString kAllRights = QStringLiteral("*qx58@,*qx59@,*qx60@,*qx61@,*qx62@,*qx63@,*qx64@,*qx65@,*qx270@,*qx29@");
// init() fixes the clock to this day at 9:30, which is why the parked documents are expected to
// carry the time 09:30:00.
const QDate kToday(2024, 3, 15);

// Types the text as key presses (Chinese characters as keys carrying
// their text), so the box's edit handling runs as for a user.
void typeText(QWidget *e, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            // The char overload of keyClick can only carry Latin-1, so it serves plain ASCII
            // alone. Anything above goes out as a raw press and release with the character as the
            // event's text.
            QTest::keyClick(e, ch.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
}
// Clearing and then typing leaves exactly the given text in the box, and the typed part arrives as
// user edits, so popups, initials and derived prices react. An empty text leaves the box just
// cleared. To append to what is there, call typeText directly.
void setText(QWidget *w, const QString &name, const QString &text)
{
    auto *e = child<QLineEdit>(w, name);
    e->setFocus();
    e->clear();
    typeText(e, text);
}
// A real mouse click rather than click() on the button, so a disabled button ignores it as it
// would for a user.
void click(QWidget *w, const QString &name) { QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton); }
QString headState(const QString &number)
{
    // A missing head is reported as "none", so a deleted document can be told from one in state
    // "0". The tests meet "0" for a reserved number without lines, "1" with lines, "2" settled,
    // "3" submitted for approval and "4" approved.
    const QVariant v = Sql::scalar("SELECT rk_bs FROM JHGL001 WHERE ywdh = ?", {number});
    return v.isValid() ? v.toString() : QStringLiteral("none");
}
// Exactly one lock row counts as locked; a doubled row would fail the check just as a missing one
// does.
bool locked(const QString &number) { return Sql::scalar("SELECT COUNT(*) FROM TempTable WHERE ywdh = ?", {number}).toInt() == 1; }

// Adds one entry to a value list. What the flag means depends on the list: for an invoice type it
// is the tax rate (17 gives taxRate() 17), for a payment method "1" means paid at once.
void addValue(const QString &kind, const QString &name, const QString &flag = QString(), const QString &isDefault = "0",
              const QString &warehouseKind = "0")
{
    // A null QString would be bound as SQL NULL, so a flag left out is turned into an empty string
    // first.
    Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES (?, ?, ?, ?, ?, ?)",
              {kind, name, flag.isNull() ? QString("") : flag, isDefault, warehouseKind, kShop});
}

// Types one line into the boxes and saves it.
void addLine(QWidget *w, const QString &code, const QString &name, const QString &qty, const QString &price)
{
    // The warehouse is set for every line, so the helper does not depend on the default in the
    // list. It does not check that the save worked: callers look at the tables or the messages,
    // and some use it precisely to see a line refused.
    setText(w, "pjbm", code);
    setText(w, "pjmc", name);
    child<QComboBox>(w, "ck")->setEditText("主库");
    setText(w, "sl", qty);
    setText(w, "jhdj", price);
    click(w, "Btn_save");
}

} // namespace

// Qt Test runs the slots in the order declared, with init() and cleanup() around each one and
// around each data row. All of them share one database, which is created once and only partly
// emptied in between.
class TestGoodsReceipt : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The order matters: the environment comes before the database, the database before the
        // users, and a user has to exist before loginAs can use it.
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", kAllRights});
        addUser({"学徒", "x", "*qx58@,*qx65@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
        setParameter("rkjgbz", "JJRK");
        // The value is itself SQL text, a condition over the aliases a and b that matches name,
        // warehouse and shop.
        setParameter("rkppbz", "a.pjmc=b.pjmc and a.ck=b.ck and a.SOFT_ZFDMC=B.SOFT_ZFDMC and 1=1");
        // The factor from purchase price to sale price: typing 10 as the purchase price fills in
        // 15.
        setParameter("bl_xsdj", "1.5");
        // With "0" the settlement dialog offers Btn_1 and disables Btn_2; settleForApproval turns
        // this round with "1" and has to put it back.
        setParameter("rksfsh", "0");
        setParameter("rkmrjdsz", "M");
        // The amount-to-words function is a hook of the report formats. It is installed for the
        // whole run and taken out in cleanupTestCase; reportParameters compares the printed words
        // with the same function.
        ReportFormats::setAmountInWords(AmountInChineseWords);
        addValue("发票类型", "普通发票", "0");
        // The fourth argument marks the default entry. New forms therefore open with 增值税票 at 17,
        // 现金 with flag "1", and 主库, and many expected amounts below rest on these three.
        addValue("发票类型", "增值税票", "17", "1");
        addValue("付款方式", "现金", "1", "1");
        addValue("付款方式", "挂帐", "0");
        addValue("仓库", "主库", "", "1");
        // The kind "CCK" marks a special store, which the warehouse box and the stock popup both
        // leave out.
        addValue("仓库", "残次库", "", "0", "CCK");
    }
    void cleanupTestCase()
    {
        // The hooks are process-wide and are emptied before the database goes, so nothing
        // installed by the tests outlives them.
        ReportFormats::setAmountInWords({});
        PurchaseCompanions::installed() = PurchaseCompanions{};
        m_db.reset();
    }
    void init()
    {
        // Only these tables are emptied. Because documents, lines and stock start empty, later
        // queries can read "the" row without a WHERE. The value lists in JCDA002 and the
        // parameters are kept, so a test that changes either must restore it itself.
        for (const char *table : {"KCGL001", "JHGL001", "JHGL002", "JCDA001", "SJWH005", "TempTable", "KHGL002"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        Clock::setFixed(QDateTime(kToday, QTime(9, 30)));
        // Some tests end logged in as the user with few rights, so each one starts again from the
        // full set.
        loginAs("店长", "boss");
    }
    // Runs after a failed test too. That matters for the output handler, which in
    // printAfterSettlement holds a reference to a local counter that is gone once the test
    // returns.
    void cleanup()
    {
        Clock::clearFixed();
        ReportPrinter::setOutputHandler({});
        PurchaseCompanions::installed() = PurchaseCompanions{};
    }

    void controlsAndOpening()
    {
        TForm_jhgl_rkd w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("入库单"));
        for (const char *name : {"gysmc", "fkfs", "fplx", "zdy", "ywy", "ywdh", "ywrq", "bz", "pjbm", "pjmc", "cx", "tycx", "cd",
                                 "dw", "pjfl", "gg", "ycbm", "hhm", "ck", "hw", "kcsx", "kcxx", "pjmc_jm", "pjmc_wbjm", "sl",
                                 "jhdj", "xsdj", "ycdj", "pfdj", "dbdj", "wbdj", "pjbz", "GridEh_rkd", "GridEh_cxkc", "GridEh_gys",
                                 "Btn_save", "Btn_clear", "Btn_kd", "Btn_1", "Btn_2", "Btn_3", "Btn_4", "Btn_5", "Btn_6", "Btn_7",
                                 "Btn_8", "Btn_9", "Btn_10", "Btn_11", "But_add"})
            QVERIFY2(w.findChild<QWidget *>(name), name);
        // Opening the form is enough to reserve a number: the head row in state "0" and the lock
        // exist before anything is typed.
        const QString number = child<QLineEdit>(&w, "ywdh")->text();
        QVERIFY(number.startsWith("RK-"));
        QCOMPARE(headState(number), QString("0"));
        QVERIFY(locked(number));
        QCOMPARE(child<QLineEdit>(&w, "zdy")->text(), QString("店长"));
        // Defaults of the lists and their flags.
        QCOMPARE(child<QComboBox>(&w, "fplx")->currentText(), QString("增值税票"));
        // The rate and the payment flag are not shown as such; they come from the flags of the
        // entries chosen in the two lists.
        QCOMPARE(w.taxRate(), Decimal(17));
        QCOMPARE(child<QComboBox>(&w, "fkfs")->currentText(), QString("现金"));
        QCOMPARE(w.paymentFlag(), QString("1"));
        QCOMPARE(child<QComboBox>(&w, "ck")->currentText(), QString("主库"));
        QCOMPARE(child<QComboBox>(&w, "ck")->findText("残次库"), -1); // special stores are not offered
        // This proves the button itself is hidden only because the window was shown first;
        // children of a window not shown are never visible.
        QVERIFY(!child<QPushButton>(&w, "Btn_11")->isVisible());
        // Companions not installed: their buttons stay disabled.
        for (const char *name : {"Btn_6", "Btn_10"})
            QVERIFY2(!child<QPushButton>(&w, name)->isEnabled(), name);
        for (const char *name : {"Btn_4", "Btn_8", "Btn_9", "But_add"})
            QVERIFY2(child<QPushButton>(&w, name)->isEnabled(), name);
        // Closing without lines leaves no head and no lock behind.
        w.close();
        QCOMPARE(headState(number), QString("none"));
        QVERIFY(!locked(number));
    }

    // A user without the void, delete and export rights: the buttons are
    // disabled and their keys do nothing.
    void rightsGateButtonsAndKeys()
    {
        // The login comes before the form is built, so the form opens with the rights of this
        // user.
        loginAs("学徒", "x");
        MessageSpy messages;
        TForm_jhgl_rkd w;
        w.show();
        w.activateWindow();
        // The window must really be active before keys are sent. Otherwise a key that does nothing
        // could be down to missing focus and would prove nothing about rights.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (const char *name : {"Btn_3", "Btn_5", "Btn_7", "Btn_9"})
            QVERIFY2(!child<QPushButton>(&w, name)->isEnabled(), name);
        QVERIFY(child<QPushButton>(&w, "Btn_kd")->isEnabled());
        // A saved line gives the forbidden keys something to destroy. Adding it also shows that
        // this user may still enter goods.
        addLine(&w, "P1", "机油", "2", "10");
        const QString number = w.number();
        child<ListGrid>(&w, "GridEh_rkd")->setFocus();
        // Shift+Delete is the voiding key, as voidAndNewDocument shows. After it and Ctrl+D the
        // head must still be in state "1" and the line still there.
        QTest::keyClick(child<ListGrid>(&w, "GridEh_rkd"), Qt::Key_Delete, Qt::ShiftModifier);
        QTest::keyClick(child<ListGrid>(&w, "GridEh_rkd"), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(headState(number), QString("1"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL002").toInt(), 1);
        // Not even a question may appear: a refused key stays silent instead of asking first and
        // refusing afterwards.
        QVERIFY(messages.shown.isEmpty());
        // An ungated key works from the same place.
        QTest::keyClick(child<ListGrid>(&w, "GridEh_rkd"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(messages.lastText(), QString("业务单据【%1】暂存成功!").arg(number));
    }

    void addLineFillsPricesAndCatalogue()
    {
        MessageSpy messages;
        TForm_jhgl_rkd w;
        w.show();
        setText(&w, "pjmc", "机油");
        // The initials come from the pronunciation of the name, here ji you, and are filled while
        // typing.
        QCOMPARE(child<QLineEdit>(&w, "pjmc_jm")->text(), QString("JY"));
        setText(&w, "jhdj", "10");
        QCOMPARE(child<CurrencyEdit>(&w, "xsdj")->valueOrZero(), Decimal(15));
        // Missing warehouse, missing name.
        child<QComboBox>(&w, "ck")->setEditText("");
        // The name is still filled at this point, so the warehouse is the only thing missing.
        click(&w, "Btn_save");
        QCOMPARE(messages.lastText(), QString("[仓库]不能为空!"));
        // The warehouse is still empty, yet the message is now about the name: the name is checked
        // before the warehouse. A single space counts as empty.
        setText(&w, "pjmc", " ");
        click(&w, "Btn_save");
        QCOMPARE(messages.lastText(), QString("[配件名称]不能为空!"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL002").toInt(), 0);

        // The same part at two prices stays two lines but makes one catalogue entry. The total is
        // 2 x 10.5 + 1 x 11 = 32, and it must agree between the stored head and the form.
        addLine(&w, "P1", "机油", "2", "10.5");
        addLine(&w, "P1", "机油", "1", "11");
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL002").toInt(), 2);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JCDA001").toInt(), 1);
        // addLine types no stock limits, so the upper limit 50 and the lower limit 1 are defaults
        // that the screen supplies.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT kcsx FROM JHGL002 ORDER BY id LIMIT 1")), Decimal(50));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT kcxx FROM JHGL002 ORDER BY id LIMIT 1")), Decimal(1));
        QCOMPARE(headState(w.number()), QString("1"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zjje FROM JHGL001")), Decimal(32));
        QCOMPARE(w.linesTotal(), Decimal(32));
        QCOMPARE(child<ListGrid>(&w, "GridEh_rkd")->rowCount(), 2);
        // A successful save empties the entry boxes for the next line.
        QVERIFY(child<QLineEdit>(&w, "pjmc")->text().isEmpty());
    }

    // A picked supplier brings code, contact and telephone; typing another
    // name drops them.
    void supplierPickAndTypedName()
    {
        Sql::exec("INSERT INTO KHGL002 (bm, mc, mc_jm, mc_wbjm, xm, dh, SOFT_ZFDMC) VALUES ('G01', '华通配件', 'HTPJ', 'WCWW', '张三', '555', ?)",
                  {kShop});
        TForm_jhgl_rkd w;
        w.show();
        w.activateWindow();
        auto *box = child<QLineEdit>(&w, "gysmc");
        // "HT" is the start of the stored initials HTPJ, so two letters are enough to find the one
        // supplier.
        setText(&w, "gysmc", "HT");
        auto *popup = child<ListGrid>(&w, "GridEh_gys");
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->rowCount(), 1);
        // Down moves from the box into the popup and Return there takes the row, which fills the
        // box and the supplier values held for the head.
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(box->text(), QString("华通配件"));
        QVERIFY(!popup->isVisible());
        QCOMPARE(w.head().gysdm, QString("G01"));
        QCOMPARE(w.head().lxdh, QString("555"));
        addLine(&w, "P1", "机油", "1", "5");
        // The supplier reaches the stored head with the first saved line, before any explicit
        // parking.
        QCOMPARE(Sql::scalar("SELECT gysdm FROM JHGL001").toString(), QString("G01"));
        box->setFocus();
        // typeText is used without clearing, so the character is appended and the name becomes
        // 华通配件二, which no longer is the picked supplier.
        typeText(box, "二");
        QCOMPARE(w.head().gysdm, QString());
        QCOMPARE(w.head().lxr, QString());
        QCOMPARE(w.head().lxdh, QString());
        MessageSpy messages;
        click(&w, "Btn_2");
        QCOMPARE(messages.lastText(), QString("业务单据【%1】暂存成功!").arg(w.number()));
        // The three bars in a row show code and telephone both empty. A NULL in either column
        // would make the whole concatenation NULL, so this also checks that they are stored as
        // empty strings.
        QCOMPARE(Sql::scalar("SELECT gysmc || '|' || gysdm || '|' || lxdh || '|' || ywsj FROM JHGL001").toString(),
                 QString("华通配件二|||09:30:00"));
    }

    void voidAndNewDocument()
    {
        MessageSpy messages;
        TForm_jhgl_rkd w;
        w.show();
        w.activateWindow();
        const QString first = w.number();
        addLine(&w, "P1", "机油", "1", "5");
        // Answers are queued before the click that asks, because the question is answered from the
        // queue while the click is still running.
        messages.answers << true;
        click(&w, "Btn_1"); // 新建: park, release, next number
        // The first document has a line, so it stays behind in state "1" and only its lock goes. A
        // document without lines would have lost its head as well.
        QCOMPARE(headState(first), QString("1"));
        QVERIFY(!locked(first));
        const QString second = w.number();
        QVERIFY(second != first);
        QVERIFY(locked(second)); // every number the screen holds is locked
        addLine(&w, "P2", "滤芯", "1", "5");
        messages.answers << true;
        // Voiding by its key, Shift+Delete (whatever the hint says).
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Focus is put in the grid, the place from which rightsGateButtonsAndKeys shows the same
        // key doing nothing for a user without the right.
        child<ListGrid>(&w, "GridEh_rkd")->setFocus();
        QTest::keyClick(child<ListGrid>(&w, "GridEh_rkd"), Qt::Key_Delete, Qt::ShiftModifier);
        // The voided number is free again: the new document reserves it afresh.
        QCOMPARE(headState(w.number()), QString("0"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = ?", {second}).toInt(), 0);
        // All messages are searched, since the question need not be the last one shown.
        QVERIFY(messages.texts().contains(QString("是否作废业务单号为【%1】的单据?").arg(second)));
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005 WHERE cz = '作废'").toString(), QString("作废单号为[%1]的入库单据").arg(second));
        QVERIFY(child<ListGrid>(&w, "GridEh_rkd")->isEmpty());
    }

    // A freight or payment whose text is no amount is refused with its
    // caption, focused, and nothing is posted (it settled with 0 before).
    void settleRefusesTextThatIsNoAmount_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("freight 1,2") << "yfyf" << "1,2" << "[运输费]只能输入数字!";
        QTest::newRow("freight sign alone") << "yfyf" << "-" << "[运输费]只能输入数字!";
        QTest::newRow("payment comma alone") << "bcfk" << "," << "[本次付款]只能输入数字!";
        // The expected text is taken from Decimal itself, so the limit and its wording are kept in
        // one place.
        QTest::newRow("payment beyond the limit") << "bcfk" << "99999999999999" << Decimal::limitMessage("本次付款");
    }
    void settleRefusesTextThatIsNoAmount()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        MessageSpy messages;
        ModalSpy modal;
        TForm_jhgl_rkd w;
        w.show();
        const QString number = w.number();
        addLine(&w, "P1", "机油", "10", "10");
        // Without a supplier Btn_kd is refused before the dialog opens, and the script below would
        // never run.
        setText(&w, "gysmc", "华通配件");
        // The check macros leave the function with a bare return, which a lambda returning int
        // cannot contain. The script therefore only records what it saw, and the test checks it
        // afterwards.
        bool focused = false, stayedOpen = false;
        modal.script << [&](QWidget *d) {
            d->show();
            // QApplication::focusWidget() is null unless the window is active, so the dialog is
            // activated before its focus can be judged.
            QApplication::setActiveWindow(d);
            setText(d, box, typed);
            click(d, "Btn_1");
            focused = QApplication::focusWidget() == child<CurrencyEdit>(d, box);
            // Accepting a QDialog sets its result to 1; a 0 after the click shows the settlement
            // was not accepted.
            stayedOpen = static_cast<QDialog *>(d)->result() == 0;
            return 0;
        };
        click(&w, "Btn_kd");
        QTEST(messages.lastText(), "message");
        QVERIFY(focused);
        QVERIFY(stayedOpen);
        QCOMPARE(headState(number), QString("1")); // a receipt with lines, not settled
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KCGL001").toInt(), 0);
    }

    // Settling with freight 40, payment 120 and the rest written off; the
    // stock is posted, the head is done and a fresh number shown.
    void settleAtOnce()
    {
        MessageSpy messages;
        ModalSpy modal;
        TForm_jhgl_rkd w;
        w.show();
        const QString number = w.number();
        addLine(&w, "P1", "机油", "10", "10");
        // No script is queued yet: this click has to stop at the missing supplier, before any
        // dialog appears.
        click(&w, "Btn_kd");
        QCOMPARE(messages.lastText(), QString("[供应商名称]不能为空!"));
        setText(&w, "gysmc", "华通配件");
        bool checked = false;
        modal.script << [&](QWidget *d) {
            d->show();
            // The payment is offered as the full 10 x 10 = 100. As nothing is left over, the
            // write-off box is disabled; the approval button is disabled because rksfsh is "0".
            checked = child<QPushButton>(d, "Btn_2")->isEnabled() == false && child<QCheckBox>(d, "C_zzsp")->isChecked()
                   && child<CurrencyEdit>(d, "bcfk")->valueOrZero() == Decimal(100)
                   && !child<QCheckBox>(d, "C_sfhx")->isEnabled();
            // The payable becomes 100 + 40 = 140, and the payment follows because 现金 is paid at
            // once. In settleForApproval, with 挂帐, it does not follow.
            setText(d, "yfyf", "40");
            // qFatal ends the whole test run; it stands here because the check macros cannot be
            // used inside this lambda.
            if (child<CurrencyEdit>(d, "yfje")->valueOrZero() != Decimal(140) || child<CurrencyEdit>(d, "bcfk")->valueOrZero() != Decimal(140))
                qFatal("the payable and the payment follow the freight");
            // Typed after the freight, since a change of freight would overwrite the payment. 140
            // - 120 leaves 20 to write off.
            setText(d, "bcfk", "120");
            child<QCheckBox>(d, "C_sfhx")->setChecked(true);
            if (child<QLabel>(d, "L_hxje")->text() != "核销金额为:￥20.00")
                qFatal("write-off label");
            click(d, "Btn_1");
            return 1;
        };
        click(&w, "Btn_kd");
        QVERIFY(checked);
        QCOMPARE(headState(number), QString("2"));
        // Nothing remains open: 140 payable, less 120 paid, less 20 written off, is 0.
        QCOMPARE(Sql::scalar("SELECT sqje FROM JHGL001 WHERE ywdh = ?", {number}).toInt(), 0);
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT hxje FROM JHGL001 WHERE ywdh = ?", {number})), Decimal(20));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001")), Decimal(10));
        QVERIFY(!locked(number));
        QVERIFY(w.number() != number);
        QCOMPARE(headState(w.number()), QString("0"));
        QVERIFY(child<ListGrid>(&w, "GridEh_rkd")->isEmpty());
        // The sign that it worked, with the next number on the screen.
        QVERIFY2(w.windowTitle().endsWith(QString("上一单【%1】开单成功").arg(number)), qPrintable(w.windowTitle()));
        // The success note is added after a dash; a title starting with that dash would mean the
        // screen's own caption had been lost.
        QVERIFY(!w.windowTitle().startsWith("  —"));
    }

    // Cancelling the settlement changes nothing.
    void cancelSettlement()
    {
        ModalSpy modal;
        TForm_jhgl_rkd w;
        w.show();
        const QString number = w.number();
        addLine(&w, "P1", "机油", "10", "10");
        setText(&w, "gysmc", "华通配件");
        modal.script << [&](QWidget *d) {
            d->show();
            click(d, "Btn_3");
            return 0;
        };
        click(&w, "Btn_kd");
        // The document keeps its state, its number and its lock, so the user can go on working on
        // it.
        QCOMPARE(headState(number), QString("1"));
        QVERIFY(locked(number));
        QCOMPARE(w.number(), number);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KCGL001").toInt(), 0);
    }

    // The report path: template by the VAT box, title, amounts, the freight
    // section, and the lines query the template prints.
    void reportParameters()
    {
        // The report is tested without a form. This line is what the detail query finds for the
        // number RK-1, hence exactly one row.
        Sql::exec("INSERT INTO JHGL002 (ywdh, pjbm, pjmc, sl, jhdj, zzsl, SOFT_ZFDMC) VALUES ('RK-1', 'P1', '机油', 2, 50, 17, ?)", {kShop});
        PurchasePrintRequest r;
        r.shop = kShop;
        r.number = "RK-1";
        r.date = "2024-03-15";
        r.time = "09:30:00";
        r.linesTotal = Decimal(100);
        r.freight = Decimal(10);
        r.writeOff = Decimal(5);
        r.vat = true;
        Report rep = PurchasePrint::report(r);
        QCOMPARE(rep.fileName(), QString("jhd_zzs.grf"));
        QCOMPARE(rep.parameter("xsdisnot"), QString("入 库 单"));
        // Lines plus freight less write-off: 100 + 10 - 5 = 105. The words are made from the same
        // amount. Note the four decimals here against two in the plain case below.
        QCOMPARE(rep.parameter("hjje"), QString("￥105.0000"));
        QCOMPARE(rep.parameter("hjje_dx"), AmountInChineseWords(Decimal(105)));
        QCOMPARE(rep.sectionRows("detail").rows.size(), 1);
        // The template takes the parameters and the lines query.
        rep.render();
        r.vat = false;
        r.freight = Decimal();
        r.writeOff = Decimal();
        // Date, time and the lines total of 100 are kept from the first request. The VAT switch
        // picks the other template, the number starting with RD gives the transfer title, and
        // without freight and write-off the amount is just 100.
        r.number = "RD-1";
        Report plain = PurchasePrint::report(r);
        QCOMPARE(plain.fileName(), QString("jhd.grf"));
        QCOMPARE(plain.parameter("xsdisnot"), QString("入库调拨单"));
        QCOMPARE(plain.parameter("hjje"), QString("￥100.00"));
    }

    // The text printout of one settled receipt, byte for byte, written to
    // the port the installation maps.
    void textPrintGolden()
    {
        QTemporaryDir dir;
        const QString port = dir.filePath("lp0");
        // The port name is mapped to a file in the temporary folder, so the bytes sent to the
        // printer can be read back.
        InstallSettings::instance().setValue(QStringLiteral("Printer/LPT1"), port);
        // "TZ" selects the text printout. The script below never ticks C_dydj, so printing here
        // depends on rk_dydj being "1".
        setParameter("dysz", "TZ");
        setParameter("print_dydk", "LPT1");
        setParameter("print_tz", "1");
        setParameter("print_tzhs", "2");
        setParameter("print_zzhs", "3");
        setParameter("print_btdx", "中号字体");
        setParameter("rk_dydj", "1");
        // The company data are fixed values, since the printout is compared byte for byte.
        CompanyInfo().dwmc = "华通汽修";
        CompanyInfo().dwdz = "北京路1号";
        CompanyInfo().dh = "010-1234";
        CompanyInfo().cz = "010-5678";
        CompanyInfo().zjxx = "谢谢惠顾";
        Sql::exec("INSERT INTO KHGL002 (bm, mc, mc_jm, xm, dh, SOFT_ZFDMC) VALUES ('G01', '华通配件', 'HTPJ', '张三', '555', ?)", {kShop});

        MessageSpy messages;
        ModalSpy modal;
        TForm_jhgl_rkd w;
        w.show();
        w.activateWindow();
        const QString number = w.number();
        setText(&w, "gysmc", "HT");
        QTest::keyClick(child<QLineEdit>(&w, "gysmc"), Qt::Key_Down);
        QTest::keyClick(child<ListGrid>(&w, "GridEh_gys"), Qt::Key_Return);
        setText(&w, "pjmc", "左前刹车片总成含传感器套装");
        setText(&w, "pjbm", "BP-001");
        // This line is entered box by box because addLine leaves out the vehicle, origin, unit and
        // shelf.
        child<QComboBox>(&w, "cx")->setEditText("桑塔纳");
        child<QComboBox>(&w, "cd")->setEditText("德国");
        child<QComboBox>(&w, "dw")->setEditText("套");
        child<QComboBox>(&w, "hw")->setEditText("A-3");
        child<QComboBox>(&w, "ck")->setEditText("主库");
        setText(&w, "sl", "2");
        setText(&w, "jhdj", "150.5");
        click(&w, "Btn_save");
        addLine(&w, "F-9", "机油滤芯", "10", "12");
        modal.script << [&](QWidget *d) {
            d->show();
            setText(d, "yfyf", "20");
            // The lines make 2 x 150.5 + 10 x 12 = 421, with freight 441; paying 400 leaves 41 to
            // write off. The freight has to come first, as it resets the payment of a method paid
            // at once.
            setText(d, "bcfk", "400");
            child<QCheckBox>(d, "C_sfhx")->setChecked(true);
            click(d, "Btn_1");
            return 1;
        };
        click(&w, "Btn_kd");
        QCOMPARE(headState(number), QString("2"));
        QFile f(port);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray got = f.readAll();
        // The port mapping and the two print switches are put back before the golden comparison,
        // so a mismatch cannot carry them into later tests.
        InstallSettings::instance().setValue(QStringLiteral("Printer/LPT1"), QString());
        setParameter("dysz", "BG");
        setParameter("rk_dydj", "0");

        QFile golden(QFINDTESTDATA("fixtures/rk_text_print.golden"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        // The document number is assigned when the form opens, so the fixture holds a placeholder
        // that is filled in here.
        const QByteArray want = golden.readAll().replace("<NUMBER>", number.toLatin1());
        if (got != want) {
            // On a mismatch the real bytes are kept in the temp folder, where they can be compared
            // with the fixture.
            QFile out(QDir::temp().filePath("rk_text_print.actual"));
            if (out.open(QIODevice::WriteOnly))
                out.write(got);
        }
        QCOMPARE(got, want);
    }

    // The line dialog of the master data edits the current line in the
    // receipt's mode; a double click asks for the same right as the button.
    void editLineInLineDialog()
    {
        ModalSpy modal;
        TForm_jhgl_rkd w;
        w.show();
        addLine(&w, "P1", "机油", "1", "10");
        QString caption;
        modal.script << [&](QWidget *d) {
            d->show();
            caption = d->windowTitle();
            setText(d, "sl", "5");
            click(d, "Btn_xg");
            return 1;
        };
        // The signal is emitted directly in place of a double click on the first row.
        emit child<ListGrid>(&w, "GridEh_rkd")->rowActivated(0);
        QCOMPARE(modal.shown, QStringList{"TForm_jcda_qckcda_edit"});
        QCOMPARE(caption, QString("入库配件[修改]"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM JHGL002")), Decimal(5));
        // The quantity goes from 1 to 5 at price 10, and both the form and the stored head must
        // move to 50.
        QCOMPARE(w.linesTotal(), Decimal(50));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zjje FROM JHGL001")), Decimal(50));

        // Without the right neither the button nor the double click edits.
        loginAs("学徒", "x");
        // A second form is needed because the first was opened under the other login. It holds a
        // document of its own, so it gets its own line.
        TForm_jhgl_rkd other;
        other.show();
        addLine(&other, "P1", "机油", "1", "10");
        QVERIFY(!child<QPushButton>(&other, "Btn_4")->isEnabled());
        // The signal does not pass through the disabled button, so the double click has to check
        // the right for itself. The count of dialogs stays at the one from before.
        emit child<ListGrid>(&other, "GridEh_rkd")->rowActivated(0);
        QCOMPARE(modal.shown.size(), 1);
    }

    void deleteLineAsks()
    {
        MessageSpy messages;
        TForm_jhgl_rkd w;
        w.show();
        addLine(&w, "P1", "机油", "1", "10");
        addLine(&w, "P2", "滤芯", "1", "10");
        // The first answer is no: the question appears but both lines stay.
        messages.answers << false;
        click(&w, "Btn_5");
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL002").toInt(), 2);
        QCOMPARE(messages.lastText(), QString("您确定要删除此条记录吗？"));
        messages.answers << true;
        click(&w, "Btn_5");
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL002").toInt(), 1);
        // The log names 机油, so the line deleted is the first one, which is current although no row
        // was chosen.
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005 WHERE cz = '删除'").toString(),
                 QString("删除单据中[%1]的配件名称为[机油]的配件").arg(w.number()));
        QCOMPARE(child<ListGrid>(&w, "GridEh_rkd")->rowCount(), 1);
    }

    // Closing with lines parks the document with the time and releases the
    // lock; the head stays.
    void closeWithLinesParks()
    {
        QString number;
        {
            TForm_jhgl_rkd w;
            w.show();
            number = w.number();
            addLine(&w, "P1", "机油", "1", "10");
            w.close();
        }
        QCOMPARE(headState(number), QString("1"));
        QCOMPARE(Sql::scalar("SELECT ywsj FROM JHGL001").toString(), QString("09:30:00"));
        QVERIFY(!locked(number));
    }

    // Another workstation approved the document while it was open: a new
    // line is refused with the save-failed message and nothing is written.
    void lineAddOnApprovedDocumentRefused()
    {
        MessageSpy messages;
        TForm_jhgl_rkd w;
        w.show();
        addLine(&w, "P1", "机油", "1", "10");
        // The state is changed behind the form's back, while the form still shows an open
        // document; the save has to look at the stored state.
        Sql::exec("UPDATE JHGL001 SET rk_bs = '4' WHERE ywdh = ?", {w.number()});
        addLine(&w, "P2", "滤芯", "1", "10");
        QVERIFY(messages.texts().join('|').contains("此单据己被审核"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL002").toInt(), 1);
        // The catalogue must not gain the part either: a refused line may not leave half of its
        // work behind.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JCDA001 WHERE pjmc = '滤芯'").toInt(), 0);
        QCOMPARE(headState(w.number()), QString("4"));
    }

    void keys()
    {
        Sql::exec("INSERT INTO KHGL002 (bm, mc, mc_jm, SOFT_ZFDMC) VALUES ('G01', '华通配件', 'HTPJ', ?)", {kShop});
        TForm_jhgl_rkd w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // rkmrjdsz "M": the part name box has the focus first.
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(&w, "pjmc"));
        // Each key goes to whatever has the focus at that moment, so the steps form a chain and
        // the first wrong jump shows up at once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(&w, "gysmc"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(&w, "pjbm"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(&w, "GridEh_rkd"));
        // Esc hides the supplier popup first and closes only then.
        setText(&w, "gysmc", "HT");
        QVERIFY(child<ListGrid>(&w, "GridEh_gys")->isVisible());
        QTest::keyClick(child<QWidget>(&w, "gysmc"), Qt::Key_Escape);
        QVERIFY(!child<ListGrid>(&w, "GridEh_gys")->isVisible());
        QVERIFY(w.isVisible());
        // Leaving the box hides the popup; going into the popup does not.
        setText(&w, "gysmc", "HT");
        QTest::keyClick(child<QWidget>(&w, "gysmc"), Qt::Key_Down);
        // Pending events are handled before looking, so a hide set off by the change of focus
        // would already have happened.
        QCoreApplication::processEvents();
        QVERIFY(child<ListGrid>(&w, "GridEh_gys")->isVisible());
        child<QWidget>(&w, "bz")->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(!child<ListGrid>(&w, "GridEh_gys")->isVisible());
        // The pick-only lists take no typing.
        auto *fkfs = child<QComboBox>(&w, "fkfs");
        fkfs->setFocus();
        // Typing x and pressing Delete would both change an editable box; here the entry must
        // survive them.
        QTest::keyClick(fkfs, 'x');
        QTest::keyClick(fkfs, Qt::Key_Delete);
        QCOMPARE(fkfs->currentText(), QString("现金"));
        // Enter in the empty name box opens the part-name picker.
        ModalSpy modal;
        // An empty script that returns 0 closes the picker without a choice, so the name box stays
        // empty.
        modal.script << [](QWidget *) { return 0; };
        child<QLineEdit>(&w, "pjmc")->setFocus();
        QTest::keyClick(child<QWidget>(&w, "pjmc"), Qt::Key_Return);
        QCOMPARE(modal.shown, QStringList{"TForm_jhgl_rkd_pjcx"});
        // With no popup open any more, the same key that only hid the popup above now closes the
        // window.
        QTest::keyClick(child<QWidget>(&w, "pjmc"), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // The part popup over the stock (rk_kcsxsz not "SX") copies the row.
    void partPopupFromStock()
    {
        Sql::exec("INSERT INTO KCGL001 (pjbm, pjmc, cx, cd, dw, ck, hw, kcsx, kcxx, sl, jhdj, xsdj, bz, SOFT_ZFDMC)"
                  " VALUES ('B1', '刹车片', '桑塔纳', '德国', '套', '主库', 'A-3', 60, 2, 4, 30, 45, '原厂', ?)",
                  {kShop});
        // The same part in the special store must not appear, which is why one row is expected in
        // the popup and not two.
        Sql::exec("INSERT INTO KCGL001 (pjbm, pjmc, ck, ck_bs, SOFT_ZFDMC) VALUES ('B1', '刹车片', '残次库', 'CCK', ?)", {kShop});
        TForm_jhgl_rkd w;
        w.show();
        w.activateWindow();
        setText(&w, "pjbm", "B");
        auto *popup = child<ListGrid>(&w, "GridEh_cxkc");
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->rowCount(), 1);
        QTest::keyClick(child<QWidget>(&w, "pjbm"), Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(child<QLineEdit>(&w, "pjmc")->text(), QString("刹车片"));
        QCOMPARE(child<QComboBox>(&w, "cx")->currentText(), QString("桑塔纳"));
        QCOMPARE(child<QLineEdit>(&w, "kcsx")->text(), QString("60"));
        QCOMPARE(child<CurrencyEdit>(&w, "jhdj")->valueOrZero(), Decimal(30));
        QCOMPARE(child<QLineEdit>(&w, "pjbz")->text(), QString("原厂"));
        // The window's own focusWidget() is asked, which works even if the window is not active.
        // After a pick the quantity is the next thing to type.
        QCOMPARE(w.focusWidget(), child<QWidget>(&w, "sl"));
        QVERIFY(!popup->isVisible());
    }

    // The recall dialogs reopen a parked document: lock first, then the
    // shown document is closed; one held elsewhere is refused.
    void loadDocumentForRecall()
    {
        MessageSpy messages;
        Sql::exec("INSERT INTO JHGL001 (ywdh, SOFT_ZFDMC, rk_bs, gysmc, fkfs, fplx, ywrq) VALUES"
                  " ('RK-OLD', ?, '1', '华通配件', '挂帐', '普通发票', '2024-03-01')",
                  {kShop});
        Sql::exec("INSERT INTO JHGL002 (ywdh, pjmc, ck, sl, jhdj, SOFT_ZFDMC) VALUES ('RK-OLD', '机油', '主库', 2, 5, ?)", {kShop});
        // Another program holds it (a lock row alone, without a live
        // program behind it, is taken over).
        Workstation other("ws_other", m_db->locator());
        // 0 means the lock was obtained; without this the refusal below would have no cause.
        QCOMPARE(PR_TempTable_Out(other.db(), "RK-OLD", kShop, "10.0.0.99"), 0);
        TForm_jhgl_rkd w;
        w.show();
        const QString fresh = w.number();
        QVERIFY(!w.loadDocument("RK-OLD"));
        QVERIFY(messages.lastText().contains("的单据己经被用户打开,您不能再打开此单据!"));
        // A refused load must leave the shown document as it was, with its number and its lock.
        QCOMPARE(w.number(), fresh);
        QVERIFY(locked(fresh));
        PR_TempTable_Del(other.db(), "RK-OLD", kShop);
        QVERIFY(w.loadDocument("RK-OLD"));
        QCOMPARE(headState(fresh), QString("none")); // the empty reserved head is gone
        QVERIFY(!locked(fresh));
        QVERIFY(locked("RK-OLD"));
        QCOMPARE(child<QComboBox>(&w, "fkfs")->currentText(), QString("挂帐"));
        // The stored head was inserted with the names only, so flag and tax rate have to be looked
        // up again from the value lists: 挂帐 gives "0" and 普通发票 gives 0.
        QCOMPARE(w.paymentFlag(), QString("0"));
        QCOMPARE(w.taxRate(), Decimal(0));
        // The head row carries no total either; 2 x 5 = 10 is worked out from the lines.
        QCOMPARE(w.linesTotal(), Decimal(10));
        QCOMPARE(child<QPushButton>(&w, "Btn_6")->text(), QString("取消转入"));
    }

    // Submitting for approval (rksfsh "1", F1 runs the approval button):
    // state "3", no stock, lines unposted, the supplier registered; a
    // payment method not paid at once leaves the payment as typed.
    void settleForApproval()
    {
        setParameter("rksfsh", "1");
        ModalSpy modal;
        TForm_jhgl_rkd w;
        w.show();
        const QString number = w.number();
        // 挂帐 has the flag "0", not paid at once, so the dialog must leave the payment empty
        // instead of offering the full amount.
        child<QComboBox>(&w, "fkfs")->setCurrentIndex(child<QComboBox>(&w, "fkfs")->findText("挂帐"));
        addLine(&w, "P1", "机油", "10", "10");
        setText(&w, "gysmc", "新供应商");
        bool checked = false;
        modal.script << [&](QWidget *d) {
            d->show();
            d->activateWindow();
            checked = !child<QPushButton>(d, "Btn_1")->isEnabled() && child<CurrencyEdit>(d, "bcfk")->text().isEmpty()
                   && !child<QCheckBox>(d, "C_sfhx")->isEnabled();
            setText(d, "yfyf", "5");
            // Each further check is joined to the earlier ones, so one failure anywhere in the
            // script remains visible at the end. The payable is now 100 + 5 = 105.
            checked = checked && child<CurrencyEdit>(d, "bcfk")->text().isEmpty()
                   && child<CurrencyEdit>(d, "yfje")->valueOrZero() == Decimal(105);
            setText(d, "bcfk", "105");
            checked = checked && !child<QCheckBox>(d, "C_sfhx")->isEnabled(); // payment equals the payable
            QTest::keyClick(child<QWidget>(d, "bcfk"), Qt::Key_F1);
            return 1;
        };
        click(&w, "Btn_kd");
        // The parameter outlives the test, so it is put back before the first check that could
        // leave the function.
        setParameter("rksfsh", "0");
        QVERIFY(checked);
        QCOMPARE(headState(number), QString("3"));
        // The receipt is only submitted: the line keeps the state "0" and no stock is written
        // until approval.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL002 WHERE rk_bs = '0'").toInt(), 1);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KCGL001").toInt(), 0);
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sfje FROM JHGL001 WHERE ywdh = ?", {number})), Decimal(105));
        QCOMPARE(Sql::scalar("SELECT fkfs_bs FROM JHGL001 WHERE ywdh = ?", {number}).toString(), QString("0"));
        // The new supplier is registered with the initials of its name.
        QCOMPARE(Sql::scalar("SELECT mc || '|' || mc_jm FROM KHGL002").toString(), QString("新供应商|XGYS"));
        QVERIFY(w.number() != number);
    }

    // Printing through the report engine after settling; a text printout
    // to a port that does not exist is reported and the settlement stands.
    void printAfterSettlement_data()
    {
        QTest::addColumn<QString>("dysz");
        QTest::newRow("report template") << "BG";
        QTest::newRow("text to a missing port") << "TZ";
    }
    void printAfterSettlement()
    {
        QFETCH(QString, dysz);
        setParameter("dysz", dysz);
        // No port is mapped under this name, so the text printout has nowhere to go. The report
        // run does not use it.
        setParameter("print_dydk", "LPT9");
        int reports = 0;
        // The handler takes the place of the printer and returns true for success, so the test
        // only counts how many reports arrive.
        ReportPrinter::setOutputHandler([&](const RenderedReport &, ReportPrinter::Mode) {
            ++reports;
            return true;
        });
        MessageSpy messages;
        ModalSpy modal;
        TForm_jhgl_rkd w;
        w.show();
        const QString number = w.number();
        addLine(&w, "P1", "机油", "1", "10");
        setText(&w, "gysmc", "华通配件");
        modal.script << [&](QWidget *d) {
            d->show();
            // rk_dydj is "0" here, so the print box is ticked by hand.
            child<QCheckBox>(d, "C_dydj")->setChecked(true);
            click(d, "Btn_1");
            return 1;
        };
        click(&w, "Btn_kd");
        setParameter("dysz", "BG");
        // Both rows expect the same: the receipt is settled and the next number shown, whether or
        // not the printing worked.
        QCOMPARE(headState(number), QString("2"));
        QVERIFY(w.number() != number);
        if (dysz == "BG") {
            QCOMPARE(reports, 1);
        } else {
            QCOMPARE(reports, 0);
            QCOMPARE(messages.lastText(), QString("未安装打印机或打印机驱动程序错误？"));
        }
    }

    // "数据字典" opens the value lists with the receipt's code; closing them
    // reloads the screen's lists and keeps the choice made.
    void valueListsReloadOnClose()
    {
        ModalSpy modal;
        TForm_jhgl_rkd w;
        w.show();
        auto *fkfs = child<QComboBox>(&w, "fkfs");
        fkfs->setCurrentIndex(fkfs->findText("挂帐"));
        modal.script << [&](QWidget *d) {
            // The entry is written while the dialog is open, so the form can only know it by
            // reading the lists again afterwards.
            addValue("付款方式", "转帐", "1");
            // done() closes the dialog through its normal end, so whatever the form does on
            // closing takes place.
            static_cast<QDialog *>(d)->done(0);
            return 0;
        };
        click(&w, "Btn_9");
        QCOMPARE(modal.shown, QStringList{"TForm_jcda_jbxxsz"});
        QVERIFY(fkfs->findText("转帐") >= 0);
        // The choice is kept by its name and its flag still fits, although the list has been
        // rebuilt around it.
        QCOMPARE(fkfs->currentText(), QString("挂帐"));
        QCOMPARE(w.paymentFlag(), QString("0"));
        // init() does not empty the value lists, so the extra payment method would otherwise stay
        // for the tests that follow.
        Sql::exec("DELETE FROM JCDA002 WHERE mc = '转帐'");
    }

    // The "+" button adds a supplier in the supplier dialog, which hands it
    // back: box and held values filled, the popup hidden. "供应商档案"
    // shows the supplier list.
    void supplierDialogAndArchive()
    {
        MessageSpy messages;
        ModalSpy modal;
        TForm_jhgl_rkd w;
        w.show();
        modal.script << [](QWidget *d) {
            d->show();
            setText(d, "mc", "京华");
            setText(d, "bm", "G9");
            setText(d, "dh", "777");
            click(d, "RzBitBtn1");
            // The dialog hands the new supplier back on saving, so box, code and telephone are
            // filled without a pick from the popup.
            return 1;
        };
        click(&w, "But_add");
        QCOMPARE(modal.shown, QStringList{"TForm_khgl_gysda_add"});
        QCOMPARE(child<QLineEdit>(&w, "gysmc")->text(), QString("京华"));
        QCOMPARE(w.head().gysdm, QString("G9"));
        QCOMPARE(w.head().lxdh, QString("777"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KHGL002 WHERE mc = '京华'").toInt(), 1);
        modal.script << [](QWidget *) { return 0; };
        click(&w, "Btn_8");
        QCOMPARE(modal.shown.last(), QString("TForm_khgl_gysda"));
    }

    void exportLines()
    {
        MessageSpy messages;
        FileSpy files;
        const QString path = dataFolder() + "/receipt.csv";
        files.answers << path;
        // The filter is taken by its position, which relies on the filter string listing the
        // formats in the order of the ExportFormat values.
        files.filterAnswers << ExportFileFilter().split(";;").at(int(ExportFormat::Csv));
        TForm_jhgl_rkd w;
        w.show();
        addLine(&w, "P1", "机油", "2", "10");
        click(&w, "Btn_7");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // The column caption shows that the heading row is exported, the part name that the line
        // itself is.
        QVERIFY(text.contains("配件名称"));
        QVERIFY(text.contains("机油"));
    }

private:
    // Held by pointer because the database may only be created after initEnvironment(), not
    // together with the test object.
    std::unique_ptr<FreshDatabase> m_db;
};

// The class is declared in a .cpp file, so its generated moc code has to be included here by hand
// for the slots to be found.
QTEST_MAIN(TestGoodsReceipt)
#include "tst_goods_receipt.moc"
