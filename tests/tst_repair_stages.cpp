// The stations of a staged repair order driven offscreen by their object
// names: dispatch (mechanics, 施工), requisition (领料 lowers stock), the
// completion screen with the staged settlement (stock lowered exactly once
// over the whole road 2 -> 3 -> 4 -> 5), a stale list refused after another
// workstation settled, the staged settlement amounts as a table of cases,
// and the settled-order query finding and reprinting an archived order with
// its lines and checklist, also as the repair history of a plate.
#include "TestSupport.h"

#include "core/common/AmountWords.h"
#include "core/common/LoginContext.h"
#include "core/common/PasswordHash.h"
#include "core/common/Permissions.h"
#include "repair/PlateHistory.h"
#include "repair/RepairLineOps.h"
#include "repair/RepairOrderPages.h"
#include "repair/RepairSettlement.h"
#include "repair/RepairStation.h"
#include "repair/SettledOrderPrint.h"
#include "repair/StagedOrderOps.h"
#include "repair/TForm_wxgl_jcd.h"
#include "repair/TForm_wxgl_jsd.h"
#include "repair/TForm_wxgl_kxkd_js.h"
#include "repair/TForm_wxgl_lld.h"
#include "repair/TForm_wxgl_ls_ccjs.h"
#include "repair/TForm_wxgl_kxkd.h"
#include "repair/TForm_wxgl_pgd.h"
#include "repair/TForm_wxgl_pgd_pg.h"
#include "report/ReportFormats.h"
#include "report/ReportPrinter.h"
#include "report/ReportRenderer.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/ListGrid.h"
#include "toolkit/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

using namespace TestSupport;
using namespace RepairOrder;

namespace {

// The shop the users of this file log in under. Rows stored with another shop stand for data the
// screens must not touch.
const QString kShop = QStringLiteral("MORVIX");
// init() fixes the clock to this day, and the literal "2024-03-15" in the checks depends on it.
// Changing one means changing the other.
const QDate kToday(2024, 3, 15);

Decimal dec(const QString &t) { return Decimal::parse(t).value(); }

// Table and condition are put into the statement as text because a table name cannot be bound;
// values belong in v, one for each question mark in the condition.
int count(const QString &table, const QString &where = "1=1", const QVariantList &v = {})
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), v).toInt();
}
// A lost order gives "none" and so fails a comparison with a state instead of passing as an empty
// text. The shop is part of the key because two shops may hold the same order number.
QString headState(const QString &number, const QString &shop = kShop)
{
    const QVariant v = Sql::scalar("SELECT rk_bs FROM WXGL001 WHERE ywdh = ? AND SOFT_ZFDMC = ?", {number, shop});
    return v.isValid() ? v.toString() : QStringLiteral("none");
}
// Reads the row by its id, so the lowering done by orders of different shops on the same row would
// add up here.
Decimal stock(qint64 row) { return Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE id = ?", {row})); }

// A staged order of `shop` in `state`: labour 1000 (customer), a part line of
// 2 from `stockRow` at 50, a fee 30. Returns the number.
QString addStagedOrder(const QString &number, const QString &state, qint64 stockRow, const QString &shop = kShop)
{
    // wx_bs '0' makes it a staged order; the quick orders in the tests below carry '1'. The state
    // is written straight into the head, so no step that would normally lead to it has run.
    Sql::exec("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, cphm, khmc, jcrq, jcsj, SOFT_ZFDMC) VALUES (?, '0', ?, '京B88888', '李四', ?, "
              "'08:00:00', ?)",
              {number, state, kToday.toString("yyyy-MM-dd"), shop});
    Sql::exec("INSERT INTO WXGL002 (ywdh, xz_bs, xmbh, xmmc, bzgs, bzdj, kddj, nbgs, nbdj, splb, khjs, xmjd, SOFT_ZFDMC)"
              " VALUES (?, '0', 'X1', '换刹车片', 10, 100, 100, 10, 50, '客付', 1000, '未派工', ?)",
              {number, shop});
    // The fictitious line. With xz_bs '1' its 80 counts in the face figures but not in what the
    // customer owes: real labour is 1000, face labour 1080.
    Sql::exec("INSERT INTO WXGL002 (ywdh, xz_bs, xmbh, xmmc, bzgs, bzdj, kddj, splb, khjs, xmjd, SOFT_ZFDMC)"
              " VALUES (?, '1', 'X2', '虚增检测', 1, 80, 80, '客付', 80, '未派工', ?)",
              {number, shop});
    // glkc_id ties the line to its stock row. Inserting it lowers nothing, which is why tests that
    // start at state "4" still expect a stock of 10.
    Sql::exec("INSERT INTO WXGL003 (ywdh, dd_bs, glkc_id, pjbm, pjmc, sl, jhdj, xsdj, splb, khjs, SOFT_ZFDMC)"
              " VALUES (?, '0', ?, 'P1', '刹车片', 2, 30, 50, '客付', 100, ?)",
              {number, stockRow, shop});
    // With the fee the real total is 1000 + 100 + 30 = 1130 and the face total 1080 + 100 + 30 =
    // 1210; both figures return in the checks below.
    Sql::exec("INSERT INTO WXGL004 (ywdh, fymc, je, splb, khjs, SOFT_ZFDMC) VALUES (?, '拖车费', 30, '客付', 30, ?)", {number, shop});
    return number;
}

// flag goes to bs and isDefault to mc_mr. The payment kinds stored with it differ in both, which
// decides what stateRoad finds as already paid.
void addValue(const QString &kind, const QString &name, const QString &flag, const QString &isDefault = "0")
{
    Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, SOFT_ZFDMC) VALUES (?, ?, ?, ?, ?)", {kind, name, flag, isDefault, kShop});
}

// An order screen by the end of its class name.
std::unique_ptr<QWidget> makeScreen(const QString &screen)
{
    // A name that matches none of the branches ends at the completion screen, so a further screen
    // needs a branch of its own above the last return.
    if (screen == "jcd")
        return std::make_unique<TForm_wxgl_jcd>();
    if (screen == "kxkd")
        return std::make_unique<TForm_wxgl_kxkd>();
    if (screen == "pgd")
        return std::make_unique<TForm_wxgl_pgd>();
    if (screen == "lld")
        return std::make_unique<TForm_wxgl_lld>();
    return std::make_unique<TForm_wxgl_jsd>();
}

} // namespace

// The tests share one database, and init() resets tables, clock, login and parameters before each
// of them. Screens are driven by pressing named buttons; MessageSpy answers the questions they ask
// and ModalSpy plays the dialogs they open. What counts is then read from the tables, above all
// the order state in rk_bs and the quantity in the stock row.
class TestRepairStages : public QObject {
    Q_OBJECT
private slots:
    // Runs once. Users and payment kinds are stored here because init() does not delete them.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        // The rights of the user most tests run under. buttonRights does not depend on them, since
        // it reads the codes a button asks for and not whether it is enabled.
        addUser({"店长", "boss",
                 "*qx804@,*qx805@,*qx806@,*qx807@,*qx808@,*qx809@,*qx810@,*qx811@,*qx812@,*qx813@,*qx814@,*qx815@,*qx817@,"
                 "*qx818@,*qx819@,*qx902@,*qx826@,*qx1004@"});
        addUser({"学徒", "x", "*qx808@"});
        // Nobody logs in as these two. They exist for the 制单员 list in queryOpensOnToday, which
        // must offer the one out of service and leave out the built-in one.
        addUser({"停用员", "x", "", "MORVIX", "", "Y"});
        addUser({"内置管理员", "x", "", "MORVIX", "", "N", "Y"});
        loginAs("店长", "boss");
        // A process-wide hook for printing amounts in words, so cleanupTestCase takes it out
        // again.
        ReportFormats::setAmountInWords(AmountInChineseWords);
        // 现金 is the default and so is what a settlement uses when the dialog's choice is left
        // alone.
        addValue("付款方式", "现金", "1", "1");
        addValue("付款方式", "挂帐", "0");
    }
    void cleanupTestCase()
    {
        ReportFormats::setAmountInWords({});
        m_db.reset();
    }
    void init()
    {
        // Order heads and lines, their archive tables, stock, staff, teams, the log and TempTable.
        // Any row left over would disturb the row counts and quantities compared below.
        for (const char *t : {"WXGL001", "WXGL002", "WXGL003", "WXGL004", "WXGL005", "WXGL021", "WXGL022", "WXGL023", "WXGL024",
                              "WXGL025", "KCGL001", "WXGL009", "WXGL006", "SJWH005", "TempTable"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The clock is fixed before the login and before any window opens, so everything that asks
        // for the date sees kToday.
        Clock::setFixed(QDateTime(kToday, QTime(9, 30)));
        loginAs("店长", "boss");
        // Some tests change these parameters, such as the print layout, the add password switch
        // and the system log. Setting them each time keeps the tests independent of their order.
        setParameter("wxslxmsz", "0");
        setParameter("wxjsdprint", "0");
        setParameter("wxjsdprint_ys", "1");
        setParameter("wxadd", "0");
        setParameter("rzsz_kg", "0");
    }
    // Runs even after a failed check. The output handlers refer to local variables of the test
    // that installed them, so they must be gone before the next one prints.
    void cleanup()
    {
        Clock::clearFixed();
        ReportPrinter::setOutputHandler({});
    }

    // The staged settlement amounts (no rounding; discounts in tenths).
    void stagedAmounts_data()
    {
        // An empty text in an input column means that nothing was typed or chosen, which is not
        // the same as "0".
        QTest::addColumn<QString>("labourDiscount");
        QTest::addColumn<QString>("labourRate"); // empty: none chosen
        QTest::addColumn<QString>("overall");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("base");       // wxslxmsz
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("labourDue");
        QTest::addColumn<QString>("total");
        // Labour 1000, parts 200, fees 100 throughout.
        QTest::newRow("discount and rate") << "9" << "0.1" << "" << "" << "0" << true << "990" << "1290";
        // 1000 x 1.1 = 1100, and 300 of parts and fees makes 1400. In the row before, the discount
        // comes first: 1000 x 0.9 = 900, then x 1.1 = 990.
        QTest::newRow("rate only") << "" << "0.1" << "" << "" << "0" << true << "1100" << "1400";
        QTest::newRow("ten keeps") << "10" << "" << "" << "" << "0" << true << "1000" << "1300";
        // A typed zero is a real discount of zero tenths: labour falls to 0 and only the 300 of
        // parts and fees remain. The empty text in the next row leaves labour at 1000.
        QTest::newRow("zero clears") << "0" << "" << "" << "" << "0" << true << "0" << "300";
        QTest::newRow("empty is none") << "" << "" << "" << "" << "0" << true << "1000" << "1300";
        // A point alone counts as nothing typed, whereas a minus alone, two rows down, is refused.
        // The two must not be treated alike.
        QTest::newRow("lone point is none") << "." << "" << "" << "" << "0" << true << "1000" << "1300";
        QTest::newRow("half tenth") << "8.5" << "" << "" << "" << "0" << true << "850" << "1150";
        QTest::newRow("lone minus refused") << "-" << "" << "" << "" << "0" << false << "" << "";
        // The base decides which amounts are taxed. X takes labour: 1000 x 0.06 = 60, total 1360.
        // XCQ in the next row takes labour, parts and fees: 1300 x 0.06 = 78, total 1378.
        QTest::newRow("tax on labour only") << "" << "" << "" << "0.06" << "X" << true << "1000" << "1360";
        QTest::newRow("tax on all") << "" << "" << "" << "0.06" << "XCQ" << true << "1000" << "1378";
        QTest::newRow("base 0 taxes nothing") << "" << "" << "" << "0.06" << "0" << true << "1000" << "1300";
        QTest::newRow("overall discount") << "" << "" << "9" << "" << "XCQ" << true << "1000" << "1170";
        // The tax is taken on the discounted amount: 1300 x 0.9 = 1170, then x 1.1 = 1287.
        QTest::newRow("discount then tax") << "" << "" << "9" << "0.1" << "XCQ" << true << "1000" << "1287";
        // The overall discount also reaches the part that is taxed: labour 1000 x 0.9 = 900, tax
        // 90, total 1170 + 90 = 1260. Tax on the full 1000 would give 1270.
        QTest::newRow("discount, labour tax") << "" << "" << "9" << "0.1" << "X" << true << "1000" << "1260";
    }
    void stagedAmounts()
    {
        QFETCH(QString, labourDiscount);
        QFETCH(QString, labourRate);
        QFETCH(QString, overall);
        QFETCH(QString, tax);
        QFETCH(QString, base);
        QFETCH(bool, ok);
        StagedInputs in;
        in.totals.LT = dec("1000"), in.totals.PT = dec("200"), in.totals.FT = dec("100");
        in.labourDiscount = labourDiscount, in.overallDiscount = overall, in.taxBase = base;
        in.labourRate = labourRate;
        in.taxRate = tax;
        // Fixed for all rows. It lowers only what is still due and leaves total untouched, as the
        // last comparison shows.
        in.writtenOff = dec("10");
        const StagedAmounts a = RepairSettlement::staged(in);
        QCOMPARE(a.ok, ok);
        // Of the inputs here only the labour discount is ever malformed, so the refusal must name
        // that field. The amounts are not compared in this case, their columns being empty.
        if (!ok) {
            QCOMPARE(a.badField, SettlementField::LabourDiscount);
            return;
        }
        QFETCH(QString, labourDue);
        QFETCH(QString, total);
        QCOMPARE(a.labourDue, dec(labourDue));
        QCOMPARE(a.total, dec(total));
        // sum is taken before the overall discount and the tax: in the first row 990 + 300 = 1290,
        // whatever those two do to total.
        QCOMPARE(a.sum, a.labourDue + dec("300"));
        // In the first row 1290 - 10 = 1280.
        QCOMPARE(a.due, a.total - dec("10"));
    }

    // The printed forms of discounts and rates.
    void printedRates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("discount");
        QTest::newRow("empty") << "" << "-" << "-";
        QTest::newRow("zero") << "0" << "-" << "-";
        // The percent form looks at the value, so "0.00" is a dash. The discount form looks at the
        // text, where only an empty text and "0" become a dash.
        QTest::newRow("zeros and point") << "0.00" << "-" << "0.00";
        QTest::newRow("six percent") << "0.06" << "6%" << "0.06";
        QTest::newRow("half percent") << "0.065" << "6.5%" << "0.065";
        // percentText multiplies by 100 whatever it is given, so a discount in tenths passed to it
        // prints as 900%. Discounts belong in discountText, which leaves the text as typed.
        QTest::newRow("nine tenths") << "9" << "900%" << "9";
    }
    void printedRates()
    {
        QFETCH(QString, text);
        QFETCH(QString, percent);
        QFETCH(QString, discount);
        QCOMPARE(SettledOrderPrint::percentText(text), percent);
        QCOMPARE(SettledOrderPrint::discountText(text), discount);
    }

    // 2 -> 3 -> 4 -> 5 through the three screens; the stock row goes from 10
    // to 8 at the requisition and stays there at the settlement.
    void stateRoad()
    {
        // One stock row serves the orders of both shops below, so a step that ran over the other
        // shop's order too would lower it twice.
        const qint64 row = Sql::insertReturningId(
            "INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC) VALUES ('P1', '刹车片', '配件库', 10, 30, 50, ?) RETURNING id",
            {kShop});
        const QString number = addStagedOrder("WX0001", kReceived, row);
        addStagedOrder("WX0001", kReceived, row, "OTHER"); // the same number in another shop
        Sql::exec("INSERT INTO WXGL009 (gh, xm, wxbz, tcbl, lb, SOFT_ZFDMC) VALUES ('01', '王师傅', '一组', 0.1, '修理工', ?)", {kShop});
        // A cashier, who must not turn up among the mechanics. The dispatch script below stops the
        // run if the list holds anything but the one mechanic.
        Sql::exec("INSERT INTO WXGL009 (gh, xm, wxbz, tcbl, lb, SOFT_ZFDMC) VALUES ('02', '赵会计', '', 0, '结算/出纳', ?)", {kShop});
        MessageSpy messages;
        ModalSpy modal;

        // Dispatch: all lines to the mechanic, then 施工 without printing.
        {
            // Each station lives in its own block, so its window is gone before the next one opens
            // and reads the state left in the tables.
            TForm_wxgl_pgd w;
            w.show();
            // One row although two orders carry this number: the other shop's order is not listed.
            QCOMPARE(w.station()->list()->rowCount(), 1);
            QCOMPARE(child<QLineEdit>(&w, "cphm")->text(), QString("京B88888"));
            QCOMPARE(child<QLabel>(&w, "L_pg")->text(), QString("记录数: 2 条"));
            // Filled by the script while the dialog exists and compared after the click, since a
            // QCOMPARE cannot be used in a lambda that returns a value.
            QPoint at, expected;
            modal.script << [&](QWidget *d) {
                // Placed 174 below and 236 right of the plate field, kept on screen.
                at = d->pos();
                const QWidget *plate = child<QLineEdit>(&w, "cphm");
                // Computed with the same helper and the offsets of this screen, so the comparison
                // also holds on a small offscreen display where the dialog has to be moved to fit.
                expected = KeptOnScreen(plate->mapToGlobal(QPoint(0, 0)) + QPoint(236, 174), d->size(),
                                        plate->screen()->availableGeometry());
                d->show();
                ListGrid *list = child<ListGrid>(d, "GridEh_pgry");
                // qFatal ends the run. The check macros return without a value on failure, which
                // this lambda does not allow.
                if (list->rowCount() != 1)
                    qFatal("the mechanics list shows staff that are no mechanics");
                // Btn_2 gives every labour line of the order to the mechanic, where Btn_1 in
                // quickOrderDispatch handles a single line.
                child<QPushButton>(d, "Btn_2")->click();
                return qobject_cast<QDialog *>(d)->result();
            };
            w.move(0, 0);
            clickButton(&w, "Btn_8");
            QCOMPARE(at, expected);
            // Both lines count, the fictitious one included. The team is copied from the staff
            // record along with the name.
            QCOMPARE(count("WXGL002", "SOFT_ZFDMC = ? AND zxr = '王师傅' AND xmjd = '己派工' AND wxbz = '一组'", {kShop}), 2);
            QCOMPARE(count("WXGL002", "SOFT_ZFDMC = 'OTHER' AND zxr <> ''"), 0); // the other shop's order is not touched
            // No declines the printing but still moves the order on; Cancel, used in
            // dispatchListAndLines, leaves it where it is.
            messages.choices << Seams::Answer::No;
            clickButton(&w, "Btn_0");
            QCOMPARE(headState(number), QString("3"));
            QCOMPARE(headState(number, "OTHER"), QString("2"));
            QCOMPARE(count("WXGL002", "SOFT_ZFDMC = ? AND xmjd = '正在修理'", {kShop}), 2);
            // The list shows orders in state "2", so the order leaves it at once, and the line
            // count falls to 0 with it.
            QVERIFY(w.station()->list()->isEmpty());
            QCOMPARE(child<QLabel>(&w, "L_pg")->text(), QString("记录数: 0 条"));
        }
        // Requisition: 领料 without printing issues the parts: stock 10 -> 8.
        {
            TForm_wxgl_lld w;
            w.show();
            QCOMPARE(w.station()->list()->rowCount(), 1);
            // One part line with quantity 2; the label counts lines and adds up quantities.
            QCOMPARE(child<QLabel>(&w, "L_ll")->text(), QString("记录数: 1 条    总数量: 2 个"));
            messages.choices << Seams::Answer::No;
            clickButton(&w, "Btn_0");
            QCOMPARE(headState(number), QString("4"));
            QCOMPARE(stock(row), dec("8"));
            // The line itself records the issue, with a mark in rk_bs and the date of the fixed
            // clock. The shop is in the condition because the other shop's order has the same
            // number.
            QCOMPARE(count("WXGL003", "SOFT_ZFDMC = ? AND rk_bs = '1' AND cksj = '2024-03-15'", {kShop}), 1);
        }
        // Completion: the staged settlement to "5"; the stock stays at 8.
        {
            TForm_wxgl_jsd w;
            w.show();
            QCOMPARE(w.station()->list()->rowCount(), 1);
            // Two labour lines: the completion screen lists the fictitious one as well, although
            // it is not charged.
            QCOMPARE(w.pages()->labour()->rowCount(), 2);
            QCOMPARE(w.pages()->parts()->rowCount(), 1);
            QCOMPARE(w.pages()->fees()->rowCount(), 1);
            // Plays the settlement dialog. The labour amount must follow the typed discount at
            // once, 1000 x 0.9 = 900, before Btn_1 settles.
            modal.script << [](QWidget *d) {
                d->show();
                child<QLineEdit>(d, "wxxm_zk")->setText("9");
                if (child<CurrencyEdit>(d, "wxxm_jsje")->valueOrZero() != dec("900"))
                    qFatal("labour after discount");
                child<QPushButton>(d, "Btn_1")->click();
                return qobject_cast<QDialog *>(d)->result();
            };
            clickButton(&w, "Btn_0");
            QCOMPARE(modal.shown.last(), QString("TForm_wxgl_kxkd_js"));
            QCOMPARE(headState(number), QString("5"));
            QVERIFY(w.station()->list()->isEmpty());
        }
        // Still 8 after the settlement: the parts went out at the requisition and must not be
        // taken from stock a second time.
        QCOMPARE(stock(row), dec("8"));
        SqlQuery q;
        q.run("SELECT wxxm_bzje, wxxm_zk, wxxm_jsje, wxll_jsje, fjfy_jsje, wx_je, wx_jsje, khjs_je, khjs_je_yjk, fkfs, jsrq,"
              " wxxm_bzje_dd, wx_jsje_dd_true FROM WXGL001 WHERE ywdh = ? AND SOFT_ZFDMC = ?",
              {number, kShop});
        QVERIFY(q.next());
        QCOMPARE(q.dec(0), dec("1000"));
        QCOMPARE(q.text(1), QString("9"));
        QCOMPARE(q.dec(2), dec("900"));
        QCOMPARE(q.dec(3), dec("100"));
        QCOMPARE(q.dec(4), dec("30"));
        // 900 labour + 100 parts + 30 fees = 1030. The discount typed for labour leaves the other
        // two as they were.
        QCOMPARE(q.dec(5), dec("1030"));
        QCOMPARE(q.dec(6), dec("1030"));
        QCOMPARE(q.dec(7), dec("1030"));
        QCOMPARE(q.dec(8), dec("1030")); // 现金 is paid at once
        QCOMPARE(q.text(9), QString("现金"));
        QCOMPARE(q.text(10), QString("2024-03-15"));
        QCOMPARE(q.dec(11), dec("1080"));  // the face labour includes the fictitious line
        // 1080 + 100 + 30 = 1210. The face total keeps the full labour; the discount of 9 typed in
        // the dialog does not lower it.
        QCOMPARE(q.dec(12), dec("1210"));
    }

    // A discount that does not read as a number blocks the settlement.
    void badDiscountBlocksSettling()
    {
        const qint64 row = Sql::insertReturningId(
            "INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC) VALUES ('P1', '刹车片', '配件库', 10, 30, 50, ?) RETURNING id",
            {kShop});
        // Stored directly at state "4" without an issue, so the stock is 10 beforehand and must
        // still be 10 after the refused settlement.
        const QString number = addStagedOrder("WX0002", kPartsOut, row);
        MessageSpy messages;
        ModalSpy modal;
        TForm_wxgl_jsd w;
        w.show();
        modal.script << [](QWidget *d) {
            d->show();
            // A minus alone is no number. Btn_1 must then leave the order unsettled, and the
            // script returns whatever result the dialog has at that point.
            child<QLineEdit>(d, "wx_zk")->setText("-");
            child<QPushButton>(d, "Btn_1")->click();
            return qobject_cast<QDialog *>(d)->result();
        };
        clickButton(&w, "Btn_0");
        QCOMPARE(headState(number), QString("4"));
        // Tests for the word and not the whole sentence, so the message may say which discount is
        // meant.
        QVERIFY2(messages.lastText().contains("折扣"), qPrintable(messages.lastText()));
        QCOMPARE(stock(row), dec("10"));
    }

    // A typed amount whose text is no amount blocks the settlement with its
    // caption and the focus on it; nothing moves (it settled with 0 before).
    void badAmountBlocksSettling_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The comma is not accepted between digits, either as a decimal sign or as a group sign;
        // "1,2" must not become 12 or 1.2.
        QTest::newRow("received 1,2") << "khjs_je_bc" << "1,2" << "[本次收款]只能输入数字!";
        // The expected text comes from Decimal itself, so this row follows when the limit or its
        // wording changes.
        QTest::newRow("received beyond the limit") << "khjs_je_bc" << "99999999999999" << Decimal::limitMessage("本次收款");
        QTest::newRow("written off sign alone") << "khjs_je_yh" << "-" << "[核销金额]只能输入数字!";
        QTest::newRow("written off comma alone") << "khjs_je_yh" << "," << "[核销金额]只能输入数字!";
    }
    void badAmountBlocksSettling()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        const qint64 row = Sql::insertReturningId(
            "INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC) VALUES ('P1', '刹车片', '配件库', 10, 30, 50, ?) RETURNING id",
            {kShop});
        const QString number = addStagedOrder("WX0009", kPartsOut, row);
        MessageSpy messages;
        ModalSpy modal;
        TForm_wxgl_jsd w;
        w.show();
        // Read inside the script, because after the click on Btn_0 the dialog is closed and the
        // focus says nothing any more.
        bool focused = false;
        modal.script << [&](QWidget *d) {
            d->show();
            // Offscreen no window becomes active by itself, and without an active window
            // focusWidget() would not report the box.
            QApplication::setActiveWindow(d);
            child<CurrencyEdit>(d, box)->setText(typed);
            child<QPushButton>(d, "Btn_1")->click();
            focused = QApplication::focusWidget() == child<CurrencyEdit>(d, box);
            return qobject_cast<QDialog *>(d)->result();
        };
        clickButton(&w, "Btn_0");
        QCOMPARE(headState(number), QString("4"));
        // QTEST compares with the "message" column of the current row directly, which is why that
        // column is not fetched above.
        QTEST(messages.lastText(), "message");
        QVERIFY(focused);
        QCOMPARE(stock(row), dec("10"));
    }

    // Another workstation settles the order shown here: 返回接车 leaves it at
    // "5" and says so.
    void staleListRefused()
    {
        const qint64 row = Sql::insertReturningId(
            "INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC) VALUES ('P1', '刹车片', '配件库', 10, 30, 50, ?) RETURNING id",
            {kShop});
        const QString number = addStagedOrder("WX0003", kPartsOut, row);
        MessageSpy messages;
        TForm_wxgl_jsd w;
        w.show();
        // The window has read the order at state "4" and holds it as current. The change below
        // happens behind its back.
        QCOMPARE(w.station()->number(), number);
        {
            // A second connection to the same database plays the other workstation. The block
            // closes it before the button is pressed.
            Workstation other("ws_b", m_db->locator());
            QSqlQuery q(other.db());
            q.prepare("UPDATE WXGL001 SET rk_bs = '5' WHERE ywdh = ? AND SOFT_ZFDMC = ? AND rk_bs = '4'");
            q.addBindValue(number);
            q.addBindValue(kShop);
            QVERIFY(q.exec());
            // Exactly one row changed, so the order really has moved on and the refusal checked
            // below has a cause.
            QCOMPARE(q.numRowsAffected(), 1);
        }
        // The operator confirms the return, so it is the changed state and not the answer that
        // stops it.
        messages.answers << true;
        clickButton(&w, "RzBitBtn1");
        QCOMPARE(headState(number), QString("5"));
        QVERIFY2(messages.texts().contains(OrderChangedElsewhere::messageFor(number)), qPrintable(messages.texts().join("|")));
        // The success message must not follow the refusal; both appearing would mean the result of
        // the update was ignored.
        QVERIFY(!messages.texts().contains("业务单据己返回接车状态!"));
        // The dispatch and requisition ways back are guarded the same way.
        QVERIFY_THROWS_EXCEPTION(OrderChangedElsewhere, StagedOrderOps::sendBack(OrderKey{kShop, number}, kInWork, kReceived));
        // Each step names the state it starts from, and the order is at "5". startWork and
        // issueAndPass must throw just as sendBack does and not move it back into the workshop.
        QVERIFY_THROWS_EXCEPTION(OrderChangedElsewhere, StagedOrderOps::startWork(OrderKey{kShop, number}));
        QVERIFY_THROWS_EXCEPTION(OrderChangedElsewhere, StagedOrderOps::issueAndPass(OrderKey{kShop, number}, "2024-03-15"));
        QCOMPARE(stock(row), dec("10")); // the refused issue moved nothing
    }

    // "是" prints as it moves the order on: the dispatch sheet at 施工, the
    // requisition at 领料, the settlement form at settling when 打印结算单 is
    // ticked; with 打印虚拟单 ticked settling prints nothing and the print
    // button prints the face form with the dialog's figures.
    void printsOnTheWay()
    {
        const qint64 row = Sql::insertReturningId(
            "INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC) VALUES ('P1', '刹车片', '配件库', 10, 30, 50, ?) RETURNING id",
            {kShop});
        const QString number = addStagedOrder("WX0060", kReceived, row);
        // Sets xz_dy on every labour and part line before the dispatch sheet and the requisition
        // are expected to list them.
        Sql::exec("UPDATE WXGL002 SET xz_dy = '1' WHERE ywdh = ?", {number});
        Sql::exec("UPDATE WXGL003 SET xz_dy = '1' WHERE ywdh = ?", {number});
        QStringList printed;
        RenderedReport last;
        // Keeps the titles in order and the last report whole, so a check can ask how many were
        // printed and what the newest contains.
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            printed << r.title;
            last = r;
            return true;
        });
        MessageSpy messages;
        ModalSpy modal;
        {
            TForm_wxgl_pgd w;
            w.show();
            // Yes prints and moves the order on in one step; both results are checked in each of
            // the two blocks.
            messages.choices << Seams::Answer::Yes;
            clickButton(&w, "Btn_0");
            QCOMPARE(headState(number), QString("3"));
            QCOMPARE(printed, QStringList({"派工单"}));
            // pageOf() gives the index of the page holding the text and -1 when no page does, so
            // >= 0 means that it was printed.
            QVERIFY(last.pageOf("换刹车片") >= 0);
        }
        {
            TForm_wxgl_lld w;
            w.show();
            messages.choices << Seams::Answer::Yes;
            clickButton(&w, "Btn_0");
            QCOMPARE(headState(number), QString("4"));
            QCOMPARE(printed.last(), QString("领料单"));
            QVERIFY(last.pageOf("刹车片") >= 0);
        }
        TForm_wxgl_jsd w;
        w.show();
        // Forgets the sheets of the two earlier stations so that the settlement's own prints can
        // be counted from zero.
        printed.clear();
        modal.script << [&](QWidget *d) {
            d->show();
            child<QCheckBox>(d, "C_jsd_print_dd")->setChecked(true);
            // Ticking one print box must have cleared the other, which would otherwise print the
            // real form at settling.
            if (child<QCheckBox>(d, "C_jsd_print")->isChecked())
                qFatal("the two print boxes exclude each other");
            child<QLineEdit>(d, "fjfy_zk")->setText("5");
            child<QPushButton>(d, "RzBitBtn1")->click(); // the face form, nothing written
            // At this point the order must still be at "4" with one report out: the print button
            // works on the dialog's figures without storing them.
            if (headState(number) != "4" || printed.size() != 1)
                qFatal("printing without settling wrote or printed wrongly: %s / %s", qPrintable(printed.join(",")),
                       qPrintable(messages.lastText()));
            child<QPushButton>(d, "Btn_1")->click();
            return qobject_cast<QDialog *>(d)->result();
        };
        // Queued before the click on Btn_0, because the whole script, including any question asked
        // in it, runs inside that click.
        messages.answers << true;
        clickButton(&w, "Btn_0");
        QCOMPARE(headState(number), QString("5"));
        QCOMPARE(printed.size(), 1); // settling with 打印虚拟单 printed nothing more
        QVERIFY(last.pageOf("换刹车片") >= 0);
        QVERIFY(last.pageOf("虚增检测") >= 0); // the face form lists the fictitious labour line
        // A fee of 30 at 5 tenths gives 15. The discount is stored beside it as the text that was
        // typed.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT fjfy_jsje FROM WXGL001 WHERE ywdh = ?", {number})), dec("15"));
        QCOMPARE(Sql::scalar("SELECT fjfy_zk FROM WXGL001 WHERE ywdh = ?", {number}).toString(), QString("5"));
    }

    // The completion's real settlement form, printed from the open dialog:
    // the first layout prints its own form (two headers, no signature
    // footer) with the dialog's figures, the second layout its twin.
    void completionPrintLayouts_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QStringList>("texts");
        // With nothing discounted the amounts are 1000 + 100 + 30 = 1130. The second layout is
        // checked for its heading, number and plate only.
        QTest::newRow("first") << "1" << "jsd_main1.grf"
                               << QStringList{"德顺汽修维修结算单", "单号：WX0061", "车牌号码：京B88888", "结算日期：2024-03-15",
                                              "结算金额：￥1130.00", "本次收款：￥1130.00", "应收金额：￥1130.00"};
        QTest::newRow("second") << "2" << "jsd_main2.grf"
                                << QStringList{"德顺汽修维修结算单", "单号：WX0061", "车牌号码：京B88888"};
    }
    void completionPrintLayouts()
    {
        QFETCH(QString, layout);
        QFETCH(QString, main);
        QFETCH(QStringList, texts);
        // Must be set before the completion screen is used, since it chooses which form is
        // printed. init() puts it back to "1" for the next test.
        setParameter("wxjsdprint_ys", layout);
        // The form's heading starts with this name. It is shared state of the program, so it is
        // cleared right after the print and before the first check that could leave the function
        // early.
        CompanyInfo().dwmc = "德顺汽修";
        const qint64 row = Sql::insertReturningId(
            "INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC) VALUES ('P1', '刹车片', '配件库', 10, 30, 50, ?) RETURNING id",
            {kShop});
        const QString number = addStagedOrder("WX0061", kPartsOut, row);
        QList<RenderedReport> printed;
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            printed << r;
            return true;
        });
        MessageSpy messages;
        ModalSpy modal;
        TForm_wxgl_jsd w;
        w.show();
        modal.script << [&](QWidget *d) {
            d->show();
            child<QCheckBox>(d, "C_jsd_print")->setChecked(true);
            child<QPushButton>(d, "RzBitBtn1")->click(); // prints, writes nothing
            // Leaves the dialog as cancelled: the order stays at "4" even though the form was
            // printed.
            return int(QDialog::Rejected);
        };
        messages.answers << true;
        clickButton(&w, "Btn_0");
        CompanyInfo().dwmc.clear();
        QCOMPARE(headState(number), QString("4"));
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed.first().fileName, main);
        // On failure the message lists the texts of the first page, which shows whether the text
        // is missing or merely worded differently.
        for (const QString &t : texts)
            QVERIFY2(printed.first().pageOf(t) >= 0, qPrintable(t + " | " + printed.first().texts(0).join(" / ")));
        QVERIFY(printed.first().pageOf("换刹车片") >= 0);
        QVERIFY(printed.first().pageOf("刹车片") >= 0);
        QVERIFY(printed.first().pageOf("拖车费") >= 0);
        // The signature line is expected on the first page of the second layout and nowhere in the
        // first.
        QCOMPARE(printed.first().pageOf("客户签字："), layout == "1" ? -1 : 0); // the first layout binds no third footer
    }

    // Each station shows its own head captions: the completion screen its
    // longer panel, dispatch and requisition the workshop panel.
    void stationCaptions_data()
    {
        // The captions are compared exactly, blanks included: the completion screen spaces the
        // letters as "V I N号:", the other two stations put two blanks before 号.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        QTest::newRow("completion mileage") << "jsd" << "lc" << "行驶里程:";
        QTest::newRow("completion VIN") << "jsd" << "vinh" << "V I N号:";
        QTest::newRow("completion address") << "jsd" << "dz" << "客户地址:";
        QTest::newRow("dispatch mileage") << "pgd" << "lc" << "里程:";
        QTest::newRow("dispatch VIN") << "pgd" << "vinh" << "VIN  号:";
        QTest::newRow("requisition VIN") << "lld" << "vinh" << "VIN  号:";
    }
    void stationCaptions()
    {
        QFETCH(QString, screen);
        QFETCH(QString, box);
        QFETCH(QString, caption);
        const std::unique_ptr<QWidget> w = makeScreen(screen);
        QCOMPARE(captionOf(w.get(), box), caption);
        // Both sides must agree: the address box dz exists on the completion screen and is absent
        // from the other two.
        QVERIFY(!w->findChild<QLineEdit *>("dz") == (screen != "jsd"));
    }

    // The head panel of the three stations: "客户名称:" stands beside the
    // customer's code with the name in the same cell (no unlabelled box
    // between), and the clerk is a disabled list holding the operator.
    void stationHead_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("dispatch") << "pgd";
        QTest::newRow("requisition") << "lld";
        QTest::newRow("completion") << "jsd";
    }
    void stationHead()
    {
        QFETCH(QString, screen);
        const std::unique_ptr<QWidget> w = makeScreen(screen);
        w->show();
        // Lets the pending layout work finish; the positions and sizes read below would otherwise
        // not be final.
        QApplication::processEvents();
        auto *code = child<QLineEdit>(w.get(), "khbh");
        auto *name = child<QLineEdit>(w.get(), "khmc");
        // Mapped to the window because the boxes may sit in different parents, whose own
        // coordinates cannot be compared.
        const QRect codeBox(code->mapTo(w.get(), QPoint()), code->size());
        const QRect nameBox(name->mapTo(w.get(), QPoint()), name->size());
        QCOMPARE(nameBox.top(), codeBox.top());
        QVERIFY(nameBox.left() > codeBox.right());
        QLabel *caption = nullptr;
        // Walks the labels standing on the code's row. Each must lie left of the code or right of
        // the name; of those on the left the one nearest to the code is kept as its caption.
        for (QLabel *l : w->findChildren<QLabel *>()) {
            const QRect r(l->mapTo(w.get(), QPoint()), l->size());
            // Skips hidden labels and those that do not overlap the code box vertically.
            if (!l->isVisible() || r.bottom() < codeBox.top() || r.top() > codeBox.bottom())
                continue;
            // Nothing stands between the code and the name.
            QVERIFY2(r.left() > nameBox.right() || r.right() < codeBox.left(), qPrintable(l->text()));
            if (r.right() < codeBox.left() && (!caption || r.left() > caption->mapTo(w.get(), QPoint()).x()))
                caption = l;
        }
        QVERIFY(caption);
        QCOMPARE(caption->text(), QString("客户名称:"));
        auto *clerk = child<QComboBox>(w.get(), "zdy");
        QVERIFY(!clerk->isEnabled());
        QCOMPARE(clerk->currentText(), QString("店长"));
        // The clerk box has to be a list: a plain line edit under the same name would mean that
        // the older kind of field is still there.
        QVERIFY(!w->findChild<QLineEdit *>("zdy"));
    }

    // The completion screen shows four pages (labour, parts, fees,
    // checklist) and its grids neither a row number nor the face columns;
    // the settled-order query keeps both and its reception notes.
    void completionPages()
    {
        // The pages and columns exist as soon as the window is built, so nothing has to be shown
        // or loaded here.
        TForm_wxgl_jsd w;
        auto *pages = child<QTabWidget>(&w, "RzPageControl1");
        QStringList tabs;
        for (int i = 0; i < pages->count(); ++i)
            tabs << pages->tabText(i);
        QCOMPARE(tabs, (QStringList{"维修项目", "维修材料", "附加费用", "随车附件"}));
        // Fields ending in _dd hold the face figures. A column of that kind, or a row number,
        // fails with the name of its grid and its title.
        for (const char *grid : {"GridEh_wxxm", "GridEh_wxll", "GridEh_fjfy"})
            for (const GridColumn &c : child<ListGrid>(&w, grid)->columns())
                QVERIFY2(!c.isRowNumber && !c.field.endsWith("_dd"), qPrintable(QString(grid) + " " + c.title));
        QVERIFY(child<ListGrid>(&w, "GridEh_wxll")->columnOf("cksj") >= 0);

        TForm_wxgl_ls_ccjs query;
        auto *queryPages = child<QTabWidget>(&query, "RzPageControl1");
        // One page more than the completion screen has.
        QCOMPARE(queryPages->count(), 5);
        QVERIFY(child<ListGrid>(&query, "GridEh_wxll")->columnOf("xsje_dd") >= 0);
    }

    // The requisition's count line adds the quantities in "个" while the
    // lines share one unit, and without a unit when they do not.
    void requisitionTotalUnit_data()
    {
        QTest::addColumn<QString>("firstUnit");
        QTest::addColumn<QString>("secondUnit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one unit") << "个" << "个" << "记录数: 2 条    总数量: 3 个";
        // A missing unit counts as "个", so lines without one still show the unit after the sum.
        QTest::newRow("no unit given") << "" << "" << "记录数: 2 条    总数量: 3 个";
        // The quantities are added all the same, 2 + 1 = 3, but no unit follows because none fits
        // both lines.
        QTest::newRow("litres and pieces") << "升" << "个" << "记录数: 2 条    总数量: 3";
    }
    void requisitionTotalUnit()
    {
        QFETCH(QString, firstUnit);
        QFETCH(QString, secondUnit);
        QFETCH(QString, expected);
        const qint64 row = Sql::insertReturningId(
            "INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC) VALUES ('P1', '刹车片', '配件库', 10, 30, 50, ?) RETURNING id",
            {kShop});
        const QString number = addStagedOrder("WX0030", kInWork, row);
        // Runs before the second line is inserted, so it sets the unit of the helper's line alone.
        // That line has quantity 2, the next one quantity 1.
        Sql::exec("UPDATE WXGL003 SET dw = ? WHERE ywdh = ?", {firstUnit, number});
        Sql::exec("INSERT INTO WXGL003 (ywdh, dd_bs, glkc_id, pjbm, pjmc, dw, sl, xsdj, splb, khjs, SOFT_ZFDMC)"
                  " VALUES (?, '0', ?, 'P2', '机油', ?, 1, 50, '客付', 50, ?)",
                  {number, row, secondUnit, kShop});
        TForm_wxgl_lld w;
        w.show();
        // The label describes the lines of the current order, so the order is selected before it
        // is read.
        selectOrder(w.station(), number);
        QCOMPARE(w.station()->number(), number);
        QCOMPARE(child<QLabel>(&w, "L_ll")->text(), expected);
    }

    // The rights every order screen gates its buttons by, button by button
    // (a button listed without codes is not gated); a key reaches a button
    // only with all of them.
    void buttonRights_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("codes");
        // A local table keeps the pairs readable. QTest::newRow copies its tag, so the temporary
        // text built for each row in the loop below may go away.
        const struct {
            const char *screen, *button;
            QStringList codes;
        } rows[] = {
            {"jcd", "Btn_1", {"qx801"}},      {"jcd", "Btn_2", {"qx802"}},   {"jcd", "Btn_jc", {"qx803"}},
            {"jcd", "RzBitBtn3", {}},         {"jcd", "But_1", {}},          {"kxkd", "Btn_1", {"qx827"}},
            {"kxkd", "Btn_js", {"qx829"}},    {"kxkd", "LB_3", {"qx902", "qx1002"}},
            {"kxkd", "LB_4", {"qx1003"}},     {"kxkd", "LB_10", {"qx1004"}}, {"kxkd", "LB_5", {"qx1005"}},
            {"kxkd", "LB_11", {"qx1006"}},    {"kxkd", "LB_6", {"qx1007"}},  {"kxkd", "LB_2", {}},
            {"kxkd", "But_3", {}},            {"pgd", "Btn_2", {"qx805"}},   {"pgd", "Btn_3", {"qx806"}},
            {"pgd", "Btn_0", {"qx807"}},      {"pgd", "Btn_7", {}},          {"lld", "Btn_2", {"qx809"}},
            {"lld", "Btn_3", {"qx810"}},      {"lld", "Btn_4", {"qx811"}},   {"lld", "Btn_0", {"qx812"}},
            {"lld", "Btn_5", {"qx813"}},      {"lld", "Btn_8", {}},          {"jsd", "Btn_0", {"qx817"}},
            {"jsd", "Btn_6", {"qx818"}},      {"jsd", "Btn_7", {"qx819"}},   {"jsd", "Btn_8", {"qx902"}},
            {"jsd", "Btn_2", {"qx815"}},      {"jsd", "Btn_9", {}},
        };
        for (const auto &r : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(r.screen), QLatin1String(r.button))))
                << QString(r.screen) << QString(r.button) << r.codes;
    }
    void buttonRights()
    {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QFETCH(QStringList, codes);
        const std::unique_ptr<QWidget> w = makeScreen(screen);
        // Shown first, so that whatever the screen sets up on opening is in place before the codes
        // are read.
        w->show();
        // Reads the codes attached to the button, whoever is logged in. The order of the codes
        // counts too, as for LB_3 with its two.
        QCOMPARE(GatedRights(child<QPushButton>(w.get(), qPrintable(button))), codes);
    }

    // The quick order's 派工 assigns its own labour lines through the same
    // mechanics dialog.
    void quickOrderDispatch()
    {
        Sql::exec("INSERT INTO WXGL009 (gh, xm, wxbz, tcbl, lb, SOFT_ZFDMC) VALUES ('01', '王师傅', '一组', 0.1, '修理工', ?)", {kShop});
        loginAs("店长", "boss");
        TForm_wxgl_kxkd w;
        w.show();
        // Opening the quick order window already gives it an order number; the statements below
        // work on that order.
        const QString number = w.number();
        // Plate, state and labour line are written past the screen, so repairLinesChanged() must
        // tell it to show the new line before the button is used.
        Sql::exec("UPDATE WXGL001 SET rk_bs = '1', cphm = '京G1' WHERE ywdh = ?", {number});
        Sql::exec("INSERT INTO WXGL002 (ywdh, xz_bs, xmbh, xmmc, bzgs, bzdj, splb, xmjd, SOFT_ZFDMC) VALUES (?, '0', 'X1', '补胎', 1, 30, '客付', '未派工', ?)",
                  {number, kShop});
        w.repairLinesChanged(RepairLineTable::Labour, "1");
        ModalSpy modal;
        QString opener;
        QPoint at, expected;
        // Notes the position before the dialog is shown, the way it was opened, and then assigns
        // the line.
        modal.script << [&](QWidget *d) {
            // Placed 178 below and 482 right of the plate box, kept on screen.
            at = d->pos();
            const QWidget *plate = child<QLineEdit>(&w, "cphm");
            expected = KeptOnScreen(plate->mapToGlobal(QPoint(0, 0)) + QPoint(482, 178), d->size(),
                                    plate->screen()->availableGeometry());
            d->show();
            opener = qobject_cast<TForm_wxgl_pgd_pg *>(d)->openMode();
            child<QPushButton>(d, "Btn_1")->click();
            // Returns 0 although a line was assigned. The grid must show the mechanic anyway, so
            // its refresh may not depend on an accepted dialog.
            return 0;
        };
        // Moved before the click, since the dialog's place is worked out from where the plate box
        // stands on the screen at that moment.
        w.move(10, 10);
        clickButton(&w, "LB_10");
        // The same dialog class serves dispatch and the quick order; this mode text tells the two
        // openers apart.
        QCOMPARE(opener, QString("KXKD"));
        QCOMPARE(at, expected);
        QCOMPARE(count("WXGL002", "ywdh = ? AND zxr = '王师傅' AND xmjd = '己派工'", {number}), 1);
        QCOMPARE(child<ListGrid>(&w, "GridEh_wxxm")->text("zxr"), QString("王师傅"));
        w.close();
    }

    // The dispatch list: a plate search, 刷新 keeping the search result (or
    // all received orders after a search that found nothing), 施工 cancelled,
    // and the count after a deleted labour line.
    void dispatchListAndLines()
    {
        const qint64 row = Sql::insertReturningId(
            "INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC) VALUES ('P1', '刹车片', '配件库', 10, 30, 50, ?) RETURNING id",
            {kShop});
        const QString first = addStagedOrder("WX0070", kReceived, row);
        addStagedOrder("WX0071", kReceived, row);
        Sql::exec("UPDATE WXGL001 SET cphm = '沪A77777' WHERE ywdh = 'WX0071'");
        // A quick order in the same state and with the plate searched for below, so it would show
        // up if either the list or the search forgot wx_bs.
        Sql::exec("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, cphm, SOFT_ZFDMC) VALUES ('WX0072', '1', '2', '沪A77777', ?)", {kShop});
        MessageSpy messages;
        TForm_wxgl_pgd w;
        w.show();
        QApplication::setActiveWindow(&w);
        QCOMPARE(w.station()->list()->rowCount(), 2); // a quick order is never listed
        QLineEdit *plate = child<QLineEdit>(&w, "cphm_cx");
        // The box is given the focus before its text, as when a user types there, and the list
        // follows the text without a button being pressed.
        plate->setFocus();
        plate->setText("沪A");
        QCOMPARE(w.station()->list()->rowCount(), 1);
        clickButton(&w, "Btn_1");
        // Refreshing keeps the search: still one order and not both.
        QCOMPARE(w.station()->list()->rowCount(), 1);
        plate->setFocus();
        plate->setText("粤");
        QCOMPARE(w.station()->list()->rowCount(), 0);
        // After a search without hits there is no result to keep, so the refresh returns to both
        // received orders.
        clickButton(&w, "Btn_1");
        QCOMPARE(w.station()->list()->rowCount(), 2);
        QCOMPARE(w.station()->list()->listModel()->text(0, "ywdh"), first); // oldest first after a refresh

        // Cancel is the third answer beside Yes and No. It stops the step itself, so the order
        // must stay at "2".
        messages.choices << Seams::Answer::Cancel;
        clickButton(&w, "Btn_0");
        QCOMPARE(headState(first), QString("2"));

        Sql::exec("INSERT INTO WXGL002 (ywdh, xz_bs, xmbh, xmmc, bzgs, bzdj, splb, xmjd, SOFT_ZFDMC) VALUES (?, '0', 'X3', '洗车', 1, 20, '客付', '未派工', ?)",
                  {first, kShop});
        // The new line was stored past the screen. Moving to the other order and back makes the
        // sheet read the lines again.
        w.station()->list()->setCurrentRow(1);
        w.station()->list()->setCurrentRow(0);
        QCOMPARE(child<QLabel>(&w, "L_pg")->text(), QString("记录数: 3 条"));
        // Row 1 is the second labour line, the fictitious one, whose absence is checked after the
        // delete.
        w.labour()->setCurrentRow(1);
        messages.answers << true;
        clickButton(&w, "Btn_7");
        QCOMPARE(child<QLabel>(&w, "L_pg")->text(), QString("记录数: 2 条"));
        QCOMPARE(count("WXGL002", "ywdh = ? AND xmmc = '虚增检测'", {first}), 0);
    }

    // Opened from the menu, the query lists the orders settled today.
    void queryOpensOnToday()
    {
        // Three orders for three reasons: a quick order settled today, a staged one settled
        // yesterday, and one dated today that is still at "4". Opening the query must show the
        // first alone, so the date and the state both count.
        Sql::exec("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, jsrq, SOFT_ZFDMC) VALUES ('WX0080', '1', '5', '2024-03-15', ?)", {kShop});
        Sql::exec("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, jsrq, SOFT_ZFDMC) VALUES ('WX0081', '0', '5', '2024-03-14', ?)", {kShop});
        Sql::exec("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, jsrq, SOFT_ZFDMC) VALUES ('WX0082', '0', '4', '2024-03-15', ?)", {kShop});
        TForm_wxgl_ls_ccjs w;
        w.show();
        QCOMPARE(w.list()->rowCount(), 1);
        QCOMPARE(w.list()->text("ywdh"), QString("WX0080"));
        QVERIFY(w.listSource().readsAtOnce()); // a day's orders: one statement
        child<DateCheckEdit>(&w, "rq1")->setChecked(false);
        // readsAtOnce() changes with the chosen dates: without the lower limit the result may be
        // long, so it is not read in one go.
        QVERIFY(!w.listSource().readsAtOnce()); // ten years: the cursor
        clickButton(&w, "Btn_cx");
        // The wider range brings in yesterday's order; the one at "4" stays out.
        QCOMPARE(w.list()->rowCount(), 2);
        // This order was settled a day earlier than the other but stored after it, so "newest"
        // does not mean the latest settlement date here.
        QCOMPARE(w.list()->text("ywdh"), QString("WX0081")); // newest first
        // 制单员 offers every user who made orders: one out of service too,
        // the built-in administrator not.
        QStringList makers;
        for (int i = 0; i < child<QComboBox>(&w, "zdy")->count(); ++i)
            makers << child<QComboBox>(&w, "zdy")->itemText(i);
        QVERIFY2(makers.contains("店长") && makers.contains("停用员"), qPrintable(makers.join(",")));
        QVERIFY(!makers.contains("内置管理员"));
    }

    // The requisition sheet: the search finds only orders in work; deleting
    // an issued line gives its quantity back, an unissued one moves nothing;
    // 返回派工 keeps the lines as they are.
    void requisitionLines()
    {
        const qint64 row = Sql::insertReturningId(
            "INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC) VALUES ('P1', '刹车片', '配件库', 10, 30, 50, ?) RETURNING id",
            {kShop});
        const QString number = addStagedOrder("WX0020", kInWork, row);
        addStagedOrder("WX0021", kReceived, row);
        // Switched on before the deletes because init() turns it off, and the log entries are
        // counted at the end.
        setParameter("rzsz_kg", "1"); // the system log on
        RepairLineOps::issueParts(OrderKey{kShop, number}, kInWork, "2024-03-14"); // 材料出库 earlier: 10 -> 8
        // Inserted after the issue above, so it is the one line that has not gone out. Storing it
        // leaves the stock at 8.
        Sql::exec("INSERT INTO WXGL003 (ywdh, dd_bs, glkc_id, pjbm, pjmc, sl, xsdj, splb, khjs, SOFT_ZFDMC)"
                  " VALUES (?, '0', ?, 'P1', '刹车片', 1, 50, '客付', 50, ?)",
                  {number, row, kShop});
        QCOMPARE(stock(row), dec("8"));
        MessageSpy messages;
        TForm_wxgl_lld w;
        w.show();
        QCOMPARE(w.station()->list()->rowCount(), 1);
        QLineEdit *plate = child<QLineEdit>(&w, "cphm_cx");
        plate->setFocus();
        QApplication::setActiveWindow(&w);
        // A part from the middle of the plate is enough for a hit. Both orders carry this plate,
        // so the state alone keeps the second one out.
        plate->setText("B888");
        QCOMPARE(w.station()->list()->rowCount(), 1); // the order in state "2" is not found
        QCOMPARE(w.station()->number(), number);
        QCOMPARE(w.parts()->rowCount(), 2);
        QCOMPARE(child<QLabel>(&w, "L_ll")->text(), QString("记录数: 2 条    总数量: 3 个"));
        // The unissued line (the second) first: no stock moves.
        w.parts()->setCurrentRow(1);
        messages.answers << true;
        clickButton(&w, "Btn_8");
        // The line was never taken from stock, so deleting it must not add its 1: the quantity
        // stays 8, not 9.
        QCOMPARE(stock(row), dec("8"));
        QCOMPARE(w.parts()->rowCount(), 1);
        QCOMPARE(child<QLabel>(&w, "L_ll")->text(), QString("记录数: 1 条    总数量: 2 个"));
        // The issued line: its 2 go back.
        messages.answers << false;
        clickButton(&w, "Btn_8");
        QCOMPARE(w.parts()->rowCount(), 1); // No keeps it
        messages.answers << true;
        clickButton(&w, "Btn_8");
        // 8 + 2 = 10: the issued quantity returns to the row it came from.
        QCOMPARE(stock(row), dec("10"));
        QCOMPARE(count("WXGL003", "ywdh = ? AND SOFT_ZFDMC = ?", {number, kShop}), 0);
        // Two entries for two lines actually deleted; the declined delete in between left none.
        QCOMPARE(count("SJWH005", "ms LIKE ?", {"%的配件名称为[刹车片]的材料"}), 2);

        messages.answers << true;
        // The way back works for an order whose part lines are all gone.
        clickButton(&w, "RzBitBtn2");
        QCOMPARE(headState(number), QString("2"));
        QCOMPARE(messages.lastText(), QString("业务单据己返回派工状态!"));
        QVERIFY(w.station()->list()->isEmpty());
    }

    // A user without the issue right can neither click 领料 nor press F1.
    void issueNeedsRight()
    {
        const qint64 row = Sql::insertReturningId(
            "INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC) VALUES ('P1', '刹车片', '配件库', 10, 30, 50, ?) RETURNING id",
            {kShop});
        const QString number = addStagedOrder("WX0030", kInWork, row);
        // Logged in before the window is built, so its buttons are set up for the user without the
        // right.
        loginAs("学徒", "x");
        MessageSpy messages;
        // Kept ready in case the key did get through: the question would then be answered and the
        // order move on, which the checks below would notice.
        messages.choices << Seams::Answer::No;
        TForm_wxgl_lld w;
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(!child<QPushButton>(&w, "Btn_0")->isEnabled());
        QVERIFY(!child<QPushButton>(&w, "Btn_2")->isEnabled());
        // The shortcut is tried separately from the button, since a key handler could start the
        // step without looking at whether the button is enabled.
        QTest::keyClick(&w, Qt::Key_F1);
        QCOMPARE(headState(number), QString("3"));
        QCOMPARE(stock(row), dec("10"));
        // Not even a question may appear: the key has to be ignored before the step begins.
        QVERIFY(messages.shown.isEmpty());
    }

    // A way back from completion keeps the lines and their progress; the
    // order shows again only when it is at "4" again.
    void completionReturnKeepsLines()
    {
        const qint64 row = Sql::insertReturningId(
            "INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC) VALUES ('P1', '刹车片', '配件库', 10, 30, 50, ?) RETURNING id",
            {kShop});
        const QString number = addStagedOrder("WX0040", kPartsOut, row);
        // Progress and mechanic are set to values that a fresh dispatch would not leave, so
        // resetting the lines on the way back would be seen.
        Sql::exec("UPDATE WXGL002 SET xmjd = '正在修理', zxr = '王师傅' WHERE ywdh = ?", {number});
        MessageSpy messages;
        TForm_wxgl_jsd w;
        w.show();
        messages.answers << true;
        clickButton(&w, "RzBitBtn2");
        // Goes from "4" straight to "2", passing over the requisition state.
        QCOMPARE(headState(number), QString("2"));
        QCOMPARE(messages.lastText(), QString("业务单据己返回派工状态!"));
        QCOMPARE(count("WXGL002", "ywdh = ? AND xmjd = '正在修理' AND zxr = '王师傅'", {number}), 2);
        QCOMPARE(count("WXGL003", "ywdh = ?", {number}), 1);
        QVERIFY(w.station()->list()->isEmpty());
        // Without a current order the pages are closed, not merely empty, so no line of the order
        // that left can be acted on.
        QVERIFY(!w.pages()->labour()->isOpen());
    }

    // The payment state filter and the sort over the loaded rows of current
    // and archived orders together.
    void queryStateAndSort()
    {
        // Amount owed and amount paid: 60 of 100 is a partial payment, 100 of 100 is settled in
        // full, 0 of 100 is unpaid. The filters below must pick the first and the third.
        const char *const rows[][3] = {{"WX0051", "100", "60"}, {"WX0052", "100", "100"}, {"WX0053", "100", "0"}};
        for (const auto &r : rows)
            Sql::exec("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, cphm, jsrq, khjs_je, khjs_je_yjk, SOFT_ZFDMC)"
                      " VALUES (?, '0', '5', '京F1', '2024-03-01', ?, ?, ?)",
                      {r[0], r[1], r[2], kShop});
        Sql::exec("INSERT INTO WXGL021 (id, ywdh, wx_bs, rk_bs, cphm, jsrq, khjs_je, SOFT_ZFDMC)"
                  " VALUES (950, 'WX0050', '0', '5', '京F1', '2023-03-01', 100, ?)",
                  {kShop});
        MessageSpy messages;
        TForm_wxgl_ls_ccjs w;
        w.show();
        // The orders are dated before today, so the lower date limit with which the query opens
        // has to go first.
        child<DateCheckEdit>(&w, "rq1")->setChecked(false);
        setInput(&w, "fkzt", "部分结款");
        clickButton(&w, "Btn_cx");
        QCOMPARE(w.list()->rowCount(), 1);
        QCOMPARE(w.list()->text("ywdh"), QString("WX0051"));
        setInput(&w, "fkzt", "尚未结款");
        clickButton(&w, "Btn_cx");
        QCOMPARE(w.list()->rowCount(), 1);
        QCOMPARE(w.list()->text("ywdh"), QString("WX0053"));

        setInput(&w, "fkzt", "");
        // Searches current and archive tables together: three orders and one make the four rows
        // expected.
        child<QRadioButton>(&w, "R_xsd_3")->setChecked(true);
        clickButton(&w, "Btn_cx");
        QCOMPARE(w.list()->rowCount(), 4);
        w.list()->clickTitle("ywdh");
        QCOMPARE(w.list()->rowCount(), 4);
        // Sorted upwards by number, the archived order comes first. It would stand apart from the
        // others if each table were sorted on its own.
        QCOMPARE(w.list()->listModel()->text(0, "ywdh"), QString("WX0050")); // the archived order sorts with the rest
        // The footer of the date column counts rows and holds no date.
        QCOMPARE(w.list()->footerText("jsrq"), QString("4"));
        QVERIFY(messages.shown.isEmpty());
    }

    // An order moved to the archive: found under 历史记录 and 关联查询, its
    // lines and checklist shown, and reprinted with its lines.
    void archivedOrderFoundAndReprinted_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("layout");
        QTest::newRow("archive, first layout") << "R_xsd_2" << "1";
        QTest::newRow("both, second layout") << "R_xsd_3" << "2";
    }
    void archivedOrderFoundAndReprinted()
    {
        QFETCH(QString, source);
        QFETCH(QString, layout);
        // Set before the query window is created; the two rows of the data table print with
        // different layouts.
        setParameter("wxjsdprint_ys", layout);
        // The archive rows are given their ids explicitly. The rate 0.06 is stored as text and
        // appears in the second layout as 6%.
        Sql::exec("INSERT INTO WXGL021 (id, ywdh, wx_bs, rk_bs, cphm, khmc, jsrq, fkfs, khjs_je, wxxm_sl, bz, SOFT_ZFDMC)"
                  " VALUES (900, 'WX0900', '0', '5', '京C11111', '王五', '2023-06-01', '现金', 230, '0.06', '下次换机油', ?)",
                  {kShop});
        Sql::exec("INSERT INTO WXGL022 (id, ywdh, xz_bs, xmmc, bzgs, bzje, kdje, splb, khjs, SOFT_ZFDMC)"
                  " VALUES (901, 'WX0900', '0', '四轮定位', 1, 200, 200, '客付', 200, ?)",
                  {kShop});
        Sql::exec("INSERT INTO WXGL023 (id, ywdh, dd_bs, pjbm, pjmc, sl, xsdj, xsje, splb, khjs, SOFT_ZFDMC)"
                  " VALUES (902, 'WX0900', '0', 'P9', '气门嘴', 2, 15, 30, '客付', 30, ?)",
                  {kShop});
        // A checklist mark is a row of its own, named by the place f3. Places without a row, such
        // as f4, read back as an empty mark.
        Sql::exec("INSERT INTO WXGL025 (id, ywdh, mc, scfj, SOFT_ZFDMC) VALUES (903, 'WX0900', 'f3', ?, ?)", {kMarkDamaged, kShop});
        MessageSpy messages;
        TForm_wxgl_ls_ccjs w;
        w.show();
        QVERIFY(w.list()->isEmpty()); // nothing settled today in the current tables
        child<QRadioButton>(&w, source)->setChecked(true);
        child<DateCheckEdit>(&w, "rq1")->setChecked(false);
        clickButton(&w, "Btn_cx");
        QCOMPARE(w.list()->rowCount(), 1);
        QCOMPARE(w.list()->text("ywdh"), QString("WX0900"));
        QCOMPARE(w.pages()->labour()->rowCount(), 1);
        QCOMPARE(w.pages()->parts()->rowCount(), 1);
        QCOMPARE(w.pages()->mark("f3"), kMarkDamaged);
        QCOMPARE(w.pages()->mark("f4"), QString());

        RenderedReport printed;
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            printed = r;
            return true;
        });
        clickButton(&w, "Btn_2");
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.lastText()));
        QVERIFY(printed.pageOf("四轮定位") >= 0);
        QVERIFY(printed.pageOf("气门嘴") >= 0);
        // A different text is looked for in each layout. In the second the labour amount was never
        // stored and prints as ￥0.00, the empty discount as a dash, and 0.06 as 6%.
        if (layout == "1")
            QVERIFY(printed.pageOf("备注:下次换机油") >= 0);
        else
            QVERIFY(printed.pageOf("工时费：￥0.00，折扣：-，工时费率：6%") >= 0);
        // Emptied before each further print, so that a button which prints nothing cannot pass on
        // the report of the one before.
        printed = {};
        clickButton(&w, "Btn_1"); // the face form
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.lastText()));
        QVERIFY(printed.pageOf("四轮定位") >= 0);
        QVERIFY(printed.pageOf("气门嘴") >= 0);
        printed = {};
        clickButton(&w, "Btn_4");
        QVERIFY(printed.pageOf("气门嘴") >= 0);
        QVERIFY(printed.pageOf("业务单号：WX0900") >= 0);

        // Not in the current tables.
        child<QRadioButton>(&w, "R_xsd_1")->setChecked(true);
        clickButton(&w, "Btn_cx");
        QVERIFY(w.list()->isEmpty());
        // With no order found the checklist must be cleared too, or the marks of the archived
        // order would remain on view.
        QCOMPARE(w.pages()->mark("f3"), QString());
    }

    // The repair history of a plate: every settled order of it in the
    // current tables, newest first, without a date limit; the quick order's
    // history button reaches it.
    void plateHistory()
    {
        // Of the four orders two qualify: WX0012 is not settled and WX0013 has another plate. The
        // oldest is from 2022, which shows that no date limit applies.
        Sql::exec("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, cphm, jsrq, SOFT_ZFDMC) VALUES ('WX0010', '1', '5', '京D12345', '2022-01-01', ?)",
                  {kShop});
        Sql::exec("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, cphm, jsrq, SOFT_ZFDMC) VALUES ('WX0011', '0', '5', '京D12345', '2023-01-01', ?)",
                  {kShop});
        Sql::exec("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, cphm, SOFT_ZFDMC) VALUES ('WX0012', '0', '4', '京D12345', ?)", {kShop});
        Sql::exec("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, cphm, jsrq, SOFT_ZFDMC) VALUES ('WX0013', '0', '5', '京E00000', '2023-01-01', ?)",
                  {kShop});
        // Asks whether a history screen can be opened at all before it is used.
        QVERIFY(PlateHistory::available());
        ModalSpy modal;
        QStringList listed;
        // Collects the rows while the window is open; it no longer exists when the comparison is
        // made.
        modal.script << [&](QWidget *d) {
            d->show();
            auto *w = qobject_cast<TForm_wxgl_ls_ccjs *>(d);
            for (int r = 0; r < w->list()->rowCount(); ++r)
                listed << w->list()->listModel()->text(r, "ywdh");
            return 0;
        };
        // The plate is given without its first character and still finds the orders, so a part of
        // it is enough.
        QVERIFY(PlateHistory::open("D12345"));
        QCOMPARE(listed, QStringList({"WX0011", "WX0010"}));
    }

    // The hidden add key of the completion screen asks for the add password
    // when wxadd is "1" and opens the labour dialog only when it matches.
    void hiddenAddKeyNeedsPassword()
    {
        const qint64 row = Sql::insertReturningId(
            "INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC) VALUES ('P1', '刹车片', '配件库', 10, 30, 50, ?) RETURNING id",
            {kShop});
        addStagedOrder("WX0004", kPartsOut, row);
        setParameter("wxadd", "1");
        // The parameter holds a hash made by PasswordHash, so what is typed is compared through
        // the hash and not as plain text.
        setParameter("wxaddmm", PasswordHash::make("8888"));
        TForm_wxgl_jsd w;
        w.show();
        QApplication::setActiveWindow(&w);
        ModalSpy modal;
        // Makes a script that types one password and accepts the box. The text is captured by
        // value because the script runs long after this call has returned.
        auto typePassword = [](const QString &typed) {
            return [typed](QWidget *d) {
                d->show();
                d->findChild<QLineEdit *>()->setText(typed);
                qobject_cast<QDialog *>(d)->accept();
                return int(QDialog::Accepted);
            };
        };
        modal.script << typePassword("1234");
        QTest::keyClick(&w, Qt::Key_F6);
        // One dialog after the first press: the password did not match, so the labour dialog must
        // not have followed.
        QCOMPARE(modal.shown.size(), 1); // the password box only
        // Two scripts for one key press: the password box first, then the labour dialog, which is
        // closed at once.
        modal.script << typePassword("8888") << [](QWidget *) { return 0; };
        QTest::keyClick(&w, Qt::Key_F6);
        // One dialog from the first press and two from the second.
        QCOMPARE(modal.shown.size(), 3);
        QCOMPARE(modal.shown.last(), QString("TForm_wxgl_wxxm_add"));
    }

private:
    // Also gives its locator to staleListRefused, which opens a second connection to the same
    // database.
    std::unique_ptr<FreshDatabase> m_db;
};

// Defines a main() of its own, so this source is built as a separate test program. The moc include
// below is needed because the Q_OBJECT class is defined here and not in a header.
QTEST_MAIN(TestRepairStages)
#include "tst_repair_stages.moc"
