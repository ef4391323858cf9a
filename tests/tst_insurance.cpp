// Insurance kinds and the vehicle-insurance manager: kinds with one name per
// shop (also for two workstations at once), policies entered, found, edited
// (only what changed is written), collected (only while unpaid), deleted and
// copied into a workbook, the model and kind lists, the kind chooser and the
// manager window with its own Ctrl+Alt+R, driven offscreen and checked in
// the database.
#include "TestSupport.h"

#include "services/InsuranceKindOps.h"
#include "services/PolicyOps.h"
#include "services/TForm_bxgl_bxxzdy.h"
#include "services/TForm_cxlr.h"
#include "services/TForm_fk.h"
#include "services/TForm_xzlr.h"
#include "services/TForm_xzxz.h"
#include "services/TF_bxdlr.h"
#include "services/TF_bxdxg.h"
#include "services/TF_bxmain.h"
#include "services/TF_zh.h"
#include "shell/ScreenRegistry.h"
#include "shell/TForm_main.h"
#include "core/common/LoginContext.h"
#include "core/data/Db.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/ListGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace TestSupport;

// Checks inside the scripted modal windows, which return a result and so
// cannot use QCOMPARE.
#define CHECK(c) \
    do { \
        if (!(c)) \
            qFatal("check failed: %s", #c); \
    } while (0)
// On failure the expression text is printed but not the two values, and qFatal ends the whole test
// program instead of just the current test function.
#define CHECK_EQ(a, b) CHECK((a) == (b))

namespace {

// The full set held by 店长. 学徒 gets just two of these, which leaves one of the four buttons in the
// manager window enabled for that user.
const QString kRights = QStringLiteral("*qx849@,*qx850@,*qx851@,*qx852@,*qx853@,*qx854@,*qx855@,*qx856@");
// The clock is fixed to this day before each test, so default dates in the windows can be compared
// with it: the query's first date, three days back, is 2024-03-12.
const QDate kToday(2024, 3, 15);

// toInt() turns a null or non-numeric value into 0, so an expected 0 is meaningful for a COUNT
// query but not for reading a column.
int count(const QString &sql, const QVariantList &values = {}) { return Sql::scalar(sql, values).toInt(); }

// Texts come in row order, so comparing the result checks the sorting of the grid as well as its
// contents. A grid that was not opened gives an empty list, because isOpen() is tested before
// rowCount() is asked.
QStringList column(const ListGrid *grid, const QString &field)
{
    QStringList out;
    for (int r = 0; grid->isOpen() && r < grid->rowCount(); ++r)
        out << grid->listModel()->text(r, field);
    return out;
}

// Shortcuts reach a window only while it is active. Failure ends the program, because QVERIFY
// would merely leave this helper and let the calling script go on without focus.
void activate(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    if (!QTest::qWaitForWindowActive(w))
        qFatal("window not active");
}

// The kinds of the shop as "mc|bxje|bfje", in id order.
QStringList kinds()
{
    SqlQuery q;
    // The shop filter leaves out the row that kindNames() inserts for another shop. Ordering by id
    // gives the order of adding, which tests rely on when they pick kinds by position.
    q.run("SELECT mc, bxje, bfje FROM BXGL003 WHERE SOFT_ZFDMC = 'MORVIX' ORDER BY id");
    QStringList out;
    while (q.next())
        out << q.text(0) + "|" + q.dec(1).toString(2) + "|" + q.dec(2).toString(2);
    return out;
}

// Builds a policy in memory, nothing is stored yet. The second premium of 950, the card amount of
// 200.5 and the model 轿车 are the same for each policy, and the footer and row texts expected below
// are worked out from them. The premium text must parse as a number, since the result is
// dereferenced unchecked.
PolicyOps::Policy policy(const QString &insured, const QString &plate, const QDate &day, const QString &premium,
                         bool paid = false)
{
    PolicyOps::Policy p;
    p.bbxr = insured;
    p.ch = plate;
    p.bxrq = day;
    p.cx = QStringLiteral("轿车");
    p.sybxdh = QStringLiteral("SY-") + plate;
    p.sybxje = *Decimal::parse(premium);
    p.jqxdh = QStringLiteral("JQ-") + plate;
    p.jqxje = *Decimal::parse(QStringLiteral("950"));
    p.tbxz = QStringLiteral("车损险,三者险");
    p.rykh = QStringLiteral("K-7");
    p.kje = *Decimal::parse(QStringLiteral("200.5"));
    p.paid = paid;
    return p;
}

// Works on its own copy, so the caller's policy does not receive the id that add() fills in.
// Policies stored later show up higher in the query grid.
qint64 store(PolicyOps::Policy p)
{
    PolicyOps::add(p);
    return p.id;
}

// Every stored column of a policy, as text.
QString row(qint64 id)
{
    SqlQuery q;
    q.run("SELECT bbxr, bxrq, ch, cx, sybxdh, sybxje, jqxdh, jqxje, tbxz, rykh, kje, fkfs, skr, fksj FROM bxmain WHERE id = ?",
          {id});
    // A text that no stored row can produce, so a deleted policy differs from one with empty
    // columns.
    if (!q.next())
        return QStringLiteral("(gone)");
    QStringList out;
    // The bound must match the number of selected columns. Positions 5, 7 and 10 are the amounts,
    // read as decimals and written without padding, so 88 stays "88" and not "88.00". Payment
    // state, payee and payment date start at position 11, which is why tests cut the text with
    // section('|', 11).
    for (int i = 0; i < 14; ++i)
        out << ((i == 5 || i == 7 || i == 10) ? q.dec(i).toString() : q.text(i));
    return out.join("|");
}

// Searches with the filters as the window opens: both dates unticked and all payment states. The
// grid has rows only after this click, so edit, delete and collect tests start here.
TF_zh *queryAll(TF_zh &w)
{
    w.show();
    clickButton(&w, "BitBtn_search");
    return &w;
}


} // namespace

// All tests share one database, made once because that is slow work to repeat, and init() empties
// the tables they write to. A test that writes to a further table must add it to that list, or its
// rows will show up in later tests.
class TestInsurance : public QObject {
    Q_OBJECT
private slots:
    // The order matters: the environment comes first, then the database, then the users stored in
    // it, then the login that needs them. Users stay for the whole run, since init() does not
    // clear them.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", kRights});
        addUser({"学徒", "x", "*qx849@,*qx851@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // A table name cannot be bound as a value, so it is put into the statement text; the names
        // are fixed literals here.
        for (const char *table : {"BXGL003", "bxmain", "cxindex", "xzindex", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // QtTest calls init() before each data row too, so every row starts with the same time and
        // empty tables.
        Clock::setFixed(QDateTime(kToday, QTime(9, 30)));
        // Some tests log in as 学徒, and that login would otherwise carry over into the next test.
        loginAs("店长", "boss");
        // The export test installs a handler that refers to its local variables. If that test
        // stops early at a failed check, the handler would outlive them, so it is dropped here.
        Seams::setOpenUrlHandler({});
    }
    // Runs after a failed test as well, so the fixed time does not leak out of a test.
    void cleanup() { Clock::clearFixed(); }

    // ---- insurance kinds -----------------------------------------------

    void kindNames_data()
    {
        QTest::addColumn<QString>("typed");
        // Results travel as int, because a test data column needs a type known to the meta-type
        // system and the enum is not declared to it here.
        QTest::addColumn<int>("onAdd");
        QTest::addColumn<int>("onChangeOfOther");
        using R = InsuranceKindOps::Result;
        // 玻璃险 is held by another shop at that moment, so this row also shows that names are
        // compared within one shop.
        QTest::newRow("new name") << "玻璃险" << int(R::Done) << int(R::Done);
        QTest::newRow("existing name") << "车损险" << int(R::DuplicateName) << int(R::DuplicateName);
        // The blanks are kept in the stored name as typed; they are not trimmed before the
        // comparison.
        QTest::newRow("blanks around it are another name") << " 车损险 " << int(R::Done) << int(R::Done);
        // Unlike blanks around a name, a text of nothing but blanks counts as empty.
        QTest::newRow("blank") << "   " << int(R::EmptyName) << int(R::EmptyName);
    }
    // A name another kind of the shop holds is refused on adding and on
    // changing; a kind may keep its own name; other shops do not count.
    void kindNames()
    {
        QFETCH(QString, typed);
        QFETCH(int, onAdd);
        QFETCH(int, onChangeOfOther);
        qint64 own = 0, other = 0;
        QCOMPARE(InsuranceKindOps::add("车损险", *Decimal::parse("1000"), &own), InsuranceKindOps::Result::Done);
        QCOMPARE(InsuranceKindOps::add("三者险", *Decimal::parse("2000"), &other), InsuranceKindOps::Result::Done);
        // Written with direct SQL, because the kind operations work for the shop that is logged
        // in.
        Sql::exec("INSERT INTO BXGL003 (mc, SOFT_ZFDMC) VALUES ('玻璃险', 'OTHER')");
        // Changing a kind without renaming it must not count the kind as its own duplicate. The
        // new amount lands in both amount columns, as the two 1500.00 below show.
        QCOMPARE(int(InsuranceKindOps::change(own, "车损险", *Decimal::parse("1500"))), int(InsuranceKindOps::Result::Done));
        QCOMPARE(int(InsuranceKindOps::change(other, typed, *Decimal::parse("2500"))), onChangeOfOther);
        const QStringList afterChange = kinds();
        QCOMPARE(afterChange.first(), QString("车损险|1500.00|1500.00"));
        // For 玻璃险 the second kind becomes "玻璃险|2500.00|2500.00". For 车损险 the change is refused as
        // a whole, so the amount stays at 2000.00 too.
        QCOMPARE(afterChange.at(1), onChangeOfOther == int(InsuranceKindOps::Result::Done)
                                        ? typed + "|2500.00|2500.00"
                                        : QString("三者险|2000.00|2000.00"));
        // Gives the second kind its old name back, so that the typed name is free again. Without
        // this step adding 玻璃险 would meet the name just given by the change and be refused.
        InsuranceKindOps::change(other, "三者险", *Decimal::parse("2000"));
        QCOMPARE(int(InsuranceKindOps::add(typed, *Decimal::parse("1"))), onAdd);
        QCOMPARE(kinds().size(), onAdd == int(InsuranceKindOps::Result::Done) ? 3 : 2);
    }

    // Several workstations add the same new name at once: it is stored once.
    void concurrentKindAdds()
    {
        constexpr int kThreads = 6;
        // Sized in advance so that each thread writes its own element and no lock is needed. The
        // -1 marks a thread that ended without a result.
        std::vector<int> results(kThreads, -1);
        // A Qt database connection may be used only in the thread that opened it, so each add is
        // passed the connection name of its own workstation. Problems come back as texts and are
        // checked here, in the test's thread.
        const auto errors = RunOnWorkstations(m_db->locator(), kThreads, [&](int t, const QString &conn) {
            results[size_t(t)] = int(InsuranceKindOps::add("盗抢险", *Decimal::parse("100"), nullptr, conn));
        });
        for (const QString &e : errors)
            QVERIFY2(e.isEmpty(), qPrintable(e));
        // Exactly one thread may report success. The others may differ in how they were refused;
        // the stored list then shows that none of them wrote a second row.
        QCOMPARE(std::count(results.begin(), results.end(), int(InsuranceKindOps::Result::Done)), 1);
        QCOMPARE(kinds(), QStringList({"盗抢险|100.00|100.00"}));
    }

    // The screen: 保存 adds and empties the boxes, a double click takes a
    // kind into the boxes, 修改 changes the kind chosen in the grid (moving
    // the cursor chooses another), 删除 asks, logs and deletes.
    void kindScreen()
    {
        // Must exist before the first click, because it catches the messages that would otherwise
        // wait for a user.
        MessageSpy msgs;
        TForm_bxgl_bxxzdy w;
        w.show();
        auto *name = child<QLineEdit>(&w, "mc");
        auto *amount = child<CurrencyEdit>(&w, "bxje");
        QCOMPARE(amount->text(), QString("0.00"));
        for (const char *n : {"车损险", "三者险", "玻璃险"}) {
            name->setText(QString::fromUtf8(n));
            amount->setText("300");
            clickButton(&w, "Btn_1");
        }
        QCOMPARE(column(w.grid(), "mc"), QStringList({"车损险", "三者险", "玻璃险"}));
        QCOMPARE(name->text(), QString());
        QCOMPARE(amount->text(), QString("0.00"));
        name->setText("三者险");
        clickButton(&w, "Btn_1");
        QCOMPARE(msgs.lastText(), QString("数据库中己存在相同的险种名称,请重新输入!"));

        // Emitting the signal stands for the double click, which fills the boxes. The cursor is
        // set separately, because the signal alone does not move it.
        emit w.grid()->rowActivated(0);
        w.grid()->setCurrentRow(0);
        QCOMPARE(name->text(), QString("车损险"));
        w.grid()->setCurrentRow(2); // the cursor moves on: 玻璃险 is chosen now
        name->setText("玻璃破碎险");
        amount->setText("450.5");
        // The change goes to row 2, where the cursor is, although the boxes were filled from row
        // 0. The list proves it: 车损险 keeps 300.00 and the third kind gets the new name and 450.50.
        clickButton(&w, "Btn_2");
        QCOMPARE(kinds(), QStringList({"车损险|300.00|300.00", "三者险|300.00|300.00", "玻璃破碎险|450.50|450.50"}));
        QCOMPARE(w.grid()->currentRow(), 2); // still chosen after the list was read again
        name->setText("三者险");
        clickButton(&w, "Btn_2");
        QCOMPARE(msgs.lastText(), QString("数据库中己存在相同的险种名称,请重新输入!"));
        // A blank name brings the request to choose a kind, not a message about an empty name.
        name->setText(" ");
        clickButton(&w, "Btn_2");
        QCOMPARE(msgs.lastText(), QString("请双击选择您要修改的[险种名称]!"));

        // Forgets the refusals above, so the next comparison sees just the question asked on
        // deleting.
        msgs.shown.clear();
        // No answer is queued for the question, and the spy then answers Yes, so the kind is
        // deleted.
        clickButton(&w, "Btn_3");
        QCOMPARE(msgs.texts(), QStringList({"您确定要删除此条记录吗？"}));
        QCOMPARE(column(w.grid(), "mc"), QStringList({"车损险", "三者险"}));
        // The log names the kind as it was stored, 玻璃破碎险, although the name box was last set to a
        // blank.
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005").toString(), QString("删除保险险种定义中险种为[玻璃破碎险]的项"));
    }

    // The user lacks the rights for this screen, which is checked in two places: the buttons are
    // disabled, and the handler itself refuses.
    void kindRights()
    {
        loginAs("学徒", "x");
        TForm_bxgl_bxxzdy w;
        w.show();
        for (const char *b : {"Btn_1", "Btn_2", "Btn_3"})
            QVERIFY(!child<QPushButton>(&w, b)->isEnabled());
        // A valid, unused name, so that the refusal below can come only from the missing right and
        // not from an empty box.
        child<QLineEdit>(&w, "mc")->setText("车损险");
        // Called directly, because a click on a disabled button does not reach the handler.
        w.Btn_1Click();
        QCOMPARE(count("SELECT COUNT(*) FROM BXGL003"), 0);
    }

    // ---- policies --------------------------------------------------------

    // Entry: saved with its twelve columns; the dialog is ready for the next
    // policy and keeps the card, its amount and the paid choice.
    void entryKeepsCardForTheNext()
    {
        // The models are added before the dialog is built so that its list contains them.
        PolicyOps::addName(PolicyOps::NameList::Models, "轿车");
        PolicyOps::addName(PolicyOps::NameList::Models, "货车");
        MessageSpy msgs;
        TF_bxdlr w;
        w.show();
        auto *model = child<QComboBox>(&w, "cx");
        QCOMPARE(model->count(), 2);
        QCOMPARE(model->currentText(), QString());
        QVERIFY(child<QRadioButton>(&w, "fkfs_0")->isChecked());
        QCOMPARE(child<QDateEdit>(&w, "bxrq")->date(), kToday);
        setInput(&w, "bbxr", "张三");
        setInput(&w, "ch", "京A1");
        // Index 1 is 货车, the model added second; the stored row below shows the text, not the
        // index.
        model->setCurrentIndex(1);
        setInput(&w, "sybxdh", "SY1");
        child<CurrencyEdit>(&w, "sybxje")->setText("1234.56");
        setInput(&w, "jqbxdh", "JQ1");
        setInput(&w, "rykh", "K-7");
        child<CurrencyEdit>(&w, "kje")->setText("88");
        child<QRadioButton>(&w, "fkfs_1")->setChecked(true);
        child<QPlainTextEdit>(&w, "tbxz")->setPlainText("车损险");
        clickButton(&w, "btnsave");
        QCOMPARE(msgs.texts(), QStringList({"数据保存成功！"}));
        const qint64 id = Sql::scalar("SELECT id FROM bxmain").toLongLong();
        // The second premium was left empty and is stored as 0. The two empty fields at the end
        // show that choosing 己付 on entry records no payee and no payment date.
        QCOMPARE(row(id), QString("张三|2024-03-15|京A1|货车|SY1|1234.56|JQ1|0|车损险|K-7|88|己付||"));
        QVERIFY(w.isVisible());
        QCOMPARE(child<QLineEdit>(&w, "bbxr")->text(), QString());
        QCOMPARE(child<QLineEdit>(&w, "ch")->text(), QString());
        // Here the amount box is emptied to no text at all, while the kind screen resets its box
        // to "0.00".
        QCOMPARE(child<CurrencyEdit>(&w, "sybxje")->text(), QString());
        QCOMPARE(child<QPlainTextEdit>(&w, "tbxz")->toPlainText(), QString());
        QCOMPARE(model->currentText(), QString());
        QCOMPARE(child<QLineEdit>(&w, "rykh")->text(), QString("K-7"));
        QCOMPARE(child<CurrencyEdit>(&w, "kje")->text(), QString("88"));
        QVERIFY(child<QRadioButton>(&w, "fkfs_1")->isChecked());
        // Nothing is checked: an empty policy is stored too, amounts as 0.
        clickButton(&w, "btnsave");
        // The empty name tells the second policy from the first one, which was saved under 张三.
        QCOMPARE(count("SELECT COUNT(*) FROM bxmain WHERE bbxr = '' AND sybxje = 0"), 1);
    }

    // Both ways of opening the edit window have to lead to the same dialog and the same outcome.
    void editUnchangedKeepsEverything_data()
    {
        QTest::addColumn<bool>("byDoubleClick");
        QTest::newRow("修改") << false;
        QTest::newRow("double click") << true;
    }
    // An unchanged edit keeps 1234.56, the card, the collected state and
    // the model that is no longer in the list; it writes nothing.
    void editUnchangedKeepsEverything()
    {
        QFETCH(bool, byDoubleClick);
        PolicyOps::Policy p = policy("张三", "京A1", QDate(2024, 3, 1), "1234.56", true);
        // init() has emptied the model list, so this text is in no list and the combo box has to
        // show it all the same.
        p.cx = "停产车型";
        const qint64 id = store(p);
        // Payee and date are set with SQL, since policy() does not fill them; losing either one
        // would change the compared row.
        Sql::exec("UPDATE bxmain SET skr = '李会计', fksj = '2024-03-02' WHERE id = ?", {id});
        const QString before = row(id);
        ModalSpy modal;
        QString shownPremium, shownModel;
        // The spy runs this in place of the modal loop. The texts are read before saving and
        // compared after the window is done, because QCOMPARE cannot be used in a function that
        // returns a value.
        modal.script << [&](QWidget *w) {
            w->show();
            shownPremium = child<CurrencyEdit>(w, "sybxje")->text();
            shownModel = child<QComboBox>(w, "cx")->currentText();
            clickButton(w, "btnsave");
            return 0;
        };
        TF_zh w;
        queryAll(w);
        if (byDoubleClick)
            emit w.grid()->rowActivated(0);
        else
            clickButton(&w, "BitBtn1");
        QCOMPARE(modal.shown, QStringList({"TF_bxdxg"}));
        QCOMPARE(shownPremium, QString("1234.56"));
        QCOMPARE(shownModel, QString("停产车型"));
        // The whole row is compared, so rounding of 1234.56, a lost model or a cleared payee would
        // each show up.
        QCOMPARE(row(id), before);
    }

    // An edit writes only what changed: a collection made meanwhile on
    // another workstation stays.
    void editWritesOnlyChanges()
    {
        const qint64 id = store(policy("张三", "京A1", QDate(2024, 3, 1), "1000"));
        ModalSpy modal;
        modal.script << [&](QWidget *w) {
            w->show();
            // Another workstation collects the premium meanwhile.
            CHECK(PolicyOps::collect(id, "李会计", QDate(2024, 3, 14)));
            setInput(w, "bbxr", "张三丰");
            child<CurrencyEdit>(w, "jqbxje")->setText("1000.1");
            clickButton(w, "btnsave");
            return 0;
        };
        TF_zh w;
        queryAll(w);
        clickButton(&w, "BitBtn1");
        // The name and 1000.1 come from the dialog, the last three fields from the other
        // workstation, and the rest from the stored policy.
        QCOMPARE(row(id), QString("张三丰|2024-03-01|京A1|轿车|SY-京A1|1000|JQ-京A1|1000.1|车损险,三者险|K-7|200.5|己付|李会计|2024-03-14"));
        // The grid shows the new values at once.
        QCOMPARE(column(w.grid(), "bbxr"), QStringList({"张三丰"}));

        PolicyOps::Policy loaded = PolicyOps::load(id);
        PolicyOps::Policy edited = loaded;
        // update() compares the policy as loaded with the edited one and returns the names of the
        // columns it wrote. Two equal policies give an empty list.
        QCOMPARE(PolicyOps::update(loaded, edited), QStringList());
        edited.paid = false;
        edited.kje = *Decimal::parse("0");
        // The names follow the order of the columns, not of the assignments above, where the paid
        // state was changed first.
        QCOMPARE(PolicyOps::update(loaded, edited), QStringList({"kje", "fkfs"}));
        // Setting a policy back to unpaid writes just the payment state; the payee of the earlier
        // collection stays.
        QCOMPARE(PolicyOps::load(id).skr, QString("李会计"));
    }

    // Collection writes "己付", the payee and the date only on an unpaid
    // policy; on a paid one it does nothing, on the screen nothing opens.
    void collection()
    {
        const qint64 unpaid = store(policy("张三", "京A1", QDate(2024, 3, 1), "1000"));
        const qint64 paid = store(policy("李四", "京B2", QDate(2024, 3, 1), "1000", true));
        Sql::exec("UPDATE bxmain SET skr = '老会计', fksj = '2024-01-01' WHERE id = ?", {paid});
        // A false result means that nothing was written, which the row below confirms: payee and
        // date are still the old ones.
        QVERIFY(!PolicyOps::collect(paid, "新会计", kToday));
        QCOMPARE(row(paid).section('|', 11), QString("己付|老会计|2024-01-01"));

        MessageSpy msgs;
        ModalSpy modal;
        TF_zh w;
        queryAll(w);
        // Both policies have the same date, and the one stored later comes first. Row 0 is
        // therefore the paid policy and row 1 the unpaid one.
        QCOMPARE(column(w.grid(), "bbxr"), QStringList({"李四", "张三"}));
        w.grid()->setCurrentRow(0);
        clickButton(&w, "Button4");
        QCOMPARE(modal.shown, QStringList());
        QString askedPlate;
        modal.script << [&](QWidget *d) {
            CHECK_EQ(child<QDateEdit>(d, "fksj")->date(), kToday);
            child<QDateEdit>(d, "fksj")->setDate(QDate(2024, 3, 16));
            setInput(d, "skr", "王出纳");
            // Queues No for the first question only. The second click finds no queued answer and
            // gets the spy's Yes.
            msgs.answers << false;
            clickButton(d, "BitBtn1"); // No: stays open, nothing written
            if (row(unpaid).section('|', 11) != "未付||")
                qFatal("No must not collect");
            clickButton(d, "BitBtn1");
            return 0;
        };
        w.grid()->setCurrentRow(1);
        clickButton(&w, "Button4");
        // Asked once for each click, and with the plate of row 1, so the dialog did receive the
        // selected policy.
        QCOMPARE(msgs.texts(), QStringList({"确定要收车牌号码为 京A1 的保险费吗？", "确定要收车牌号码为 京A1 的保险费吗？"}));
        QCOMPARE(msgs.shown.first().icon, Seams::MessageIcon::Question); // a question, whatever icon is named
        QCOMPARE(row(unpaid).section('|', 11), QString("己付|王出纳|2024-03-16"));
        QCOMPARE(column(w.grid(), "fkfs"), QStringList({"己付", "己付"}));

        // Paid meanwhile on another workstation: the dialog's collection writes nothing.
        const qint64 third = store(policy("王五", "京C3", QDate(2024, 3, 1), "1000"));
        // Used without showing it or going through the grid, so the policy can be collected
        // elsewhere between setPolicy() and the click.
        TForm_fk fk;
        fk.setPolicy(third, "京C3");
        QVERIFY(PolicyOps::collect(third, "别处", QDate(2024, 3, 10)));
        setInput(&fk, "skr", "王出纳");
        fk.BitBtn1Click();
        // The dialog still took the policy for unpaid, so it is the check made while writing that
        // keeps the first payee and date.
        QCOMPARE(row(third).section('|', 11), QString("己付|别处|2024-03-10"));
    }

    void deletePolicy()
    {
        const qint64 a = store(policy("张三", "京A1", QDate(2024, 3, 1), "1000"));
        const qint64 b = store(policy("李四", "京B2", QDate(2024, 3, 1), "1000"));
        MessageSpy msgs;
        // One answer for each question, in order: the first click is refused and deletes nothing,
        // the second deletes.
        msgs.answers << false << true;
        TF_zh w;
        queryAll(w);
        // No row is chosen here, so the button works on the first row, 李四, stored last.
        clickButton(&w, "Button1");
        QCOMPARE(count("SELECT COUNT(*) FROM bxmain"), 2);
        clickButton(&w, "Button1");
        QCOMPARE(msgs.texts(), QStringList({"删除后不能恢复，确定要删除吗？", "删除后不能恢复，确定要删除吗？"}));
        QCOMPARE(row(b), QString("(gone)"));
        QVERIFY(row(a) != "(gone)");
        QCOMPARE(column(w.grid(), "bbxr"), QStringList({"张三"}));
    }

    void query_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("insured");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("found");
        // An invalid date stands for a date box that is left unticked.
        const QDate none;
        QTest::newRow("everything") << "" << "" << "fkfs_all" << none << none << QStringList{"王五", "李四", "张三"};
        // The lower-case letter finds 京A1, so the search does not regard case.
        QTest::newRow("plate contains") << "a" << "" << "fkfs_all" << none << none << QStringList{"张三"};
        QTest::newRow("insured contains") << "" << "四" << "fkfs_all" << none << none << QStringList{"李四"};
        QTest::newRow("paid") << "" << "" << "fkfs_1" << none << none << QStringList{"李四"};
        QTest::newRow("unpaid") << "" << "" << "fkfs_0" << none << none << QStringList{"王五", "张三"};
        // With just the first date ticked, the search covers that single day: 王五 on the 12th is
        // not found.
        QTest::newRow("that one day") << "" << "" << "fkfs_all" << QDate(2024, 3, 10) << none << QStringList{"李四"};
        // With just the second date ticked there is no lower bound, and the day itself is
        // included.
        QTest::newRow("up to a day") << "" << "" << "fkfs_all" << none << QDate(2024, 3, 10) << QStringList{"李四", "张三"};
        // Both ends belong to the range: 李四 is on its first day and 王五 on its last.
        QTest::newRow("range") << "" << "" << "fkfs_all" << QDate(2024, 3, 10) << QDate(2024, 3, 12) << QStringList{"王五", "李四"};
        // The percent sign is searched for as a plain character. As a wildcard it would find all
        // three policies.
        QTest::newRow("wildcard typed") << "%" << "" << "fkfs_all" << none << none << QStringList{};
    }
    void query()
    {
        QFETCH(QString, plate);
        QFETCH(QString, insured);
        QFETCH(QString, payment);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        store(policy("张三", "京A1", QDate(2024, 3, 1), "1000"));
        store(policy("李四", "京B2", QDate(2024, 3, 10), "1000", true));
        store(policy("王五", "京C3", QDate(2024, 3, 12), "1000"));
        TF_zh w;
        w.show();
        QVERIFY(child<QRadioButton>(&w, "fkfs_all")->isChecked());
        auto *first = child<DateCheckEdit>(&w, "datefrom");
        auto *second = child<DateCheckEdit>(&w, "dateto");
        // The box proposes 2024-03-12 but is not ticked, so this date does not limit the search
        // until the user ticks it.
        QCOMPARE(first->date(), kToday.addDays(-3));
        QVERIFY(!first->isChecked() && !second->isChecked());
        setInput(&w, "ch", plate);
        setInput(&w, "bbxr", insured);
        child<QRadioButton>(&w, payment)->setChecked(true);
        if (from.isValid()) {
            first->setDate(from);
            first->setChecked(true);
        }
        if (to.isValid()) {
            second->setDate(to);
            second->setChecked(true);
        }
        clickButton(&w, "BitBtn_search");
        QTEST(column(w.grid(), "bbxr"), "found");
        // 清空 empties the boxes and resets the dates, keeping the ticks.
        clickButton(&w, "BitBtn2");
        QCOMPARE(child<QLineEdit>(&w, "ch")->text(), QString());
        QCOMPARE(second->date(), kToday);
        // The tick is as the data row set it, so clearing the boxes resets the dates without
        // changing which of them apply.
        QCOMPARE(first->isChecked(), from.isValid());
    }

    // The footer: count, both premiums, their total and the card amounts.
    void footer()
    {
        // The amounts are chosen so that the cents add up to a whole: 1234.56 + 0.44 = 1235.00.
        // With twice 950 the total is 3135.00, and twice 200.5 gives 401.00.
        store(policy("张三", "京A1", QDate(2024, 3, 1), "1234.56"));
        store(policy("李四", "京B2", QDate(2024, 3, 1), "0.44"));
        TF_zh w;
        queryAll(w);
        QCOMPARE(w.grid()->footerText("bbxr"), QString("共计："));
        // The number of policies is shown under the date column, next to the label.
        QCOMPARE(w.grid()->footerText("bxrq"), QString("2"));
        QCOMPARE(w.grid()->footerText("sybxje"), QString("1235.00"));
        QCOMPARE(w.grid()->footerText("jqxje"), QString("1900.00"));
        QCOMPARE(w.grid()->footerText("hjje"), QString("3135.00"));
        QCOMPARE(w.grid()->footerText("kje"), QString("401.00"));
        // The total of a row is worked out from its two premiums: 0.44 + 950 = 950.44 and 1234.56
        // + 950 = 2184.56, the later policy first.
        QCOMPARE(column(w.grid(), "hjje"), QStringList({"950.44", "2184.56"}));
    }

    // 导出EXCEL writes a new workbook with the sheet "保险单资料" and opens it;
    // with no program to open it the user is told.
    void exportToWorkbook()
    {
        store(policy("张三", "京A1", QDate(2024, 3, 1), "1234.56"));
        QString opened;
        // Stands in for the system's way of opening a file: it notes the path and reports success,
        // so no program starts.
        Seams::setOpenUrlHandler([&](const QString &path) {
            opened = path;
            return true;
        });
        MessageSpy msgs;
        TF_zh w;
        queryAll(w);
        clickButton(&w, "Button3");
        QVERIFY(QFile::exists(opened));
        QVERIFY(opened.endsWith(".xlsx"));
        // An xlsx file is a ZIP archive of XML parts, and the sheet names are in this one.
        QVERIFY(QString::fromUtf8(ZipEntry(opened, "xl/workbook.xml")).contains("name=\"保险单资料\""));
        // The plate is looked for in the sheet part, so the export has to write texts into the
        // cells themselves and not into a shared table of strings.
        QVERIFY(QString::fromUtf8(ZipEntry(opened, "xl/worksheets/sheet1.xml")).contains("京A1"));
        QCOMPARE(msgs.shown.size(), 0);
        QFile::remove(opened);

        // Returning false means that the file could not be opened. The handler removes the
        // workbook itself, since its path is not kept for later.
        Seams::setOpenUrlHandler([](const QString &path) {
            QFile::remove(path);
            return false;
        });
        clickButton(&w, "Button3");
        QCOMPARE(msgs.texts(), QStringList({"您的系统未安装Excel,请先安装!!!"}));
        QCOMPARE(msgs.shown.first().icon, Seams::MessageIcon::Warning);
        Seams::setOpenUrlHandler({});
    }

    // ---- kinds of cover and models ----------------------------------------

    void kindsInText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ticked");
        QTest::newRow("joined") << "车损险,三者险" << QStringList{"车损险", "三者险"};
        // Kinds are found anywhere in the text, not just between commas.
        QTest::newRow("part of a longer name") << "不计免赔车损险" << QStringList{"车损险"};
        QTest::newRow("without regard to case") << "abc" << QStringList{"ABC"};
        QTest::newRow("nothing") << "" << QStringList{};
    }
    void kindsInText()
    {
        QFETCH(QString, text);
        // The empty name at the end of the list is contained in any text, so it would be ticked in
        // each row if it were not left out.
        QTEST(PolicyOps::kindsIn(text, {"车损险", "三者险", "ABC", ""}), "ticked");
    }

    // The chooser ticks the kinds the memo names and writes the ticked ones
    // back; nothing ticked empties the memo; 退出 leaves it.
    void kindChooser()
    {
        for (const char *k : {"车损险", "三者险", "玻璃险"})
            PolicyOps::addName(PolicyOps::NameList::Kinds, QString::fromUtf8(k));
        ModalSpy modal;
        TF_bxdlr entry;
        entry.show();
        auto *memo = child<QPlainTextEdit>(&entry, "tbxz");
        // Separated by a blank and in another order than the list, to show that the memo is
        // searched for names and not split at commas.
        memo->setPlainText("玻璃险 车损险");
        QStringList tickedAtFirst;
        QString code;
        modal.script << [&](QWidget *w) {
            auto *list = child<QListWidget>(w, "xzname");
            code = static_cast<TForm_xzxz *>(w)->code();
            for (int i = 0; i < list->count(); ++i) {
                if (list->item(i)->checkState() == Qt::Checked)
                    tickedAtFirst << list->item(i)->text();
            }
            list->item(1)->setCheckState(Qt::Checked);
            clickButton(w, "BitBtn1");
            // The real result is passed on, because the entry window has to tell a confirmed
            // choice from a cancelled one before it touches the memo.
            return static_cast<QDialog *>(w)->result();
        };
        clickButton(&entry, "SpeedButton1");
        QCOMPARE(code, QString("XZ_LR"));
        // The names come in the order of the list, not in the order of the memo. The same holds
        // for the text written back, where the newly ticked 三者险 stands in the middle.
        QCOMPARE(tickedAtFirst, QStringList({"车损险", "玻璃险"}));
        QCOMPARE(memo->toPlainText(), QString("车损险,三者险,玻璃险"));

        modal.script << [&](QWidget *w) {
            clickButton(w, "BitBtn2");
            return static_cast<QDialog *>(w)->result();
        };
        clickButton(&entry, "SpeedButton1");
        QCOMPARE(memo->toPlainText(), QString("车损险,三者险,玻璃险"));

        // Confirming with nothing ticked must differ from leaving: here the memo is emptied, above
        // it was kept.
        modal.script << [&](QWidget *w) {
            auto *list = child<QListWidget>(w, "xzname");
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setCheckState(Qt::Unchecked);
            clickButton(w, "BitBtn1");
            return static_cast<QDialog *>(w)->result();
        };
        clickButton(&entry, "SpeedButton1");
        QCOMPARE(memo->toPlainText(), QString());
    }

    // The model list: add (no check), the box follows the selected row,
    // rename and delete the selected row; policies keep their texts.
    void modelList()
    {
        const qint64 id = store(policy("张三", "京A1", QDate(2024, 3, 1), "1"));
        MessageSpy msgs;
        TForm_cxlr w;
        w.show();
        auto *box = child<QLineEdit>(&w, "Edit1");
        // 轿车 is added twice on purpose; both entries are stored.
        for (const char *m : {"轿车", "货车", "轿车"}) {
            box->setText(QString::fromUtf8(m));
            clickButton(&w, "btnadd");
        }
        QCOMPARE(column(w.grid(), "cxname"), QStringList({"轿车", "货车", "轿车"}));
        w.grid()->setCurrentRow(1);
        QCOMPARE(box->text(), QString("货车"));
        // Typed after the row is selected, because selecting a row replaces the text in the box.
        box->setText("客车");
        clickButton(&w, "btnmod");
        w.grid()->setCurrentRow(0);
        clickButton(&w, "btndel");
        QCOMPARE(msgs.texts(), QStringList({"删除后不能恢复，确定要删除吗？"}));
        QCOMPARE(column(w.grid(), "cxname"), QStringList({"客车", "轿车"}));
        QCOMPARE(count("SELECT COUNT(*) FROM cxindex"), 2);
        // A policy holds the model as text, so neither renaming nor deleting list entries reaches
        // it.
        QCOMPARE(PolicyOps::load(id).cx, QString("轿车"));

        // The list of kinds of cover works the same way on its own table, so adding one entry is
        // enough here.
        TForm_xzlr kinds;
        kinds.show();
        child<QLineEdit>(&kinds, "Edit1")->setText("车损险");
        clickButton(&kinds, "btnadd");
        QCOMPARE(column(kinds.grid(), "xzname"), QStringList({"车损险"}));
        QCOMPARE(count("SELECT COUNT(*) FROM xzindex"), 1);
    }

    // ---- the manager window -------------------------------------------------

    void managerRights_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QList<bool>>("enabled");
        // The four flags stand for Btn_1 to Btn_4 in that order, and the first also decides about
        // the entry key.
        QTest::newRow("all") << "店长" << QList<bool>{true, true, true, true};
        QTest::newRow("query only") << "学徒" << QList<bool>{false, true, false, false};
    }
    void managerRights()
    {
        QFETCH(QString, user);
        QFETCH(QList<bool>, enabled);
        loginAs(user, user == "店长" ? "boss" : "x");
        ModalSpy modal;
        TF_bxmain w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("Orvane软件 － 保险管理系统"));
        const QStringList buttons{"Btn_1", "Btn_2", "Btn_3", "Btn_4"};
        QStringList expected;
        const QStringList screens{"TF_bxdlr", "TF_zh", "TForm_xzlr", "TForm_cxlr"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(child<QPushButton>(&w, buttons.at(i))->isEnabled(), enabled.at(i));
            // click() does nothing on a disabled button, so all four can be tried and the list of
            // opened windows grows by the enabled ones alone.
            w.findChild<QPushButton *>(buttons.at(i))->click();
            if (enabled.at(i))
                expected << screens.at(i);
        }
        // Called directly to show that the key obeys the same right as the first button. 学徒 ends
        // with TF_zh alone, 店长 with five windows, TF_bxdlr being first and last.
        w.entryKey();
        if (enabled.at(0))
            expected << "TF_bxdlr";
        QCOMPARE(modal.shown, expected);
    }

    // Ctrl+Alt+R in the manager opens policy entry; in the main window it
    // still opens the report designer.
    void managerKeyAndDesignerKey()
    {
        QVERIFY(ScreenRegistry::instance().has("TF_bxmain"));
        ModalSpy modal;
        MessageSpy msgs;
        TForm_main main;
        main.SoftQxFresh();
        main.show();
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // The guide window can take the activation from the main window, so it is hidden and the
        // main window is activated again.
        if (main.guide())
            main.guide()->hide();
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // One script for the manager window. Policy entry, opened by the key inside it, has no
        // script and is just recorded.
        modal.script << [&](QWidget *w) {
            activate(w);
            QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
            // Hidden before returning, so that the main window can become active again for the
            // second key press.
            w->hide();
            return 0;
        };
        QVERIFY(main.clickItem("B9_1"));
        // The report designer is missing from this list: the key pressed in the manager did not
        // also reach the main window behind it.
        QCOMPARE(modal.shown, QStringList({"TF_bxmain", "TF_bxdlr"}));
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::keyClick(&main, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(modal.shown, QStringList({"TF_bxmain", "TF_bxdlr", "TForm_Report"}));
        main.hide();
    }

private:
    // A pointer, because the database can be made only after initEnvironment() has run, later than
    // this object is constructed. concurrentKindAdds() also needs it for the locator that its
    // threads connect to.
    std::unique_ptr<FreshDatabase> m_db;
};

// Supplies main() with the application object that the windows need, then runs the private slots
// in the order of their declaration. The include after it is needed because the class with
// Q_OBJECT is declared in a source file.
QTEST_MAIN(TestInsurance)
#include "tst_insurance.moc"
