// The reception sheet driven offscreen by its object names: opening and
// closing (number, lock "<number>JCD", a sheet without content goes with
// its checklist), receiving with Yes/No/Cancel, parking, the recall and
// its refusals (held by another desk, received meanwhile), the void of a
// returned sheet with issued parts, the appointment import, the rights of
// the gated buttons and the history button's seam.
#include "TestSupport.h"
#include "RepairScripts.h"

#include "core/common/LoginContext.h"
#include "core/data/DocumentLock.h"
#include "repair/AppointmentOps.h"
#include "repair/PlateHistory.h"
#include "repair/ReceptionOps.h"
#include "repair/TForm_wxgl_jcd.h"
#include "report/ReportPrinter.h"
#include "shell/ScreenRegistry.h"
#include "toolkit/DocumentSession.h"
#include "toolkit/ListGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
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
bool locked(const QString &number) { return count("TempTable", "ywdh = ?", {number + kReceptionLockSuffix}) == 1; }

// A temporary reception sheet made directly.
QString addSheet(const QString &number, const QString &ylb = QString())
{
    Sql::exec("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, cphm, cphm_jm, khmc, khmc_jm, khcs, ylb, jcrq, ywgr, SOFT_ZFDMC)"
              " VALUES (?, '0', '1', '京A12345', 'JA12345', '张三', 'ZS', '异响', ?, ?, '2024-03-16 10:30:00', ?)",
              {number, ylb, kToday.toString("yyyy-MM-dd"), kShop});
    return number;
}

void typeHead(TForm_wxgl_jcd &w, const QString &plate, const QString &name, const QString &statement)
{
    child<QLineEdit>(&w, "cphm")->setText(plate);
    child<QLineEdit>(&w, "khmc")->setText(name);
    child<QPlainTextEdit>(&w, "khcs")->setPlainText(statement);
}

// Recalls `number` through "打开旧单": the dialog lists the sheets, takes the
// first row and answers the question with `yes`.
void recallThroughDialog(TForm_wxgl_jcd &w, ModalSpy &modal, const QString &plateFilter = QString())
{
    modal.script << [plateFilter](QWidget *d) {
        d->show();
        child<QLineEdit>(d, "cphm")->setText(plateFilter);
        child<QPushButton>(d, "Btn_cx")->click();
        auto *g = child<ListGrid>(d, "GridEh_jd");
        if (g->rowCount() < 1)
            qFatal("no temporary sheet listed");
        g->setCurrentRow(0);
        child<QPushButton>(d, "RzBitBtn1")->click();
        return qobject_cast<QDialog *>(d)->result();
    };
    child<QPushButton>(&w, "Btn_1")->click();
}

// A stand-in for the settled-order query: records the plate it was given.
class HistoryStandIn : public QDialog, public PlateHistoryScreen {
public:
    static inline QString lastPlate;
    HistoryStandIn() { setObjectName(kPlateHistoryScreen); }
    void queryPlate(const QString &plate) override { lastPlate = plate; }
};

} // namespace

class TestReceptionSheet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx800@,*qx801@,*qx802@,*qx803@"});
        addUser({"学徒", "x", "*qx800@"});
        loginAs("店长", "boss");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        for (const char *t : {"WXGL001", "WXGL002", "WXGL003", "WXGL004", "WXGL005", "WXGL013", "KCGL001", "KHGL003",
                              "SJWH005", "TempTable"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Clock::setFixed(QDateTime(kToday, QTime(9, 30)));
        loginAs("店长", "boss");
        setParameter("wxjdsz", "CP");
    }
    void cleanup()
    {
        Clock::clearFixed();
        ReportPrinter::setOutputHandler({});
    }

    // Opening reserves a staged head and locks "<number>JCD"; closing a
    // sheet decides by its content (a checklist alone is none and goes).
    void closing_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("checklist");
        QTest::addColumn<QString>("after");
        QTest::newRow("open and close") << "" << "" << false << "none";
        QTest::newRow("plate alone") << "京A12345" << "" << false << "none";
        QTest::newRow("checklist alone") << "" << "" << true << "none";
        QTest::newRow("plate and statement") << "京A12345" << "异响" << true << "1";
    }
    void closing()
    {
        QFETCH(QString, plate);
        QFETCH(QString, statement);
        QFETCH(bool, checklist);
        QFETCH(QString, after);
        QString number;
        {
            TForm_wxgl_jcd w;
            w.show();
            number = w.number();
            QVERIFY(number.startsWith("WX"));
            QCOMPARE(headState(number), QString("0"));
            QCOMPARE(Sql::scalar("SELECT wx_bs FROM WXGL001 WHERE ywdh = ?", {number}).toString(), QString("0"));
            QVERIFY(locked(number));
            QCOMPARE(child<QComboBox>(&w, "zdy")->currentText(), QString("店长"));
            QVERIFY(!child<QComboBox>(&w, "zdy")->isEnabled());
            typeHead(w, plate, "张三", statement);
            if (checklist) {
                QTest::mouseClick(child<QLineEdit>(&w, "f5"), Qt::LeftButton);
                child<QPushButton>(&w, "But_7")->click();
                QCOMPARE(count("WXGL005", "ywdh = ?", {number}), 1);
            }
            w.close();
        }
        QCOMPARE(headState(number), after);
        QCOMPARE(count("WXGL005", "ywdh = ?", {number}), after == "none" ? 0 : 1);
        QCOMPARE(count("TempTable"), 0);
    }

    // Receiving: Cancel writes nothing, No receives and registers without
    // printing, Yes also prints; the next sheet has a new number that is
    // not locked.
    void receive_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("printed");
        QTest::newRow("cancel") << int(Seams::Answer::Cancel) << "1" << false;
        QTest::newRow("no") << int(Seams::Answer::No) << "2" << false;
        QTest::newRow("yes") << int(Seams::Answer::Yes) << "2" << true;
    }
    void receive()
    {
        QFETCH(int, answer);
        QFETCH(QString, state);
        QFETCH(bool, printed);
        int prints = 0;
        RenderedReport report;
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            ++prints;
            report = r;
            return true;
        });
        TForm_wxgl_jcd w;
        w.show();
        const QString number = w.number();
        typeHead(w, "京B20240", "李四", "刹车异响");
        child<QRadioButton>(&w, "ylb2")->setChecked(true);
        MessageSpy messages;
        child<QPushButton>(&w, "RzBitBtn2")->click(); // 暂存
        QCOMPARE(messages.lastText(), QString("业务单据【%1】暂存成功!").arg(number));
        QCOMPARE(headState(number), QString("1"));
        messages.choices << Seams::Answer(answer);
        QTest::keyClick(&w, Qt::Key_F1);
        QCOMPARE(messages.shown.last().text,
                 QString("您是否确认接车？\n\n\n是－接车并打印  否－接车不打印  取消－不接车"));
        QCOMPARE(headState(number), state);
        QCOMPARE(count("KHGL003", "cphm = ? AND khmc = ?", {"京B20240", "李四"}), state == "2" ? 1 : 0);
        QCOMPARE(prints, printed ? 1 : 0);
        if (printed)
            QVERIFY(report.pageOf("khcs：刹车异响") >= 0);
        if (state == "2") {
            QCOMPARE(Sql::scalar("SELECT ylb FROM WXGL001 WHERE ywdh = ?", {number}).toString(), QString("2/4"));
            QVERIFY(w.number() != number);
            QVERIFY(!locked(number));
            QVERIFY(locked(w.number())); // the next sheet's number is held too
            QCOMPARE(child<QLineEdit>(&w, "cphm")->text(), QString());
            QCOMPARE(headState(w.number()), QString("0"));
        } else {
            QCOMPARE(w.number(), number);
            QVERIFY(locked(number));
        }
    }

    // Plate and name are required before anything is received or printed.
    void receiveNeedsPlateAndName_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no plate") << " " << "李四" << "[车牌号码]不能为空!" << "cphm";
        QTest::newRow("no name") << "京B1" << " " << "[客户名称]不能为空!" << "khmc";
    }
    void receiveNeedsPlateAndName()
    {
        QFETCH(QString, plate);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TForm_wxgl_jcd w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        typeHead(w, plate, name, "异响");
        for (const char *button : {"Btn_jc", "Btn_2"}) {
            MessageSpy messages;
            messages.choices << Seams::Answer::Yes;
            child<QPushButton>(&w, button)->click();
            QCOMPARE(messages.texts(), QStringList{message});
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        }
        QCOMPARE(headState(w.number()), QString("0"));
        QCOMPARE(count("KHGL003"), 0);
    }

    // The recall: listed sheets only, the head, fuel, lines and checklist
    // loaded, "取消旧单" leaves it untouched; the empty fresh head goes.
    void recallAndCancel()
    {
        const QString number = addSheet("WX-R1");
        addSheet("WX-R2");
        Sql::exec("UPDATE WXGL001 SET rk_bs = '2' WHERE ywdh = 'WX-R2'");
        Sql::exec("INSERT INTO WXGL005 (ywdh, mc, scfj, SOFT_ZFDMC) VALUES (?, 'f3', '×', ?)", {number, kShop});
        TForm_wxgl_jcd w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QString fresh = w.number();
        child<QRadioButton>(&w, "ylb1")->setChecked(true);
        ModalSpy modal;
        MessageSpy messages;
        recallThroughDialog(w, modal);
        QCOMPARE(w.number(), number);
        QVERIFY(locked(number));
        QVERIFY(!locked(fresh));
        QCOMPARE(headState(fresh), QString("none"));
        QCOMPARE(child<QPushButton>(&w, "Btn_1")->text(), QString("取消旧单"));
        QCOMPARE(child<QLineEdit>(&w, "cphm")->text(), QString("京A12345"));
        QCOMPARE(w.head().cphm_jm, QString("JA12345"));
        QCOMPARE(w.head().ywgrTime, QString("10:30:00"));
        for (int i = 0; i < 5; ++i)
            QVERIFY(!child<QRadioButton>(&w, QString("ylb%1").arg(i))->isChecked()); // ylb empty: none chosen
        QVERIFY(child<ListGrid>(&w, "GridEh_wxxm")->isOpen());
        QCOMPARE(child<QLineEdit>(&w, "f3")->text(), kMarkAbsent);
        QVERIFY(!child<QLineEdit>(&w, "f3")->isEnabled());
        QVERIFY(!child<QPushButton>(&w, "But_7")->isEnabled());
        // The import of an appointment waits until the recall is cancelled.
        QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(messages.lastText(), QString("请先取消旧单后才可以导入预约接车单!"));
        QVERIFY(modal.shown.size() == 1);
        // Cancelling leaves the recalled sheet as it was.
        child<QLineEdit>(&w, "cphm")->setText("京Z00000");
        child<QPushButton>(&w, "Btn_1")->click();
        QCOMPARE(child<QPushButton>(&w, "Btn_1")->text(), QString("打开旧单"));
        QVERIFY(w.number() != number);
        QVERIFY(!locked(number));
        QCOMPARE(headState(number), QString("1"));
        QCOMPARE(Sql::scalar("SELECT cphm FROM WXGL001 WHERE ywdh = ?", {number}).toString(), QString("京A12345"));
    }

    // A program that stops without closing leaves the new sheet it held. A
    // sheet that got a line is listed in the recall with its plate and
    // customer: refused with the stopped-program sentence while its lock is
    // held, taken over with its lines once the stopped session ends. A sheet
    // without lines, and one a running program holds, are not listed.
    void sheetLeftByStoppedProgram_data()
    {
        QTest::addColumn<QString>("line");      // labour, fee or none
        QTest::addColumn<int>("silent");        // seconds since the holder's last sign of life
        QTest::addColumn<QString>("leftState"); // the head as left
        QTest::addColumn<bool>("listed");
        QTest::newRow("labour line, program stopped") << "labour" << 70 << "0" << true;
        QTest::newRow("fee line, program stopped") << "fee" << 70 << "1" << true;
        QTest::newRow("labour line, program running") << "labour" << 20 << "0" << false;
        QTest::newRow("plate without lines, program stopped") << "none" << 70 << "0" << false;
    }
    void sheetLeftByStoppedProgram()
    {
        QFETCH(QString, line);
        QFETCH(int, silent);
        QFETCH(QString, leftState);
        QFETCH(bool, listed);
        for (const char *t : {"WXGL011", "WXGL006", "tarn_session"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Sql::exec("INSERT INTO WXGL011 (xmbh, xmmc, xmmc_jm, bzgs, bzdj, nbgs, nbdj, SOFT_ZFDMC)"
                  " VALUES ('X01', '换机油', 'HJY', 1, 50, 1, 30, ?)",
                  {kShop});
        Sql::exec("INSERT INTO WXGL006 (lb, mc, bs, SOFT_ZFDMC) VALUES ('附加费用', '拖车费', '30', ?)", {kShop});
        const QString table = line == "labour" ? "WXGL002" : "WXGL004";

        // The first desk: a plate, a customer and one line, then the
        // program stops (the screen goes without its close path).
        QString number;
        {
            ModalSpy modal;
            MessageSpy messages;
            auto *a = new TForm_wxgl_jcd;
            a->show();
            number = a->number();
            typeHead(*a, "京A12345", "张三", QString());
            if (line == "labour") {
                modal.script << RepairScripts::pickFirst("GridEh_wxxm") << RepairScripts::saveEntry();
                clickButton(a, "But_1");
            } else if (line == "fee") {
                modal.script << RepairScripts::saveFee("拖车费", "30");
                clickButton(a, "But_4");
            }
            QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.lastText()));
            QCOMPARE(count(table, "ywdh = ?", {number}), line == "none" ? 0 : 1);
            leaveLockToStoppedProgram(number + kReceptionLockSuffix, silent);
            delete a;
        }
        QCOMPARE(headState(number), leftState);

        TForm_wxgl_jcd w;
        w.show();
        RepairScripts::recallLeftOrder(w, number, kReceptionLockSuffix, listed, QDateTime(kToday, QTime(9, 30, 51)));
        if (QTest::currentTestFailed() || !listed)
            return;
        QCOMPARE(child<QLineEdit>(&w, "cphm")->text(), QString("京A12345"));
        QCOMPARE(child<ListGrid>(&w, line == "labour" ? "GridEh_wxxm" : "GridEh_fjfy")->rowCount(), 1);
        w.close();
        QCOMPARE(headState(number), QString("1"));
        QCOMPARE(count(table, "ywdh = ?", {number}), 1);
        QVERIFY(!locked(number));
    }

    // Two desks taking over one sheet: the second is refused and keeps its
    // own sheet; a sheet received elsewhere after it was listed is refused
    // and its lock given back.
    void secondDeskRefused()
    {
        const QString number = addSheet("WX-T1");
        Workstation other("ws_b", m_db->locator());
        QCOMPARE(PR_TempTable_Out(other.db(), number + kReceptionLockSuffix, kShop, "10.9.9.9"), 0);
        TForm_wxgl_jcd w;
        w.show();
        const QString own = w.number();
        ModalSpy modal;
        MessageSpy messages;
        modal.script << [](QWidget *d) {
            d->show();
            child<QPushButton>(d, "Btn_cx")->click();
            auto *g = child<ListGrid>(d, "GridEh_jd");
            g->setCurrentRow(0);
            child<QPushButton>(d, "RzBitBtn1")->click();
            return qobject_cast<QDialog *>(d)->result();
        };
        child<QPushButton>(&w, "Btn_1")->click();
        QCOMPARE(messages.lastText(), DocumentSession::heldText("车牌号码为:", "京A12345", number));
        QCOMPARE(w.number(), own);
        QVERIFY(locked(own));
        QCOMPARE(headState(own), QString("0"));
        QCOMPARE(child<QPushButton>(&w, "Btn_1")->text(), QString("打开旧单"));
        // The other desk receives it and lets go; this desk, which listed
        // it before, is refused after taking the lock and gives it back.
        Sql::exec("UPDATE WXGL001 SET rk_bs = '2' WHERE ywdh = ?", {number});
        PR_TempTable_Del(other.db(), number + kReceptionLockSuffix, kShop);
        QVERIFY(!w.recallSheet(number, "京A12345"));
        QCOMPARE(messages.lastText(), OrderChangedElsewhere::messageFor(number));
        QVERIFY(!locked(number));
        QCOMPARE(w.number(), own);
        QCOMPARE(headState(own), QString("0"));
        QCOMPARE(headState(number), QString("2"));
    }

    // A sheet returned to reception after its parts were issued: the void
    // gives the issued quantities back once and removes everything; the
    // second form logs its own words.
    void voidReturnedSheet_data()
    {
        QTest::addColumn<bool>("secondForm");
        QTest::addColumn<QString>("log");
        QTest::newRow("作废[&Z]") << false << "作废单据[WX-V1]";
        QTest::newRow("Shift+D") << true << "作废单号为[WX-V1]的接车单";
    }
    void voidReturnedSheet()
    {
        QFETCH(bool, secondForm);
        QFETCH(QString, log);
        setParameter("rzsz_kg", "1");
        const QString number = addSheet("WX-V1");
        const qint64 row = Sql::insertReturningId(
            "INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC) VALUES ('P1', '机油', '配件库', 7, 5, 8, ?) RETURNING id",
            {kShop});
        Sql::exec("INSERT INTO WXGL003 (ywdh, glkc_id, pjbm, pjmc, sl, sl_1, rk_bs, dd_bs, SOFT_ZFDMC)"
                  " VALUES (?, ?, 'P1', '机油', 3, 3, '1', '0', ?)",
                  {number, row, kShop});
        Sql::exec("INSERT INTO WXGL002 (ywdh, xmbh, xmmc, SOFT_ZFDMC) VALUES (?, 'X1', '换机油', ?)", {number, kShop});
        TForm_wxgl_jcd w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        ModalSpy modal;
        MessageSpy messages;
        recallThroughDialog(w, modal);
        QCOMPARE(child<ListGrid>(&w, "GridEh_wxxm")->rowCount(), 1);
        messages.answers << false;
        if (secondForm)
            QTest::keyClick(&w, Qt::Key_D, Qt::ShiftModifier);
        else
            child<QPushButton>(&w, "RzBitBtn3")->click();
        QCOMPARE(messages.lastText(), QString("是否作废业务单号为【%1】的单据?").arg(number));
        QCOMPARE(headState(number), QString("1")); // No: nothing happened
        if (secondForm)
            QTest::keyClick(&w, Qt::Key_D, Qt::ShiftModifier);
        else
            child<QPushButton>(&w, "RzBitBtn3")->click();
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE id = ?", {row})), dec("10"));
        QCOMPARE(headState(number), QString("none"));
        QCOMPARE(count("WXGL002"), 0);
        QCOMPARE(count("WXGL003"), 0);
        QCOMPARE(count("SJWH005", "ms = ?", {log}), 1);
        QVERIFY(!locked(number));
        QVERIFY(w.number() != number);
        // The fresh sheet: "作废[&Z]" without lines asks nothing, Shift+D asks.
        const int asked = messages.shown.size();
        child<QPushButton>(&w, "RzBitBtn3")->click();
        QCOMPARE(messages.shown.size(), asked);
        messages.answers << false;
        QTest::keyClick(&w, Qt::Key_D, Qt::ShiftModifier);
        QCOMPARE(messages.shown.size(), asked + 1);
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE id = ?", {row})), dec("10"));
        setParameter("rzsz_kg", "0");
    }

    // The sheet's head block carries the sheet's own captions, not the
    // quick order's.
    void headCaptions_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        const std::pair<const char *, const char *> rows[] = {
            {"cx", "车  型:"},  {"cp", "厂 牌:"},   {"vinh", "VIN号:"}, {"csyc", "颜  色:"}, {"dh", "电  话:"},
            {"lxr", "联系人:"}, {"dz", "地 址:"},   {"yb", "邮编:"},    {"lc", "里 程:"},    {"jcr", "接车人:"},
            {"sxr", "送 修 人:"}, {"zdy", "制单员:"}, {"cphm", "车牌号码:"}};
        for (auto [box, caption] : rows)
            QTest::newRow(box) << box << caption;
    }
    void headCaptions()
    {
        QFETCH(QString, box);
        QFETCH(QString, caption);
        TForm_wxgl_jcd w;
        QCOMPARE(captionOf(&w, box), caption);
    }

    // Ctrl+A from the plate box, where the sheet puts the focus, opens the
    // vehicle dialog as on the quick order; it does not select the text.
    void newVehicleKeyFromThePlateBox()
    {
        ModalSpy modal;
        modal.script << [](QWidget *) { return int(QDialog::Rejected); };
        TForm_wxgl_jcd w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *plate = child<QLineEdit>(&w, "cphm");
        QCOMPARE(QApplication::focusWidget(), plate);
        plate->setText("京B1");
        QTest::keyClick(plate, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(modal.shown, QStringList{"TForm_khgl_clda_add"});
        QVERIFY(!plate->hasSelectedText());
    }

    // Ctrl+R: the picked booking fills plate, name, telephone, contact and
    // statement, leaves the open list, and its initials are saved.
    void appointmentImport()
    {
        const qint64 id = Sql::insertReturningId(
            "INSERT INTO WXGL013 (yysj, ysj, khmc, khmc_jm, cphm, cphm_jm, yyr, lxdh, wxxm, yybs)"
            " VALUES ('2024-03-15', '9:00:00', '李四', 'LS', '京E88888', 'JE88888', '李先生', '13800000000', '换机油', '0') RETURNING id");
        TForm_wxgl_jcd w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QString number = w.number();
        ModalSpy modal;
        MessageSpy messages;
        modal.script << [](QWidget *d) {
            d->show();
            auto *g = child<ListGrid>(d, "DBGridEh1");
            g->setCurrentRow(0);
            child<QPushButton>(d, "RzBitBtn1")->click();
            return qobject_cast<QDialog *>(d)->result();
        };
        QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(modal.shown, QStringList{"TForm_wxgl_yydj_dr"});
        QCOMPARE(child<QLineEdit>(&w, "cphm")->text(), QString("京E88888"));
        QCOMPARE(child<QLineEdit>(&w, "khmc")->text(), QString("李四"));
        QCOMPARE(child<QLineEdit>(&w, "dh")->text(), QString("13800000000"));
        QCOMPARE(child<QLineEdit>(&w, "lxr")->text(), QString("李先生"));
        QCOMPARE(child<QPlainTextEdit>(&w, "khcs")->toPlainText(), QString("换机油"));
        QCOMPARE(Sql::scalar("SELECT yybs FROM WXGL013 WHERE id = ?", {id}).toString(), QString("1"));
        ListModel open;
        open.open(AppointmentOps::listSource({}));
        QCOMPARE(open.rowCount(), 0);
        w.close();
        QCOMPARE(headState(number), QString("1"));
        QCOMPARE(Sql::scalar("SELECT cphm_jm FROM WXGL001 WHERE ywdh = ?", {number}).toString(), QString("JE88888"));
        QCOMPARE(Sql::scalar("SELECT khmc_jm FROM WXGL001 WHERE ywdh = ?", {number}).toString(), QString("LS"));
    }

    // A plate pick shows "欠款总金额:" before the debt; the code list shows
    // the amount alone.
    void debtLabel_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("label");
        QTest::newRow("plate") << "cphm" << "ja" << "GridEh_cphm" << "欠款总金额:￥0.00";
        QTest::newRow("code") << "khbh" << "K0" << "GridEh_khbh" << "￥0.00";
    }
    void debtLabel()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, list);
        QFETCH(QString, label);
        Sql::exec("INSERT INTO KHGL003 (cphm, cphm_jm, khbm, khmc, khmc_jm, cx, bxgs, SOFT_ZFDMC)"
                  " VALUES ('京A12345', 'JA12345', 'K001', '张三', 'ZS', '桑塔纳', '平安', ?)",
                  {kShop});
        TForm_wxgl_jcd w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *e = child<QLineEdit>(&w, box);
        e->setFocus();
        QTest::keyClicks(e, typed);
        auto *g = child<ListGrid>(&w, list);
        QVERIFY(!g->isVisible()); // the search waits for a pause in typing,
        QTest::keyClick(e, Qt::Key_Down); // which Down cuts short
        QVERIFY(g->isVisible());
        QVERIFY(g->hasFocus());
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(child<QLabel>(&w, "L_sqzje")->text(), label);
        QCOMPARE(child<QLineEdit>(&w, "cx")->text(), QString("桑塔纳"));
        QCOMPARE(w.head().khmc_jm, QString("ZS"));
        QCOMPARE(w.head().bxgs, QString()); // the sheet keeps no insurer
        w.close();
    }

    // No number could be reserved: the sheet does not work on. Every
    // button is off, nothing is received, parked or printed, and closing
    // writes nothing.
    void noNumberNoWork()
    {
        // A wider number no mark knows of: the number computed is taken.
        Sql::exec("INSERT INTO WXGL001 (ywdh, SOFT_ZFDMC) VALUES ('WX-20240315-999', ?)", {kShop});
        Sql::exec("INSERT INTO WXGL001 (ywdh, SOFT_ZFDMC) VALUES ('WX-20240315-1000', ?)", {kShop});
        int prints = 0;
        ReportPrinter::setOutputHandler([&](const RenderedReport &, ReportPrinter::Mode) { return bool(++prints); });
        MessageSpy messages;
        {
            TForm_wxgl_jcd w;
            w.show();
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QCOMPARE(messages.texts(), QStringList{"业务单号己被占用,请再点击一次进入页面!"});
            QVERIFY(w.number().isEmpty());
            for (QPushButton *b : w.findChildren<QPushButton *>())
                QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
            typeHead(w, "京C1", "王五", "漏油");
            messages.choices << Seams::Answer::Yes;
            for (int key : {int(Qt::Key_F1), int(Qt::Key_F2), int(Qt::Key_F5)})
                QTest::keyClick(&w, Qt::Key(key));
            QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
            QTest::keyClick(&w, Qt::Key_D, Qt::ShiftModifier);
            w.close();
        }
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(prints, 0);
        QCOMPARE(count("WXGL001"), 2);
        QCOMPARE(count("KHGL003"), 0);
        QCOMPARE(count("TempTable"), 0);
    }

    // Without qx801-qx803 the recall, print and receive buttons are off and
    // F1 does nothing.
    void rightsGateButtons()
    {
        loginAs("学徒", "x");
        TForm_wxgl_jcd w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (const char *b : {"Btn_1", "Btn_2", "Btn_jc"})
            QVERIFY2(!child<QPushButton>(&w, b)->isEnabled(), b);
        QVERIFY(child<QPushButton>(&w, "RzBitBtn2")->isEnabled());
        typeHead(w, "京C1", "王五", "漏油");
        MessageSpy messages;
        messages.choices << Seams::Answer::No;
        QTest::keyClick(&w, Qt::Key_F1);
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(headState(w.number()), QString("0"));
    }

    // "维修历史" stays off until the settled-order query is registered; then
    // it opens it on the plate.
    void historyButtonFollowsRegistry()
    {
        ScreenRegistry::instance().remove(kPlateHistoryScreen); // whatever the program registered
        QVERIFY(!PlateHistory::available());
        TForm_wxgl_jcd off;
        off.show();
        QVERIFY(!child<QPushButton>(&off, "RzBitBtn4")->isEnabled());
        off.close();
        ScreenRegistry::instance().add(
            kPlateHistoryScreen, [](const ScreenSettings &) -> QWidget * { return new HistoryStandIn; }, {});
        TForm_wxgl_jcd w;
        w.show();
        auto *history = child<QPushButton>(&w, "RzBitBtn4");
        QVERIFY(history->isEnabled());
        ModalSpy modal;
        modal.script << [](QWidget *) { return int(QDialog::Rejected); };
        history->click(); // no plate: nothing opens
        QVERIFY(modal.shown.isEmpty());
        child<QLineEdit>(&w, "cphm")->setText("京D9");
        history->click();
        QCOMPARE(modal.shown, QStringList{kPlateHistoryScreen});
        QCOMPARE(HistoryStandIn::lastPlate, QString("京D9"));
        ScreenRegistry::instance().remove(kPlateHistoryScreen);
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestReceptionSheet)
#include "tst_reception_sheet.moc"
