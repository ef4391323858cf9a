// The reception sheet's operations: the temporary save and the receipt
// write only a staged head in state "0" or "1"; closing deletes a sheet
// without content together with its checklist; storing a checklist twice
// keeps one set; the void gives issued parts back once; the take-over is
// refused while another desk holds the sheet or after it was received
// elsewhere; and the appointment book (filters, take-over marks a booking
// taken only while it is open).
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/data/DocumentLock.h"
#include "repair/AppointmentOps.h"
#include "repair/ReceptionOps.h"
#include "repair/TForm_wxgl_kxkd.h"
#include "repair/TForm_wxgl_yydj.h"
#include "repair/TForm_wxgl_yydj_dr.h"
#include "toolkit/DocumentSession.h"
#include "toolkit/ListGrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <QTest>

using namespace TestSupport;
using namespace RepairOrder;

namespace {

const QString kShop = QStringLiteral("MORVIX");
const QDate kToday(2024, 3, 15);

Decimal dec(const QString &t) { return Decimal::parse(t).value(); }

int count(const QString &table, const QString &where = "1=1", const QVariantList &v = {})
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), v).toInt();
}
QString headState(const QString &number)
{
    const QVariant v = Sql::scalar("SELECT rk_bs FROM WXGL001 WHERE ywdh = ?", {number});
    return v.isValid() ? v.toString() : QStringLiteral("none");
}
OrderKey key(const QString &number) { return OrderKey{kShop, number}; }

QString addSheet(const QString &number, const QString &state, const QString &kind = "0")
{
    Sql::exec("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, cphm, khmc, jcrq, SOFT_ZFDMC) VALUES (?, ?, ?, '京A12345', '张三', ?, ?)",
              {number, kind, state, kToday.toString("yyyy-MM-dd"), kShop});
    return number;
}

RepairHead typedHead(const QString &plate, const QString &statement)
{
    RepairHead h;
    h.cphm = plate, h.khmc = "张三", h.khbh = "K01", h.khcs = statement, h.jcrq = "2024-03-15";
    h.ywgrDate = "2024-03-16", h.ywgrTime = "10:00:00", h.ylb = "1/4";
    return h;
}

qint64 addBooking(const QString &plate, const QString &date, const QString &state = "0")
{
    return Sql::insertReturningId("INSERT INTO WXGL013 (yysj, ysj, khmc, khmc_jm, cphm, cphm_jm, yyr, lxdh, wxxm, yybs)"
                                  " VALUES (?, '9:00:00', '李四', 'LS', ?, 'JB', '李先生', '13800000000', '换机油', ?) RETURNING id",
                                  {date, plate, state});
}

} // namespace

class TestReception : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx800@,*qx801@,*qx802@,*qx803@"});
        loginAs("店长", "boss");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        for (const char *t : {"WXGL001", "WXGL002", "WXGL003", "WXGL004", "WXGL005", "WXGL013", "KCGL001", "KHGL003",
                              "SJWH005", "TempTable"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Clock::setFixed(QDateTime(kToday, QTime(9, 30)));
    }
    void cleanup() { Clock::clearFixed(); }

    // Closing: content is lines, or plate and statement together; a sheet
    // without content goes with its checklist, a saved one stays.
    void closing_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("after");
        QTest::newRow("open and close") << "0" << false << "" << "" << "none";
        QTest::newRow("plate alone") << "0" << false << "京A12345" << "" << "none";
        QTest::newRow("statement alone") << "0" << false << "" << "异响" << "none";
        QTest::newRow("plate and statement") << "0" << false << "京A12345" << "异响" << "1";
        QTest::newRow("lines") << "0" << true << "" << "" << "1";
        QTest::newRow("saved before, now empty") << "1" << false << "" << "" << "1";
    }
    void closing()
    {
        QFETCH(QString, state);
        QFETCH(bool, lines);
        QFETCH(QString, plate);
        QFETCH(QString, statement);
        QFETCH(QString, after);
        const QString number = addSheet("WX-1", state);
        QuickOrderOps::saveChecklist(key(number), {{"f1", "√"}});
        const RepairHead h = typedHead(plate, statement);
        ReceptionOps::closeSheet(key(number), ReceptionOps::hasContent(lines, h), h);
        QCOMPARE(headState(number), after);
        QCOMPARE(count("WXGL005", "ywdh = ?", {number}), after == "none" ? 0 : 1);
    }

    // Storing the checklist again replaces the stored set.
    void checklistStoredTwiceKeepsOneSet()
    {
        const QString number = addSheet("WX-2", "1");
        QuickOrderOps::saveChecklist(key(number), {{"f1", "√"}, {"f34", "○"}});
        QuickOrderOps::saveChecklist(key(number), {{"f1", "×"}, {"f34", "○"}});
        QCOMPARE(count("WXGL005", "ywdh = ?", {number}), 2);
        QCOMPARE(QuickOrderOps::loadChecklist(key(number)).value("f1"), QString("×"));
    }

    // Save and receive write only a staged head in "0" or "1"; any other
    // state or kind, or no head, is refused and nothing is written.
    void writesOnlyExpectedStates_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("reserved") << "0" << "0" << true;
        QTest::newRow("temporary") << "0" << "1" << true;
        QTest::newRow("received elsewhere") << "0" << "2" << false;
        QTest::newRow("in work") << "0" << "3" << false;
        QTest::newRow("quick order") << "1" << "1" << false;
    }
    void writesOnlyExpectedStates()
    {
        QFETCH(QString, kind);
        QFETCH(QString, state);
        QFETCH(bool, accepted);
        for (bool receive : {false, true}) {
            Sql::exec("DELETE FROM WXGL001");
            Sql::exec("DELETE FROM KHGL003");
            const QString number = addSheet("WX-3", state, kind);
            const RepairHead h = typedHead("京B55555", "刹车异响");
            bool refused = false;
            try {
                if (receive)
                    ReceptionOps::receive(key(number), h);
                else
                    ReceptionOps::saveSheet(key(number), h);
            } catch (const OrderChangedElsewhere &) {
                refused = true;
            }
            QCOMPARE(refused, !accepted);
            QCOMPARE(headState(number), accepted ? (receive ? "2" : "1") : state);
            QCOMPARE(count("WXGL001", "cphm = '京B55555'"), accepted ? 1 : 0);
            QCOMPARE(count("KHGL003", "cphm = '京B55555'"), accepted && receive ? 1 : 0);
        }
    }

    // No head at all (the number could not be reserved): refused.
    void noHeadIsRefused()
    {
        QVERIFY_THROWS_EXCEPTION(OrderChangedElsewhere, ReceptionOps::saveSheet(key("WX-NONE"), typedHead("京A1", "x")));
        QVERIFY_THROWS_EXCEPTION(OrderChangedElsewhere, ReceptionOps::receive(key("WX-NONE"), typedHead("京A1", "x")));
        QCOMPARE(count("KHGL003"), 0);
    }

    // Receiving stores the head fields and registers the vehicle with the
    // initials of plate and name.
    void receiveStoresHeadAndVehicle()
    {
        const QString number = addSheet("WX-4", "1");
        ReceptionOps::receive(key(number), typedHead("京C77777", "漏油"));
        QCOMPARE(headState(number), QString("2"));
        QCOMPARE(Sql::scalar("SELECT khcs FROM WXGL001 WHERE ywdh = ?", {number}).toString(), QString("漏油"));
        QCOMPARE(Sql::scalar("SELECT ywgr FROM WXGL001 WHERE ywdh = ?", {number}).toString(), QString("2024-03-16 10:00:00"));
        QCOMPARE(Sql::scalar("SELECT khmc FROM KHGL003 WHERE cphm = '京C77777'").toString(), QString("张三"));
    }

    // A sheet returned to reception after its parts were issued: the void
    // gives the issued quantity back once, removes everything and logs in
    // the form's words.
    void voidGivesIssuedPartsBackOnce_data()
    {
        QTest::addColumn<bool>("secondForm");
        QTest::addColumn<QString>("log");
        QTest::newRow("作废[&Z]") << false << "作废单据[WX-5]";
        QTest::newRow("Shift+D") << true << "作废单号为[WX-5]的接车单";
    }
    void voidGivesIssuedPartsBackOnce()
    {
        QFETCH(bool, secondForm);
        QFETCH(QString, log);
        setParameter("rzsz_kg", "1");
        const QString number = addSheet("WX-5", "1");
        const qint64 row = Sql::insertReturningId(
            "INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC) VALUES ('P1', '机油', '配件库', 7, 5, 8, ?) RETURNING id",
            {kShop});
        for (int qty : {2, 1})
            Sql::exec("INSERT INTO WXGL003 (ywdh, glkc_id, pjbm, pjmc, sl, sl_1, rk_bs, dd_bs, SOFT_ZFDMC)"
                      " VALUES (?, ?, 'P1', '机油', ?, ?, '1', '0', ?)",
                      {number, row, qty, qty, kShop});
        Sql::exec("INSERT INTO WXGL005 (ywdh, mc, scfj, SOFT_ZFDMC) VALUES (?, 'f1', '√', ?)", {number, kShop});
        ReceptionOps::voidSheet(key(number), "1", secondForm);
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE id = ?", {row})), dec("10"));
        QCOMPARE(headState(number), QString("none"));
        QCOMPARE(count("WXGL003"), 0);
        QCOMPARE(count("WXGL005"), 0);
        QCOMPARE(count("SJWH005", "ms = ?", {log}), 1);
        // A second void (another desk) finds no head and gives nothing back.
        QVERIFY_THROWS_EXCEPTION(OrderChangedElsewhere, ReceptionOps::voidSheet(key(number), "1", secondForm));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE id = ?", {row})), dec("10"));
        setParameter("rzsz_kg", "0");
    }

    // Two desks taking over one temporary sheet: the second is refused by
    // the lock "<number>JCD" and keeps its own sheet.
    void secondDeskTakingOverIsRefused()
    {
        const QString number = addSheet("WX-6", "1");
        Workstation other("ws_b", m_db->locator());
        QCOMPARE(PR_TempTable_Out(other.db(), number + kReceptionLockSuffix, kShop, "10.9.9.9"), 0);
        DocumentSession s(DocumentNumbers::HeadTable::WXGL001, "WX", kStaged);
        s.setLockSuffix(kReceptionLockSuffix);
        QVERIFY(s.openFirst());
        const QString own = s.number();
        QCOMPARE(count("TempTable", "ywdh = ?", {own + kReceptionLockSuffix}), 1);
        MessageSpy messages;
        bool closed = false;
        QVERIFY(!s.takeOver(number, "车牌号码为:", "京A12345", [&] { closed = true; }));
        QVERIFY(messages.lastText().contains("的单据己经被用户打开,您不能再打开此单据!"));
        QVERIFY(!closed);
        QCOMPARE(s.number(), own);
        PR_TempTable_Del(other.db(), number + kReceptionLockSuffix, kShop);
        QVERIFY(s.takeOver(number, "车牌号码为:", "京A12345"));
        QCOMPARE(count("TempTable", "ywdh = ?", {number + kReceptionLockSuffix}), 1);
        QCOMPARE(count("TempTable", "ywdh = ?", {own + kReceptionLockSuffix}), 0);
        s.release();
    }

    // The recall reads the sheet again under its lock: a sheet received
    // (or voided) meanwhile is refused.
    void recallRefusesReceivedSheet()
    {
        const QString number = addSheet("WX-7", "1");
        QCOMPARE(ReceptionOps::recallSheet(key(number), kSaved).cphm, QString("京A12345"));
        Sql::exec("UPDATE WXGL001 SET rk_bs = '2' WHERE ywdh = ?", {number});
        QVERIFY_THROWS_EXCEPTION(OrderChangedElsewhere, ReceptionOps::recallSheet(key(number), kSaved));
        QVERIFY_THROWS_EXCEPTION(OrderChangedElsewhere, ReceptionOps::recallSheet(key("WX-GONE"), kSaved));
    }

    // The recall lists temporary reception sheets only, and new sheets with
    // a plate that no running program holds (their program stopped without
    // closing); filters not trimmed.
    void recallListsTemporarySheetsOnly()
    {
        addSheet("WX-A", "1");
        addSheet("WX-B", "2");
        addSheet("WX-C", "1", "1");
        addSheet("WX-D", "0"); // held by this running program
        PR_TempTable_Out("WX-D" + kReceptionLockSuffix, kShop, "10.0.0.1");
        addSheet("WX-E", "0"); // left by a program that stopped
        addSheet("WX-F", "0"); // an empty head left behind
        Sql::exec("UPDATE WXGL001 SET cphm = NULL, khmc = NULL WHERE ywdh = 'WX-F'");
        addSheet("WX-G", "0"); // its number locked without the sheet's key: not its lock
        PR_TempTable_Out("WX-G", kShop, "10.0.0.1");
        ListModel m;
        m.open(ReceptionOps::recallSource({}));
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.text(0, "ywdh"), QString("WX-G"));
        QCOMPARE(m.text(1, "ywdh"), QString("WX-E"));
        QCOMPARE(m.text(1, "rk_bs"), QString("0"));
        QCOMPARE(m.text(2, "ywdh"), QString("WX-A"));
        QCOMPARE(m.text(2, "rk_bs"), QString("1"));
        ReceptionRecallFilter blanks;
        blanks.cphm = " ";
        m.open(ReceptionOps::recallSource(blanks));
        QCOMPARE(m.rowCount(), 0);
    }

    // The three status choices and the dates of the appointment book.
    void appointmentFilters_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("rows");
        QTest::newRow("open") << int(AppointmentStatus::Open) << "" << 2;
        QTest::newRow("arrived") << int(AppointmentStatus::Arrived) << "" << 1;
        QTest::newRow("all") << int(AppointmentStatus::All) << "" << 3;
        QTest::newRow("all up to the 15th") << int(AppointmentStatus::All) << "2024-03-15" << 2;
    }
    void appointmentFilters()
    {
        QFETCH(int, status);
        QFETCH(QString, to);
        QFETCH(int, rows);
        addBooking("京A1", "2024-03-14");
        addBooking("京A2", "2024-03-15", "1");
        addBooking("京A3", "2024-03-16");
        AppointmentFilter f;
        f.status = AppointmentStatus(status);
        if (!to.isEmpty())
            f.to = QDate::fromString(to, Qt::ISODate);
        ListModel m;
        m.open(AppointmentOps::listSource(f));
        QCOMPARE(m.rowCount(), rows);
    }

    // Taking a booking over fills the five fields and the initials, and the
    // booking leaves the open list; a second desk taking it is refused.
    void appointmentTakenOnce()
    {
        const qint64 id = addBooking("京E88888", "2024-03-15");
        const AppointmentTake t = AppointmentOps::take(id);
        QCOMPARE(t.cphm, QString("京E88888"));
        QCOMPARE(t.khmc, QString("李四"));
        QCOMPARE(t.dh, QString("13800000000"));
        QCOMPARE(t.lxr, QString("李先生"));
        QCOMPARE(t.khcs, QString("换机油"));
        QCOMPARE(t.cphm_jm, QString("JB"));
        QCOMPARE(t.khmc_jm, QString("LS"));
        ListModel m;
        m.open(AppointmentOps::listSource({}));
        QCOMPARE(m.rowCount(), 0);
        QVERIFY_THROWS_EXCEPTION(AppointmentTaken, AppointmentOps::take(id));
        QCOMPARE(Sql::scalar("SELECT yybs FROM WXGL013 WHERE id = ?", {id}).toString(), QString("1"));
    }

    // The picker opened by the quick order's "预约转入" fills its plate,
    // name, telephone, contact and statement and saves the initials with
    // the head; the booking leaves the open list.
    void appointmentIntoQuickOrder()
    {
        addUser({"快修", "k", "*qx826@"});
        loginAs("快修", "k");
        const qint64 id = addBooking("京G66666", "2024-03-15");
        TForm_wxgl_kxkd w;
        w.show();
        TForm_wxgl_yydj_dr picker(&w, &w);
        auto *grid = child<ListGrid>(&picker, "DBGridEh1");
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->footerText("yysj"), QString("1")); // the row count under 预约时间
        grid->setCurrentRow(0);
        MessageSpy messages;
        messages.answers << false;
        child<QPushButton>(&picker, "RzBitBtn1")->click();
        QCOMPARE(messages.lastText(), QString("是否确认将车牌号码为【京G66666】的车辆导入接车单?"));
        QCOMPARE(Sql::scalar("SELECT yybs FROM WXGL013 WHERE id = ?", {id}).toString(), QString("0"));
        child<QPushButton>(&picker, "RzBitBtn1")->click();
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(child<QLineEdit>(&w, "cphm")->text(), QString("京G66666"));
        QCOMPARE(child<QLineEdit>(&w, "khmc")->text(), QString("李四"));
        QCOMPARE(child<QLineEdit>(&w, "dh")->text(), QString("13800000000"));
        QCOMPARE(child<QLineEdit>(&w, "lxr")->text(), QString("李先生"));
        QCOMPARE(child<QPlainTextEdit>(&w, "khcs")->toPlainText(), QString("换机油"));
        QCOMPARE(w.head().cphm_jm, QString("JB"));
        QCOMPARE(w.head().khmc_jm, QString("LS"));
        ListModel m;
        m.open(AppointmentOps::listSource({}));
        QCOMPARE(m.rowCount(), 0);
        w.close();
        loginAs("店长", "boss");
    }

    // The register: the three status choices, marking arrived, and the
    // read-only opening where the writing buttons are off and a double
    // click opens nothing.
    void registerScreen()
    {
        addBooking("京H1", "2024-03-14");
        addBooking("京H2", "2024-03-15", "1");
        TForm_wxgl_yydj w;
        auto *grid = child<ListGrid>(&w, "DBGridEh1");
        QCOMPARE(grid->rowCount(), 1);
        child<QRadioButton>(&w, "R_q")->setChecked(true);
        child<QPushButton>(&w, "Btn_cx")->click();
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->footerText("yysj"), QString("2")); // the row count under 预约日期
        QCOMPARE(grid->model()->data(grid->model()->index(0, 0)).toString(), QString("己接车"));
        child<QRadioButton>(&w, "R_w")->setChecked(true);
        child<QPushButton>(&w, "Btn_cx")->click();
        grid->setCurrentRow(0);
        MessageSpy messages;
        child<QPushButton>(&w, "RzBitBtn2")->click();
        QCOMPARE(messages.lastText(), QString("是否确认将此车标识为己接车？"));
        QCOMPARE(count("WXGL013", "yybs = '1'"), 2);
        w.setReadOnly(true);
        for (const char *b : {"RzBitBtn4", "RzBitBtn3", "RzBitBtn1", "RzBitBtn2", "Btn_3"})
            QVERIFY(!child<QPushButton>(&w, b)->isEnabled());
        QVERIFY(child<QPushButton>(&w, "Btn_cx")->isEnabled());
    }

    // Saving a booking registers the vehicle; a change keeps what it does
    // not touch.
    void appointmentSaveRegistersVehicle()
    {
        Appointment a;
        a.yysj = "2024-03-20", a.ysj = "9:00:00", a.khmc = "王五", a.cphm = "京F12345", a.wxxm = "保养", a.djrq = "2024-03-15";
        const qint64 id = AppointmentOps::save(a);
        QCOMPARE(count("KHGL003", "cphm = ? AND khmc = ?", {"京F12345", "王五"}), 1);
        Appointment b = AppointmentOps::load(id).value();
        QCOMPARE(b.wxxm, QString("保养"));
        b.bz = "带发票";
        try {
            QCOMPARE(AppointmentOps::save(b), id);
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        const Appointment c = AppointmentOps::load(id).value();
        QCOMPARE(c.bz, QString("带发票"));
        QCOMPARE(c.cphm, QString("京F12345"));
        QCOMPARE(Sql::scalar("SELECT cphm_jm FROM WXGL013 WHERE id = ?", {id}).toString().isEmpty(), false);
        QVERIFY(AppointmentOps::markArrived(id));
        QVERIFY(!AppointmentOps::markArrived(id));
        QVERIFY(AppointmentOps::remove(id));
        QVERIFY(!AppointmentOps::remove(id));
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestReception)
#include "tst_reception.moc"
