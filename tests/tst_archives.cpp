// The parts catalogue, the employees, the customers and the suppliers: their
// searches, dialogs, prepayment top-ups, hand-over of a new party to a
// document screen, deletion with its log, printing, and the name
// registrations of sales and purchasing between two workstations, driven
// offscreen and checked in the database.
#include "TestSupport.h"

#include "masterdata/EmployeeOps.h"
#include "masterdata/PartCatalogueOps.h"
#include "masterdata/PartyOps.h"
#include "masterdata/PartyTarget.h"
#include "masterdata/TForm_jcda_pjzldy.h"
#include "masterdata/TForm_jcda_pjzldy_add.h"
#include "masterdata/TForm_jcda_ygzldy.h"
#include "masterdata/TForm_jcda_ygzldy_add.h"
#include "masterdata/TForm_khgl_gysda.h"
#include "masterdata/TForm_khgl_gysda_add.h"
#include "masterdata/TForm_khgl_khda.h"
#include "masterdata/TForm_khgl_khda_add.h"
#include "report/ReportPrinter.h"
#include "report/ReportRenderer.h"
#include "core/common/LoginContext.h"
#include "core/common/ShortCodes.h"
#include "core/data/Db.h"
#include "core/data/Transaction.h"
#include "toolkit/Export.h"
#include "toolkit/ListGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

using namespace TestSupport;

namespace {

// Shop name that the tests expect in SOFT_ZFDMC. Rows written with plain SQL and the registration
// calls pass it themselves, while rows saved through a dialog must pick it up from the login, as
// catalogueAddKeepsDialogOpen checks.
const QString kShop = QStringLiteral("MORVIX");
// Every right is written with a star before it and an at sign after it, and commas between. The
// second user in initTestCase gets just three of them, so a right added to the archive screens
// belongs in this list too, or the tests that run as 店长 find its button switched off.
const QString kAllRights = QStringLiteral("*qx21@,*qx22@,*qx23@,*qx24@,*qx25@,*qx31@,*qx32@,*qx33@,*qx34@,*qx35@,"
                                          "*qx265@,*qx266@,*qx267@,*qx268@,*qx269@,*qx600@,"
                                          "*qx271@,*qx272@,*qx273@,*qx274@,*qx275@");

void setText(QWidget *w, const QString &name, const QString &text) { setInput(w, name, text); }
void click(QWidget *w, const QString &name) { clickButton(w, name); }

// The values of one column of the grid, top to bottom.
QStringList shown(const ListGrid *grid, const QString &field)
{
    // Reads the texts through the list model, so the result has the order of the rows on screen.
    // Callers that don't test the order sort it first.
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->listModel()->text(r, field);
    return out;
}

// Stores a customer without going through the dialog and returns the id that PR_KHGL001 puts into
// the row it is given. The Wubi initials are not set here, yet the search rows look customers up
// by them.
qint64 addCustomer(const QString &name, const QString &code = QString(), const Decimal &yck = Decimal())
{
    PartyRow p;
    p.mc = name;
    p.mc_jm = PinyinInitials(name);
    p.bm = code;
    p.yck = yck;
    PR_KHGL001(p);
    return p.id;
}

// Supplier counterpart of addCustomer. It takes no prepayment, which is why search() needs a small
// adapter to call both helpers in the same way.
qint64 addSupplier(const QString &name, const QString &code = QString())
{
    PartyRow p;
    p.mc = name;
    p.mc_jm = PinyinInitials(name);
    p.bm = code;
    PR_KHGL002(p);
    return p.id;
}

// Asks the database, not a dialog or a list, so a test can tell an amount that is merely displayed
// from one that has been stored.
Decimal storedYck(qint64 id) { return Decimal::fromVariant(Sql::scalar("SELECT yck FROM KHGL001 WHERE id = ?", {id})); }
// A table name can't be bound as a parameter, so it is pasted into the statement. Pass only fixed
// table names here.
int rows(const QString &table) { return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }


// A sales screen as the sales order will be: the name box, the customer pick
// grid, the held customer values and the interface.
class SalesScreenDouble : public QWidget, public CustomerTarget {
public:
    // The object names are what connects this double to the code under test: WritePartyIntoScreen
    // is given "khmc" and "GridEh_kh" as names, not pointers. Renaming a widget here without
    // changing the call below breaks the hand-over. The widgets are children of the screen and are
    // deleted with it.
    SalesScreenDouble()
    {
        auto *l = new QVBoxLayout(this);
        khmc = new QLineEdit(this);
        khmc->setObjectName("khmc");
        grid = new QWidget(this);
        grid->setObjectName("GridEh_kh");
        l->addWidget(khmc);
        l->addWidget(grid);
    }
    // Counts the calls and keeps a copy of the values, so the test can check both that the
    // hand-over happened exactly once and that fields with no box on this screen, such as the
    // initials and the telephone, arrived.
    void receiveCustomer(const PartyPick &c) override
    {
        ++received;
        held = c;
        WritePartyIntoScreen(this, "khmc", "GridEh_kh", c);
    }
    QLineEdit *khmc;
    QWidget *grid;
    int received = 0;
    PartyPick held;
};

// A purchase screen as the goods receipt will be.
class PurchaseScreenDouble : public QWidget, public SupplierTarget {
public:
    PurchaseScreenDouble()
    {
        auto *l = new QVBoxLayout(this);
        gysmc = new QLineEdit(this);
        gysmc->setObjectName("gysmc");
        grid = new QWidget(this);
        grid->setObjectName("GridEh_gys");
        l->addWidget(gysmc);
        l->addWidget(grid);
    }
    // Same contract as receiveCustomer, with the supplier's box and grid names.
    void receiveSupplier(const PartyPick &s) override
    {
        ++received;
        held = s;
        WritePartyIntoScreen(this, "gysmc", "GridEh_gys", s);
    }
    QLineEdit *gysmc;
    QWidget *grid;
    int received = 0;
    PartyPick held;
};

// Builds the list screen for the key used in the data tables, owned by the caller through the
// common base class. Any key other than the first three gives the supplier list, so a misspelt key
// in a data row tests suppliers without complaint.
std::unique_ptr<ArchiveListScreen> makeList(const QString &which)
{
    if (which == "pjzldy")
        return std::make_unique<TForm_jcda_pjzldy>();
    if (which == "ygzldy")
        return std::make_unique<TForm_jcda_ygzldy>();
    if (which == "khda")
        return std::make_unique<TForm_khgl_khda>();
    return std::make_unique<TForm_khgl_gysda>();
}

} // namespace

// One database serves the whole class. Parameters, users and Wubi codes are set once, while the
// archive tables and the log are emptied before each test and each data row, so a test finds only
// the rows it stored itself. A test that changes a parameter has to put it back.
class TestArchives : public QObject {
    Q_OBJECT
    std::unique_ptr<FreshDatabase> m_db;

private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        // Both users are added before the first login. 店长 holds every right in kAllRights; 店员
        // holds three and serves the test of disabled buttons.
        addUser({"店长", "boss", kAllRights});
        addUser({"店员", "x", "*qx21@,*qx265@,*qx271@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
        // "J" makes exact search the default mode. Tests that search without touching the radio
        // buttons, such as the printing and export ones, rely on it.
        setParameter("jqmhsz", "J");
        // The Wubi initials take the first letter of each character's code: 张 XTAY and 三 DGGG give
        // XD, 京 YIU and 华 WXFJ give YW. The tests expect these two results throughout, so changing
        // a code here changes them.
        useWubiCodes({{"张", "XTAY"}, {"三", "DGGG"}, {"京", "YIU"}, {"华", "WXFJ"}});
    }
    void cleanupTestCase()
    {
        m_db.reset();
        // The codes came from the database that has just been dropped, so the cached copy is
        // discarded along with it.
        InvalidateWubiCache();
    }
    void init()
    {
        // Runs before each data row as well as each test. SJWH005 is emptied too, which lets the
        // deletion tests read the log without first sorting out entries from earlier tests.
        for (const char *table : {"JCDA001", "JCDA004", "KHGL001", "KHGL002", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }
    void cleanup()
    {
        // Runs even when a check has failed. The handler set in printsCurrentSearch refers to a
        // local list of that function, so it must not outlive the test; the login is restored
        // because rightsGateButtonsAndDoubleClick switches to 店员.
        ReportPrinter::setOutputHandler({});
        loginAs("店长", "boss");
    }

    // ---- searches -------------------------------------------------------

    void search_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        // Parts: code, name or its pinyin initials, model.
        QTest::newRow("part code exact") << "pjzldy" << true << "pjbm" << "JY-01" << QStringList{"机油滤清器"};
        // Exact mode compares the whole code: JY is only the beginning of JY-01, so nothing is
        // found.
        QTest::newRow("part code exact is whole") << "pjzldy" << true << "pjbm" << "JY" << QStringList{};
        // Fuzzy mode looks for the text anywhere and ignores case, so jy finds JY-01.
        QTest::newRow("part code fuzzy, any case") << "pjzldy" << false << "pjbm" << "jy" << QStringList{"机油滤清器"};
        QTest::newRow("part name exact") << "pjzldy" << true << "pjmc" << "空气滤清器" << QStringList{"空气滤清器"};
        QTest::newRow("part pinyin exact") << "pjzldy" << true << "pjmc" << "jylqq" << QStringList{"机油滤清器"};
        QTest::newRow("part name fuzzy") << "pjzldy" << false << "pjmc" << "滤清" << QStringList{"机油滤清器", "空气滤清器"};
        QTest::newRow("part model fuzzy") << "pjzldy" << false << "cx" << "桑塔" << QStringList{"空气滤清器"};
        // Employees: number, name or its pinyin initials, category.
        QTest::newRow("employee number exact") << "ygzldy" << true << "ygbh" << "E02" << QStringList{"李四"};
        QTest::newRow("employee number fuzzy") << "ygzldy" << false << "ygbh" << "e0" << QStringList{"张三", "李四"};
        QTest::newRow("employee pinyin exact") << "ygzldy" << true << "ygxm" << "ZS" << QStringList{"张三"};
        // The letter s is the second initial of both ZS and LS, so a fuzzy match must not be tied
        // to the start of the initials.
        QTest::newRow("employee pinyin fuzzy") << "ygzldy" << false << "ygxm" << "s" << QStringList{"张三", "李四"};
        // Customers and suppliers: name, pinyin or Wubi initials, code, telephone.
        QTest::newRow("customer Wubi exact") << "khda" << true << "mc" << "XD" << QStringList{"张三"};
        // Only the Wubi initials YW contain a y. The pinyin initials JH and ZS and the other Wubi
        // initials XD do not, so this row fails if the fuzzy search leaves the Wubi column out.
        QTest::newRow("customer Wubi fuzzy") << "khda" << false << "mc" << "y" << QStringList{"京华"};
        QTest::newRow("customer pinyin exact") << "khda" << true << "mc" << "jh" << QStringList{"京华"};
        QTest::newRow("customer code exact") << "khda" << true << "bm" << "K1" << QStringList{"张三"};
        QTest::newRow("customer code fuzzy") << "khda" << false << "bm" << "k" << QStringList{"京华", "张三"};
        QTest::newRow("customer telephone fuzzy") << "khda" << false << "dh" << "555" << QStringList{"京华"};
        QTest::newRow("supplier Wubi exact") << "gysda" << true << "mc" << "YW" << QStringList{"京华"};
        // Counterpart to the Wubi rows: z occurs in the pinyin initials ZS but in neither XD, JH
        // nor YW.
        QTest::newRow("supplier pinyin fuzzy") << "gysda" << false << "mc" << "z" << QStringList{"张三"};
        // A part of a name is no exact match, so 张 does not find 张三.
        QTest::newRow("supplier name exact") << "gysda" << true << "mc" << "张" << QStringList{};
        QTest::newRow("supplier code exact") << "gysda" << true << "bm" << "G2" << QStringList{"京华"};
    }
    void search()
    {
        QFETCH(QString, screen);
        QFETCH(bool, exact);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QStringList, found);

        // Fills all four archives whichever screen the row names. That keeps the data table simple
        // and also shows that a list displays rows from its own archive only.
        PartRow a;
        a.pjbm = "JY-01";
        a.pjmc = "机油滤清器";
        a.pjmc_jm = PinyinInitials(a.pjmc);
        a.cx = "捷达";
        PR_JCDA001(a);
        PartRow b;
        b.pjbm = "KQ-02";
        b.pjmc = "空气滤清器";
        b.pjmc_jm = PinyinInitials(b.pjmc);
        b.cx = "桑塔纳";
        PR_JCDA001(b);
        EmployeeRow e1;
        e1.ygxm = "张三";
        e1.ygxm_jm = "ZS";
        e1.ygbh = "E01";
        EmployeeOps::save(e1);
        EmployeeRow e2;
        e2.ygxm = "李四";
        e2.ygxm_jm = "LS";
        e2.ygbh = "E02";
        EmployeeOps::save(e2);
        // The plus sign turns the lambda into a plain function pointer, giving both entries of the
        // braced list the same type, without which the loop would not compile. Default arguments
        // are lost through a pointer, so the zero prepayment is passed explicitly.
        for (auto add : {addCustomer, +[](const QString &n, const QString &c, const Decimal &) { return addSupplier(n, c); }}) {
            add("张三", "K1", Decimal());
            add("京华", "K2", Decimal());
        }
        // Both archives were filled with the same codes. Giving the supplier 京华 the code G2 makes
        // the supplier code row depend on KHGL002 alone.
        Sql::exec("UPDATE KHGL002 SET bm = 'G2' WHERE mc = '京华'");
        Sql::exec("UPDATE KHGL001 SET dh = '0555-1234' WHERE mc = '京华'");

        auto list = makeList(screen);
        list->FormShow();
        // R_jq is the exact mode and R_mh the fuzzy one. Setting the button after FormShow
        // matters, because FormShow chooses the default from jqmhsz and would undo an earlier
        // choice.
        child<QRadioButton>(list.get(), exact ? "R_jq" : "R_mh")->setChecked(true);
        setText(list.get(), box, text);
        click(list.get(), "Btn_cx");
        const QString nameField = screen == "pjzldy" ? "pjmc" : screen == "ygzldy" ? "ygxm" : "mc";
        QStringList names = shown(list->grid(), nameField);
        // Both sides are sorted because these rows test which records are found, not their order.
        names.sort();
        found.sort();
        QCOMPARE(names, found);
    }

    // The default search mode follows jqmhsz; the list is empty until searched.
    void searchModeAndEmptyStart()
    {
        addCustomer("张三");
        TForm_khgl_khda list;
        list.FormShow();
        QVERIFY(child<QRadioButton>(&list, "R_jq")->isChecked());
        QVERIFY(!list.grid()->isOpen() || list.grid()->isEmpty());
        setParameter("jqmhsz", "M");
        // Showing the same screen a second time must read the parameter again, not keep the mode
        // chosen at the first showing.
        list.FormShow();
        QVERIFY(child<QRadioButton>(&list, "R_mh")->isChecked());
        // init() does not reset parameters, so the exact mode is put back here for the tests that
        // follow.
        setParameter("jqmhsz", "J");
        // With all boxes empty the search applies no filter and lists the one stored customer,
        // which the footer then counts as 1 under the code column.
        click(&list, "Btn_cx");
        QCOMPARE(list.grid()->footerText("bm"), QString("1"));
        QCOMPARE(list.grid()->footerText(0), QString("合计"));
    }

    // ---- parts catalogue -------------------------------------------------

    // Adding keeps the dialog open and empty; the list, not searched before,
    // shows the shop's parts; the initials and the model's initials are stored.
    void catalogueAddKeepsDialogOpen()
    {
        MessageSpy msgs;
        ModalSpy modal;
        TForm_jcda_pjzldy list;
        list.FormShow();
        bool stayedOpen = false;
        QString codeAfter;
        // ModalSpy runs this function in place of the dialog's own event loop, and the returned
        // number stands for the dialog's result. The dialog has to be shown by hand, otherwise
        // isVisible() would be false before the save and stayedOpen would prove nothing.
        modal.script << [&](QWidget *w) {
            w->show();
            setText(w, "pjbm", "JY-01");
            setText(w, "pjmc", "张三");
            // QVERIFY can't be used inside this function: on failure it executes a return without
            // a value, which does not fit a function returning int. qFatal stops the run instead.
            if (child<QLineEdit>(w, "pjmc_jm")->text() != "ZS" || child<QLineEdit>(w, "pjmc_wbjm")->text() != "XD")
                qFatal("initials do not follow the name");
            setText(w, "cx", "自定车型");
            setText(w, "ckjj", "12.5");
            click(w, "Btn_qd");
            stayedOpen = w->isVisible();
            codeAfter = child<QLineEdit>(w, "pjbm")->text();
            // An empty part is stored too, with zero prices.
            click(w, "Btn_qd");
            // Zero is the rejected result. The list must still show both new parts afterwards, so
            // its refresh can't depend on the dialog having been accepted.
            return 0;
        };
        click(&list, "BtnNew");
        QVERIFY(stayedOpen);
        QCOMPARE(codeAfter, QString());
        QVERIFY(msgs.shown.isEmpty());
        QCOMPARE(rows("JCDA001"), 2);
        SqlQuery q;
        q.run("SELECT pjmc_jm, pjmc_wbjm, cx, cx_jm, ckjj, cksj, SOFT_ZFDMC, sys_Name FROM JCDA001 WHERE pjbm = 'JY-01'");
        QVERIFY(q.next());
        QCOMPARE(q.text("pjmc_wbjm"), QString("XD"));
        QCOMPARE(q.text("cx"), QString("自定车型"));
        QCOMPARE(q.text("cx_jm"), PinyinInitials("自定车型"));
        QCOMPARE(q.dec("ckjj"), Decimal::fromString("12.5"));
        // The price box for cksj was never filled, and an empty amount is stored as zero.
        QCOMPARE(q.dec("cksj"), Decimal());
        QCOMPARE(q.text("SOFT_ZFDMC"), kShop);
        QCOMPARE(list.grid()->rowCount(), 2);
    }

    // A price that is no number is refused naming its box; nothing is stored.
    void amountThatIsNoNumber_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        QTest::newRow("part") << "pjzldy" << "zdsj" << "[最低售价]只能输入数字!";
        QTest::newRow("employee") << "ygzldy" << "jbf" << "[加班费]只能输入数字!";
        QTest::newRow("customer") << "khda" << "xyed" << "[信用额度]只能输入数字!";
    }
    void amountThatIsNoNumber()
    {
        QFETCH(QString, screen);
        QFETCH(QString, box);
        QFETCH(QString, message);
        MessageSpy msgs;
        std::unique_ptr<QDialog> dlg;
        QString save;
        // The save button is called Btn_qd, RzBitBtn1 or Btn_save depending on the dialog, so its
        // name is chosen together with the dialog.
        if (screen == "pjzldy") {
            dlg = std::make_unique<TForm_jcda_pjzldy_add>();
            save = "Btn_qd";
        } else if (screen == "ygzldy") {
            dlg = std::make_unique<TForm_jcda_ygzldy_add>();
            save = "RzBitBtn1";
        } else {
            dlg = std::make_unique<TForm_khgl_khda_add>();
            save = "Btn_save";
        }
        dlg->show();
        setText(dlg.get(), screen == "ygzldy" ? "ygxm" : screen == "pjzldy" ? "pjmc" : "mc", "张三");
        setText(dlg.get(), box, "1,2-"); // the box's own keys would not let this in
        click(dlg.get(), save);
        QCOMPARE(msgs.texts(), QStringList{message});
        QVERIFY(dlg->isVisible());
        // The three tables are added up so one check serves every row: none may hold anything
        // after the refusal. After the corrected save the sum must be exactly 1.
        QCOMPARE(rows("JCDA001") + rows("JCDA004") + rows("KHGL001"), 0);
        // Emptied, the amount is zero and the save goes through.
        setText(dlg.get(), box, "");
        click(dlg.get(), save);
        QCOMPARE(rows("JCDA001") + rows("JCDA004") + rows("KHGL001"), 1);
    }

    // Edit and delete act on the row the user chose; the log names it.
    void catalogueEditAndDeleteChosenRow()
    {
        for (const char *name : {"甲件", "乙件", "丙件"}) {
            PartRow p;
            p.pjmc = name;
            PR_JCDA001(p);
        }
        MessageSpy msgs;
        ModalSpy modal;
        TForm_jcda_pjzldy list;
        list.FormShow();
        child<QRadioButton>(&list, "R_mh")->setChecked(true);
        setText(&list, "pjmc", "件");
        click(&list, "Btn_cx");
        // The last of three rows is chosen on purpose: code that acted on the first row, or on the
        // newest record, would be caught. The name is read from the grid, so the test does not
        // depend on how the list is sorted.
        const int last = list.grid()->rowCount() - 1;
        const QString lastName = list.grid()->listModel()->text(last, "pjmc");
        list.grid()->setCurrentRow(last);
        QString caption, loaded;
        modal.script << [&](QWidget *w) {
            caption = w->windowTitle();
            loaded = child<QLineEdit>(w, "pjmc")->text();
            w->show();
            setText(w, "bz", "改过");
            click(w, "Btn_qd");
            // One is the accepted result, as the dialog would give after a successful edit.
            return 1;
        };
        click(&list, "BtnEdit");
        QCOMPARE(caption, QString("配件属性定义[修改]"));
        QCOMPARE(loaded, lastName);
        QCOMPARE(Sql::scalar("SELECT bz FROM JCDA001 WHERE pjmc = ?", {lastName}).toString(), QString("改过"));
        QCOMPARE(list.grid()->text("pjmc"), lastName); // still chosen after the refresh

        click(&list, "BtnDelete");
        QCOMPARE(rows("JCDA001"), 2);
        QVERIFY(!Sql::scalar("SELECT id FROM JCDA001 WHERE pjmc = ?", {lastName}).isValid());
        // Takes the newest entry only, so the check holds whether or not the edit above left an
        // entry of its own.
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005 ORDER BY id DESC LIMIT 1").toString(),
                 "删除配件资料,配件名称为[" + lastName + "]");
    }

    // A part deleted by another workstation while its dialog was open: the
    // save says so and adds nothing.
    void editOfVanishedRow()
    {
        PartRow p;
        p.pjmc = "甲件";
        PR_JCDA001(p);
        MessageSpy msgs;
        TForm_jcda_pjzldy_add dlg;
        dlg.setRecordId(p.id);
        dlg.show();
        // The row disappears after the dialog has loaded it, so the save starts with a valid id
        // that no longer matches anything. It must notice this and must not fall back to inserting
        // a new part.
        Sql::exec("DELETE FROM JCDA001");
        click(&dlg, "Btn_qd");
        QCOMPARE(msgs.texts(), QStringList{"该记录已被删除,不能修改!"});
        QCOMPARE(rows("JCDA001"), 0);
    }

    // Without the edit right the button is off and a double click does nothing.
    void rightsGateButtonsAndDoubleClick()
    {
        addCustomer("张三");
        // The login changes before the screens are created, so they see the reduced rights from
        // the start.
        loginAs("店员", "x");
        ModalSpy modal;
        TForm_khgl_khda list;
        list.FormShow();
        QVERIFY(child<QPushButton>(&list, "BtnNew")->isEnabled());
        QVERIFY(!child<QPushButton>(&list, "BtnEdit")->isEnabled());
        QVERIFY(!child<QPushButton>(&list, "BtnDel")->isEnabled());
        QVERIFY(!child<QPushButton>(&list, "BtnPr")->isEnabled());
        click(&list, "Btn_cx");
        // The search before this puts a row in the grid, so there is something to open. Emitting
        // the signal directly avoids the disabled button and tests that the double click checks
        // the right itself.
        emit list.grid()->rowActivated(0);
        QVERIFY(modal.shown.isEmpty());
        TForm_khgl_khda_add dlg;
        QVERIFY(!child<QToolButton>(&dlg, "SBu_add")->isEnabled());
    }

    // ---- employees -------------------------------------------------------

    void employeeRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("stored");
        // The last column counts the whole table, including the 张三 saved beforehand: 1 means the
        // input was refused, 2 that it was added.
        QTest::newRow("empty") << "" << "[员工姓名]不能为空!" << 1;
        QTest::newRow("taken") << "张三" << "[员工姓名]己存在,请重新输入!" << 1;
        // Two blanks are accepted as an employee's name, unlike in the party registrations, where
        // a blank name counts as no name at all.
        QTest::newRow("blanks are a name") << "  " << "" << 2;
    }
    void employeeRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(int, stored);
        EmployeeRow e;
        e.ygxm = "张三";
        EmployeeOps::save(e);
        MessageSpy msgs;
        TForm_jcda_ygzldy_add dlg;
        dlg.show();
        setText(&dlg, "ygxm", name);
        setText(&dlg, "ygbh", "E9");
        click(&dlg, "RzBitBtn1");
        QCOMPARE(msgs.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        // Holds for all rows: after a refusal the dialog waits for a correction, and after a
        // successful addition it stays open for the next employee. Only an edit closes it, as the
        // next test checks.
        QVERIFY(dlg.isVisible());
        QCOMPARE(rows("JCDA004"), stored);
        if (!message.isEmpty())
            QCOMPARE(child<QLineEdit>(&dlg, "ygbh")->text(), QString("E9")); // the inputs stay
    }

    // Editing keeps the own name; the salesman tick and the pay are stored.
    void employeeEditKeepsOwnName()
    {
        EmployeeRow e;
        e.ygxm = "张三";
        EmployeeOps::save(e);
        MessageSpy msgs;
        TForm_jcda_ygzldy_add dlg;
        dlg.setRecordId(e.id);
        // Giving the dialog an id switches it to editing. The save below then meets the employee's
        // own name in the table and must not take it for a duplicate.
        QCOMPARE(dlg.windowTitle(), QString("员工资料定义[修改]"));
        dlg.show();
        child<QCheckBox>(&dlg, "ywy_bs")->setChecked(true);
        setText(&dlg, "jbgz", "3000");
        setText(&dlg, "kcfy", "200.5");
        click(&dlg, "RzBitBtn1");
        QVERIFY(msgs.shown.isEmpty());
        QVERIFY(!dlg.isVisible());
        SqlQuery q;
        q.run("SELECT ywy_bs, jbgz, yfje FROM JCDA004 WHERE id = ?", {e.id});
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("1"));
        QCOMPARE(q.dec(1), Decimal(3000));
        // yfje is never typed in; it is derived on saving. With jbgz 3000, kcfy 200.5 and the
        // other amounts empty, it comes to 3000 - 200.5 = 2799.5.
        QCOMPARE(q.dec(2), Decimal::fromString("2799.5"));
    }

    // Another workstation stores the same name while this save waits: the
    // unique key (or the lock) finds it, and the dialog says "己存在" instead
    // of failing.
    void employeeDuplicateFromAnotherWorkstation()
    {
        std::promise<void> inserted;
        std::thread other([&] {
            // The second workstation has a connection of its own, made and used inside this
            // thread, since a Qt database connection may only be used in the thread that created
            // it. It is declared before the transaction and so is destroyed after it.
            Workstation ws("emp_b", m_db->locator());
            Transaction tx(ws.name());
            Sql::exec("INSERT INTO JCDA004 (ygxm, SOFT_ZFDMC) VALUES (?, ?)", {"王五", kShop}, ws.name());
            // Signals that the row is written but not yet committed. The pause that follows keeps
            // the transaction open long enough for the main thread's save to run into it.
            inserted.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            tx.commit();
        });
        inserted.get_future().wait();
        EmployeeRow e;
        e.ygxm = "王五";
        // Starts with the value the test must not end with, so a result left unassigned would fail
        // the comparison.
        EmployeeOps::SaveResult result = EmployeeOps::SaveResult::Saved;
        try {
            result = EmployeeOps::save(e);
        } catch (...) {
            // The thread has to be joined before the exception leaves this function: destroying a
            // std::thread that is still joinable ends the whole program.
            other.join();
            throw;
        }
        other.join();
        QCOMPARE(int(result), int(EmployeeOps::SaveResult::Duplicate));
        QCOMPARE(rows("JCDA004"), 1);
    }

    // Deletes the employee on row 0, expected to be 张三, who was saved first, and checks that 李四
    // stays listed and the log names the right person. The party lists put the newest record on
    // top instead.
    void employeeDeleteLogs()
    {
        EmployeeRow a;
        a.ygxm = "张三";
        EmployeeOps::save(a);
        EmployeeRow b;
        b.ygxm = "李四";
        EmployeeOps::save(b);
        MessageSpy msgs;
        TForm_jcda_ygzldy list;
        list.FormShow();
        click(&list, "Btn_cx");
        list.grid()->setCurrentRow(0);
        click(&list, "BtnDelete");
        QCOMPARE(shown(list.grid(), "ygxm"), QStringList{"李四"});
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005").toString(), QString("删除员工资料,员工姓名为[张三]"));
    }

    // ---- customers: prepayment --------------------------------------------

    void topUp_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("storedBeforeSave"); // "-" for a new customer
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("storedAfterSave");
        QTest::addColumn<QStringList>("messages");
        // A new customer has no row to update, so both top-ups add up in the box only, 100 + 100 =
        // 200, and reach the database with the save.
        QTest::newRow("new, twice 100") << false << QStringList{"100", "100"} << "-" << "200.00" << "200" << QStringList{};
        // For an existing customer the top-up is stored at once: 120 + 50 = 170 before the save.
        // The save must leave it at 170 and not add the 50 again.
        QTest::newRow("existing 120 + 50") << true << QStringList{"50"} << "170" << "170.00" << "170" << QStringList{};
        // A negative amount is allowed and lowers the prepayment: 120 - 20.5 = 99.5.
        QTest::newRow("existing lowered") << true << QStringList{"-20.5"} << "99.5" << "99.50" << "99.5" << QStringList{};
        QTest::newRow("letters") << true << QStringList{"abc"} << "120" << "120.00" << "120"
                                 << QStringList{"输入格式不正确，只能输入数字！"};
        // The refused second answer must not disturb the first: the box keeps 10.00.
        QTest::newRow("letters on a new one") << false << QStringList{"10", "1a"} << "-" << "10.00" << "10"
                                              << QStringList{"输入格式不正确，只能输入数字！"};
        // An empty answer makes the script below reject the prompt, which changes nothing and
        // shows no message.
        QTest::newRow("cancelled") << true << QStringList{""} << "120" << "120.00" << "120" << QStringList{};
    }
    void topUp()
    {
        QFETCH(bool, existing);
        QFETCH(QStringList, answers);
        QFETCH(QString, storedBeforeSave);
        QFETCH(QString, box);
        QFETCH(QString, storedAfterSave);
        QFETCH(QStringList, messages);
        // Id 0 stands for a customer not stored yet; setRecordId below then leaves the dialog in
        // its adding mode.
        const qint64 id = existing ? addCustomer("张三", "K1", Decimal(120)) : 0;
        MessageSpy msgs;
        ModalSpy modal;
        for (const QString &answer : answers) {
            // One script is queued for each expected prompt and they are used up in order, one per
            // click on the top-up button. The title and label are checked so that a different
            // dialog can't consume an answer unnoticed.
            modal.script << [answer](QWidget *w) {
                auto *prompt = qobject_cast<QInputDialog *>(w);
                if (!prompt || prompt->windowTitle() != "追加预存款" || prompt->labelText() != "请输入本次追加的预存款金额：")
                    qFatal("not the top-up prompt");
                prompt->setTextValue(answer);
                return answer.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted);
            };
        }
        TForm_khgl_khda_add dlg;
        dlg.setRecordId(id);
        dlg.show();
        if (!existing)
            setText(&dlg, "mc", "新客户");
        for (int i = 0; i < answers.size(); ++i)
            click(&dlg, "SBu_add");
        QCOMPARE(msgs.texts(), messages);
        QCOMPARE(child<QLineEdit>(&dlg, "yck")->text(), box);
        if (existing)
            QCOMPARE(storedYck(id), Decimal::fromString(storedBeforeSave));
        else
            QCOMPARE(rows("KHGL001"), 0);
        click(&dlg, "Btn_save");
        const qint64 saved = existing ? id : Sql::scalar("SELECT id FROM KHGL001").toLongLong();
        QCOMPARE(storedYck(saved), Decimal::fromString(storedAfterSave));
    }

    // A receivables settlement on another workstation lowers the prepayment
    // while the dialog is open: saving the dialog keeps that change.
    void prepaymentChangedElsewhereSurvivesSave()
    {
        const qint64 id = addCustomer("张三", "K1", Decimal(120));
        TForm_khgl_khda_add dlg;
        dlg.setRecordId(id);
        dlg.show();
        {
            // The block ends the second workstation before the dialog saves, so its change is in
            // place and its connection no longer in use.
            Workstation ws("settle_b", m_db->locator());
            Sql::exec("UPDATE KHGL001 SET yck = yck - 70 WHERE id = ?", {id}, ws.name());
        }
        setText(&dlg, "dh", "13800001111");
        click(&dlg, "Btn_save");
        QCOMPARE(Sql::scalar("SELECT dh FROM KHGL001 WHERE id = ?", {id}).toString(), QString("13800001111"));
        // 120 - 70 = 50. Had the save written back the amount loaded when the dialog opened, this
        // would be 120 again.
        QCOMPARE(storedYck(id), Decimal(50));
    }

    // A top-up from the list's dialog shows at once in the list.
    void topUpRefreshesList()
    {
        addCustomer("张三", "K1", Decimal(10));
        ModalSpy modal;
        TForm_khgl_khda list;
        list.FormShow();
        click(&list, "Btn_cx");
        // The scripts are nested: this one runs as the edit dialog, and its click on the top-up
        // button opens the prompt answered by the second script. The outer dialog must therefore
        // be queued first.
        modal.script << [&](QWidget *w) {
            w->show();
            click(w, "SBu_add");
            // The edit dialog is left without saving, yet the list must show 10 + 5 = 15, because
            // the top-up has already been stored.
            return 0;
        };
        modal.script << [](QWidget *w) {
            qobject_cast<QInputDialog *>(w)->setTextValue("5");
            return int(QDialog::Accepted);
        };
        click(&list, "BtnEdit");
        QCOMPARE(list.grid()->dec("yck"), Decimal(15));
    }

    // ---- customers and suppliers: dialogs ----------------------------------

    // Flags are stored with their words; editing shows them ticked; unticked
    // they are stored empty.
    void partyFlags()
    {
        MessageSpy msgs;
        TForm_khgl_khda_add dlg;
        dlg.show();
        setText(&dlg, "mc", "张三");
        child<QCheckBox>(&dlg, "tzwl_bs")->setChecked(true);
        child<QCheckBox>(&dlg, "xyed_bs")->setChecked(true);
        child<QCheckBox>(&dlg, "khgys_bs")->setChecked(true);
        setText(&dlg, "xyed", "5000");
        click(&dlg, "Btn_save");
        SqlQuery q;
        q.run("SELECT id, tzwl_bs, xyed_bs, khgys_bs, xyed, mc_wbjm FROM KHGL001");
        QVERIFY(q.next());
        // Two flags are stored as words, and khgys_bs as "1". The words are compared character for
        // character, so their spelling, with 己 as the first character, has to stay as it is for
        // existing rows to be recognised.
        QCOMPARE(q.text(1), QString("己停止"));
        QCOMPARE(q.text(2), QString("己启用"));
        QCOMPARE(q.text(3), QString("1"));
        QCOMPARE(q.dec(4), Decimal(5000));
        // Only the name was typed; its Wubi initials must have been derived along the way.
        QCOMPARE(q.text(5), QString("XD"));

        const qint64 id = addSupplier("京华");
        Sql::exec("UPDATE KHGL002 SET tzwl_bs = '己停止' WHERE id = ?", {id});
        TForm_khgl_gysda_add sup;
        sup.setRecordId(id);
        sup.show();
        QVERIFY(child<QCheckBox>(&sup, "tzwl_bs")->isChecked());
        child<QCheckBox>(&sup, "tzwl_bs")->setChecked(false);
        click(&sup, "RzBitBtn1");
        // QString treats null and empty as equal, so this accepts either an empty text or NULL in
        // the column.
        QCOMPARE(Sql::scalar("SELECT tzwl_bs FROM KHGL002 WHERE id = ?", {id}).toString(), QString());
        QVERIFY(msgs.shown.isEmpty());
    }

    // A customer added from the sales order and a supplier added from the
    // goods receipt go into the screen that opened the dialog, which closes
    // without a message.
    void handOverToDocumentScreen()
    {
        MessageSpy msgs;
        // The screen is declared before the dialog and so outlives it, as the dialog keeps a
        // pointer to it. It is shown first because a grid on a hidden screen is never visible, and
        // the later check that the pick grid was closed would pass for nothing.
        SalesScreenDouble sales;
        sales.show();
        TForm_khgl_khda_add customer;
        customer.setOpener(TForm_khgl_khda_add::Opener::SalesOrder, &sales);
        customer.show();
        setText(&customer, "mc", "张三");
        setText(&customer, "bm", "K7");
        setText(&customer, "xm", "小张");
        setText(&customer, "dh", "555");
        click(&customer, "Btn_save");
        QCOMPARE(sales.received, 1);
        QCOMPARE(sales.khmc->text(), QString("张三"));
        QVERIFY(!sales.grid->isVisible());
        // The initials were not typed by the test; the document screen needs them along with the
        // name and gets them from the dialog.
        QCOMPARE(sales.held.mc_jm, QString("ZS"));
        QCOMPARE(sales.held.mc_wbjm, QString("XD"));
        QCOMPARE(sales.held.xm, QString("小张"));
        QCOMPARE(sales.held.dh, QString("555"));
        QCOMPARE(sales.held.bm, QString("K7"));
        // With a document screen as opener the dialog closes after one save, unlike the parts
        // dialog opened from its list.
        QVERIFY(!customer.isVisible());

        PurchaseScreenDouble receipt;
        receipt.show();
        TForm_khgl_gysda_add supplier;
        supplier.setOpener(TForm_khgl_gysda_add::Opener::GoodsReceipt, &receipt);
        supplier.show();
        setText(&supplier, "mc", "京华");
        click(&supplier, "RzBitBtn1");
        QCOMPARE(receipt.gysmc->text(), QString("京华"));
        QCOMPARE(receipt.held.mc_wbjm, QString("YW"));
        QVERIFY(!receipt.grid->isVisible());
        QVERIFY(!supplier.isVisible());
        QVERIFY(msgs.shown.isEmpty());
        QCOMPARE(rows("KHGL001"), 1);
        QCOMPARE(rows("KHGL002"), 1);
    }

    // An opener that names a document screen without handing it over stores
    // nothing.
    void handOverWithoutScreenStoresNothing()
    {
        MessageSpy msgs;
        TForm_khgl_gysda_add supplier;
        // The second argument is left out, so the dialog knows which kind of screen opened it but
        // has none to hand the supplier to.
        supplier.setOpener(TForm_khgl_gysda_add::Opener::PurchaseOrder);
        supplier.show();
        setText(&supplier, "mc", "京华");
        click(&supplier, "RzBitBtn1");
        // Only the number of messages is checked, not the wording. The dialog stays open with
        // nothing stored, so the input is not lost.
        QCOMPARE(msgs.shown.size(), 1);
        QCOMPARE(rows("KHGL002"), 0);
        QVERIFY(supplier.isVisible());
    }

    // Deleting from either list logs the deleted party's name.
    void partyDeleteLogs_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("log");
        QTest::newRow("customer") << "khda" << "BtnDel" << "删除客户档案中客户名称为[京华]的记录";
        QTest::newRow("supplier") << "gysda" << "BtnDelete" << "删除供应商档案中供应商名称为[京华]的记录";
    }
    void partyDeleteLogs()
    {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QFETCH(QString, log);
        // 京华 is stored last, which puts it on top of the newest-first list and makes it the row
        // that gets deleted.
        for (const char *n : {"张三", "京华"}) {
            if (screen == "khda")
                addCustomer(n);
            else
                addSupplier(n);
        }
        MessageSpy msgs;
        auto list = makeList(screen);
        list->FormShow();
        click(list.get(), "Btn_cx");
        // Newest first: 京华 on top; choose it, then let the list move.
        list->grid()->setCurrentRow(0);
        click(list.get(), button);
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005").toString(), log);
        QCOMPARE(shown(list->grid(), "mc"), QStringList{"张三"});
    }

    // The printed list is the current search, with the list's title.
    void printsCurrentSearch_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("customers") << "khda" << "BtnPr" << "客户清单";
        QTest::newRow("suppliers") << "gysda" << "BtnPrint" << "供应商清单";
        // An empty title means that the test does not check one for this list.
        QTest::newRow("parts") << "pjzldy" << "BtnPrint" << "";
        QTest::newRow("employees") << "ygzldy" << "BtnPrint" << "";
    }
    void printsCurrentSearch()
    {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QFETCH(QString, title);
        // Both names go into all four archives, so each screen has one record that matches the
        // search and one that must be missing from the print.
        for (const char *n : {"张三", "京华"}) {
            addCustomer(n);
            addSupplier(n);
            PartRow p;
            p.pjmc = n;
            p.pjmc_jm = PinyinInitials(n);
            PR_JCDA001(p);
            EmployeeRow e;
            e.ygxm = n;
            e.ygxm_jm = PinyinInitials(n);
            EmployeeOps::save(e);
        }
        QList<RenderedReport> printed;
        // Takes the finished report in place of a printer and answers true, as a successful print
        // would. cleanup() removes it again.
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            printed << r;
            return true;
        });
        auto list = makeList(screen);
        list->FormShow();
        click(list.get(), button); // nothing searched: nothing printed
        QVERIFY(printed.isEmpty());
        const QString box = screen == "pjzldy" ? "pjmc" : screen == "ygzldy" ? "ygxm" : "mc";
        // The default mode is exact, and the pinyin initials ZS belong to 张三 alone, so one row is
        // listed and 京华 must not be printed.
        setText(list.get(), box, "ZS");
        click(list.get(), "Btn_cx");
        QCOMPARE(list->grid()->rowCount(), 1);
        click(list.get(), button);
        QCOMPARE(printed.size(), 1);
        const QStringList texts = printed.first().texts(0);
        QVERIFY(texts.contains("张三"));
        QVERIFY(!texts.contains("京华"));
        if (!title.isEmpty())
            QVERIFY(texts.join('|').contains(title));
    }

    // Export writes the rows of the current search with the shown columns.
    void exportsTheList()
    {
        addSupplier("张三", "G1");
        addSupplier("京华", "G2");
        MessageSpy msgs;
        FileSpy files;
        const QString path = dataFolder() + "/suppliers.csv";
        files.answers << path;
        // The file dialog returns the chosen filter as text. Splitting the list at Qt's separator
        // and indexing it with the format works only while the filters stand in the same order as
        // the values of ExportFormat.
        files.filterAnswers << ExportFileFilter().split(";;").at(int(ExportFormat::Csv));
        TForm_khgl_gysda list;
        list.FormShow();
        setText(&list, "bm", "G2");
        click(&list, "Btn_cx");
        click(&list, "BtnXls");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Decoding as UTF-8 is part of the test: a file written in another encoding would not
        // contain the Chinese heading and name.
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.contains("供应商名称"));
        QVERIFY(text.contains("京华"));
        QVERIFY(!text.contains("张三"));
    }

    // ---- registrations between workstations --------------------------------

    void registrationFromTwoWorkstations_data()
    {
        QTest::addColumn<bool>("customer");
        QTest::newRow("PR_KHGL001_XS") << true;
        QTest::newRow("PR_KHGL002_RK") << false;
    }
    // Workstation B registers the name and holds its transaction open while
    // this one registers the same name: this one waits, then finds the name,
    // so the archive holds it once.
    void registrationFromTwoWorkstations()
    {
        QFETCH(bool, customer);
        // Both workstations make the same call with the same values and differ only in the
        // connection, so neither the row nor the outcome can depend on who supplied what.
        auto registerOn = [customer](const QString &conn) {
            return customer ? PR_KHGL001_XS("京华", "JH", "YW", kShop, "u1", "店长", conn)
                            : PR_KHGL002_RK("京华", "JH", "YW", kShop, "u1", "店长", conn);
        };
        std::promise<void> registered;
        // Written by the other thread and read only after join(), which makes the value visible
        // here without a lock. NoName is the start value because neither side may end with it.
        PartyRegistration onB = PartyRegistration::NoName;
        std::thread other([&] {
            // Each data row uses its own connection name, so the second run does not meet the name
            // of the first.
            Workstation ws(customer ? "reg_b1" : "reg_b2", m_db->locator());
            Transaction tx(ws.name());
            onB = registerOn(ws.name());
            registered.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            tx.commit();
        });
        registered.get_future().wait();
        PartyRegistration onA = PartyRegistration::NoName;
        try {
            // Runs while B's row is still uncommitted. A check for the name followed by an insert
            // would not be enough here, since the check could miss B's row; the call has to wait
            // for B and then look.
            onA = registerOn(Db::kConn);
        } catch (...) {
            // As in the employee test, the thread must be joined before the exception is passed
            // on.
            other.join();
            throw;
        }
        other.join();
        QCOMPARE(int(onB), int(PartyRegistration::Inserted));
        QCOMPARE(int(onA), int(PartyRegistration::AlreadyThere));
        const QString table = customer ? "KHGL001" : "KHGL002";
        QCOMPARE(rows(table), 1);
        SqlQuery q;
        q.run(QStringLiteral("SELECT mc_jm, mc_wbjm, SOFT_ZFDMC, sys_Name FROM %1").arg(table));
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("JH"));
        QCOMPARE(q.text(1), QString("YW"));
        QCOMPARE(q.text(2), kShop);
        QCOMPARE(q.text(3), QString("店长"));
    }

    // An existing party is left alone, another shop's name does not count,
    // and a blank name registers nothing.
    void registrationRules()
    {
        const qint64 id = addSupplier("京华", "G1");
        Sql::exec("UPDATE KHGL002 SET dh = '555' WHERE id = ?", {id});
        QCOMPARE(int(PR_KHGL002_RK("京华", "X", "X", kShop, "u", "n")), int(PartyRegistration::AlreadyThere));
        // The existing supplier keeps its initials JH although the call passed X, and its
        // telephone 555. The telephone had to be filled beforehand, because joining a text with
        // NULL in SQL gives NULL.
        QCOMPARE(Sql::scalar("SELECT mc_jm || dh FROM KHGL002 WHERE id = ?", {id}).toString(), QString("JH555"));
        QCOMPARE(int(PR_KHGL002_RK("京华", "JH", "YW", "OTHER", "u", "n")), int(PartyRegistration::Inserted));
        QCOMPARE(int(PR_KHGL002_RK("  ", "", "", kShop, "u", "n")), int(PartyRegistration::NoName));
        QCOMPARE(int(PR_KHGL001_XS("", "", "", kShop, "u", "n")), int(PartyRegistration::NoName));
        // The supplier stored at the start and the one of shop OTHER make 2; the repeated name and
        // the blank one added nothing.
        QCOMPARE(rows("KHGL002"), 2);
        QCOMPARE(rows("KHGL001"), 0);
    }
};

// Creates the application object the widgets need and runs the private slots. The moc file is
// included after it because a Q_OBJECT class defined in a source file needs its generated code
// compiled in the same place.
QTEST_MAIN(TestArchives)
#include "tst_archives.moc"
