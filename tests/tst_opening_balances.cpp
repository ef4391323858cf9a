// Opening receivables and payables (entry, party data, settlement with
// discount, a second settlement refused, the initialised flag read in each
// write, search, deletion, print) and the data initialisation, driven
// offscreen and checked in the database.
#include "TestSupport.h"

#include "masterdata/OpeningBalanceOps.h"
#include "masterdata/OpeningFlagsOps.h"
#include "masterdata/PartyOps.h"
#include "masterdata/TForm_jcda_qcsjcsh.h"
#include "masterdata/TForm_jcda_qcyfkdj.h"
#include "masterdata/TForm_jcda_qcyskdj.h"
#include "report/ReportPrinter.h"
#include "report/ReportRenderer.h"
#include "core/common/LoginContext.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/ListGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace TestSupport;

namespace {

// The shop that entry() expects in SOFT_ZFDMC of a saved item, and by which the tests find the
// shop's row in SJWH003.
const QString kShop = QStringLiteral("MORVIX");
const QString kAllRights = QStringLiteral("*qx43@,*qx44@,*qx45@,*qx46@,*qx47@,*qx48@,*qx49@,*qx998@,"
                                          "*qx50@,*qx51@,*qx52@,*qx53@,*qx54@,*qx55@,*qx56@,*qx997@,*qx57@");
// init() fixes the clock to this day, so it is the date an emptied entry shows and the settlement
// date that settleOnce() expects as 2024-03-15.
const QDate kToday(2024, 3, 15);

void setText(QWidget *w, const QString &name, const QString &text) { setInput(w, name, text); }
QString textOf(QWidget *w, const QString &name) { return inputText(w, name); }
void click(QWidget *w, const QString &name) { clickButton(w, name); }
bool enabled(QWidget *w, const QString &name) { return child<QWidget>(w, name)->isEnabled(); }

// Returns either screen as a plain QDialog, so one test body can serve both sides; the widgets
// that differ are then found by the names in BalanceColumns::of(side).
std::unique_ptr<QDialog> screenFor(BalanceSide side)
{
    if (side == BalanceSide::Receivable)
        return std::make_unique<TForm_jcda_qcyskdj>();
    return std::make_unique<TForm_jcda_qcyfkdj>();
}

// Stores an item directly through OpeningBalanceOps, without a screen, and returns the id found in
// the item after add(). The side must not be initialised yet, or add() refuses and the whole run
// ends.
qint64 addItem(BalanceSide side, const QString &name, const Decimal &amount, const QDate &date = kToday)
{
    OpeningBalance item;
    item.name = name;
    item.amount = amount;
    item.fsrq = date;
    // QVERIFY cannot be used here: on failure it returns without a value, which does not compile
    // in a function that returns an id.
    if (OpeningBalanceOps::add(side, item) != OpeningBalanceOps::Result::Saved)
        qFatal("item not stored");
    return item.id;
}

ListGrid *gridOf(QWidget *screen) { return screen->findChild<ListGrid *>(); }

// Reads the names from the list model row by row, so a comparison with the result checks the order
// of the list as well as its content.
QStringList names(QWidget *screen, BalanceSide side)
{
    QStringList out;
    const ListGrid *g = gridOf(screen);
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->listModel()->text(r, BalanceColumns::of(side).name);
    return out;
}

// The table name goes into the text because SQL cannot bind identifiers. The count covers the
// whole table, whatever the shop.
int rows(const QString &table) { return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }

} // namespace

// Lets QVariant hold a BalanceSide, which addColumn and QFETCH need for the "side" column.
Q_DECLARE_METATYPE(BalanceSide)

class TestOpeningBalances : public QObject {
    Q_OBJECT
    std::unique_ptr<FreshDatabase> m_db;

private slots:
    // Creates one database for the whole class; the tests share it, and init() empties the tables
    // they fill. The users must exist before loginAs() can name one.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", kAllRights});
        addUser({"会计", "acc", "*qx43@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
    }
    void cleanupTestCase() { m_db.reset(); }
    // Qt Test calls this before each test function and again for each of its data rows, so the
    // receivable run leaves no items or log lines for the payable run.
    void init()
    {
        for (const char *table : {"JCDA005", "JCDA006", "KHGL001", "KHGL002", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Without this reset a flag set by one test would block the next: initialisedScreen() sets
        // csh_ysk to Y, and addItem() in editKeepsDateAndSettlement() would then end the run.
        for (const char *flag : {"csh_kc", "csh_ysk", "csh_yfk"})
            setParameter(flag, "N");
        setParameter("csh_jzrq", "");
        Clock::setFixed(QDateTime(kToday, QTime(9, 30)));
    }
    // Runs after a failed test too. The output handler has to go because printsTheList() installs
    // one that refers to a local list, which no longer exists once that test returns.
    void cleanup()
    {
        Clock::clearFixed();
        ReportPrinter::setOutputHandler({});
    }

    // Shared by the _data slots of the tests that run for both sides. Qt Test does not run it as a
    // test itself, because its name ends in _data.
    void sides_data()
    {
        QTest::addColumn<BalanceSide>("side");
        QTest::newRow("receivable") << BalanceSide::Receivable;
        QTest::newRow("payable") << BalanceSide::Payable;
    }

    // Entry from the screen: stored with initials, the list shows it, the
    // entry is emptied and the date is today again.
    void entry_data() { sides_data(); }
    void entry()
    {
        QFETCH(BalanceSide, side);
        // The same strings serve as widget names on the screen and as column names in the query
        // below, so one set of lines covers both tables.
        const BalanceColumns &c = BalanceColumns::of(side);
        MessageSpy msgs;
        auto screen = screenFor(side);
        screen->show();
        setText(screen.get(), c.code, "K1");
        setText(screen.get(), c.name, "京华");
        setText(screen.get(), c.amount, "1000");
        child<QDateEdit>(screen.get(), "fsrq")->setDate(QDate(2023, 12, 31));
        setText(screen.get(), "bz", "旧帐");
        click(screen.get(), "Btn_save");
        // A successful save is silent; a message at this point would mean that the entry was
        // refused.
        QVERIFY(msgs.shown.isEmpty());
        SqlQuery q;
        q.run(QStringLiteral("SELECT %1, %2, %3, fsrq, bz, sqje, SOFT_ZFDMC FROM %4").arg(c.code, c.nameJm, c.amount, c.table));
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("K1"));
        // The initials are derived from the name on saving: 京华 gives JH, though the test never
        // enters them.
        QCOMPARE(q.text(1), QString("JH"));
        QCOMPARE(q.dec(2), Decimal(1000));
        QCOMPARE(q.text(3), QString("2023-12-31"));
        QCOMPARE(q.text(4), QString("旧帐"));
        // sqje starts at the full amount, here 1000, and settleOnce() finds it at zero after the
        // settlement.
        QCOMPARE(q.dec(5), Decimal(1000));
        QCOMPARE(q.text(6), kShop);
        QCOMPARE(names(screen.get(), side), QStringList{"京华"});
        QCOMPARE(textOf(screen.get(), c.name), QString());
        QCOMPARE(child<QDateEdit>(screen.get(), "fsrq")->date(), kToday);
    }

    // Each row breaks a single rule, so exactly one message is expected. An empty amount counts as
    // zero and gets the same message as "0", while "5-" is reported as not being a number.
    void entryRefusals_data()
    {
        QTest::addColumn<BalanceSide>("side");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("receivable, no name") << BalanceSide::Receivable << "" << "5" << "[客户名称]不能为空!";
        QTest::newRow("receivable, zero") << BalanceSide::Receivable << "京华" << "0" << "[应收帐款]不能为零!";
        QTest::newRow("payable, no name") << BalanceSide::Payable << "" << "5" << "[供应商名称]不能为空!";
        QTest::newRow("payable, empty amount") << BalanceSide::Payable << "京华" << "" << "[应付帐款]不能为零!";
        QTest::newRow("payable, amount no number") << BalanceSide::Payable << "京华" << "5-" << "[应付帐款]只能输入数字!";
    }
    void entryRefusals()
    {
        QFETCH(BalanceSide, side);
        QFETCH(QString, name);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        const BalanceColumns &c = BalanceColumns::of(side);
        MessageSpy msgs;
        auto screen = screenFor(side);
        screen->show();
        setText(screen.get(), c.name, name);
        setText(screen.get(), c.amount, amount);
        click(screen.get(), "Btn_save");
        QCOMPARE(msgs.texts(), QStringList{message});
        QCOMPARE(rows(c.table), 0);
        // After a refusal the entry keeps what was typed so that it can be corrected; entry()
        // shows that a successful save empties it.
        QCOMPARE(textOf(screen.get(), c.name), name);
    }

    // 1000 with a discount of 50: 950 received, the item leaves the list of
    // open items; found again by the search, a second settlement is refused.
    void settleOnce_data() { sides_data(); }
    void settleOnce()
    {
        QFETCH(BalanceSide, side);
        const BalanceColumns &c = BalanceColumns::of(side);
        const qint64 id = addItem(side, "京华", Decimal(1000));
        addItem(side, "张三", Decimal(20));
        MessageSpy msgs;
        ModalSpy modal;
        auto screen = screenFor(side);
        screen->show();
        QCOMPARE(names(screen.get(), side), QStringList({"张三", "京华"})); // open items, newest first
        // The list has the newest item first, so 京华, which was stored before 张三, is in row 1.
        gridOf(screen.get())->setCurrentRow(1);
        QString received;
        // The script has to be queued before the click, because the settlement dialog runs inside
        // the click on BtnOK and the test continues only after it has ended.
        modal.script << [&](QWidget *w) {
            w->show();
            // The dialog must open with the full amount and the name of the logged-in user. qFatal
            // stands in for QVERIFY, whose bare return does not compile in a lambda that returns
            // an int.
            if (textOf(w, c.amount) != "1000.00" || textOf(w, c.settledBy) != "店长")
                qFatal("settlement not preset");
            setText(w, "yhje", "50");
            // Read before Btn_save is clicked, so this checks that typing the discount
            // recalculates the received amount at once: 1000 - 50 = 950.
            received = textOf(w, c.settled);
            click(w, "Btn_save");
            return 1;
        };
        click(screen.get(), "BtnOK");
        QCOMPARE(received, QString("950.00"));
        // The question counts as answered with yes, since no answer was queued in msgs;
        // confirmWithoutTicks() queues false where it needs a no.
        QCOMPARE(msgs.texts(), QStringList{OpeningBalanceTexts_question(side)});
        SqlQuery q;
        q.run(QStringLiteral("SELECT yhje, %1, %2, %3, sqje FROM %4 WHERE id = ?").arg(c.settled, c.settleDate, c.settledBy, c.table),
              {id});
        QVERIFY(q.next());
        QCOMPARE(q.dec(0), Decimal(50));
        QCOMPARE(q.dec(1), Decimal(950));
        QCOMPARE(q.text(2), QString("2024-03-15"));
        QCOMPARE(q.text(3), QString("店长"));
        // Nothing stays open: the received 950 and the discount of 50 together cover the 1000, so
        // sqje is zero and the item drops out of the list of open items.
        QCOMPARE(q.dec(4), Decimal());
        QCOMPARE(names(screen.get(), side), QStringList{"张三"});

        // The search finds settled items too; settling again is refused.
        modal.script << [](QWidget *w) {
            w->show();
            click(w, "Btn_cx");
            return static_cast<QDialog *>(w)->result();
        };
        click(screen.get(), "BtnSearch");
        // The search result runs from the oldest to the newest, the reverse of the list of open
        // items, so the settled 京华 is now in row 0.
        QCOMPARE(names(screen.get(), side), QStringList({"京华", "张三"}));
        gridOf(screen.get())->setCurrentRow(0);
        modal.script << [&](QWidget *w) {
            w->show();
            setText(w, "yhje", "0");
            click(w, "Btn_save");
            return 0;
        };
        // Drops the question of the first settlement, so that the comparison below sees the
        // messages of the second attempt alone.
        msgs.shown.clear();
        click(screen.get(), "BtnOK");
        const QString refused = side == BalanceSide::Receivable ? "该笔期初应收款己结款,不能再次结款!"
                                                                : "该笔期初应付款己付款,不能再次付款!";
        // The question still comes first; the refusal follows only when the settlement is to be
        // stored.
        QCOMPARE(msgs.texts(), QStringList({OpeningBalanceTexts_question(side), refused}));
        // With no discount the second attempt would have stored 1000, so 950 shows that the first
        // settlement was not overwritten.
        QCOMPARE(Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(c.settled, c.table), {id})),
                 Decimal(950));
        // The same refusal comes without any dialog, so the rule is kept in OpeningBalanceOps and
        // not just on the screen.
        QCOMPARE(int(OpeningBalanceOps::settle(side, id, Decimal(), kToday, "x")), int(OpeningBalanceOps::Result::AlreadySettled));
    }

    // Another workstation initialises the side after the screen opened: save,
    // edit and delete are refused in their transactions; settling still works.
    void flagSetElsewhere_data() { sides_data(); }
    void flagSetElsewhere()
    {
        QFETCH(BalanceSide, side);
        const BalanceColumns &c = BalanceColumns::of(side);
        const qint64 id = addItem(side, "京华", Decimal(300));
        MessageSpy msgs;
        ModalSpy modal;
        auto screen = screenFor(side);
        screen->show();
        // The button must be usable at first; otherwise the refusals below would not show that the
        // flag is read again at the time of writing.
        QVERIFY(enabled(screen.get(), "Btn_save"));
        {
            // The block ends ws before the screen is used again. The flag is written with plain
            // SQL over its connection, so the parameters this process holds in memory are not
            // changed, as with a real second workstation.
            Workstation ws("init_b", m_db->locator());
            // The shop may have several parameter rows, so the update picks the one with the
            // highest id.
            Sql::exec(QStringLiteral("UPDATE SJWH003 SET %1 = 'Y' WHERE id = (SELECT MAX(id) FROM SJWH003 WHERE SOFT_ZFDMC = ?)")
                          .arg(side == BalanceSide::Receivable ? "csh_ysk" : "csh_yfk"),
                      {kShop}, ws.name());
        }
        const QString refused = OpeningBalanceOps::messageFor(side, OpeningBalanceOps::Result::Initialised);
        setText(screen.get(), c.name, "张三");
        setText(screen.get(), c.amount, "5");
        click(screen.get(), "Btn_save");
        QCOMPARE(msgs.texts(), QStringList{refused});
        // The refused save also brings the screen up to date: the button that was usable before is
        // now off.
        QVERIFY(!enabled(screen.get(), "Btn_save"));
        // The edit dialog still opens after the flag is set; the refusal comes when Btn_xg tries
        // to store the new amount.
        modal.script << [&](QWidget *w) {
            w->show();
            setText(w, c.amount, "400");
            click(w, "Btn_xg");
            return 0;
        };
        click(screen.get(), "BtnEdit");
        click(screen.get(), "BtnDelete");
        // In order: the refused save, the refused edit, the question before the deletion, and the
        // refused deletion. The deletion is refused only after the user has agreed to it.
        QCOMPARE(msgs.texts(), QStringList({refused, refused, "您确定要删除此条记录吗？", refused}));
        QCOMPARE(rows(c.table), 1);
        // Still 300 and not the 400 typed in the edit dialog, so the refused edit wrote nothing.
        QCOMPARE(OpeningBalanceOps::load(side, id).amount, Decimal(300));
        QCOMPARE(int(OpeningBalanceOps::settle(side, id, Decimal(), kToday, "x")), int(OpeningBalanceOps::Result::Saved));
    }

    // Initialised before the screen opened: save, edit and delete are off,
    // settling is on.
    void initialisedScreen()
    {
        setParameter("csh_ysk", "Y");
        TForm_jcda_qcyskdj screen;
        screen.show();
        QVERIFY(!enabled(&screen, "Btn_save"));
        QVERIFY(!enabled(&screen, "BtnEdit"));
        QVERIFY(!enabled(&screen, "BtnDelete"));
        QVERIFY(enabled(&screen, "BtnOK"));
        // Each side has its own flag: csh_ysk closes the receivables, while the payables still
        // take entries.
        TForm_jcda_qcyfkdj payables;
        payables.show();
        QVERIFY(enabled(&payables, "Btn_save"));
    }

    // Editing without a change keeps the date; the settlement stays.
    void editKeepsDateAndSettlement()
    {
        // The date differs from the fixed today, so an edit that put the current date into fsrq
        // would be noticed.
        const qint64 id = addItem(BalanceSide::Receivable, "京华", Decimal(100), QDate(2023, 6, 1));
        OpeningBalanceOps::settle(BalanceSide::Receivable, id, Decimal(10), kToday, "店长");
        MessageSpy msgs;
        ModalSpy modal;
        TForm_jcda_qcyskdj screen;
        screen.show();
        // The settled item is missing from the list of open items that the screen starts with, so
        // it has to be searched for before it can be selected and edited.
        modal.script << [](QWidget *w) {
            w->show();
            click(w, "Btn_cx");
            return static_cast<QDialog *>(w)->result();
        };
        click(&screen, "BtnSearch");
        gridOf(&screen)->setCurrentRow(0);
        modal.script << [](QWidget *w) {
            // Makes sure the script is working in the edit dialog and not in another one that
            // BtnEdit might open.
            if (w->windowTitle() != "期初应收款[修改]")
                qFatal("not the edit dialog");
            w->show();
            setText(w, "bz", "改");
            click(w, "Btn_xg");
            return 1;
        };
        click(&screen, "BtnEdit");
        SqlQuery q;
        q.run("SELECT fsrq, bz, ssje, jkrq FROM JCDA005 WHERE id = ?", {id});
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("2023-06-01"));
        QCOMPARE(q.text(1), QString("改"));
        // 100 less the discount of 10 from the settlement above; changing the remark must leave
        // this and the settlement date alone.
        QCOMPARE(q.dec(2), Decimal(90));
        QCOMPARE(q.text(3), QString("2024-03-15"));
        QVERIFY(msgs.shown.isEmpty());
    }

    // The exact name of an archived customer fills the customer data; one
    // more character empties it.
    void partyData()
    {
        PartyRow p;
        p.mc = "京华";
        p.xm = "老王";
        p.dh = "555";
        p.dz = "北京路1号";
        PR_KHGL001(p);
        TForm_jcda_qcyskdj screen;
        screen.show();
        // Setting the name is enough to trigger the lookup; no button is clicked. The name is
        // compared with mc of the archived customer.
        setText(&screen, "khmc", "京华");
        QCOMPARE(textOf(&screen, "lxr"), QString("老王"));
        QCOMPARE(textOf(&screen, "dh"), QString("555"));
        QCOMPARE(textOf(&screen, "gsdz"), QString("北京路1号"));
        QCOMPARE(textOf(&screen, "khbm"), QString()); // the code is not filled
        // The lookup wants the whole name: 京华x matches no customer, and the data of 京华 must not
        // stay beside a name it does not belong to.
        setText(&screen, "khmc", "京华x");
        QCOMPARE(textOf(&screen, "lxr"), QString());
        QCOMPARE(textOf(&screen, "dh"), QString());
    }

    // Only the second date ticked: the items that arose up to that day,
    // settled ones included.
    void searchUpToADay()
    {
        addItem(BalanceSide::Payable, "甲", Decimal(1), QDate(2024, 1, 10));
        const qint64 b = addItem(BalanceSide::Payable, "乙", Decimal(2), QDate(2024, 2, 10));
        addItem(BalanceSide::Payable, "丙", Decimal(3), QDate(2024, 3, 10));
        // Settles 乙 with no discount. It is also dated exactly on the day searched for, so finding
        // it shows that settled items are included and that the last day counts.
        OpeningBalanceOps::settle(BalanceSide::Payable, b, Decimal(), kToday, "x");
        ModalSpy modal;
        TForm_jcda_qcyfkdj screen;
        screen.show();
        modal.script << [](QWidget *w) {
            w->show();
            // The first date stays unticked, which leaves the period open at its start: 甲 of 10
            // January is found, and 丙 of 10 March is too late.
            auto *second = child<DateCheckEdit>(w, "rq2");
            second->setDate(QDate(2024, 2, 10));
            second->setChecked(true);
            click(w, "Btn_cx");
            return static_cast<QDialog *>(w)->result();
        };
        click(&screen, "BtnSearch");
        QCOMPARE(names(&screen, BalanceSide::Payable), QStringList({"甲", "乙"}));
    }

    void deleteLogs_data() { sides_data(); }
    void deleteLogs()
    {
        QFETCH(BalanceSide, side);
        addItem(side, "京华", Decimal(1));
        addItem(side, "张三", Decimal(1));
        MessageSpy msgs;
        auto screen = screenFor(side);
        screen->show();
        gridOf(screen.get())->setCurrentRow(1); // 京华, the older one
        click(screen.get(), "BtnDelete");
        QCOMPARE(names(screen.get(), side), QStringList{"张三"});
        // init() emptied the log table, so the row read here was written during this test. The
        // text names the deleted party and uses the wording of its side.
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005").toString(),
                 side == BalanceSide::Receivable ? QString("删除期初应收款,客户名称为[京华]") : QString("删除期初应付款,供应商名称为[京华]"));
    }

    void rightsAndDoubleClick()
    {
        // Stored before the change of user, so that the list has a row 0 to activate below.
        addItem(BalanceSide::Receivable, "京华", Decimal(1));
        loginAs("会计", "acc");
        ModalSpy modal;
        TForm_jcda_qcyskdj screen;
        screen.show();
        for (const char *b : {"BtnSearch", "BtnOK", "BtnEdit", "BtnDelete", "BtnXls", "BtnPrint", "Btn_save"})
            QVERIFY2(!enabled(&screen, b), b);
        // Sends the signal of a double click directly. The disabled buttons do not stop it, so the
        // screen has to check the right itself and open no dialog.
        emit gridOf(&screen)->rowActivated(0);
        QVERIFY(modal.shown.isEmpty());
        // The login belongs to the process and init() does not set it again, so the later tests
        // depend on the full rights being restored here.
        loginAs("店长", "boss");
    }

    void printsTheList()
    {
        addItem(BalanceSide::Receivable, "京华", Decimal(1000));
        QList<RenderedReport> printed;
        // Takes the report in place of a printer and reports success, so the test needs no device
        // and can look at the rendered content.
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            printed << r;
            return true;
        });
        TForm_jcda_qcyskdj screen;
        screen.show();
        click(&screen, "BtnPrint");
        QCOMPARE(printed.size(), 1);
        // Joined into one string so that the checks do not depend on where in the report a text
        // stands.
        const QString all = printed.first().texts(0).join('|');
        QVERIFY(all.contains("京华"));
        QVERIFY(all.contains("期初应收款清单"));
    }

    // ---- data initialisation ------------------------------------------------

    // A database without a parameter row for the shop: the ticked flags and
    // the date are stored in a new row, with their log, and the opening
    // screens then refuse entries.
    void initialiseFreshDatabase()
    {
        Sql::exec("DELETE FROM SJWH003");
        // Deleting the row does not touch the values already held in memory, so they are emptied
        // too; otherwise the dialog could still see the N set by init().
        SystemParameters().csh_kc = SystemParameters().csh_ysk = SystemParameters().csh_yfk = QString();
        MessageSpy msgs;
        TForm_jcda_qcsjcsh dlg;
        dlg.show();
        QCOMPARE(child<QDateEdit>(&dlg, "D_ksjzrq")->date(), kToday);
        child<QCheckBox>(&dlg, "C_qckc")->setChecked(true);
        child<QCheckBox>(&dlg, "C_qcyfk")->setChecked(true);
        child<QDateEdit>(&dlg, "D_ksjzrq")->setDate(QDate(2024, 1, 1));
        click(&dlg, "Btn_ok");
        QCOMPARE(msgs.texts(), QStringList({"您确认执行期初数据初始化吗？", "期初数据初始化成功！"}));
        SqlQuery q;
        q.run("SELECT csh_kc, csh_ysk, csh_yfk, csh_jzrq, SOFT_ZFDMC FROM SJWH003");
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("Y"));
        // The box that was not ticked is stored as N and not left empty, although the row is new.
        QCOMPARE(q.text(1), QString("N"));
        QCOMPARE(q.text(2), QString("Y"));
        QCOMPARE(q.text(3), QString("2024-01-01"));
        QCOMPARE(q.text(4), kShop);
        // The flags and the date share one row; a row for each ticked box would fail here.
        QVERIFY(!q.next());
        QCOMPARE(SystemParameters().csh_kc, QString("Y"));
        QCOMPARE(SystemParameters().csh_yfk, QString("Y"));
        q.run("SELECT ms, cz FROM SJWH005 ORDER BY id");
        QStringList logs;
        while (q.next())
            logs << q.text(0) + "/" + q.text(1);
        // One log line for each ticked box, stock before payables, and none for the receivables,
        // which were left out.
        QCOMPARE(logs, QStringList({"执行[期初库存]初始数据/初始数据", "执行[期初应付款]初始数据/初始数据"}));
        QVERIFY(OpeningFlagsOps::isInitialised(OpeningKind::Stock));
        OpeningBalance item;
        item.name = "京华";
        item.amount = Decimal(1);
        // The two calls use the same item, so the different results come from the flags alone:
        // payables are closed, receivables still open.
        QCOMPARE(int(OpeningBalanceOps::add(BalanceSide::Payable, item)), int(OpeningBalanceOps::Result::Initialised));
        QCOMPARE(int(OpeningBalanceOps::add(BalanceSide::Receivable, item)), int(OpeningBalanceOps::Result::Saved));

        // Shown again: the set boxes are off, the other one usable, today's date.
        TForm_jcda_qcsjcsh again;
        again.show();
        QVERIFY(!child<QCheckBox>(&again, "C_qckc")->isEnabled());
        QVERIFY(child<QCheckBox>(&again, "C_qcysk")->isEnabled());
        QVERIFY(!child<QCheckBox>(&again, "C_qcyfk")->isEnabled());
        QVERIFY(enabled(&again, "Btn_ok"));
        // The stored date is 2024-01-01, yet today is offered as long as one box can still be
        // ticked; allDone() covers the case where the stored date is shown.
        QCOMPARE(child<QDateEdit>(&again, "D_ksjzrq")->date(), kToday);
        setParameter("csh_kc", "N");
        setParameter("csh_yfk", "N");
    }

    // All three done: the stored date is shown and nothing can be confirmed.
    void allDone()
    {
        setParameter("csh_kc", "Y");
        setParameter("csh_ysk", "Y");
        setParameter("csh_yfk", "Y");
        setParameter("csh_jzrq", "2024-01-01");
        TForm_jcda_qcsjcsh dlg;
        dlg.show();
        QVERIFY(!enabled(&dlg, "Btn_ok"));
        QVERIFY(!enabled(&dlg, "D_ksjzrq"));
        QCOMPARE(child<QDateEdit>(&dlg, "D_ksjzrq")->date(), QDate(2024, 1, 1));
    }

    // No box ticked: nothing changes, the success message all the same; No
    // to the question changes nothing and says nothing more.
    void confirmWithoutTicks()
    {
        // Counted before the dialog is used, so that the comparison at the end shows whether
        // either click wrote a log line.
        const int logs = rows("SJWH005");
        MessageSpy msgs;
        // Answers the first question with no. Nothing is queued for the second one, which
        // therefore goes through as yes.
        msgs.answers << false;
        TForm_jcda_qcsjcsh dlg;
        dlg.show();
        child<QCheckBox>(&dlg, "C_qcysk")->setChecked(true);
        click(&dlg, "Btn_ok");
        // Answering no leaves the dialog open, so the same one can be used for the second attempt.
        QVERIFY(dlg.isVisible());
        // Unticked so that the confirmed run has nothing to set; with the box still ticked csh_ysk
        // would become Y and the check below would fail.
        child<QCheckBox>(&dlg, "C_qcysk")->setChecked(false);
        click(&dlg, "Btn_ok");
        QCOMPARE(msgs.texts(), QStringList({"您确认执行期初数据初始化吗？", "您确认执行期初数据初始化吗？", "期初数据初始化成功！"}));
        QCOMPARE(Sql::scalar("SELECT csh_ysk FROM SJWH003 WHERE SOFT_ZFDMC = ?", {kShop}).toString(), QString("N"));
        QCOMPARE(rows("SJWH005"), logs);
    }

private:
    // Declared under private and not under private slots, so Qt Test does not take it for a test.
    // The texts are written out here, so a change of wording in the program makes settleOnce()
    // fail.
    static QString OpeningBalanceTexts_question(BalanceSide side)
    {
        return side == BalanceSide::Receivable ? QStringLiteral("您确定要结款吗?") : QStringLiteral("您确定要付款吗?");
    }
};

// The screens are widgets and need a QApplication, which QTEST_MAIN creates when Qt Widgets is in
// use; QTEST_GUILESS_MAIN would not do.
QTEST_MAIN(TestOpeningBalances)
#include "tst_opening_balances.moc"
