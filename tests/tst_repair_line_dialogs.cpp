// The line dialogs of repair orders driven offscreen by their object names,
// with an order screen double that records what it is told: the stock-part
// picker (shop filter, cost column behind the password, the last price
// handed over as a value), the part line entry and editor with the stock
// and price checks, the urgent part, the issue-date dialogs, the labour
// picker with its line entry, and the fee dialog.
#include "TestSupport.h"

#include "core/common/InputBoxPwd.h"
#include "core/common/LoginContext.h"
#include "core/common/PasswordHash.h"
#include "repair/RepairLineOps.h"
#include "repair/TForm_wxgl_cksj.h"
#include "repair/TForm_wxgl_cksj_1.h"
#include "repair/TForm_wxgl_cksj_2.h"
#include "repair/TForm_wxgl_fjfy_add.h"
#include "repair/TForm_wxgl_lld_jj.h"
#include "repair/TForm_wxgl_wxll_add.h"
#include "repair/TForm_wxgl_wxll_add_add.h"
#include "repair/TForm_wxgl_wxll_edit.h"
#include "repair/TForm_wxgl_wxxm_add.h"
#include "repair/TForm_wxgl_wxxm_add_add.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/ListGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace TestSupport;

namespace {

// Shop, order number and plate of the order under test. Rows meant to fall outside it are given
// other keys, such as the shop "QITA", the order "WX-OLD" or the plate 京B00001.
const QString kShop = QStringLiteral("MORVIX");
const QString kNumber = QStringLiteral("WX-20240315-001");
const QString kPlate = QStringLiteral("京A12345");

// For literals that parse accepts. Figures beyond its limit have to go through
// Decimal::fromString, as partLineOperationChecks does.
Decimal dec(const QString &t) { return Decimal::parse(t).value(); }

// The order screen as the dialogs see it.
class FakeOrder : public RepairOrderView {
public:
    // No test changes this, so the three issue-date dialogs too are driven with the quick order as
    // opener.
    RepairOpener opener = RepairOpener::QuickOrder;
    QString plate = kPlate;
    // The head state the screen believes in, kept apart from rk_bs in the database.
    // labourFromPicker sets the two differently to stage a change made elsewhere.
    QString state = QStringLiteral("1");
    QStringList told; // "parts:1", "labour:1", ...

    RepairOpener repairOpener() const override { return opener; }
    OrderKey repairOrder() const override { return {kShop, kNumber}; }
    QString repairPlate() const override { return plate; }
    QString repairHeadState() const override { return state; }
    // Logs the call as table and state, for example "parts:1", and takes over the new state, so
    // that a second dialog on the same double starts from the head as the first one left it.
    // feeDialog needs this for its edit step.
    void repairLinesChanged(RepairLineTable table, const QString &headState) override
    {
        // Indexed by the numeric value of RepairLineTable, so the names must stay in the order of
        // its enumerators. An enumerator without a name here would read past the array.
        const char *names[] = {"labour", "parts", "fees"};
        told << QString::fromLatin1(names[int(table)]) + ":" + headState;
        state = headState;
    }
};

// The state goes into rk_bs. The plate is kPlate for any number, which makes "WX-OLD" an earlier
// order of the same vehicle, as the last-price tests need.
void addHead(const QString &state, const QString &number = kNumber)
{
    Sql::exec("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, cphm, SOFT_ZFDMC) VALUES (?, '1', ?, ?, ?)", {number, state, kPlate, kShop});
}

// Amounts are passed as text and bound as they are. The returned id is what part lines keep in
// glkc_id to point back at their stock row.
qint64 addStock(const QString &name, const QString &sl, const QString &jhdj, const QString &xsdj,
                const QString &ck = QStringLiteral("配件库"), const QString &shop = kShop)
{
    return Sql::insertReturningId("INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, dw, ck, hw, sl, jhdj, xsdj, SOFT_ZFDMC)"
                                  " VALUES ('P1', ?, 'JY', '桶', ?, 'A-1', ?, ?, ?, ?) RETURNING id",
                                  {name, ck, sl, jhdj, xsdj, shop});
}

// Builds the pick straight from the stock row, so the entry tests can start at setStockPick
// without opening the picker. The indexes below follow the column order of the SELECT.
StockPick pickOf(qint64 id)
{
    SqlQuery q;
    q.run("SELECT pjbm, pjmc, sl, jhdj, xsdj, dw, ck, hw FROM KCGL001 WHERE id = ?", {id});
    q.next();
    StockPick p;
    p.id = id;
    p.pjbm = q.text(0);
    p.pjmc = q.text(1);
    p.sl = q.dec(2);
    p.jhdj = q.dec(3);
    p.xsdj = q.dec(4);
    p.dw = q.text(5);
    p.ck = q.text(6);
    p.hw = q.text(7);
    return p;
}

// The condition is pasted into the statement, not bound, so pass only literals written in the
// tests. Without a condition the whole table is counted, across shops and orders.
int count(const QString &table, const QString &where = "1=1")
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
}

// Types into a box as key presses; Chinese characters as keys carrying their text.
void typeText(QWidget *e, const QString &text)
{
    // Real key events make a line edit emit textEdited, which setText does not, so narrowing while
    // typing can run. The loop goes by UTF-16 unit, enough for the characters typed here.
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Press, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// A click on a disabled button does nothing, so a test that goes on to check the effect also shows
// that the button was enabled.
void click(QWidget *w, const char *button) { child<QPushButton>(w, button)->click(); }

// Types a password into the password box and presses OK, or cancels.
std::function<int(QWidget *)> typePassword(const QString &password, bool ok = true)
{
    // Captures by value because the function runs later, when the box opens, after typePassword
    // has returned. The returned code takes the place of pressing OK or Cancel.
    return [password, ok](QWidget *w) {
        auto *box = qobject_cast<InputPasswordDialog *>(w);
        if (!box)
            qFatal("not the password box: %s", qPrintable(w->objectName()));
        // The text is set even when the box is then cancelled, so the "cancelled" row shows that a
        // right password counts for nothing without OK.
        box->edit()->setText(password);
        return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
}

} // namespace

// The tests share one database, made once for the class. QTest calls init and cleanup around every
// data row, not just around every function, so each row starts from the same tables and
// parameters.
class TestRepairLineDialogs : public QObject {
    Q_OBJECT
private slots:
    // The order matters: environment first, then the database, then the user and the parameter
    // stored in it. bl_xsdj is set only here and init does not restore it, so a test that changed
    // it would shift the 13 expected by urgentPart.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx1005@"});
        loginAs("店长", "boss");
        setParameter("bl_xsdj", "1.3");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // Empties the tables without a shop condition, so rows a test added for another shop go
        // too.
        for (const char *t : {"WXGL001", "WXGL002", "WXGL003", "WXGL004", "KCGL001", "XSGL003", "WXGL011"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Limited to the kind 附加费用; rows of other kinds in WXGL006 stay as the database was
        // created with them.
        Sql::exec("DELETE FROM WXGL006 WHERE lb = '附加费用'");
        // Both switches go back to "N", the refusing setting, because entryChecks changes them.
        // The editor tests rely on this without setting anything themselves.
        setParameter("ckslsz", "N");
        setParameter("ckjgsz", "N");
        setParameter("cbjmm_bs", "1");
        // pickerCostColumn may replace this with clear text, so the hash is written anew for every
        // row.
        setParameter("cbjmm", PasswordHash::make("cost-123"));
        // The current order starts in state "1", the same as FakeOrder::state, so the two agree
        // unless a test sets them apart.
        addHead("1");
    }
    // Runs even when a QCOMPARE has left the test early, so the clock fixed by issueDateDialogs
    // cannot leak into later tests.
    void cleanup() { Clock::clearFixed(); }

    // Space on the list shows the cost column: without a question when the
    // password is off, else only for the password whose salted hash is
    // stored; a password kept in clear text never matches. Space again hides it.
    void pickerCostColumn_data()
    {
        QTest::addColumn<QString>("switch_");
        // "hash" is only a marker here: it means keep the hash that init stored. Any other text is
        // written as the stored value itself.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("shown");
        // Number of modal boxes expected after the first press of Space.
        QTest::addColumn<int>("asked");
        QTest::newRow("password off") << "0" << "hash" << "" << true << true << 0;
        QTest::newRow("right password") << "1" << "hash" << "cost-123" << true << true << 1;
        QTest::newRow("wrong password") << "1" << "hash" << "cost-124" << true << false << 1;
        QTest::newRow("cancelled") << "1" << "hash" << "cost-123" << false << false << 1;
        // Typed and stored text are equal here and the column must still stay hidden, because the
        // stored text is not a hash of the typed one.
        QTest::newRow("stored in clear text") << "1" << "cost-123" << "cost-123" << true << false << 1;
    }
    void pickerCostColumn()
    {
        QFETCH(QString, switch_);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(bool, shown);
        QFETCH(int, asked);
        setParameter("cbjmm_bs", switch_);
        if (stored != "hash")
            setParameter("cbjmm", stored);
        addStock("机油", "5", "10", "12");
        FakeOrder order;
        TForm_wxgl_wxll_add picker;
        picker.setOrder(&order);
        picker.show();
        auto *grid = child<ListGrid>(&picker, "GridEh_wxll");
        QCOMPARE(grid->rowCount(), 1);
        const int cost = grid->columnOf("jhdj");
        QVERIFY(grid->isColumnHidden(cost));
        MessageSpy messages;
        ModalSpy modal;
        modal.script << typePassword(typed, ok);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Space);
        // Counted before the second Space, because after a wrong or cancelled password that key
        // asks again and would raise the number.
        QCOMPARE(modal.shown.size(), asked);
        QCOMPARE(!grid->isColumnHidden(cost), shown);
        QCOMPARE(picker.costShown(), shown);
        // Holds for every row: a wrong password is not announced by a message, the column simply
        // stays hidden.
        QVERIFY(messages.shown.isEmpty());
        QTest::keyClick(grid, Qt::Key_Space); // hides again, or asks again
        QVERIFY(grid->isColumnHidden(cost));
    }

    // The opening list, name narrowing, model narrowing and the quick search
    // list only the shop's stock rows.
    void pickerListsTheShopOnly()
    {
        // Each row tests one filter: the second differs by warehouse, the third has the same name
        // and warehouse as the first but another shop. Its quantity of 7 would give it away if it
        // were listed in place of the 5.
        addStock("机油", "5", "10", "12");
        addStock("机油滤芯", "5", "10", "12", "三包库");
        addStock("机油", "7", "10", "12", "配件库", "QITA");
        FakeOrder order;
        TForm_wxgl_wxll_add picker;
        picker.setOrder(&order);
        picker.show();
        auto *grid = child<ListGrid>(&picker, "GridEh_wxll");
        // The opening list does not apply the warehouse filter yet: rows of 配件库 and 三包库 are both
        // there.
        QCOMPARE(grid->rowCount(), 2);
        auto *name = child<QLineEdit>(&picker, "pjmc");
        typeText(name, "机油");
        QCOMPARE(grid->rowCount(), 1); // the default warehouse 配件库
        QCOMPARE(grid->text("pjmc"), QString("机油"));
        QCOMPARE(grid->dec("sl"), dec("5"));
        child<QComboBox>(&picker, "ck")->setCurrentIndex(0); // no warehouse
        // The name box still holds 机油, which both names of this shop contain, so lifting the
        // warehouse filter brings 机油滤芯 back.
        click(&picker, "LbB_qc");
        QCOMPARE(grid->rowCount(), 2);
        name->clear();
        typeText(name, "机");
        QCOMPARE(grid->rowCount(), 2);
        // The count alone would not show which rows are listed, so the shop of each one is read as
        // well.
        for (int r = 0; r < grid->rowCount(); ++r)
            QCOMPARE(grid->listModel()->text(r, "SOFT_ZFDMC"), kShop);
        auto *model = child<QComboBox>(&picker, "cx_c");
        // No WHERE on purpose of the check: the other shop's row gets the model too, so a model
        // search that ignored the shop would list 3 rows instead of 2.
        Sql::exec("UPDATE KCGL001 SET cx = '捷达'");
        typeText(model->lineEdit(), "捷");
        QCOMPARE(grid->rowCount(), 2);
        // This button closes the list and puts the warehouse box back from none to its default.
        click(&picker, "LbButton1");
        QVERIFY(!grid->isOpen());
        QCOMPARE(child<QComboBox>(&picker, "ck")->currentText(), QString("配件库"));
    }

    // The vehicle's last price reaches the line entry as a value, whatever
    // the label shows (thousands separators, currency sign); another plate
    // starts from the row's selling price.
    void pickerHandsThePriceOver_data()
    {
        QTest::addColumn<QString>("plate");
        // Text expected in the last-price label; empty when this plate has no earlier purchase of
        // the row.
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("preset");
        // The stored 1234.5 is shown with a currency sign, a separator and two decimals. The entry
        // must still receive 1234.5, so the price cannot travel by way of the label text.
        QTest::newRow("bought before") << kPlate << "￥1,234.50" << "1234.5";
        QTest::newRow("another plate") << "京B00001" << "" << "12";
        QTest::newRow("no plate") << "" << "" << "12";
    }
    void pickerHandsThePriceOver()
    {
        QFETCH(QString, plate);
        QFETCH(QString, label);
        QFETCH(QString, preset);
        const qint64 row = addStock("机油", "5", "10", "12");
        // The last price hangs on two links: the old head carries kPlate, and its line carries the
        // id of the stock row in glkc_id. With another plate the first link fails and the row's
        // own 12 is offered.
        addHead("5", "WX-OLD");
        Sql::exec("INSERT INTO WXGL003 (ywdh, glkc_id, pjmc, sl, xsdj, SOFT_ZFDMC) VALUES ('WX-OLD', ?, '机油', 1, 1234.5, ?)",
                  {row, kShop});
        FakeOrder order;
        order.plate = plate;
        TForm_wxgl_wxll_add picker;
        picker.setOrder(&order);
        picker.show();
        QCOMPARE(child<QLabel>(&picker, "L_scdj")->text(), label);
        ModalSpy modal;
        MessageSpy messages;
        // Declared outside the function because the entry runs inside the key press below. The
        // values are copied out while its boxes exist and compared afterwards.
        Decimal shownPrice, shownQuantity;
        modal.script << [&](QWidget *w) {
            shownPrice = child<CurrencyEdit>(w, "xsdj")->valueOrZero();
            shownQuantity = child<CurrencyEdit>(w, "sl")->valueOrZero();
            click(w, "Btn_save");
            return int(QDialog::Accepted);
        };
        auto *grid = child<ListGrid>(&picker, "GridEh_wxll");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(modal.shown, QStringList{"TForm_wxgl_wxll_add_add"});
        QCOMPARE(shownPrice, dec(preset));
        QCOMPARE(shownQuantity, dec("1"));
        // Restricted to the current order, because the line of WX-OLD lies in the same table.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT xsdj FROM WXGL003 WHERE ywdh = ?", {kNumber})), dec(preset));
        QCOMPARE(order.told, QStringList{"parts:1"});
    }

    // The entry's checks by ckslsz and ckjgsz against a row of 5 at cost 10.
    void entryChecks_data()
    {
        QTest::addColumn<QString>("ckslsz");
        QTest::addColumn<QString>("ckjgsz");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("faceOnly");
        // Replies to the yes/no questions, true for Yes. Empty where no question is expected.
        QTest::addColumn<QList<bool>>("answers");
        // Compared character by character: the refusals use an ASCII comma and exclamation mark,
        // the questions full-width punctuation. Empty means that no message appears.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kind"); // of the saved line; empty: nothing saved
        QTest::newRow("6 of 5, N refuses") << "N" << "N" << "6" << "12" << false << QList<bool>{}
                                           << "出库数量大于库存数量,不能出库!" << "";
        QTest::newRow("6 of 5, Y asks, Yes saves") << "Y" << "N" << "6" << "12" << false << QList<bool>{true}
                                                   << "出库数量大于库存数量，你确定要添加此配件吗？" << "0";
        QTest::newRow("6 of 5, Y asks, No stops") << "Y" << "N" << "6" << "12" << false << QList<bool>{false}
                                                  << "出库数量大于库存数量，你确定要添加此配件吗？" << "";
        // 9.99 lies one hundredth under the cost of 10, the closest miss at two decimals.
        QTest::newRow("9.99 under cost, N refuses") << "N" << "N" << "1" << "9.99" << false << QList<bool>{}
                                                    << "销售单价低于成本价,不能出库!" << "";
        QTest::newRow("9.99 under cost, Y asks") << "N" << "Y" << "1" << "9.99" << false << QList<bool>{true}
                                                 << "销售单价低于成本价，你确定要添加此配件吗？" << "0";
        // Both limits are inclusive: 5 of 5 in stock and a price equal to the cost pass with both
        // switches on refuse.
        QTest::newRow("5 at cost passes") << "N" << "N" << "5" << "10" << false << QList<bool>{} << "" << "0";
        // Both switches are on ask here, so this row shows that a zero quantity is refused
        // outright, without the question they would allow.
        QTest::newRow("quantity 0 refused") << "Y" << "Y" << "0" << "12" << false << QList<bool>{} << "[数量]不能为零!" << "";
        QTest::newRow("negative quantity refused") << "Y" << "Y" << "-1" << "12" << false << QList<bool>{}
                                                   << "[数量]不能小于零!" << "";
        // 99 of 5 at a price of 1 against a cost of 10 breaks both limits with both switches on
        // refuse, and the line is still saved, as kind "2".
        QTest::newRow("face-only line skips the checks") << "N" << "N" << "99" << "1" << true << QList<bool>{} << "" << "2";
    }
    void entryChecks()
    {
        QFETCH(QString, ckslsz);
        QFETCH(QString, ckjgsz);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(bool, faceOnly);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, message);
        QFETCH(QString, kind);
        setParameter("ckslsz", ckslsz);
        setParameter("ckjgsz", ckjgsz);
        const qint64 row = addStock("机油", "5", "10", "12");
        FakeOrder order;
        TForm_wxgl_wxll_add_add dlg;
        dlg.setOrder(&order);
        // The second argument is the price the entry offers. The boxes are overwritten right
        // after, so the row's quantity and price are what gets saved.
        dlg.setStockPick(pickOf(row), dec("12"));
        child<CurrencyEdit>(&dlg, "sl")->setText(quantity);
        child<CurrencyEdit>(&dlg, "xsdj")->setText(price);
        if (faceOnly)
            child<QCheckBox>(&dlg, "xz_bs")->click();
        // Created after the boxes are filled, so lastText can only come from saving.
        MessageSpy messages;
        messages.answers = answers;
        click(&dlg, "Btn_save");
        QCOMPARE(messages.lastText(), message);
        QCOMPARE(count("WXGL003"), kind.isEmpty() ? 0 : 1);
        if (!kind.isEmpty()) {
            QCOMPARE(Sql::scalar("SELECT dd_bs FROM WXGL003").toString(), kind);
            QCOMPARE(Sql::scalar("SELECT xmjd FROM WXGL003").toString(), QString("未出库"));
            // The line takes its cost from the stock row, 10, whatever selling price was typed.
            QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT jhdj FROM WXGL003")), dec("10"));
            QCOMPARE(order.told, QStringList{"parts:1"});
        }
    }

    // A second line of the same stock row asks first.
    void entryAsksForASecondLineOfTheRow()
    {
        const qint64 row = addStock("机油", "5", "10", "12");
        FakeOrder order;
        QList<int> questions;
        // Traced: the first round finds no line and saves without using its answer, the second
        // asks and saves on Yes, the third asks and stops on No. That gives 0, 1, 1 questions and
        // two lines.
        for (bool yes : {true, true, false}) {
            // A new dialog each round, so the question can only come from the line saved in the
            // database and not from anything the dialog remembers.
            TForm_wxgl_wxll_add_add dlg;
            dlg.setOrder(&order);
            dlg.setStockPick(pickOf(row), dec("12"));
            MessageSpy messages;
            messages.answers = {yes};
            click(&dlg, "Btn_save");
            questions << int(messages.texts().count("您己添加此配件,您确认再次添加此配件吗?"));
        }
        QCOMPARE(questions, (QList<int>{0, 1, 1}));
        QCOMPARE(count("WXGL003"), 2); // the first without a question, the second after Yes
    }

    // A replacement line keeps its face values and face shares.
    void entryReplacement()
    {
        const qint64 row = addStock("机油", "5", "10", "12");
        FakeOrder order;
        TForm_wxgl_wxll_add_add dlg;
        dlg.setOrder(&order);
        dlg.setStockPick(pickOf(row), dec("12"));
        // Ticking the box fills the face name with the name of the stock row, which the next check
        // confirms before it is overwritten.
        child<QCheckBox>(&dlg, "th_bs")->click();
        QCOMPARE(child<QLineEdit>(&dlg, "pjmc_dd")->text(), QString("机油"));
        child<QLineEdit>(&dlg, "pjmc_dd")->setText("全合成机油");
        child<CurrencyEdit>(&dlg, "xsdj_dd")->setText("20");
        child<QComboBox>(&dlg, "splb_dd")->setCurrentText("保险");
        MessageSpy messages;
        click(&dlg, "Btn_save");
        SqlQuery q;
        q.run("SELECT dd_bs, pjmc_dd, sl_dd, xsdj_dd, bxjs_dd, khjs, pjmc_jm_dd FROM WXGL003");
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("1"));
        QCOMPARE(q.text(1), QString("全合成机油"));
        QCOMPARE(q.dec(2), dec("1"));
        QCOMPARE(q.dec(3), dec("20"));
        // The face side is settled by 保险, so 1 x 20 goes to bxjs_dd. The real side keeps its own
        // party and gives 1 x 12 = 12 in khjs.
        QCOMPARE(q.dec(4), dec("20"));
        QCOMPARE(q.dec(5), dec("12"));
        // The initials are built from the typed face name 全合成机油, not taken over from the stock
        // row, whose short name is "JY".
        QCOMPARE(q.text(6), QString("QHCJY"));
    }

    // The editor compares only what the next issue would still take:
    // an issued line of 2 raised to 3 needs 1 of a row holding 1.
    void editorChecksWhatIsLeftToIssue_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        // Only the difference to the issued 2 is compared with the stock of 1: 3 - 2 = 1 fits, 4 -
        // 2 = 2 does not, and 1 takes nothing more.
        QTest::newRow("3: one more, the row holds 1") << "3" << "" << "3";
        QTest::newRow("4: two more, refused") << "4" << "出库数量大于库存数量,不能出库!" << "2";
        QTest::newRow("1: lowered") << "1" << "" << "1";
        QTest::newRow("0 refused") << "0" << "[数量]不能为零!" << "2";
    }
    void editorChecksWhatIsLeftToIssue()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        const qint64 row = addStock("机油", "1", "10", "12");
        // A line already issued in full: sl and sl_1 are both 2, and khjs is 2 x 12 = 24. The
        // stock row's 1 is what remains for a further issue.
        const qint64 id = Sql::insertReturningId("INSERT INTO WXGL003 (ywdh, dd_bs, glkc_id, pjmc, sl, sl_1, rk_bs, xsdj, splb,"
                                                 " khjs, SOFT_ZFDMC) VALUES (?, '0', ?, '机油', 2, 2, '1', 12, '客付', 24, ?) RETURNING id",
                                                 {kNumber, row, kShop});
        FakeOrder order;
        TForm_wxgl_wxll_edit dlg;
        dlg.setOrder(&order);
        QVERIFY(dlg.setLine(id));
        QCOMPARE(child<CurrencyEdit>(&dlg, "sl")->valueOrZero(), dec("2"));
        child<CurrencyEdit>(&dlg, "sl")->setText(quantity);
        MessageSpy messages;
        click(&dlg, "Btn_1");
        QCOMPARE(messages.lastText(), message);
        SqlQuery q;
        q.run("SELECT sl, sl_1, rk_bs, khjs FROM WXGL003");
        QVERIFY(q.next());
        QCOMPARE(q.dec(0), dec(stored));
        QCOMPARE(q.dec(1), dec("2")); // issue columns never change here
        QCOMPARE(q.text(2), QString("1"));
        // The share follows the stored quantity: 3 x 12 = 36 after the raise, and still 2 x 12 =
        // 24 when the change was refused.
        QCOMPARE(q.dec(3), dec(stored) * dec("12"));
        // Editing never moves stock, not even when an issued line is lowered from 2 to 1.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001")), dec("1"));
    }

    // A replacement line shows its own face values; unticking the box saves
    // a normal line with empty face columns and zero face shares. A
    // face-only line keeps its kind.
    void editorReplacementAndKinds()
    {
        const qint64 row = addStock("机油", "10", "10", "12");
        // Seeded as a finished replacement line with a face share of 20, so the later check for
        // zero shows that saving cleared it.
        const qint64 replacement = Sql::insertReturningId(
            "INSERT INTO WXGL003 (ywdh, dd_bs, glkc_id, pjmc, sl, xsdj, splb, pjmc_dd, sl_dd, xsdj_dd, splb_dd, bxjs_dd, SOFT_ZFDMC)"
            " VALUES (?, '1', ?, '机油', 1, 12, '客付', '全合成机油', 1, 20, '保险', 20, ?) RETURNING id",
            {kNumber, row, kShop});
        // 50 of a row holding 10, at 1 against a cost of 10: either would be refused on a normal
        // line under the settings from init.
        const qint64 faceOnly = Sql::insertReturningId(
            "INSERT INTO WXGL003 (ywdh, dd_bs, glkc_id, pjmc, sl, xsdj, splb, SOFT_ZFDMC) VALUES (?, '2', ?, '机油', 50, 1, '客付', ?)"
            " RETURNING id",
            {kNumber, row, kShop});
        FakeOrder order;
        // One spy covers both dialogs, so the single check after them proves that neither save
        // showed a message.
        MessageSpy messages;
        {
            // The block ends the first dialog before the next one opens.
            TForm_wxgl_wxll_edit dlg;
            dlg.setOrder(&order);
            QVERIFY(dlg.setLine(replacement));
            QVERIFY(child<QCheckBox>(&dlg, "th_bs")->isChecked());
            QCOMPARE(child<QLineEdit>(&dlg, "pjmc_dd")->text(), QString("全合成机油"));
            child<QCheckBox>(&dlg, "th_bs")->click();
            click(&dlg, "Btn_1");
        }
        {
            TForm_wxgl_wxll_edit dlg;
            dlg.setOrder(&order);
            QVERIFY(dlg.setLine(faceOnly));
            child<CurrencyEdit>(&dlg, "xsdj")->setText("2");
            click(&dlg, "Btn_1"); // 50 of 10 at a price under cost: a face-only line is not checked
        }
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.lastText()));
        // Comparing with '' and 0 does not match NULL in SQL, so the face columns must hold empty
        // text and zeros, not NULL.
        QCOMPARE(count("WXGL003", QString("id = %1 AND dd_bs = '0' AND pjmc_dd = '' AND sl_dd = 0 AND bxjs_dd = 0").arg(replacement)), 1);
        QCOMPARE(count("WXGL003", QString("id = %1 AND dd_bs = '2' AND xsdj = 2").arg(faceOnly)), 1);
    }

    // Each issue-date dialog issues its opener's order with the chosen date
    // and tells the opener to reopen its part lines.
    void issueDateDialogs_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("quick order") << 0;
        QTest::newRow("requisition") << 1;
        QTest::newRow("completion") << 2;
    }
    void issueDateDialogs()
    {
        QFETCH(int, which);
        const qint64 row = addStock("机油", "10", "10", "12");
        Sql::exec("INSERT INTO WXGL003 (ywdh, dd_bs, glkc_id, pjmc, sl, SOFT_ZFDMC) VALUES (?, '0', ?, '机油', 3, ?)",
                  {kNumber, row, kShop});
        FakeOrder order;
        // The three dialogs share this base, so one body can test them all; they differ only in
        // the class that is built.
        std::unique_ptr<IssueDateDialog> dlg;
        if (which == 0)
            dlg = std::make_unique<TForm_wxgl_cksj>();
        else if (which == 1)
            dlg = std::make_unique<TForm_wxgl_cksj_1>();
        else
            dlg = std::make_unique<TForm_wxgl_cksj_2>();
        // The dialog offers today, read from the program's clock once (a
        // fixed clock: the real one may pass midnight in between).
        Clock::setFixed(QDateTime(QDate(2024, 3, 18), QTime(23, 59, 59)));
        dlg->setOrder(&order);
        dlg->show();
        QCOMPARE(child<QDateEdit>(dlg.get(), "cksj")->date(), QDate(2024, 3, 18));
        // Two days after the offered date, so that the stored cksj shows whether the chosen date
        // or today's was used.
        child<QDateEdit>(dlg.get(), "cksj")->setDate(QDate(2024, 3, 20));
        MessageSpy messages;
        QTest::keyClick(dlg.get(), Qt::Key_F1);
        QVERIFY(messages.shown.isEmpty());
        // The line of 3 leaves the stock: 10 - 3 = 7.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001")), dec("7"));
        QCOMPARE(Sql::scalar("SELECT cksj FROM WXGL003").toString(), QString("2024-03-20"));
        QCOMPARE(order.told, QStringList{"parts:1"});
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
    }

    // The urgent part: the used quantity follows the fetched one, the price
    // the cost by bl_xsdj; the line and the register row are written.
    void urgentPart()
    {
        FakeOrder order;
        TForm_wxgl_lld_jj dlg;
        dlg.setOrder(&order);
        dlg.show();
        child<QLineEdit>(&dlg, "pjmc")->setText("刹车片");
        // Cleared first so that the typed digit is the whole value. The quantity is typed, not
        // set, because the used quantity is meant to follow the user's input.
        child<CurrencyEdit>(&dlg, "sl_nh")->clear();
        QTest::keyClicks(child<CurrencyEdit>(&dlg, "sl_nh"), "5");
        QCOMPARE(child<CurrencyEdit>(&dlg, "sl")->valueOrZero(), dec("5"));
        // Lowered after it followed the 5, so fetched and used differ and each can be recognised
        // in the rows written below.
        child<CurrencyEdit>(&dlg, "sl")->setText("3");
        child<CurrencyEdit>(&dlg, "jhdj")->clear();
        QTest::keyClicks(child<CurrencyEdit>(&dlg, "jhdj"), "10");
        // The proposed price is the cost times bl_xsdj: 10 x 1.3 = 13.
        QCOMPARE(child<CurrencyEdit>(&dlg, "xsdj")->valueOrZero(), dec("13"));
        MessageSpy messages;
        click(&dlg, "Btn_1");
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.lastText()));
        // The repair line, kind "3", holds only the used 3. The register row in XSGL003 holds both
        // quantities and the cost.
        QCOMPARE(count("WXGL003", "dd_bs = '3' AND sl = 3 AND xsdj = 13"), 1);
        QCOMPARE(count("XSGL003", "sl_nh = 5 AND sl = 3 AND jhdj = 10"), 1);
        QCOMPARE(order.told, QStringList{"parts:1"});
    }

    // More used than fetched is refused by the dialog, as the sales dialog
    // refuses it, and by the operation: the later stock-in would put a
    // negative quantity into stock.
    void urgentPartUsedAboveFetched()
    {
        FakeOrder order;
        TForm_wxgl_lld_jj dlg;
        dlg.setOrder(&order);
        dlg.show();
        child<QLineEdit>(&dlg, "pjmc")->setText("刹车片");
        // The fetched quantity is set before the used one, so a used quantity that follows it
        // cannot overwrite the 5.
        child<CurrencyEdit>(&dlg, "sl_nh")->setText("2");
        child<CurrencyEdit>(&dlg, "sl")->setText("5");
        child<CurrencyEdit>(&dlg, "jhdj")->setText("10");
        child<CurrencyEdit>(&dlg, "xsdj")->setText("13");
        MessageSpy messages;
        click(&dlg, "Btn_1");
        QCOMPARE(messages.lastText(), QString("[销售数量]不能大于[拿货数量]!"));
        QCOMPARE(count("WXGL003", "1 = 1"), 0);
        QCOMPARE(count("XSGL003", "1 = 1"), 0);
        QVERIFY(order.told.isEmpty());

        // From here the operation is called without a dialog, to show that it keeps the rule by
        // itself.
        UrgentPartValues v;
        v.pjmc = QStringLiteral("刹车片");
        v.splb = QStringLiteral("客付");
        v.sl_nh = dec("2");
        v.sl = dec("5");
        QVERIFY_THROWS_EXCEPTION(DbError, RepairLineOps::addUrgentPart(OrderKey{kShop, kNumber}, "1", v));
        // The refusal must come before either insert: neither the part line nor the register row
        // may remain.
        QCOMPARE(count("WXGL003", "1 = 1"), 0);
        QCOMPARE(count("XSGL003", "1 = 1"), 0);
        // all that was fetched may be used
        v.sl = dec("2");
        RepairLineOps::addUrgentPart(OrderKey{kShop, kNumber}, "1", v);
        QCOMPARE(count("XSGL003", "sl_nh = 2 AND sl = 2"), 1);
    }

    // The part-line operations refuse what the part dialogs refuse, when
    // called directly: the line is never written.
    void partLineOperationChecks_data()
    {
        QTest::addColumn<QString>("sl");
        QTest::addColumn<QString>("xsdj");
        QTest::addColumn<int>("nameLength");
        // Expected text of the error; empty means that the line must be written.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("zero quantity") << "0" << "10" << 3 << "[数量]必须大于零!";
        QTest::newRow("negative quantity") << "-2" << "10" << 3 << "[数量]必须大于零!";
        QTest::newRow("negative price") << "1" << "-10" << 3 << "[销售单价]不能为负数!";
        // Each factor is within the limit, but 100,000 x 10,000,000 = 1,000,000,000,000 is not, so
        // the product has to be checked as well.
        QTest::newRow("amount beyond the limit") << "100000" << "10000000" << 3
                                                 << "[销售金额]超出允许范围(最大99,999,999,999.9999)!";
        // With a price of 0 the amount is 0, so only the check on the quantity itself can refuse
        // this row.
        QTest::newRow("quantity beyond the limit") << "100000000000" << "0" << 3
                                                   << "[数量]超出允许范围(最大99,999,999,999.9999)!";
        QTest::newRow("name of 201 characters") << "1" << "10" << 201 << "[配件名称]不能超过200个字符!";
        QTest::newRow("name of a megabyte") << "1" << "10" << (1 << 20) << "[配件名称]不能超过200个字符!";
        // The longest name that is accepted; one character more is the 201 row above.
        QTest::newRow("name of 200 characters") << "1" << "10" << 200 << "";
    }
    void partLineOperationChecks()
    {
        QFETCH(QString, sl);
        QFETCH(QString, xsdj);
        QFETCH(int, nameLength);
        QFETCH(QString, refusal);
        StockPick pick;
        // KCGL001 is empty here, and the last row is still expected to be written, so the
        // operation does not need the stock row to exist.
        pick.id = 1;
        // One character repeated, each three bytes in UTF-8: 200 characters make 600 bytes, so the
        // limit counts characters, not bytes.
        pick.pjmc = QString(nameLength, QChar(0x5239));
        PartLineValues v;
        v.splb = QStringLiteral("客付");
        v.sl = Decimal::fromString(sl); // beyond the limit for parse
        v.xsdj = Decimal::fromString(xsdj);
        try {
            RepairLineOps::addPartLine(OrderKey{kShop, kNumber}, "1", pick, v);
            // Reached only when nothing was thrown, so a row that expects a refusal fails here
            // with "written".
            QVERIFY2(refusal.isEmpty(), "written");
            QCOMPARE(count("WXGL003", "1 = 1"), 1);
        } catch (const DbError &e) {
            QCOMPARE(e.text(), refusal);
            QCOMPARE(count("WXGL003", "1 = 1"), 0);
        }
        // the urgent part the same way
        UrgentPartValues u;
        u.pjmc = pick.pjmc;
        u.splb = v.splb;
        // Fetched equals used, so the rule that used may not exceed fetched cannot be what refuses
        // the row.
        u.sl_nh = v.sl;
        u.sl = v.sl;
        u.xsdj = v.xsdj;
        try {
            RepairLineOps::addUrgentPart(OrderKey{kShop, kNumber}, "1", u);
            QVERIFY2(refusal.isEmpty(), "written");
        } catch (const DbError &e) {
            // Compares only from the closing bracket on, since the urgent part may name the field
            // differently: "[数量]必须大于零!" is reduced to "]必须大于零!".
            QVERIFY(e.text().endsWith(refusal.mid(refusal.indexOf(QLatin1Char(']')))));
            QCOMPARE(count("XSGL003", "1 = 1"), 0);
        }
    }

    // The labour picker shows the plate's last standard price and hands it
    // to the line entry; adding moves the head from the state the screen
    // read, and refuses when it was changed elsewhere.
    void labourFromPicker_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("saved");
        // Screen and database agree on "5", so adding a line goes through and moves the head to
        // "1".
        QTest::newRow("recalled settled order") << "5" << "5" << true;
        // The screen still shows "1" while the database holds "2", so the line is refused and the
        // head keeps its "2".
        QTest::newRow("received elsewhere meanwhile") << "2" << "1" << false;
    }
    void labourFromPicker()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(bool, saved);
        // Has no WHERE, so it must run before WX-OLD is added; at this point the current order is
        // the only head.
        Sql::exec("UPDATE WXGL001 SET rk_bs = ?", {stored});
        const qint64 item = Sql::insertReturningId("INSERT INTO WXGL011 (xmbh, xmmc, xmmc_jm, bzgs, bzdj, nbgs, nbdj, SOFT_ZFDMC)"
                                                   " VALUES ('X01', '换机油', 'HJY', 1, 50, 1, 30, ?) RETURNING id",
                                                   {kShop});
        addHead("5", "WX-OLD");
        // The earlier price of 45 differs from the catalogue's 50 and 30, so 45 in the entry can
        // only come from this old line.
        Sql::exec("INSERT INTO WXGL002 (ywdh, glxm_id, xmmc, bzdj, SOFT_ZFDMC) VALUES ('WX-OLD', ?, '换机油', 45, ?)",
                  {item, kShop});
        FakeOrder order;
        order.state = shown;
        TForm_wxgl_wxxm_add picker;
        picker.setOrder(&order);
        picker.show();
        QCOMPARE(child<QLabel>(&picker, "L_scxmdj")->text(), QString("￥45.00"));
        ModalSpy modal;
        MessageSpy messages;
        modal.script << [&](QWidget *w) {
            // Uses qFatal because QCOMPARE leaves its function with a plain return, which does not
            // fit a function that must return int. Both price boxes have to start from the last
            // price.
            if (child<CurrencyEdit>(w, "bzdj")->valueOrZero() != dec("45") || child<CurrencyEdit>(w, "kddj")->valueOrZero() != dec("45"))
                qFatal("the last price did not reach the entry");
            click(w, "Btn_save");
            return int(QDialog::Accepted);
        };
        auto *grid = child<ListGrid>(&picker, "GridEh_wxxm");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(modal.shown, QStringList{"TForm_wxgl_wxxm_add_add"});
        // Names the order because the line of WX-OLD is in the same table and would count as well.
        QCOMPARE(count("WXGL002", "ywdh = 'WX-20240315-001'"), saved ? 1 : 0);
        QCOMPARE(RepairOrderOps::headState({kShop, kNumber}), saved ? QString("1") : stored);
        if (saved) {
            QCOMPARE(order.told, QStringList{"labour:1"});
            QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT khjs FROM WXGL002 WHERE ywdh = 'WX-20240315-001'")), dec("45"));
        } else {
            // The message must name the order, and the screen must not be told of a change that
            // was not made.
            QCOMPARE(messages.lastText(), OrderChangedElsewhere::messageFor(kNumber));
            QVERIFY(order.told.isEmpty());
        }
    }

    // "新增项目[&N]" stores a new catalogue item and lists it at once, with the
    // focus in the list so Enter chooses it.
    void labourPickerNewItem()
    {
        FakeOrder order;
        TForm_wxgl_wxxm_add picker;
        picker.setOrder(&order);
        picker.show();
        ModalSpy modal;
        MessageSpy messages;
        modal.script << [](QWidget *w) {
            child<QLineEdit>(w, "xmmc")->setText("四轮定位");
            child<QLineEdit>(w, "bzdj")->setText("80");
            click(w, "RzBitBtn1");
            return int(QDialog::Accepted);
        };
        click(&picker, "LbSpeedButton1");
        QCOMPARE(modal.shown, QStringList{"TForm_wxgl_wxxmdy_jdb_add"});
        // The picker takes the new item's name into its own search box, so the list is narrowed to
        // that item.
        QCOMPARE(child<QLineEdit>(&picker, "xmmc")->text(), QString("四轮定位"));
        auto *grid = child<ListGrid>(&picker, "GridEh_wxxm");
        // init emptied WXGL011, so the one row listed is the item just stored.
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->dec("bzdj"), dec("80"));
        // focusWidget() gives the child that holds the focus within the picker, even when the
        // offscreen window is not the active one.
        QCOMPARE(picker.focusWidget(), static_cast<QWidget *>(grid));
    }

    // No fee kept yet (a new shop): saving says where the fee names are
    // defined, and the empty box says so too.
    void feeDialogWithNoFeesNamesTheMenu()
    {
        Sql::exec("DELETE FROM WXGL006 WHERE lb = '附加费用'");
        // Taken before saving, so the check at the end shows that the refused save added no line.
        const int lines = count("WXGL004");
        FakeOrder order;
        // The stored head is in state "1", but the only message expected below is the one about
        // the missing fee names, so saving must stop before the states are compared.
        order.state = "5";
        TForm_wxgl_fjfy_add dlg;
        dlg.setOrder(&order);
        dlg.show();
        auto *fee = child<QComboBox>(&dlg, "fymc");
        QCOMPARE(fee->count(), 0);
        QVERIFY(fee->toolTip().contains("维修管理→12.维修数据定义"));
        MessageSpy messages;
        click(&dlg, "RzBitBtn1");
        QCOMPARE(messages.texts(), QStringList{"请先在[维修管理→12.维修数据定义]中添加附加费用!"});
        QCOMPARE(count("WXGL004"), lines);
    }

    // A fee chosen from the list brings its default amount; a new fee keeps
    // the dialog open and empty, a changed fee closes it.
    void feeDialog()
    {
        // The default amount of a fee is kept as text in bs, here '30'.
        Sql::exec("INSERT INTO WXGL006 (lb, mc, bs, SOFT_ZFDMC) VALUES ('附加费用', '拖车费', '30', ?)", {kShop});
        Sql::exec("UPDATE WXGL001 SET rk_bs = '5'");
        FakeOrder order;
        order.state = "5";
        {
            TForm_wxgl_fjfy_add dlg;
            dlg.setOrder(&order);
            dlg.show();
            auto *fee = child<QComboBox>(&dlg, "fymc");
            fee->setCurrentIndex(fee->findText("拖车费"));
            // setCurrentIndex does not emit activated, which is reserved for a choice by the user,
            // so the test emits it to have the default amount filled in.
            emit fee->activated(fee->currentIndex());
            QCOMPARE(child<CurrencyEdit>(&dlg, "je")->valueOrZero(), dec("30"));
            // Replaces the default of 30, so the stored 35 shows that the amount in the box is
            // what counts.
            child<CurrencyEdit>(&dlg, "je")->setText("35");
            MessageSpy messages;
            click(&dlg, "RzBitBtn1");
            QVERIFY(messages.shown.isEmpty());
            QVERIFY(dlg.isVisible());
            QCOMPARE(fee->currentText(), QString());
            // With no party chosen the whole 35 falls to khjs. TCF are the initials of 拖车费.
            QCOMPARE(count("WXGL004", "fymc = '拖车费' AND je = 35 AND khjs = 35 AND fymc_jm = 'TCF'"), 1);
            QCOMPARE(RepairOrderOps::headState({kShop, kNumber}), QString("1"));
            QCOMPARE(order.told, QStringList{"fees:1"});
            // Pressed again on the emptied dialog: it is refused for the missing name, so the same
            // fee cannot be saved twice by a second click.
            click(&dlg, "RzBitBtn1");
            QCOMPARE(messages.lastText(), QString("请输入您要保存的[费用名称]!"));
        }
        const qint64 id = Sql::scalar("SELECT id FROM WXGL004").toLongLong();
        TForm_wxgl_fjfy_add dlg;
        dlg.setOrder(&order);
        // Turns the dialog from adding to changing the line with this id. The double's state is
        // "1" by now, matching the head that the first save moved.
        dlg.setLine(id, {"拖车费", dec("35"), "保险"});
        dlg.show();
        child<CurrencyEdit>(&dlg, "je")->setText("40");
        click(&dlg, "RzBitBtn1");
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // With 保险 as the party the whole 40 moves to bxjs, and khjs falls from 35 to 0, so the
        // shares are worked out anew on every save.
        QCOMPARE(count("WXGL004", "je = 40 AND bxjs = 40 AND khjs = 0 AND splb = '保险'"), 1);
    }

private:
    // Filled in initTestCase, not at construction, because initEnvironment has to run before the
    // database is made.
    std::unique_ptr<FreshDatabase> m_db;
};

// Supplies main with an application object for the widgets. The .moc include after it is needed
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRepairLineDialogs)
#include "tst_repair_line_dialogs.moc"
