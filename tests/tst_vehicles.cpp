// The vehicle archive: the list, the vehicle dialog with its reminders and
// its hand-over to a repair order screen, the member cards of a plate, and
// the plate registration PR_KHGL003_CP, driven offscreen and checked in the
// database.
#include "TestSupport.h"

#include "masterdata/TForm_khgl_clda.h"
#include "masterdata/TForm_khgl_clda_add.h"
#include "masterdata/TForm_khgl_clda_k.h"
#include "masterdata/VehicleOps.h"
#include "masterdata/VehicleTarget.h"
#include "report/ReportPrinter.h"
#include "shell/ScreenRegistry.h"
#include "core/common/LoginContext.h"
#include "core/common/ShortCodes.h"
#include "core/data/Migrations.h"
#include "core/data/PlateGrams.h"
#include "core/data/Transaction.h"
#include "toolkit/ListModel.h"
#include "toolkit/Export.h"
#include "toolkit/ListGrid.h"
#include "toolkit/TForm_search_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSqlRecord>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

using namespace TestSupport;

namespace {

// Runs the vehicle screens against a real database: a test fills tables through VehicleOps or
// plain SQL, works the widgets by object name, and then reads the grid or the tables back. The
// database, the login, two parameters and the Wubi codes are set up once and shared, while the
// business tables are emptied and the clock is set before a test body runs. Modal dialogs are
// driven by scripts queued in ModalSpy before the click that opens them, and MessageSpy collects
// the message texts and supplies the answers. A large part concerns the plate pieces in
// KHGL003_PLATE_GRAM, which database triggers maintain and which are compared with pieces computed
// here.
const QString kAllRights = QStringLiteral("*qx888@,*qx889@,*qx890@,*qx891@,*qx892@,*qx893@");
// The literal dates in the tests are counted from this day, for instance the stored 2024-03-15 and
// its reminder 2024-03-05 in addFromListTwice, so moving it means changing them too.
const QDate kToday(2024, 3, 15);

// Replaces the whole text in one step. Qt emits textChanged for this but not textEdited, so the
// tests that are about typing use QTest::keyClicks instead.
void setText(QWidget *w, const QString &name, const QString &text) { child<QLineEdit>(w, name)->setText(text); }
// Sends press and release through normal event delivery, so the slots connected to the button have
// run by the time this returns.
void click(QWidget *w, const QString &name) { QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton); }

VehicleRow vehicle(const QString &plate, const QString &owner)
{
    // Pinyin initials are filled here because a row passed straight to VehicleOps::save skips the
    // dialog that would otherwise derive them. The id stays as constructed, which makes the save
    // an insert.
    VehicleRow v;
    v.cphm = plate;
    v.cphm_jm = PinyinInitials(plate);
    v.khmc = owner;
    v.khmc_jm = PinyinInitials(owner);
    return v;
}

qint64 store(VehicleRow v)
{
    // save() writes the new id into the row it is given. The parameter is a copy, so the caller's
    // row keeps its old id and has to use the returned one. A failed seed ends the program, since
    // a QVERIFY here would leave only the helper and let the test run on without its data.
    if (VehicleOps::save(v) != VehicleOps::SaveResult::Saved)
        qFatal("vehicle not stored");
    return v.id;
}

// Counts the rows of all shops, not just those of the login.
int vehicleCount() { return Sql::scalar("SELECT COUNT(*) FROM KHGL003").toInt(); }

// The owner names the grid shows, top to bottom.
QStringList ownersShown(const ListGrid *grid)
{
    // Reading through the model by column name keeps the result independent of how the grid's
    // columns are arranged; the order is the one the user would see.
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->listModel()->text(r, "khmc");
    return out;
}

// A repair order screen as the reception sheet and the quick order will
// be: the controls the vehicle is written into, and the interface.
class OrderScreenDouble : public QWidget, public VehicleTarget {
public:
    OrderScreenDouble()
    {
        // The object names are the contract: WriteVehicleIntoControls gets nothing but this widget
        // and the row. Two names differ from the dialog's own, khbh here for khbm there and csyc
        // here for yc there.
        auto *l = new QVBoxLayout(this);
        auto *wxlb = new QComboBox(this);
        wxlb->setObjectName("wxlb");
        l->addWidget(wxlb);
        for (const char *name : {"cphm", "fdjh", "vinh", "dph", "khbh", "khmc", "dh", "lxr", "dz", "yb"}) {
            auto *e = new QLineEdit(this);
            e->setObjectName(name);
            l->addWidget(e);
        }
        for (const char *name : {"cx", "cp", "syxz", "csyc", "cxfl"}) {
            auto *c = new QComboBox(this);
            c->setObjectName(name);
            // An editable box can hold a text that is not among its items. These boxes have no
            // items, so a box that is not editable could not take the vehicle's value.
            c->setEditable(true);
            l->addWidget(c);
        }
    }
    void receiveVehicle(const VehicleRow &v) override
    {
        ++received;
        WriteVehicleIntoControls(this, v);
        // focusWidget() gives the child that was last given the focus within this window, even if
        // the window is not active, so the check also works offscreen. It is null while no child
        // has had the focus.
        focusedOnCategory = focusWidget() && focusWidget()->objectName() == "wxlb";
    }
    int received = 0;
    bool focusedOnCategory = false;
    QString text(const char *name) const
    {
        // The name has to be one created in the constructor; the combo boxes are tried first, then
        // the line edits.
        if (auto *c = findChild<QComboBox *>(name))
            return c->currentText();
        return findChild<QLineEdit *>(name)->text();
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, feeds a slot from the one with
// the same name plus _data, and calls init and cleanup around each data row. The helpers at the
// end are not slots and so are not taken for tests.
class TestVehicles : public QObject {
    Q_OBJECT
private slots:
    // One database for the program; each test starts from empty vehicle,
    // card, log and value-list tables.
    void initTestCase()
    {
        // The order matters: the database must exist before users, parameters and codes are
        // written, and the user must exist before the login.
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", kAllRights});
        // Holds the first of the six rights alone; buttonsFollowRights logs in as this user to see
        // the toolbar switched off.
        addUser({"学徒", "x", "*qx888@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
        // With "J" the list opens with R_jq chosen, which search and searchWhileTyping both check
        // before they go on.
        setParameter("jqmhsz", "J");
        // Characters left out of this table add nothing to Wubi initials. Several expectations
        // rest on that, such as 张三丰 giving the same XD as 张三.
        useWubiCodes({{"张", "XTAY"}, {"三", "DGGG"}, {"京", "YIU"}});
    }
    void cleanupTestCase()
    {
        m_db.reset();
        InvalidateWubiCache();
    }
    void init()
    {
        // Emptying KHGL003 also empties the plate pieces through its delete trigger. Users,
        // parameters and Wubi codes are not in the list and survive from initTestCase.
        for (const char *table : {"KHGL003", "XCMR007", "SJWH005", "WXGL006"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Default dates in the dialog come from this clock, so the expected values hold on
        // whatever day the tests run.
        Clock::setFixed(QDateTime(kToday, QTime(9, 30)));
    }
    void cleanup()
    {
        Clock::clearFixed();
        // Runs after a failed test too. The handler set in printsCurrentSearch refers to a local
        // list of that test, so it must not stay installed once the test has returned.
        ReportPrinter::setOutputHandler({});
    }

    void reminderColumns_data()
    {
        // The first three columns are the reminder as entered, the other four are what should be
        // stored for it.
        QTest::addColumn<bool>("on");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("dateText");
        QTest::addColumn<int>("storedDays");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("remind");
        // An unticked reminder stores neither its date nor its days: 2024-05-01 with 30 days
        // becomes two empty texts, 0 and flag "0".
        QTest::newRow("off") << false << QDate(2024, 5, 1) << 30 << "" << 0 << "0" << "";
        QTest::newRow("zero days") << true << QDate(2024, 5, 1) << 0 << "2024-05-01" << 0 << "1" << "2024-05-01";
        // The reminder day is the date less the days. Five days back from 5 March is 29 February,
        // five more is 24 February.
        QTest::newRow("across a month") << true << QDate(2024, 3, 5) << 10 << "2024-03-05" << 10 << "1" << "2024-02-24";
        QTest::newRow("leap year") << true << QDate(2024, 3, 1) << 1 << "2024-03-01" << 1 << "1" << "2024-02-29";
        // From 15 March 2024 to 15 March 2025 is 365 days, as 29 February 2024 lies before that
        // span.
        QTest::newRow("a year ahead") << true << QDate(2025, 3, 15) << 365 << "2025-03-15" << 365 << "1" << "2024-03-15";
    }
    void reminderColumns()
    {
        QFETCH(bool, on);
        QFETCH(QDate, date);
        QFETCH(int, days);
        const ReminderColumns c = ReminderColumnsOf({on, date, days});
        // QTEST fetches the named column and compares with it, so the expected values need no
        // QFETCH of their own.
        QTEST(c.date, "dateText");
        QTEST(c.days, "storedDays");
        QTEST(c.flag, "flag");
        QTEST(c.remindDate, "remind");
    }

    // "新增" from the list: the initials follow the boxes, the reminders
    // store their four columns, the list shows the vehicle, and a second
    // save of the same values is refused.
    void addFromListTwice()
    {
        MessageSpy msgs;
        ModalSpy modal;
        TForm_khgl_clda list;
        list.FormShow();
        bool stayedOpen = false;
        // Queued before the click on BtnNew, because the dialog runs inside that click. The checks
        // use qFatal since QVERIFY returns without a value, which a lambda returning int cannot
        // do.
        modal.script << [&](QWidget *w) {
            // Without being shown the dialog would report isVisible() as false, and stayedOpen
            // could not tell an open dialog from a closed one.
            w->show();
            // A new vehicle's dates: birthday twenty years back, the rest today, all off.
            auto *sr = child<QWidget>(w, "sr");
            // A reminder is a container holding a date box and a tick box, found by type within
            // it; its days box is a separate widget named with _ts. The expected birthday is
            // 2004-03-15.
            if (sr->findChild<QDateEdit *>()->date() != kToday.addYears(-20) || sr->findChild<QCheckBox *>()->isChecked())
                qFatal("birthday default wrong");
            if (child<QSpinBox>(w, "bxrq_ts")->isEnabled())
                qFatal("days box of an unticked reminder must be off");
            setText(w, "cphm", "京A12345");
            setText(w, "khmc", "张三");
            setText(w, "khbm", "K001");
            setText(w, "dh", "13800001111");
            child<QComboBox>(w, "cx")->setEditText("小轿车");
            child<QWidget>(w, "bxrq")->findChild<QCheckBox *>()->setChecked(true);
            if (!child<QSpinBox>(w, "bxrq_ts")->isEnabled())
                qFatal("ticking a reminder must switch its days box on");
            child<QSpinBox>(w, "bxrq_ts")->setValue(10);
            // After a successful save of a new vehicle opened from the list the dialog stays open
            // for the next one. The second click therefore meets the same owner and plate and is
            // refused.
            click(w, "Btn_save");
            stayedOpen = w->isVisible();
            click(w, "Btn_save");
            return 0;
        };
        click(&list, "BtnNew");
        QCOMPARE(msgs.texts(), QStringList({"数据保存成功!", "[车牌号码]己存在,请重新输入!"}));
        QVERIFY(stayedOpen);
        QCOMPARE(vehicleCount(), 1);

        // The row is read directly from the table, so derived columns that the screen does not
        // show are checked as well.
        SqlQuery q;
        q.run("SELECT cphm_jm, khmc_jm, khmc_wbjm, cphm_wbjm, cx_jm, khbm, bxrq, bxrq_ts, bxrq_bs, bxrq_tx, "
              "sr, sr_ts, sr_bs, sr_tx, ccrq, ccrq_bs, xyed_bs, tzwl, SOFT_ZFDMC, sys_Name FROM KHGL003");
        QVERIFY(q.next());
        QCOMPARE(q.text("cphm_jm"), QString("JA12345"));
        QCOMPARE(q.text("khmc_jm"), QString("ZS"));
        // First letters of the codes XTAY and DGGG. The plate below gives just Y, since of its
        // characters only 京 has a code.
        QCOMPARE(q.text("khmc_wbjm"), QString("XD"));
        QCOMPARE(q.text("cphm_wbjm"), QString("Y"));
        QCOMPARE(q.text("cx_jm"), PinyinInitials("小轿车"));
        QCOMPARE(q.text("khbm"), QString("K001"));
        // The insurance date was ticked but not changed, so it is the clock's day; ten days less
        // gives 2024-03-05 as the day to remind.
        QCOMPARE(q.text("bxrq"), QString("2024-03-15"));
        QCOMPARE(q.integer("bxrq_ts"), 10);
        QCOMPARE(q.text("bxrq_bs"), QString("1"));
        QCOMPARE(q.text("bxrq_tx"), QString("2024-03-05"));
        QCOMPARE(q.text("sr"), QString());
        QCOMPARE(q.integer("sr_ts"), 0);
        QCOMPARE(q.text("sr_bs"), QString("0"));
        QCOMPARE(q.text("sr_tx"), QString());
        QCOMPARE(q.text("ccrq"), QString());
        QCOMPARE(q.text("ccrq_bs"), QString("0"));
        QCOMPARE(q.text("xyed_bs"), QString("0"));
        QCOMPARE(q.text("tzwl"), QString("0"));
        QCOMPARE(q.text("SOFT_ZFDMC"), QString("MORVIX"));
        QCOMPARE(q.text("sys_Name"), QString("店长"));
        // The list, empty before, now shows the shop's vehicles.
        QCOMPARE(ownersShown(list.grid()), QStringList({"张三"}));
        QCOMPARE(list.grid()->footerText("cphm"), QString("1"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("message");
        // All three blank rows fail on content before the pair is looked at; spaces alone count as
        // empty.
        QTest::newRow("empty plate") << "" << "张三" << "[车牌号码]不能为空!";
        QTest::newRow("blank plate") << "   " << "张三" << "[车牌号码]不能为空!";
        QTest::newRow("blank owner") << "京A1" << "  " << "[客户名称]不能为空!";
        // Collides with the row that refusals stores before it opens the dialog; the two have to
        // be kept in step.
        QTest::newRow("pair taken") << "京A1" << "王五" << "[车牌号码]己存在,请重新输入!";
    }
    void refusals()
    {
        QFETCH(QString, plate);
        QFETCH(QString, owner);
        store(vehicle("京A1", "王五"));
        const int before = vehicleCount();
        MessageSpy msgs;
        TForm_khgl_clda_add dlg;
        dlg.show();
        setText(&dlg, "cphm", plate);
        setText(&dlg, "khmc", owner);
        click(&dlg, "Btn_save");
        QTEST(msgs.lastText(), "message");
        // One refusal gives one message, and the dialog stays open below so that the input can be
        // corrected.
        QCOMPARE(msgs.shown.size(), 1);
        QCOMPARE(vehicleCount(), before);
        QVERIFY(dlg.isVisible());
    }

    // The pair is (owner, plate) as typed: another owner of the same plate,
    // or the same texts in another case, are new vehicles.
    void samePlateOtherOwner()
    {
        VehicleRow first = vehicle("京A12345", "张三");
        QCOMPARE(VehicleOps::save(first), VehicleOps::SaveResult::Saved);
        VehicleRow second = vehicle("京A12345", "王五");
        QCOMPARE(VehicleOps::save(second), VehicleOps::SaveResult::Saved);
        VehicleRow lower = vehicle("京a12345", "张三");
        QCOMPARE(VehicleOps::save(lower), VehicleOps::SaveResult::Saved);
        // Editing a row onto another row's pair is refused; onto itself is fine.
        VehicleRow edited = VehicleOps::load(second.id);
        // The second vehicle would get the first one's owner while having the same plate. The
        // refusal must leave the stored row as it was, so it is loaded again instead of trusting
        // the object in memory.
        edited.khmc = "张三";
        QCOMPARE(VehicleOps::save(edited), VehicleOps::SaveResult::Duplicate);
        QCOMPARE(VehicleOps::load(second.id).khmc, QString("王五"));
        VehicleRow same = VehicleOps::load(first.id);
        QCOMPARE(VehicleOps::save(same), VehicleOps::SaveResult::Saved);
        // Three inserts in all; saving the first vehicle again updated its row and added none.
        QCOMPARE(vehicleCount(), 3);
    }

    void search_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QStringList>("owners");
        // Newest first, the reverse of the order in which seedThree stores them. Expected lists
        // with several names follow the same order.
        const QStringList all{"张三丰", "王五", "张三"};
        QTest::newRow("nothing typed") << "" << "" << "" << "" << "" << "" << true << all;
        QTest::newRow("plate exact") << "京A12345" << "" << "" << "" << "" << "" << true << QStringList{"王五", "张三"};
        QTest::newRow("plate initials exact") << "ja12345" << "" << "" << "" << "" << "" << true << QStringList{"王五", "张三"};
        QTest::newRow("plate part exact") << "A123" << "" << "" << "" << "" << "" << true << QStringList{};
        QTest::newRow("plate part fuzzy") << "A123" << "" << "" << "" << "" << "" << false << QStringList{"王五", "张三"};
        QTest::newRow("name exact") << "" << "张三" << "" << "" << "" << "" << true << QStringList{"张三"};
        QTest::newRow("name fuzzy") << "" << "张三" << "" << "" << "" << "" << false << QStringList{"张三丰", "张三"};
        // The initials ZS match whole, in either letter case; 张三丰 has ZSF and is left out until
        // the fuzzy mode in the next row.
        QTest::newRow("name initials exact") << "" << "zs" << "" << "" << "" << "" << true << QStringList{"张三"};
        QTest::newRow("name initials fuzzy") << "" << "ZS" << "" << "" << "" << "" << false << QStringList{"张三丰", "张三"};
        QTest::newRow("code exact") << "" << "" << "K001" << "" << "" << "" << true << QStringList{"张三"};
        // K001 is also the start of K0010, the code of 张三丰, which the exact row above does not
        // find.
        QTest::newRow("code fuzzy") << "" << "" << "K001" << "" << "" << "" << false << QStringList{"张三丰", "张三"};
        QTest::newRow("driver") << "" << "" << "" << "李四" << "" << "" << true << QStringList{"张三丰", "张三"};
        QTest::newRow("phone fuzzy") << "" << "" << "" << "" << "2222" << "" << false << QStringList{"王五"};
        QTest::newRow("model exact") << "" << "" << "" << "" << "" << "小轿车" << true << QStringList{"张三丰", "张三"};
        // The letter A is in the plate of two vehicles, and the owner then narrows them to one.
        QTest::newRow("boxes joined by and") << "A" << "王五" << "" << "" << "" << "" << false << QStringList{"王五"};
        // Were % passed on as a wildcard, all three vehicles would be listed instead of none.
        QTest::newRow("wildcards typed match themselves") << "" << "%" << "" << "" << "" << "" << false << QStringList{};
    }
    void search()
    {
        QFETCH(QString, plate);
        QFETCH(QString, owner);
        QFETCH(QString, code);
        QFETCH(QString, driver);
        QFETCH(QString, phone);
        QFETCH(QString, model);
        QFETCH(bool, exact);
        seedThree();
        TForm_khgl_clda list;
        list.FormShow();
        QVERIFY(child<QRadioButton>(&list, "R_jq")->isChecked()); // jqmhsz "J"
        QVERIFY(!list.grid()->isOpen());                           // empty until the first search
        // The two radio buttons exclude each other, so ticking one selects the mode for the click
        // on Btn_cx.
        child<QRadioButton>(&list, exact ? "R_jq" : "R_mh")->setChecked(true);
        setText(&list, "cphm", plate);
        setText(&list, "khmc", owner);
        setText(&list, "khbm", code);
        setText(&list, "jsy", driver);
        setText(&list, "dh", phone);
        child<QComboBox>(&list, "cx")->setEditText(model);
        click(&list, "Btn_cx");
        QTEST(ownersShown(list.grid()), "owners");
    }

    // The plate drop-downs' source: plate or plate initials contain the
    // text in any letter case, the login's shop only, in plate order. One
    // to three characters come from the plate pieces, which follow every
    // insert, change and delete; longer texts from the contains search.
    void plateSource_data()
    {
        // The expected plates refer to the rows that plateSource inserts. Plate order puts 京
        // before 沪, and % before the digits.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("plates");
        QTest::newRow("one character of the plate") << "Z" << QStringList{"京AZ123", "沪Z0001"};
        QTest::newRow("one letter, lower case") << "z" << QStringList{"京AZ123", "沪Z0001"};
        QTest::newRow("one character of the initials") << "h" << QStringList{"沪Z0001"};
        QTest::newRow("one Chinese character") << "京" << QStringList{"京A%1", "京A12345", "京AZ123"};
        QTest::newRow("two characters") << "12" << QStringList{"京A12345", "京AZ123"};
        QTest::newRow("two of the initials") << "JA" << QStringList{"京A%1", "京A12345", "京AZ123"};
        // ZZ does occur in 京AZZ99, but that vehicle belongs to another shop, so the list is empty.
        QTest::newRow("two, nowhere") << "ZZ" << QStringList{};
        QTest::newRow("a wildcard matches itself") << "%" << QStringList{"京A%1"};
        QTest::newRow("an underscore matches itself") << "_" << QStringList{};
        QTest::newRow("three characters") << "a12" << QStringList{"京A12345"};
        QTest::newRow("three, plate and initials") << "z12" << QStringList{"京AZ123"};
        QTest::newRow("three with a wildcard") << "A%1" << QStringList{"京A%1"};
        // 京A00000 was changed to 京B00000 and then deleted, so a hit would mean that pieces of it
        // were left behind.
        QTest::newRow("three, of a changed plate") << "b00" << QStringList{};
        QTest::newRow("four characters") << "ja12" << QStringList{"京A12345"};
        QTest::newRow("padded") << "  z  " << QStringList{"京AZ123", "沪Z0001"};
        QTest::newRow("blank") << "  " << QStringList{};
    }
    void plateSource()
    {
        QFETCH(QString, typed);
        const QString shop = LoginContext().ShopCode;
        // Goes past VehicleOps on purpose of the check: with plain SQL, it is the table's triggers
        // that have to produce the pieces. The initials are given by hand for the same reason.
        auto add = [&](const char *plate, const char *initials, const QString &inShop) {
            Sql::exec("INSERT INTO KHGL003 (cphm, cphm_jm, khmc, SOFT_ZFDMC) VALUES (?, ?, '车主', ?)",
                      {QString::fromUtf8(plate), QString::fromUtf8(initials), inShop});
        };
        add("京AZ123", "JAZ123", shop);
        add("沪Z0001", "HZ0001", shop);
        add("京A12345", "JA12345", shop);
        add("京A%1", "JA%1", shop);
        add("京AZZ99", "JAZZ99", QStringLiteral("OTHER")); // another shop's
        add("京A00000", "JA00000", shop);
        Sql::exec("UPDATE KHGL003 SET cphm = '京B00000', cphm_jm = 'JB00000' WHERE cphm = '京A00000'");
        Sql::exec("DELETE FROM KHGL003 WHERE cphm = '京B00000'"); // no pieces of it stay
        const ListSource src = VehicleOps::plateSource(typed, "cphm");
        QStringList plates;
        // Blank input yields a source that is not valid and must not be opened; the list of plates
        // then stays empty, as the "blank" row expects.
        if (src.isValid()) {
            ListModel m;
            m.open(src);
            for (int r = 0; r < m.rowCount(); ++r)
                plates << m.text(r, "cphm");
        }
        QTEST(plates, "plates");
        // No piece may point to a vehicle that is gone, which also covers the one deleted above.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KHGL003_PLATE_GRAM g WHERE NOT EXISTS (SELECT 1 FROM KHGL003 v WHERE v.id = g.vehicle_id)")
                     .toInt(),
                 0);
    }

    // A drop-down lists the first kPlateListRows in plate order, from one and
    // from three typed characters alike; a plate changed is found by its new
    // text only.
    void plateSourceFirstRows()
    {
        const QString shop = LoginContext().ShopCode;
        // Twenty more vehicles than a list holds, inserted from 京A9000 downwards, so insertion
        // order is the opposite of plate order and cannot pass for it.
        for (int i = 0; i < VehicleOps::kPlateListRows + 20; ++i)
            Sql::exec("INSERT INTO KHGL003 (cphm, cphm_jm, SOFT_ZFDMC) VALUES (?, ?, ?)",
                      {QStringLiteral("京A%1").arg(9000 - i), QStringLiteral("JA%1").arg(9000 - i), shop});
        // One and two characters match all the vehicles. "ja8" misses only JA9000, which still
        // leaves more than one list.
        for (const QString &typed : {QStringLiteral("a"), QStringLiteral("JA"), QStringLiteral("ja8")}) {
            ListModel m;
            m.open(VehicleOps::plateSource(typed, "cphm"));
            QCOMPARE(m.rowCount(), VehicleOps::kPlateListRows);
            // The lowest number is 8931, and the fiftieth from there is 8980, so these two lines
            // also fix the list length at 50.
            QCOMPARE(m.text(0, "cphm"), QString("京A8931"));
            QCOMPARE(m.text(VehicleOps::kPlateListRows - 1, "cphm"), QString("京A8980"));
        }
        // Only the plate changes; the initials stay JA8931. The new text must be found by one
        // character through the pieces, and the old plate of six characters must no longer be
        // found by the contains search.
        Sql::exec("UPDATE KHGL003 SET cphm = '粤Q1' WHERE cphm = '京A8931'");
        ListModel m;
        m.open(VehicleOps::plateSource("q", "cphm"));
        QCOMPARE(m.rowCount(), 1);
        m.open(VehicleOps::plateSource("京A8931", "cphm"));
        QCOMPARE(m.rowCount(), 0);
        m.open(VehicleOps::plateSource("粤", "cphm"));
        QCOMPARE(m.rowCount(), 1);
    }

    // The plate drop-down lists what "plate or plate initials contain the
    // text, the first kPlateListRows in plate order" finds, whichever way the
    // text is looked up: 1,000 vehicles whose common pieces each match more
    // than a list, some changed and deleted after they were stored, against
    // a plain substring search in SQL.
    void plateSourceMatchesSubstringSearch()
    {
        const QString shop = LoginContext().ShopCode;
        const QStringList provinces{"京", "京", "京", "沪", "粤"}; // initials J, J, J, H, Y
        const QStringList provinceInitials{"J", "J", "J", "H", "Y"};
        // A fills three of five places, so pieces with A are common. Three provinces, three
        // letters and 3 to the power of 5 endings make 2187 different plates, enough for the loop
        // to reach 1000.
        const QString letters = "AAABJ";
        const QString rest = "01Z";
        quint32 seed = 12345;
        auto next = [&](int n) {
            // A small generator with a fixed seed gives the same vehicles on each run, so a
            // failure can be repeated. Unsigned overflow wraps by definition, and the upper bits
            // are taken because the low bits of such a generator repeat quickly. n must be above
            // zero.
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % quint32(n));
        };
        QSet<QString> seen;
        Transaction tx;
        while (seen.size() < 1000) {
            const int p = next(provinces.size());
            QString tail = QString(letters.at(next(letters.size())));
            for (int i = 0; i < 5; ++i)
                tail += rest.at(next(rest.size()));
            const QString plate = provinces.at(p) + tail;
            if (seen.contains(plate))
                continue;
            // The set has grown before its size is used in the insert, so the vehicles numbered
            // 10, 20 up to 1000 go to the other shop, a hundred in all.
            seen.insert(plate);
            Sql::exec("INSERT INTO KHGL003 (cphm, cphm_jm, khmc, SOFT_ZFDMC) VALUES (?, ?, '车主', ?)",
                      {plate, provinceInitials.at(p) + tail, seen.size() % 10 == 0 ? QStringLiteral("OTHER") : shop});
        }
        tx.commit();
        // Changed plates, initials, shops; deleted vehicles.
        Sql::exec("UPDATE KHGL003 SET cphm = REPLACE(cphm, '0', '9') WHERE cphm LIKE '沪%'");
        // Such vehicles can be found by their plate alone. In the plain query a NULL initials
        // column makes its half of the OR unknown, which neither adds nor hides a row.
        Sql::exec("UPDATE KHGL003 SET cphm_jm = NULL WHERE cphm LIKE '%Z1%'");
        Sql::exec("UPDATE KHGL003 SET SOFT_ZFDMC = 'OTHER' WHERE cphm LIKE '粤B1%'");
        Sql::exec("DELETE FROM KHGL003 WHERE cphm LIKE '京B0%'");

        // Both functions look for the text literally and give 0 when it is absent, so % needs no
        // escaping in the reference query.
        const QString position = onPostgres() ? QStringLiteral("strpos(UPPER(%1), UPPER(?)) > 0")
                                              : QStringLiteral("instr(UPPER(%1), UPPER(?)) > 0");
        const QString plain = QStringLiteral("SELECT cphm FROM KHGL003 WHERE SOFT_ZFDMC = ? AND (%1 OR %2) ORDER BY cphm, id")
                                  .arg(position.arg("cphm"), position.arg("cphm_jm"));
        struct Case {
            const char *typed;
            bool overList; // more matches than a list holds
        };
        // The flag pins each case to its side of the list limit. Changing the seed, the alphabets
        // or the updates above may move a case across, and the check in the loop then says so
        // instead of quietly testing less.
        const Case cases[] = {
            {"1", true},    {"j", true},    {"京", true},    {"9", true},     {"Y", true},     {"沪", true},
            {"a1", true},   {"JA", true},   {"京A", true},   {"z0", true},    {"粤B", false},  {"H9", false},
            {"10Z", true},  {"京A1", true}, {"ZZZ", true},   {"z0z", true},   {"ja1", false},  {"QQQ", false},
            {"a1Z", false}, {"jb0", false}, {"%1", false},   {"ja10", false}, {"京A10", false}, {"a1Z01", false},
        };
        for (const Case &c : cases) {
            const QString typed = QString::fromUtf8(c.typed);
            QStringList expected;
            SqlQuery q;
            // The values follow the question marks: the shop, then the typed text once for the
            // plate and once for the initials.
            q.run(plain, {shop, typed, typed});
            while (q.next())
                expected << q.text(0);
            QVERIFY2((expected.size() > VehicleOps::kPlateListRows) == c.overList,
                     qPrintable(QStringLiteral("%1: %2 found").arg(typed).arg(expected.size())));
            // Cut only now, because the check above needs the full number of matches.
            expected = expected.mid(0, VehicleOps::kPlateListRows);
            ListModel m;
            m.open(VehicleOps::plateSource(typed, "cphm"));
            QStringList listed;
            for (int r = 0; r < m.rowCount(); ++r)
                listed << m.text(r, "cphm");
            QVERIFY2(listed == expected, qPrintable(typed + ": " + listed.join(",") + " / " + expected.join(",")));
        }
        // Beyond the typed cases, the whole piece table must agree with the vehicles after the
        // bulk changes.
        QCOMPARE(storedGrams(), expectedGrams());
    }

    // The triggers keep the pieces of every vehicle true through each kind
    // of change: each step is followed by a comparison with the pieces
    // computed here from the vehicles as they are.
    void plateGramsFollowEveryChange()
    {
        const QString shop = LoginContext().ShopCode;
        // The steps build on one another, so their order matters. They cover missing initials,
        // lower case, repeated characters (京AAAAA with JAAAAA has just nine distinct pieces), a
        // change of shop, a plate set to NULL and back, a column that has no part in the pieces,
        // and deletion.
        const QStringList steps{
            "INSERT INTO KHGL003 (cphm, cphm_jm, SOFT_ZFDMC) VALUES ('京A12345', 'JA12345', '%1')",
            "INSERT INTO KHGL003 (cphm, cphm_jm, SOFT_ZFDMC) VALUES ('沪C7', NULL, '%1')",
            "INSERT INTO KHGL003 (cphm, cphm_jm, SOFT_ZFDMC) VALUES ('粤b', 'yb', 'OTHER')",
            "INSERT INTO KHGL003 (cphm, cphm_jm, SOFT_ZFDMC) VALUES ('京AAAAA', 'JAAAAA', '%1')",
            "UPDATE KHGL003 SET cphm = '京A12399' WHERE cphm = '京A12345'",
            "UPDATE KHGL003 SET cphm_jm = 'JA12399' WHERE cphm = '京A12399'",
            "UPDATE KHGL003 SET SOFT_ZFDMC = '%1' WHERE cphm = '粤b'",
            "UPDATE KHGL003 SET cphm = NULL WHERE cphm = '沪C7'",
            "UPDATE KHGL003 SET khmc = '车主' WHERE cphm = '京AAAAA'",
            "DELETE FROM KHGL003 WHERE cphm = '京A12399'",
            "UPDATE KHGL003 SET cphm_jm = 'HC7', cphm = '沪C8' WHERE cphm IS NULL",
            "DELETE FROM KHGL003",
        };
        for (const QString &step : steps) {
            // The shop replaces %1 where a step has it; the other steps come back from arg()
            // unchanged.
            Sql::exec(step.arg(shop));
            QVERIFY2(storedGrams() == expectedGrams(), qPrintable(step));
        }
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KHGL003_PLATE_GRAM").toInt(), 0);
    }

    // A database whose vehicles came before the pieces (or restored from an
    // older backup) gets them when it is opened; a filled one is left alone.
    void plateGramsFilledWhenMissing()
    {
        const QString shop = LoginContext().ShopCode;
        Sql::exec("INSERT INTO KHGL003 (cphm, cphm_jm, SOFT_ZFDMC) VALUES ('京A12345', 'JA12345', ?), ('沪C7', NULL, ?)", {shop, shop});
        const QString pieces = "SELECT gram FROM KHGL003_PLATE_GRAM ORDER BY vehicle_id, gram";
        // Ordered by vehicle and piece, so two readings of the same content compare equal however
        // the rows were written.
        auto all = [&] {
            QStringList out;
            SqlQuery q;
            q.run(pieces);
            while (q.next())
                out << q.text(0);
            return out;
        };
        const QStringList byTriggers = all();
        // 京A12345 with JA12345: 8 single, 7 pairs, 6 threes; 沪C7: 3 + 2 + 1
        QCOMPARE(byTriggers.size(), 21 + 6);
        QSqlDatabase db = Db::database();
        // The return value is the number of pieces made. The triggers have already filled the
        // table, so nothing is added.
        QCOMPARE(PlateGrams::fillIfEmpty(db), 0);
        // Clearing the pieces while the vehicles stay gives the state of a database from before
        // the pieces.
        Sql::exec("DELETE FROM KHGL003_PLATE_GRAM");
        QCOMPARE(PlateGrams::fillIfEmpty(db), byTriggers.size());
        QCOMPARE(all(), byTriggers);
        QCOMPARE(PlateGrams::fillIfEmpty(db), 0);
    }

    // Upgrading a database whose pieces are one and two characters long adds
    // the three-character pieces of every vehicle; an empty table is left
    // for the start-up fill, which then makes every piece.
    void plateGramsUpgradeAddsThreeCharacterPieces()
    {
        const QString shop = LoginContext().ShopCode;
        // Four kinds of vehicle: full plate and initials, no initials in another shop, lower case
        // with two characters, and neither plate nor initials.
        Sql::exec("INSERT INTO KHGL003 (cphm, cphm_jm, SOFT_ZFDMC) VALUES ('京A12345', 'JA12345', ?), ('沪C7', NULL, 'OTHER'), "
                  "('粤b', 'yb', ?), (NULL, NULL, ?)",
                  {shop, shop, shop});
        QSqlDatabase db = Db::database();
        auto upgrade = [&] {
            // Removing its version row makes apply() regard this one step as still to be done. The
            // result 1 shows that it ran and no other did.
            Sql::exec("DELETE FROM schema_version WHERE version = 356");
            QCOMPARE(Migrations::apply(db), 1);
        };
        Sql::exec("DELETE FROM KHGL003_PLATE_GRAM WHERE length(gram) = 3");
        upgrade();
        QCOMPARE(storedGrams(), expectedGrams());
        // Six from 京A12345 with JA12345 and one from 沪C7. 粤b and yb are too short for three
        // characters, and the fourth vehicle has no text.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KHGL003_PLATE_GRAM WHERE length(gram) = 3").toInt(), 6 + 1);
        Sql::exec("DELETE FROM KHGL003_PLATE_GRAM");
        upgrade();
        // Filling an empty table with three-character pieces alone would make it look filled, and
        // fillIfEmpty would then leave out the shorter ones.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KHGL003_PLATE_GRAM").toInt(), 0);
        QVERIFY(PlateGrams::fillIfEmpty(db) > 0);
        QCOMPARE(storedGrams(), expectedGrams());
        // The triggers the upgrade made again keep the pieces true.
        Sql::exec("UPDATE KHGL003 SET cphm = '京A12399' WHERE cphm = '京A12345'");
        QCOMPARE(storedGrams(), expectedGrams());
    }

    // Typing in the plate box searches at once by "contains", whatever the
    // mode; clearing the boxes lists every vehicle again.
    void searchWhileTyping()
    {
        seedThree();
        TForm_khgl_clda list;
        list.show();
        QVERIFY(child<QRadioButton>(&list, "R_jq")->isChecked());
        auto *plate = child<QLineEdit>(&list, "cphm");
        plate->setFocus();
        // The mode is exact and no plate equals "a1", so finding two vehicles shows that typing
        // does not use the mode.
        QTest::keyClicks(plate, "a1");
        QCOMPARE(ownersShown(list.grid()), QStringList({"王五", "张三"}));
        QTest::keyClicks(child<QLineEdit>(&list, "khmc"), "zsf");
        // The plate box was given "a1", yet 张三丰 with 沪B67890 is listed. Typing is not narrowed by
        // what another box was given before, unlike Btn_cx, which joins the boxes.
        QCOMPARE(ownersShown(list.grid()), QStringList({"张三丰"}));
        child<QComboBox>(&list, "cx")->setEditText("面包");
        QCOMPARE(ownersShown(list.grid()), QStringList({"王五"}));
        // Clearing must empty the boxes and also bring the full list back without another search
        // click.
        click(&list, "Btn_qc");
        QCOMPARE(plate->text(), QString());
        QCOMPARE(child<QComboBox>(&list, "cx")->currentText(), QString());
        QCOMPARE(ownersShown(list.grid()), QStringList({"张三丰", "王五", "张三"}));
    }

    // The pick lists of the plate and name boxes find stored values by their
    // Wubi initials too, like every other pick list.
    void pickListsFindWubiInitials_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        // 丰 has no Wubi code here, so both names have the initials XD.
        QTest::newRow("owner by Wubi") << "khmc" << "xd" << QStringList{"张三", "张三丰"};
        QTest::newRow("owner by pinyin") << "khmc" << "zsf" << QStringList{"张三丰"};
        // Two vehicles carry this plate, but the pick list offers the value once.
        QTest::newRow("plate by Wubi") << "cphm" << "y" << QStringList{"京A12345"};
    }
    void pickListsFindWubiInitials()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        seedThree();
        TForm_khgl_clda list;
        list.FormShow();
        auto *pick = list.findChild<TForm_search_grid *>();
        QVERIFY(pick);
        QTest::keyClicks(child<QLineEdit>(&list, box), typed);
        QStringList offered = pick->values();
        // Sorted because the test is about which values are offered, not about their order.
        offered.sort();
        QTEST(offered, "offered");
    }

    // "修改" edits the row chosen when it was pressed, even when the list
    // moves while the dialog is open; an unchanged save keeps every reminder.
    void editChosenRowKeepsReminders()
    {
        seedThree();
        // m_ids runs in storing order and the grid in reverse. Index 1 is the middle one in both,
        // while 张三 is id 0 and grid row 2.
        VehicleRow v = VehicleOps::load(m_ids.at(1)); // 王五
        v.bxrq = {true, QDate(2024, 6, 1), 15};
        v.ccrq = {true, QDate(2020, 1, 2)};
        v.xyed = Decimal::parse("5000").value();
        v.xyed_bs = true;
        QCOMPARE(VehicleOps::save(v), VehicleOps::SaveResult::Saved);
        // Taken after the reminders are saved, so the later comparison covers them together with
        // the other columns.
        const QString before = rowText(m_ids.at(1));

        MessageSpy msgs;
        ModalSpy modal;
        TForm_khgl_clda list;
        list.FormShow();
        click(&list, "Btn_cx");
        list.grid()->setCurrentRow(1); // 王五
        bool closed = false;
        modal.script << [&](QWidget *w) {
            w->show();
            if (child<QLineEdit>(w, "khmc")->text() != "王五")
                qFatal("the dialog must show the chosen vehicle");
            if (!child<QWidget>(w, "bxrq")->findChild<QCheckBox *>()->isChecked() || !child<QSpinBox>(w, "bxrq_ts")->isEnabled()
                || child<QSpinBox>(w, "bxrq_ts")->value() != 15)
                qFatal("the insurance reminder must be shown on");
            if (child<QWidget>(w, "jqx")->findChild<QCheckBox *>()->isChecked() || child<QSpinBox>(w, "jqx_ts")->isEnabled())
                qFatal("a reminder that is off stays off");
            // The cursor moves to 张三丰 before the save. If the dialog asked the grid for its row at
            // that point, the wrong vehicle would be written.
            list.grid()->setCurrentRow(0); // the list moves meanwhile
            click(w, "Btn_save");
            // Unlike a new vehicle from the list, an edited one closes the dialog when it is
            // saved.
            closed = !w->isVisible();
            return 0;
        };
        click(&list, "BtnEdit");
        QCOMPARE(msgs.texts(), QStringList({"数据保存成功!"}));
        QVERIFY(closed);
        QCOMPARE(rowText(m_ids.at(1)), before);

        // A changed name lands on the chosen row, not on the row under the cursor.
        list.grid()->setCurrentRow(2); // 张三
        modal.script << [&](QWidget *w) {
            w->show();
            list.grid()->setCurrentRow(0);
            setText(w, "khmc", "张三改");
            click(w, "Btn_save");
            return 0;
        };
        click(&list, "BtnEdit");
        QCOMPARE(VehicleOps::load(m_ids.at(0)).khmc, QString("张三改"));
        // The row under the cursor during the save must keep its name, and the initials below must
        // follow the new name: 改 adds the G.
        QCOMPARE(VehicleOps::load(m_ids.at(2)).khmc, QString("张三丰"));
        QCOMPARE(VehicleOps::load(m_ids.at(0)).khmc_jm, QString("ZSG"));
    }

    void deleteAsksAndLogs()
    {
        seedThree();
        MessageSpy msgs;
        TForm_khgl_clda list;
        list.FormShow();
        click(&list, "BtnDel"); // no search yet: a choice is asked for, nothing deleted
        click(&list, "BtnEdit");
        QCOMPARE(msgs.texts(), QStringList({"请先选择您要删除的记录!", "请先选择您要修改的记录!"}));
        // The request to choose a record is a plain message, not a question.
        QVERIFY(!msgs.shown.last().yesNo);
        QCOMPARE(vehicleCount(), 3);
        msgs.shown.clear();
        click(&list, "Btn_cx");
        list.grid()->setCurrentRow(0); // 张三丰, 沪B67890
        // The first question is answered No, so the count must stay at three. With no answer
        // queued the spy says Yes, which the loop below relies on.
        msgs.answers << false;
        click(&list, "BtnDel");
        QCOMPARE(msgs.lastText(), QString("您确定要删除此条记录吗？"));
        QVERIFY(msgs.shown.last().yesNo);
        QCOMPARE(vehicleCount(), 3);

        // After a deletion the grid must have a current row again, or the next click would only
        // ask for a choice.
        for (int i = 0; i < 3; ++i)
            click(&list, "BtnDel"); // Yes each time, down to the last row
        QCOMPARE(vehicleCount(), 0);
        QVERIFY(list.grid()->isEmpty());
        SqlQuery q;
        // Three entries, one for each real deletion; the refused question left none. The two equal
        // texts belong to the two owners of 京A12345.
        q.run("SELECT ms, cz FROM SJWH005 ORDER BY id");
        QStringList logged;
        while (q.next()) {
            QCOMPARE(q.text(1), QString("删除"));
            logged << q.text(0);
        }
        QCOMPARE(logged, QStringList({"删除车牌档案,车牌号码为[沪B67890]", "删除车牌档案,车牌号码为[京A12345]",
                                      "删除车牌档案,车牌号码为[京A12345]"}));
    }

    // Without the rights the toolbar buttons are off, double click edits
    // nothing; the member-card button needs no right.
    void buttonsFollowRights()
    {
        seedThree();
        // The screen is built after the login, since its buttons are set from the rights of the
        // user logged in.
        loginAs("学徒", "x");
        ModalSpy modal;
        TForm_khgl_clda list;
        list.FormShow();
        for (const char *name : {"BtnNew", "BtnEdit", "BtnDel", "BtnXls", "BtnPr"})
            QVERIFY2(!child<QPushButton>(&list, name)->isEnabled(), name);
        QVERIFY(child<QPushButton>(&list, "BtnViewDetails")->isEnabled());
        click(&list, "Btn_cx");
        // The signal of a double click is emitted directly. It is a second way into the editing
        // dialog and must respect the same right as the button.
        emit list.grid()->rowActivated(0);
        QVERIFY(modal.shown.isEmpty());

        // The login is shared by the whole program, so the full rights must be back before the
        // following tests.
        loginAs("店长", "boss");
        TForm_khgl_clda full;
        full.FormShow();
        for (const char *name : {"BtnNew", "BtnEdit", "BtnDel", "BtnXls", "BtnPr"})
            QVERIFY2(child<QPushButton>(&full, name)->isEnabled(), name);
    }

    // Opened by a repair order screen, the dialog saves the vehicle and
    // writes it into that screen through the interface, without a message.
    void handsVehicleToOrderScreen_data()
    {
        QTest::addColumn<int>("opener");
        // Stored as int, which Qt Test can hold without the enum being registered as a meta type;
        // the test converts it back.
        QTest::newRow("reception sheet") << int(TForm_khgl_clda_add::Opener::ReceptionSheet);
        QTest::newRow("quick order") << int(TForm_khgl_clda_add::Opener::QuickOrder);
    }
    void handsVehicleToOrderScreen()
    {
        QFETCH(int, opener);
        // The third row is a brand of another shop, so the brand box must offer one item and not
        // two.
        Sql::exec("INSERT INTO WXGL006 (lb, mc, SOFT_ZFDMC) VALUES ('车辆厂牌', '东风牌', 'MORVIX'), "
                  "('车身颜色', '白色', 'MORVIX'), ('车辆厂牌', '别店牌', 'OTHER')");
        MessageSpy msgs;
        OrderScreenDouble order;
        order.show();
        TForm_khgl_clda_add dlg;
        // Set before the dialog is shown. The opener decides whether saving reports to the user
        // and stays open, or hands the vehicle over and closes.
        dlg.setOpener(TForm_khgl_clda_add::Opener(opener), &order);
        dlg.show();
        auto *cp = child<QComboBox>(&dlg, "cp");
        QCOMPARE(cp->count(), 1); // the shop's brands only
        QCOMPARE(cp->itemText(0), QString("东风牌"));
        // These are the dialog's control names. The expected table further down uses those of the
        // order screen: K8 goes in as khbm and arrives in khbh, 白色 goes in as yc and arrives in
        // csyc.
        const std::pair<const char *, const char *> lines[] = {
            {"cphm", "京A8"}, {"fdjh", "E1"}, {"vinh", "V1"}, {"dph", "D1"}, {"khbm", "K8"},
            {"khmc", "张三"}, {"dh", "010"}, {"lxr", "李"}, {"dz", "路1号"}, {"yb", "100000"}};
        for (const auto &[name, text] : lines)
            setText(&dlg, name, text);
        const std::pair<const char *, const char *> combos[] = {
            {"cx", "小轿车"}, {"cp", "东风牌"}, {"syxz", "营运"}, {"yc", "白色"}, {"cxfl", "轿车"}};
        for (const auto &[name, text] : combos)
            child<QComboBox>(&dlg, name)->setEditText(text);
        click(&dlg, "Btn_save");

        QVERIFY(msgs.shown.isEmpty());
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // One save must deliver the vehicle once, and the focus must end on the category box so
        // that the order can go on from there.
        QCOMPARE(order.received, 1);
        QVERIFY(order.focusedOnCategory);
        const std::pair<const char *, const char *> expected[] = {
            {"cphm", "京A8"}, {"cx", "小轿车"}, {"cp", "东风牌"}, {"syxz", "营运"}, {"csyc", "白色"},
            {"cxfl", "轿车"}, {"fdjh", "E1"},   {"vinh", "V1"},   {"dph", "D1"},   {"khbh", "K8"},
            {"khmc", "张三"}, {"dh", "010"},    {"lxr", "李"},    {"dz", "路1号"}, {"yb", "100000"}};
        for (const auto &[name, text] : expected)
            QCOMPARE(order.text(name), QString::fromUtf8(text));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KHGL003 WHERE cphm = '京A8' AND khmc = '张三'").toInt(), 1);
    }

    // A repair opener without its screen is a fault: nothing is stored.
    void orderOpenerWithoutScreenStoresNothing()
    {
        MessageSpy msgs;
        TForm_khgl_clda_add dlg;
        dlg.setOpener(TForm_khgl_clda_add::Opener::QuickOrder, nullptr);
        dlg.show();
        setText(&dlg, "cphm", "京A9");
        setText(&dlg, "khmc", "张三");
        click(&dlg, "Btn_save");
        // The fault is reported once, and it must be noticed before the vehicle is saved, not
        // after.
        QCOMPARE(msgs.shown.size(), 1);
        QCOMPARE(vehicleCount(), 0);
    }

    void memberCardsOfThePlate()
    {
        seedThree();
        // Two cards belong to 沪B67890. The third has another plate and must appear neither in the
        // list nor in the footer.
        Sql::exec("INSERT INTO XCMR007 (kh, kbs, klx, cph, je, dw) VALUES "
                  "('C1', '1', '次卡', '沪B67890', 300, '甲'), ('C2', '0', '储值卡', '沪B67890', 500.5, '乙'), "
                  "('C3', '0', '储值卡', '京A12345', 100, '丙')");
        ModalSpy modal;
        TForm_khgl_clda list;
        list.FormShow();
        QStringList cards, kinds;
        QString sum, count;
        modal.script << [&](QWidget *w) {
            auto *grid = child<ListGrid>(w, "GridEh_k");
            for (int r = 0; r < grid->rowCount(); ++r) {
                cards << grid->listModel()->text(r, "kh");
                // displayText gives what the cell shows, 是 for a stored 1 and 否 for 0, while
                // text() gives the stored value.
                kinds << grid->listModel()->displayText(r, grid->columnOf("kbs"));
            }
            sum = grid->footerText("je");
            count = grid->footerText("kbs");
            return 0;
        };
        click(&list, "BtnViewDetails"); // no search yet: nothing opens
        QVERIFY(modal.shown.isEmpty());
        click(&list, "Btn_cx");
        list.grid()->setCurrentRow(0); // 沪B67890
        click(&list, "BtnViewDetails");
        QCOMPARE(modal.shown, QStringList({"TForm_khgl_clda_k"}));
        // The reverse of the order in which the cards were inserted.
        QCOMPARE(cards, QStringList({"C2", "C1"}));
        QCOMPARE(kinds, QStringList({"否", "是"}));
        // 300 and 500.5, shown with two decimals.
        QCOMPARE(sum, QString("800.50"));
        QCOMPARE(count, QString("2"));
    }

    // Printing hands the template the rows of the current search.
    void printsCurrentSearch()
    {
        seedThree();
        QList<RenderedReport> printed;
        // Takes the finished report in place of real output; true tells the printer that it was
        // dealt with. The list is captured by reference, so the handler may not outlive this test.
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            printed << r;
            return true;
        });
        TForm_khgl_clda list;
        list.FormShow();
        click(&list, "BtnPr"); // nothing searched: nothing printed
        QVERIFY(printed.isEmpty());
        child<QRadioButton>(&list, "R_mh")->setChecked(true);
        setText(&list, "khmc", "张三");
        click(&list, "Btn_cx");
        click(&list, "BtnPr");
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed.first().pages.first().textsOf("f_khmc"), QStringList({"张三丰", "张三"}));
        // Only the end of the title is compared, so a text in front of it does not matter.
        QVERIFY(printed.first().pages.first().textsOf("lbTitle").first().endsWith("车辆档案清单"));
    }

    void exportsTheList()
    {
        seedThree();
        MessageSpy msgs;
        FileSpy files;
        const QString path = dataFolder() + "/vehicles.csv";
        files.answers << path;
        // The filter text is split into its entries and indexed by the enum value, so the order of
        // the entries must match the order of ExportFormat.
        files.filterAnswers << ExportFileFilter().split(";;").at(int(ExportFormat::Csv));
        TForm_khgl_clda list;
        list.FormShow();
        click(&list, "Btn_cx");
        click(&list, "BtnXls");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.contains("沪B67890"));
        QVERIFY(text.contains("王五"));
        // Closed before it is removed, because Windows does not delete a file that is still open.
        f.close();
        QFile::remove(path);
    }

    void registration_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("owners"); // the shop's rows of the plate, in id order
        QTest::addColumn<QString>("codeAfter");  // customer code of the plate's last row
        using R = VehicleRegistration;
        // The expected values rest on the three rows that registration inserts: 京P1 with an owner,
        // 京P2 without one, and 京P3 in another shop.
        QTest::newRow("new plate") << "粤C1" << "K9" << "张三" << int(R::Inserted) << QStringList{"张三"} << "K9";
        QTest::newRow("known plate and owner") << "京P1" << "" << "甲" << int(R::AlreadyThere) << QStringList{"甲"} << "K1";
        // Without an owner any row of the plate will do, so nothing is added.
        QTest::newRow("known plate, no owner given") << "京P1" << "" << "" << int(R::AlreadyThere) << QStringList{"甲"} << "K1";
        // The new row is the last of the plate and was given no code, hence the empty text and not
        // K1.
        QTest::newRow("known plate, other owner") << "京P1" << "" << "丁" << int(R::Inserted) << QStringList{"甲", "丁"} << "";
        QTest::newRow("plate without owner gets one") << "京P2" << "K7" << "丙" << int(R::OwnerFilled) << QStringList{"丙"} << "K7";
        // An empty code does not overwrite K2, whereas in the row above K7 replaces it.
        QTest::newRow("owner filled, code kept") << "京P2" << "" << "丙" << int(R::OwnerFilled) << QStringList{"丙"} << "K2";
        QTest::newRow("wash of a plate without owner") << "京P2" << "" << "" << int(R::AlreadyThere) << QStringList{""} << "K2";
        QTest::newRow("plate of another shop only") << "京P3" << "" << "乙" << int(R::Inserted) << QStringList{"乙"} << "";
        QTest::newRow("blank plate") << "  " << "" << "甲" << int(R::NoPlate) << QStringList{} << "";
    }
    void registration()
    {
        QFETCH(QString, plate);
        QFETCH(QString, code);
        QFETCH(QString, owner);
        const QString ins = "INSERT INTO KHGL003 (cphm, khmc, khbm, SOFT_ZFDMC) VALUES (?, ?, ?, ?)";
        Sql::exec(ins, {"京P1", "甲", "K1", "MORVIX"});
        Sql::exec(ins, {"京P2", "", "K2", "MORVIX"});
        Sql::exec(ins, {"京P3", "乙", "K3", "OTHER"});
        const int before = vehicleCount();

        // The shop, user code and user name are passed in as arguments, and the row is checked for
        // exactly these.
        const VehicleRegistration r = PR_KHGL003_CP(plate, PinyinInitials(plate), WubiInitials(plate), code, owner,
                                                     PinyinInitials(owner), WubiInitials(owner), "MORVIX", "007", "店长");
        QTEST(int(r), "result");
        QFETCH(QStringList, owners);
        SqlQuery q;
        q.run("SELECT khmc, khbm, khmc_jm, cphm_jm, sys_Code, sys_Name FROM KHGL003 WHERE SOFT_ZFDMC = 'MORVIX' AND cphm = ? "
              "ORDER BY id",
              {plate});
        QStringList found;
        QString lastCode;
        while (q.next()) {
            found << q.text(0);
            lastCode = q.text(1);
            // Initials and user are written for a new row. The seeded rows were inserted without
            // them, so they are left out of this comparison.
            if (r == VehicleRegistration::Inserted && q.text(0) == owner) {
                QCOMPARE(q.text(2), PinyinInitials(owner));
                QCOMPARE(q.text(3), PinyinInitials(plate));
                QCOMPARE(q.text(4), QString("007"));
                QCOMPARE(q.text(5), QString("店长"));
            }
        }
        QCOMPARE(found, owners);
        // A blank plate leaves no row, so there is no last code to compare.
        if (!owners.isEmpty())
            QTEST(lastCode, "codeAfter");
        // Filling in an owner changes a row in place; only an insert may raise the count.
        QCOMPARE(vehicleCount(), before + (r == VehicleRegistration::Inserted ? 1 : 0));
        // The other shop's row is never touched.
        QCOMPARE(Sql::scalar("SELECT khmc FROM KHGL003 WHERE SOFT_ZFDMC = 'OTHER'").toString(), QString("乙"));
    }

    void screensAreRegistered()
    {
        QVERIFY(ScreenRegistry::instance().has("TForm_khgl_clda"));
        // create() hands over ownership, so the screen is deleted at the end of the test.
        std::unique_ptr<QWidget> w(ScreenRegistry::instance().create("TForm_khgl_clda", {}));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("车辆档案"));
    }

private:
    // The pieces held, one "vehicle shop piece plate" text each, sorted.
    static QStringList storedGrams()
    {
        // Neither the query nor the list drops duplicates. A piece stored twice for one vehicle
        // would therefore differ from expectedGrams, where it occurs once.
        QStringList out;
        SqlQuery q;
        q.run("SELECT vehicle_id, SOFT_ZFDMC, gram, cphm FROM KHGL003_PLATE_GRAM");
        while (q.next())
            out << QStringList{q.text(0), q.text(1), q.text(2), q.text(3)}.join(' ');
        out.sort();
        return out;
    }
    // The pieces every vehicle should have: each distinct run of one to
    // PlateGrams::kLongest characters of its plate and of its plate initials
    // in capitals, starting within the first 32 characters.
    static QStringList expectedGrams()
    {
        // The set merges pieces that occur both in the plate and in its initials, or several times
        // in one text.
        QSet<QString> out;
        SqlQuery q;
        q.run("SELECT id, SOFT_ZFDMC, cphm, cphm_jm FROM KHGL003");
        while (q.next())
            for (const int column : {2, 3}) {
                // Only the piece is put in capitals; the plate at the end of the entry keeps its
                // own case. A NULL column reads as empty text and gives no pieces.
                const QString text = q.text(column).toUpper();
                for (int width = 1; width <= PlateGrams::kLongest; ++width)
                    for (int at = 0; at < 32 && at + width <= text.size(); ++at)
                        out.insert(QStringList{q.text(0), q.text(1), text.mid(at, width), q.text(2)}.join(' '));
            }
        QStringList sorted(out.begin(), out.end());
        sorted.sort();
        return sorted;
    }

    // Three vehicles, stored in this order (the list shows the newest first).
    void seedThree()
    {
        // The test object lives through all the tests, so ids of an earlier run must go before the
        // new ones are added.
        m_ids.clear();
        VehicleRow a = vehicle("京A12345", "张三");
        a.khbm = "K001";
        a.jsy = "李四";
        a.dh = "13800001111";
        a.cx = "小轿车";
        // Same plate as the first vehicle with another owner, which lets the tests tell a search
        // by plate from one by name.
        VehicleRow b = vehicle("京A12345", "王五");
        b.khbm = "K002";
        b.jsy = "赵六";
        b.dh = "13900002222";
        b.cx = "面包车";
        VehicleRow c = vehicle("沪B67890", "张三丰");
        // Contains K001 without being equal to it, which separates the exact from the fuzzy search
        // by code.
        c.khbm = "K0010";
        c.jsy = "李四";
        c.dh = "13800001111";
        c.cx = "小轿车";
        // Stored strictly from left to right, as C++17 guarantees for the << chain, so ids and
        // newest-first order are predictable.
        m_ids << store(a) << store(b) << store(c);
    }

    // Every column of a vehicle as one text, to see that nothing changed.
    static QString rowText(qint64 id)
    {
        SqlQuery q;
        q.run("SELECT * FROM KHGL003 WHERE id = ?", {id});
        // An unknown id gives an empty text.
        if (!q.next())
            return {};
        QStringList parts;
        const QSqlRecord rec = q.raw().record();
        for (int i = 0; i < rec.count(); ++i)
            parts << rec.fieldName(i).toLower() + "=" + q.text(i);
        return parts.join(";");
    }

    std::unique_ptr<FreshDatabase> m_db;
    // Ids of the vehicles from seedThree in storing order: 张三, 王五, 张三丰. Empty or outdated in tests
    // that do not call it.
    QList<qint64> m_ids;
};

// Supplies main() with the application object the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestVehicles)
#include "tst_vehicles.moc"
