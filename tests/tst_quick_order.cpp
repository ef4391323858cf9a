// The quick repair order driven offscreen by its object names: opening
// (number and lock), the vehicle look-up, labour, parts, fees and an urgent
// part through their dialogs, the checklist, parking, the recall (refused
// while another workstation holds the order or when its state changed),
// the quick settlement in one transaction with its refusals and the printed
// settlement form; and the settlement amounts as a table of cases.
#include "TestSupport.h"
#include "RepairScripts.h"
#include "repair/OrderScreenParts.h"

#include "core/common/AmountWords.h"
#include "core/common/LoginContext.h"
#include "core/common/Permissions.h"
#include "core/data/DocumentLock.h"
#include "repair/QuickOrderOps.h"
#include "repair/QuickOrderPrint.h"
#include "repair/RepairLineOps.h"
#include "repair/TForm_wxgl_kxkd.h"
#include "repair/TForm_wxgl_kxkd_jd.h"
#include "report/ReportFormats.h"
#include "report/ReportPrinter.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/ListGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QFontMetricsF>
#include <QImage>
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
bool locked(const QString &number) { return count("TempTable", "ywdh = ?", {number}) == 1; }

void addValue(const QString &kind, const QString &name, const QString &flag, const QString &isDefault = "0")
{
    Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, SOFT_ZFDMC) VALUES (?, ?, ?, ?, ?)", {kind, name, flag, isDefault, kShop});
}

void press(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QTest::keyClick(target, Qt::Key(key), mods);
}

void typeText(QWidget *e, const QString &text)
{
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Press, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// An order of the shop made directly: head in `state`, one fee line of `fee`.
QString addOrder(const QString &number, const QString &state, const QString &fee = "100")
{
    Sql::exec("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, cphm, khmc, jcrq, SOFT_ZFDMC) VALUES (?, '1', ?, '京A12345', '张三', ?, ?)",
              {number, state, kToday.toString("yyyy-MM-dd"), kShop});
    Sql::exec("INSERT INTO WXGL004 (ywdh, fymc, je, splb, khjs, SOFT_ZFDMC) VALUES (?, '拖车费', ?, '客付', ?, ?)",
              {number, fee, fee, kShop});
    return number;
}

// One part line of 1 机油 from stock row `row`, written as the part dialog
// writes it, and the screen told.
void addOilLine(TForm_wxgl_kxkd &w, qint64 row)
{
    StockPick pick;
    pick.id = row, pick.pjbm = "P1", pick.pjmc = "机油", pick.sl = dec("10"), pick.jhdj = dec("5"), pick.xsdj = dec("8");
    PartLineValues v;
    v.sl = dec("1"), v.xsdj = dec("8"), v.splb = kClaimCustomer;
    RepairLineOps::addPartLine(w.repairOrder(), w.repairHeadState(), pick, v);
    w.repairLinesChanged(RepairLineTable::Parts, w.repairHeadState());
}

// Settles through the dialog: the handler gets the dialog, may change it
// and presses `button`.
std::function<int(QWidget *)> settleWith(const std::function<void(QWidget *)> &change, const char *button = "Btn_cx")
{
    return [change, button](QWidget *d) {
        d->show();
        if (change)
            change(d);
        child<QPushButton>(d, button)->click();
        return qobject_cast<QDialog *>(d)->result();
    };
}

} // namespace

class TestQuickOrder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss",
                 "*qx826@,*qx827@,*qx829@,*qx902@,*qx1000@,*qx1001@,*qx1002@,*qx1003@,*qx1004@,*qx1005@,*qx1006@,*qx1007@"});
        addUser({"学徒", "x", "*qx826@"});
        loginAs("店长", "boss");
        setParameter("wx_num_bs", "1");
        setParameter("wxslxmsz", "0");
        setParameter("wxjsdprint", "1");
        setParameter("bl_xsdj", "1.3");
        ReportFormats::setAmountInWords(AmountInChineseWords);
        addValue("付款方式", "现金", "1", "1");
        addValue("付款方式", "挂帐", "0");
        addValue("发票类型", "普通发票", "0", "1");
    }
    void cleanupTestCase()
    {
        ReportFormats::setAmountInWords({});
        m_db.reset();
    }
    void init()
    {
        for (const char *t : {"WXGL001", "WXGL002", "WXGL003", "WXGL004", "WXGL005", "KCGL001", "KHGL003", "XSGL003", "WXGL011", "WXGL006", "SJWH005",
                              "TempTable", "tarn_session"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Clock::setFixed(QDateTime(kToday, QTime(9, 30)));
        loginAs("店长", "boss");
        setParameter("wx_num_bs", "1");
        setParameter("wxjdsz", "CP");
    }
    void cleanup()
    {
        Clock::clearFixed();
        ReportPrinter::setOutputHandler({});
    }

    // The amounts of the settlement: tax bases, whole-yuan rounding (an
    // exact half to the even yuan) and the payment rule.
    void settlementAmounts_data()
    {
        QTest::addColumn<QString>("fee");     // one customer fee line
        QTest::addColumn<QString>("base");    // wxslxmsz
        QTest::addColumn<QString>("rate");    // empty: no rate chosen
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("jsje");
        QTest::addColumn<QString>("se");
        QTest::newRow("half down to even") << "1234.5" << "0" << "" << true << "1234" << "0";
        QTest::newRow("half up to even") << "1235.5" << "0" << "" << true << "1236" << "0";
        QTest::newRow("fraction kept") << "1234.5" << "0" << "" << false << "1234.5" << "0";
        QTest::newRow("fees taxed") << "100" << "Q" << "0.17" << false << "117" << "17";
        QTest::newRow("labour base, no labour") << "100" << "X" << "0.17" << false << "100" << "0";
        QTest::newRow("no tax base") << "100" << "0" << "0.17" << false << "100" << "0";
        QTest::newRow("rounded after tax") << "100.5" << "XCQ" << "0.06" << true << "107" << "6.03";
    }
    void settlementAmounts()
    {
        QFETCH(QString, fee);
        QFETCH(QString, base);
        QFETCH(QString, rate);
        QFETCH(bool, whole);
        QFETCH(QString, jsje);
        QFETCH(QString, se);
        SettlementInputs in;
        in.totals = SumOrderLines({}, {}, {FeeLine{dec(fee), dec(fee), {}, {}}});
        in.taxBase = base;
        in.wholeYuan = whole;
        if (!rate.isEmpty())
            in.rate = dec(rate);
        in.paidNow = true;
        const SettlementAmounts a = RepairSettlement::quick(in);
        QCOMPARE(a.jsje, dec(jsje));
        QCOMPARE(a.se, dec(se));
        QCOMPARE(a.bcsk, a.jsje);
        in.paidNow = false;
        QCOMPARE(RepairSettlement::quick(in).bcsk, Decimal());
    }

    // Opening takes a number and its lock; closing with nothing typed
    // removes the head and the lock.
    void openAndCloseEmpty()
    {
        TForm_wxgl_kxkd w;
        w.show();
        const QString number = w.number();
        QVERIFY(number.startsWith("WX"));
        QCOMPARE(headState(number), QString("0"));
        QVERIFY(locked(number));
        QCOMPARE(child<QLineEdit>(&w, "zdy")->text(), QString("店长"));
        // Dispatch and the repair history (the settled-order query is registered).
        for (const char *name : {"LbSpeedButton5", "LB_10"})
            QVERIFY2(child<QPushButton>(&w, name)->isEnabled(), name);
        QVERIFY(child<QPushButton>(&w, "LbSpeedButton6")->isEnabled()); // appointment import
        w.close();
        QCOMPARE(headState(number), QString("none"));
        QVERIFY(!locked(number));
    }

    // 暂存 with only a plate saves nothing and says what the order lacks;
    // with the customer's statement as well it parks.
    void parkingWithOnlyAPlateSaysWhy()
    {
        MessageSpy messages;
        TForm_wxgl_kxkd w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QString number = w.number();
        setInput(&w, "cphm", "京A1");
        press(&w, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(messages.texts(), QStringList{OrderScreenParts::kNothingToPark});
        QCOMPARE(headState(number), QString("0"));
        child<QPlainTextEdit>(&w, "khcs")->setPlainText("刹车异响");
        press(&w, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(messages.lastText(), QString("业务单据【%1】暂存成功!").arg(number));
        QCOMPARE(headState(number), QString("1"));
        w.close();
    }

    // "+" beside the plate opens the vehicle dialog with the plate typed so
    // far, and says what it adds.
    void vehicleDialogTakesTheTypedPlate()
    {
        MessageSpy messages;
        ModalSpy modal;
        TForm_wxgl_kxkd w;
        w.show();
        auto *plus = child<QPushButton>(&w, "LbSpeedButton1");
        QCOMPARE(plus->toolTip(), QString("新增车辆档案[Ctrl+A]"));
        setInput(&w, "cphm", "京B77");
        QString handed;
        modal.script << [&](QWidget *dlg) {
            handed = inputText(dlg, "cphm");
            return 0;
        };
        plus->click();
        QCOMPARE(modal.shown, QStringList{"TForm_khgl_clda_add"});
        QCOMPARE(handed, QString("京B77"));
        w.close();
    }

    // A part line alone is content: closing parks the head as "1".
    void partLineAloneParks()
    {
        const qint64 row = Sql::insertReturningId(
            "INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC) VALUES ('P1', '机油', '配件库', 10, 5, 8, ?) RETURNING id",
            {kShop});
        TForm_wxgl_kxkd w;
        w.show();
        const QString number = w.number();
        addOilLine(w, row);
        w.close();
        QCOMPARE(headState(number), QString("1"));
        QVERIFY(!locked(number));
    }

    // 材料出库 asks for the issue date only when the part list has rows.
    void issueAsksForADateOnlyWithParts()
    {
        const qint64 row = Sql::insertReturningId(
            "INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC) VALUES ('P1', '机油', '配件库', 10, 5, 8, ?) RETURNING id",
            {kShop});
        ModalSpy modal;
        TForm_wxgl_kxkd w;
        w.show();
        clickButton(&w, "LbSpeedButton2");
        QVERIFY(modal.shown.isEmpty());
        addOilLine(w, row);
        modal.script << [](QWidget *) { return int(QDialog::Rejected); };
        clickButton(&w, "LbSpeedButton2");
        QCOMPARE(modal.shown, QStringList{"TForm_wxgl_cksj"});
    }

    // The hot keys work from the plate box, where the screen puts the focus:
    // Ctrl+A opens the vehicle dialog (not "select all"), End goes to the
    // customer name, Home back to the plate; typed capitals stay text.
    void hotKeysFromThePlateBox()
    {
        setParameter("wxjdsz", "CP");
        ModalSpy modal;
        modal.script << [](QWidget *) { return int(QDialog::Rejected); };
        TForm_wxgl_kxkd w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *plate = child<QLineEdit>(&w, "cphm");
        QCOMPARE(QApplication::focusWidget(), plate);
        MessageSpy messages;
        typeText(plate, "京A");
        QTest::keyClick(plate, 'D', Qt::ShiftModifier); // a capital, not the void key Shift+D
        QCOMPARE(plate->text(), QString("京AD"));
        QVERIFY(messages.shown.isEmpty());
        QTest::keyClick(plate, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(modal.shown, QStringList{"TForm_khgl_clda_add"});
        QVERIFY(!plate->hasSelectedText());
        QTest::keyClick(plate, Qt::Key_End);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("khmc"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QCOMPARE(QApplication::focusWidget(), plate);
        QCOMPARE(plate->text(), QString("京AD"));
    }

    // The recall's row count under 车牌号码 is red and bold like its column.
    void recallCountFooter()
    {
        TForm_wxgl_kxkd_jd recall;
        auto *list = child<ListGrid>(&recall, "GridEh_jd");
        QCOMPARE(list->footerColor("cphm"), QColor(Qt::red));
        QVERIFY(list->footerBold("cphm"));
    }

    // wxjdsz decides the first focus.
    void firstFocus_data()
    {
        QTest::addColumn<QString>("wxjdsz");
        QTest::addColumn<QString>("box");
        QTest::newRow("name") << "MC" << "khmc";
        QTest::newRow("code") << "DM" << "khbh";
        QTest::newRow("plate") << "CP" << "cphm";
    }
    void firstFocus()
    {
        QFETCH(QString, wxjdsz);
        QFETCH(QString, box);
        setParameter("wxjdsz", wxjdsz);
        TForm_wxgl_kxkd w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget()->objectName(), box);
    }

    // The whole road with the keyboard: vehicle by its plate initials,
    // labour, a stock part, a fee, an urgent part, the checklist, parking;
    // the recall on a fresh screen, the settlement and its printed form.
    void wholeRoad()
    {
        Sql::exec("INSERT INTO KHGL003 (cphm, cphm_jm, khbm, khmc, khmc_jm, cx, dh, bxgs, SOFT_ZFDMC)"
                  " VALUES ('京A12345', 'JA12345', 'K001', '张三', 'ZS', '桑塔纳', '138', '平安', ?)",
                  {kShop});
        const qint64 row = Sql::insertReturningId(
            "INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, dw, ck, hw, sl, jhdj, xsdj, SOFT_ZFDMC)"
            " VALUES ('P1', '机油', 'JY', '桶', '配件库', 'A-1', 10, 5, 8, ?) RETURNING id",
            {kShop});
        Sql::exec("INSERT INTO WXGL011 (xmbh, xmmc, xmmc_jm, bzgs, bzdj, nbgs, nbdj, SOFT_ZFDMC)"
                  " VALUES ('X01', '换机油', 'HJY', 1, 50, 1, 30, ?)",
                  {kShop});
        Sql::exec("INSERT INTO WXGL006 (lb, mc, bs, SOFT_ZFDMC) VALUES ('附加费用', '拖车费', '30', ?)", {kShop});
        QString number;
        {
            TForm_wxgl_kxkd w;
            w.show();
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            number = w.number();
            // The plate by its initials; Down into the list, Enter takes it.
            auto *cphm = child<QLineEdit>(&w, "cphm");
            cphm->setFocus();
            QTest::keyClicks(cphm, "ja1");
            auto *list = child<ListGrid>(&w, "GridEh_cphm");
            QVERIFY(!list->isVisible()); // the search waits for a pause in typing
            QTRY_VERIFY(list->isVisible());
            QCOMPARE(list->rowCount(), 1);
            QTest::keyClick(cphm, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
            QVERIFY(!list->isVisible());
            QCOMPARE(cphm->text(), QString("京A12345"));
            QCOMPARE(child<QLineEdit>(&w, "khmc")->text(), QString("张三"));
            QCOMPARE(child<QLineEdit>(&w, "cx")->text(), QString("桑塔纳"));
            QCOMPARE(child<QLabel>(&w, "L_lc")->text(), QString("    "));
            QCOMPARE(child<QLabel>(&w, "L_sqzje")->text(), QString("￥0.00"));
            // Next service from the mileage.
            child<QLineEdit>(&w, "lc")->setText("12000");
            QTest::mouseDClick(child<QLineEdit>(&w, "xcbylc"), Qt::LeftButton);
            QCOMPARE(child<QLineEdit>(&w, "xcbylc")->text(), QString("17000"));

            ModalSpy modal;
            MessageSpy messages;
            // F2: the labour picker, Enter on the item, the entry saves.
            modal.script << [](QWidget *picker) {
                picker->show();
                auto *g = child<ListGrid>(picker, "GridEh_wxxm");
                g->setFocus();
                QTest::keyClick(g, Qt::Key_Return);
                return int(QDialog::Accepted);
            } << [](QWidget *entry) {
                child<QPushButton>(entry, "Btn_save")->click();
                return int(QDialog::Accepted);
            };
            press(&w, Qt::Key_F2);
            QCOMPARE(count("WXGL002", "ywdh = ?", {number}), 1);
            QCOMPARE(headState(number), QString("1"));
            // F5: the stock-part picker, two of the oil.
            modal.script << [](QWidget *picker) {
                picker->show();
                auto *g = child<ListGrid>(picker, "GridEh_wxll");
                g->setFocus();
                QTest::keyClick(g, Qt::Key_Return);
                return int(QDialog::Accepted);
            } << [](QWidget *entry) {
                child<CurrencyEdit>(entry, "sl")->setText("2");
                child<QPushButton>(entry, "Btn_save")->click();
                return int(QDialog::Accepted);
            };
            press(&w, Qt::Key_F5);
            QCOMPARE(count("WXGL003", "ywdh = ? AND glkc_id = ? AND sl = 2", {number, row}), 1);
            // F8: a fee.
            modal.script << RepairScripts::saveFee("拖车费", "30");
            press(&w, Qt::Key_F8);
            QVERIFY2(count("WXGL004", "ywdh = ? AND je = 30", {number}) == 1, qPrintable(messages.lastText()));
            // Alt+J: an urgent part.
            modal.script << [](QWidget *d) {
                d->show();
                child<QLineEdit>(d, "pjmc")->setText("刹车片");
                child<CurrencyEdit>(d, "sl_nh")->setText("1");
                child<CurrencyEdit>(d, "sl")->setText("1");
                child<CurrencyEdit>(d, "jhdj")->setText("10");
                child<CurrencyEdit>(d, "xsdj")->setText("20");
                child<QPushButton>(d, "Btn_1")->click();
                return int(QDialog::Accepted);
            };
            press(&w, Qt::Key_J, Qt::AltModifier);
            QCOMPARE(count("WXGL003", "ywdh = ? AND dd_bs = '3'", {number}), 1);
            QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.lastText()));
            QVERIFY(child<QLabel>(&w, "L_wxll")->text().startsWith("记录数:2  材料费:￥36.00"));
            // The checklist: a click cycles the mark, F11 stores it.
            QTest::keyClick(&w, Qt::Key_3, Qt::ControlModifier);
            auto *f1 = child<QLineEdit>(&w, "f1");
            QTest::mouseClick(f1, Qt::LeftButton);
            QCOMPARE(f1->text(), kMarkPresent);
            QTest::mouseClick(child<QLineEdit>(&w, "f2"), Qt::LeftButton);
            QTest::mouseClick(child<QLineEdit>(&w, "f2"), Qt::LeftButton);
            press(&w, Qt::Key_F11);
            QCOMPARE(count("WXGL005", "ywdh = ?", {number}), 2);
            QVERIFY(!f1->isEnabled());
            // Ctrl+S parks.
            press(&w, Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(messages.lastText(), QString("业务单据【%1】暂存成功!").arg(number));
            w.close();
        }
        QCOMPARE(headState(number), QString("1"));
        QVERIFY(!locked(number));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE id = ?", {row})), dec("10"));

        // Another screen recalls it (Ctrl+D), settles it (F1) and prints.
        TForm_wxgl_kxkd w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QString fresh = w.number();
        ModalSpy modal;
        MessageSpy messages;
        modal.script << [&](QWidget *d) {
            d->show();
            child<QPushButton>(d, "Btn_cx")->click();
            auto *g = child<ListGrid>(d, "GridEh_jd");
            if (g->rowCount() != 1)
                qFatal("the parked order is not listed");
            g->setFocus();
            QTest::keyClick(g, Qt::Key_Return);
            return qobject_cast<QDialog *>(d)->result();
        };
        press(&w, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(w.number(), number);
        QVERIFY(locked(number));
        QCOMPARE(headState(fresh), QString("none")); // the empty fresh head went
        QCOMPARE(child<QPushButton>(&w, "Btn_1")->text(), QString("取消"));
        QCOMPARE(child<ListGrid>(&w, "GridEh_wxll")->rowCount(), 2);
        QCOMPARE(child<QLineEdit>(&w, "xcbylc")->text(), QString("17000"));
        QCOMPARE(child<QLineEdit>(&w, "f2")->text(), kMarkAbsent);

        RenderedReport printed;
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            printed = r;
            return true;
        });
        modal.script << settleWith([](QWidget *d) {
            if (child<CurrencyEdit>(d, "wx_jsje")->valueOrZero() != dec("116"))
                qFatal("wrong amount due");
        });
        press(&w, Qt::Key_F1);
        QVERIFY2(!messages.shown.size() || messages.lastText().contains("是否确定"), qPrintable(messages.lastText()));
        QCOMPARE(headState(number), QString("5"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT wx_jsje FROM WXGL001 WHERE ywdh = ?", {number})), dec("116"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT khjs_je_yjk FROM WXGL001 WHERE ywdh = ?", {number})), dec("116"));
        QCOMPARE(Sql::scalar("SELECT fkfs FROM WXGL001 WHERE ywdh = ?", {number}).toString(), QString("现金"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE id = ?", {row})), dec("8"));
        QCOMPARE(count("WXGL003", "ywdh = ? AND rk_bs = '1' AND cksj = '2024-03-15'", {number}), 2);
        QCOMPARE(count("WXGL005", "ywdh = ?", {number}), 2);
        QVERIFY(!locked(number));
        QVERIFY(w.number() != number);
        QCOMPARE(child<QPushButton>(&w, "Btn_1")->text(), QString("旧单"));
        QVERIFY(printed.pageOf("大写：" + AmountInChineseWords(dec("116"))) >= 0);
        QVERIFY(printed.pageOf("换机油") >= 0);
        QVERIFY(printed.pageOf("拖车费") >= 0);
        // Each line section prints its column headings, and every cell is
        // wide enough for its text at its font ("客户结算：￥116.00").
        for (const char *heading : {"项目名称", "配件名称", "费用名称"})
            QVERIFY2(printed.pageOf(QString::fromUtf8(heading)) >= 0, heading);
        QVERIFY(printed.pageOf("客户结算：￥116.00") >= 0);
        QImage surface(1, 1, QImage::Format_RGB32);
        surface.setDotsPerMeterX(qRound(1200 / 0.0254));
        surface.setDotsPerMeterY(qRound(1200 / 0.0254));
        for (const RenderedPage &page : printed.pages) {
            for (const RenderedItem &it : page.items) {
                if (it.kind != RenderedItem::Kind::Text || it.text.isEmpty() || (it.flags & Qt::TextWordWrap))
                    continue;
                const double widthMm = QFontMetricsF(it.font, &surface).horizontalAdvance(it.text) / (1200 / 25.4);
                QVERIFY2(widthMm <= it.rect.width() + 0.01,
                         qPrintable(QString("%1 (%2): %3 mm in %4 mm").arg(it.text, it.name).arg(widthMm).arg(it.rect.width())));
            }
        }
        // Settled again after a recall: the stock is not lowered twice.
        const QString next = w.number();
        w.close();
        QCOMPARE(headState(next), QString("none"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE id = ?", {row})), dec("8"));
    }

    // A program that stops without closing (a crash, a power cut) leaves the
    // new order it held. An order that got a line is listed in the recall
    // with its plate and customer: refused with the stopped-program sentence
    // while its lock is held, taken over with its lines once the stopped
    // session ends. An order without lines, and one a running program holds,
    // are not listed.
    void orderLeftByStoppedProgram_data()
    {
        QTest::addColumn<QString>("line");     // labour, part, fee or none
        QTest::addColumn<int>("silent");       // seconds since the holder's last sign of life
        QTest::addColumn<QString>("leftState"); // the head as left
        QTest::addColumn<bool>("listed");
        QTest::newRow("labour line, program stopped") << "labour" << 70 << "1" << true;
        QTest::newRow("part line, program stopped") << "part" << 70 << "0" << true;
        QTest::newRow("fee line, program stopped") << "fee" << 70 << "1" << true;
        QTest::newRow("part line, program running") << "part" << 20 << "0" << false;
        QTest::newRow("plate without lines, program stopped") << "none" << 70 << "0" << false;
    }
    void orderLeftByStoppedProgram()
    {
        QFETCH(QString, line);
        QFETCH(int, silent);
        QFETCH(QString, leftState);
        QFETCH(bool, listed);
        Sql::exec("INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, dw, ck, sl, jhdj, xsdj, SOFT_ZFDMC)"
                  " VALUES ('P1', '机油', 'JY', '桶', '配件库', 10, 5, 8, ?)",
                  {kShop});
        Sql::exec("INSERT INTO WXGL011 (xmbh, xmmc, xmmc_jm, bzgs, bzdj, nbgs, nbdj, SOFT_ZFDMC)"
                  " VALUES ('X01', '换机油', 'HJY', 1, 50, 1, 30, ?)",
                  {kShop});
        Sql::exec("INSERT INTO WXGL006 (lb, mc, bs, SOFT_ZFDMC) VALUES ('附加费用', '拖车费', '30', ?)", {kShop});
        const QString table = line == "labour" ? "WXGL002" : line == "part" ? "WXGL003" : "WXGL004";

        // The first desk: a plate, a customer and one line, then the
        // program stops (the screen goes without its close path).
        QString number;
        {
            ModalSpy modal;
            MessageSpy messages;
            auto *a = new TForm_wxgl_kxkd;
            a->show();
            number = a->number();
            setInput(a, "cphm", "京A12345");
            setInput(a, "khmc", "张三");
            if (line == "labour") {
                modal.script << RepairScripts::pickFirst("GridEh_wxxm") << RepairScripts::saveEntry();
                clickButton(a, "LB_4");
            } else if (line == "part") {
                modal.script << RepairScripts::pickFirst("GridEh_wxll") << RepairScripts::saveEntry();
                clickButton(a, "LB_5");
            } else if (line == "fee") {
                modal.script << RepairScripts::saveFee("拖车费", "30");
                clickButton(a, "LB_6");
            }
            QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.lastText()));
            QCOMPARE(count(table, "ywdh = ?", {number}), line == "none" ? 0 : 1);
            leaveLockToStoppedProgram(number, silent);
            delete a;
        }
        QCOMPARE(headState(number), leftState);
        if (line != "none") {
            // The head carries what the recall shows, written with the line.
            QCOMPARE(Sql::scalar("SELECT cphm FROM WXGL001 WHERE ywdh = ?", {number}).toString(), QString("京A12345"));
            QCOMPARE(Sql::scalar("SELECT khmc FROM WXGL001 WHERE ywdh = ?", {number}).toString(), QString("张三"));
            QCOMPARE(Sql::scalar("SELECT jcrq FROM WXGL001 WHERE ywdh = ?", {number}).toString(), QString("2024-03-15"));
        }

        // The next desk looks in the recall (today's parked orders); the
        // stopped session ends two minutes after its last sign of life.
        TForm_wxgl_kxkd w;
        w.show();
        const QDateTime freesAt = QDateTime(kToday, QTime(9, 30)).addSecs(ProgramSession::kTimeoutSeconds - silent + 1);
        RepairScripts::recallLeftOrder(w, number, QString(), listed, freesAt);
        if (QTest::currentTestFailed() || !listed)
            return;
        QCOMPARE(Sql::scalar("SELECT session_id FROM TempTable WHERE ywdh = ?", {number}).toString(), ProgramSession::id());
        QCOMPARE(inputText(&w, "cphm"), QString("京A12345"));
        QCOMPARE(inputText(&w, "khmc"), QString("张三"));
        const char *grid = line == "labour" ? "GridEh_wxxm" : line == "part" ? "GridEh_wxll" : "GridEh_fjfy";
        QCOMPARE(child<ListGrid>(&w, grid)->rowCount(), 1);
        w.close();
        // Closing parks it like any order with content.
        QCOMPARE(headState(number), QString("1"));
        QCOMPARE(count(table, "ywdh = ?", {number}), 1);
        QVERIFY(!locked(number));
    }

    // A second workstation holding the order: the recall is refused and the
    // screen keeps its own order and lock.
    void recallRefusedWhileLocked()
    {
        const QString number = addOrder("WX-OLD-1", "1");
        Workstation other("ws_b", m_db->locator());
        QCOMPARE(PR_TempTable_Out(other.db(), number, kShop, "10.9.9.9"), 0);
        TForm_wxgl_kxkd w;
        w.show();
        const QString own = w.number();
        MessageSpy messages;
        QVERIFY(!w.recallOrder(number, "京A12345", "1"));
        QVERIFY(messages.lastText().contains("的单据己经被用户打开,您不能再打开此单据!"));
        QCOMPARE(w.number(), own);
        QVERIFY(locked(own));
        PR_TempTable_Del(other.db(), number, kShop);
    }

    // An order settled (or voided) elsewhere after it was listed is refused
    // and its lock given back.
    void recallRefusesChangedState()
    {
        const QString number = addOrder("WX-OLD-2", "5");
        TForm_wxgl_kxkd w;
        w.show();
        const QString own = w.number();
        MessageSpy messages;
        QVERIFY(!w.recallOrder(number, "京A12345", "1"));
        QCOMPARE(messages.lastText(), OrderChangedElsewhere::messageFor(number));
        QVERIFY(!locked(number));
        QCOMPARE(w.number(), own);
        QVERIFY(w.recallOrder(number, "京A12345", "5"));
        QCOMPARE(child<ListGrid>(&w, "GridEh_fjfy")->rowCount(), 1);
        QCOMPARE(child<ListGrid>(&w, "GridEh_wxxm")->rowCount(), 0);
    }

    // The quick order keeps its own head captions.
    void headCaptions_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        const std::pair<const char *, const char *> rows[] = {
            {"cx", "车    型:"}, {"vinh", "V I N 号:"}, {"lc", "行驶里程:"}, {"jcr", "接 车 人:"}, {"sxr", "送修人"},
            {"dh", "电    话:"}, {"xcbylc", "下次保养:"}, {"zdy", "制单员:"}};
        for (auto [box, caption] : rows)
            QTest::newRow(box) << box << caption;
    }
    void headCaptions()
    {
        QFETCH(QString, box);
        QFETCH(QString, caption);
        TForm_wxgl_kxkd w;
        QCOMPARE(captionOf(&w, box), caption);
    }

    // 预约转入 is refused while an old order is shown, worded after the way
    // in: the button says 转入, Ctrl+R says 导入; a new order opens the picker.
    void appointmentImportRefusedOnOldOrder()
    {
        const QString number = addOrder("WX-OLD-3", "1");
        TForm_wxgl_kxkd w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.recallOrder(number, "京A12345", "1"));
        MessageSpy messages;
        ModalSpy modal;
        child<QPushButton>(&w, "LbSpeedButton6")->click();
        QCOMPARE(messages.lastText(), QString("请先取消旧单后才可以转入预约接车单!"));
        QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.lastText(), QString("请先取消旧单后才可以导入预约接车单!"));
        QVERIFY(modal.shown.isEmpty());
        QCOMPARE(child<QPushButton>(&w, "LbSpeedButton6")->toolTip(), QString("快捷键:Ctrl+R"));
        // The button again says 转入: the key's wording does not stick.
        child<QPushButton>(&w, "LbSpeedButton6")->click();
        QCOMPARE(messages.lastText(), QString("请先取消旧单后才可以转入预约接车单!"));
    }

    // Received equal to the amount due settles; one cent more is refused
    // and nothing is written.
    void receivedUpToDue_data()
    {
        QTest::addColumn<QString>("received");
        QTest::addColumn<bool>("settles");
        QTest::newRow("equal") << "100" << true;
        QTest::newRow("one cent more") << "100.01" << false;
    }
    void receivedUpToDue()
    {
        QFETCH(QString, received);
        QFETCH(bool, settles);
        const QString number = addOrder("WX-OLD-3", "1");
        TForm_wxgl_kxkd w;
        w.show();
        QVERIFY(w.recallOrder(number, "京A12345", "1"));
        ModalSpy modal;
        MessageSpy messages;
        modal.script << settleWith([&](QWidget *d) { child<CurrencyEdit>(d, "wx_bcsk")->setText(received); });
        child<QPushButton>(&w, "Btn_js")->click();
        QCOMPARE(headState(number), settles ? QString("5") : QString("1"));
        if (!settles)
            QCOMPARE(messages.lastText(), QString("[本次收款]不能大于[结算金额]!"));
    }

    // A typed amount whose text is no amount is refused with its caption,
    // focused, and the order stays unsettled (it settled with 0 before).
    void settlementRefusesTextThatIsNoAmount_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("received 1,2") << "wx_bcsk" << "1,2" << "[本次收款]只能输入数字!";
        QTest::newRow("received comma alone") << "wx_bcsk" << "," << "[本次收款]只能输入数字!";
        QTest::newRow("discount sign alone") << "wx_hxje" << "-" << "[优惠金额]只能输入数字!";
        QTest::newRow("tax beyond the limit") << "wx_se" << "99999999999999" << Decimal::limitMessage("税额");
    }
    void settlementRefusesTextThatIsNoAmount()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        const QString number = addOrder("WX-OLD-9", "1");
        TForm_wxgl_kxkd w;
        w.show();
        QVERIFY(w.recallOrder(number, "京A12345", "1"));
        ModalSpy modal;
        MessageSpy messages;
        bool focused = false;
        modal.script << [&](QWidget *d) {
            d->show();
            QApplication::setActiveWindow(d);
            child<CurrencyEdit>(d, box)->setText(typed);
            child<QPushButton>(d, "Btn_cx")->click();
            focused = QApplication::focusWidget() == child<CurrencyEdit>(d, box);
            return qobject_cast<QDialog *>(d)->result();
        };
        child<QPushButton>(&w, "Btn_js")->click();
        QTEST(messages.lastText(), "message");
        QVERIFY(focused);
        QCOMPARE(headState(number), QString("1"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT khjs_je_yjk FROM WXGL001 WHERE ywdh = ?", {number})), Decimal());
    }

    // Settling a settled order again is refused once money was received on
    // it after the settlement; the receipts stay.
    void resettleKeepsReceipts()
    {
        const QString number = addOrder("WX-OLD-4", "5");
        Sql::exec("UPDATE WXGL001 SET khjs_je = 100, wx_jsje = 100, khjs_je_yjk = 80, khjs_je_dsjke = 50 WHERE ywdh = ?", {number});
        TForm_wxgl_kxkd w;
        w.show();
        QVERIFY(w.recallOrder(number, "京A12345", "5"));
        ModalSpy modal;
        MessageSpy messages;
        modal.script << settleWith({});
        child<QPushButton>(&w, "Btn_js")->click();
        QCOMPARE(messages.lastText(), QuickOrderOps::ReceivedSinceSettlement::messageFor(number));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT khjs_je_yjk FROM WXGL001 WHERE ywdh = ?", {number})), dec("80"));
        QCOMPARE(w.number(), number);
    }

    // The printed settlement: kinds without lines are hidden, the amount in
    // words covers every share.
    void printedSettlementHidesEmptyKinds()
    {
        const QString number = addOrder("WX-OLD-5", "5", "88");
        QuickOrderPrint::SettlementPrint p;
        p.key = {kShop, number};
        p.head.cphm = "京A12345";
        SettlementInputs in;
        in.totals = RepairOrderOps::loadTotals(p.key);
        in.paidNow = true;
        p.s = QuickOrderOps::settlementOf(in);
        p.s.fkfs = "现金";
        QCOMPARE(p.s.shown.jsje, dec("88"));
        QCOMPARE(p.s.bcsk, dec("88"));
        const RenderedReport r = QuickOrderPrint::settlement(p).render();
        QVERIFY(r.pageOf("拖车费") >= 0);
        QVERIFY(r.pageOf("维修项目") < 0);
        QVERIFY(r.pageOf("维修材料") < 0);
        QVERIFY(r.pageOf("大写：" + AmountInChineseWords(dec("88"))) >= 0);
    }

    // Esc hides the open pick list first and closes the screen after.
    void escapeHidesListThenCloses()
    {
        Sql::exec("INSERT INTO KHGL003 (cphm, cphm_jm, khbm, khmc, SOFT_ZFDMC) VALUES ('京A12345', 'JA12345', 'K001', '张三', ?)",
                  {kShop});
        TForm_wxgl_kxkd w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *khbh = child<QLineEdit>(&w, "khbh");
        khbh->setFocus();
        QTest::keyClicks(khbh, "K0");
        QTRY_VERIFY(child<ListGrid>(&w, "GridEh_khbh")->isVisible());
        QTest::keyClick(khbh, Qt::Key_Escape);
        QVERIFY(!child<ListGrid>(&w, "GridEh_khbh")->isVisible());
        QVERIFY(w.isVisible());
        QCOMPARE(QApplication::focusWidget(), khbh);
        khbh->clear();
        QTest::keyClick(khbh, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // F7 deletes the part line with its log and gives its stock back;
    // Shift+D voids the order and gives back what was issued.
    void deleteKeysAndVoid()
    {
        setParameter("rzsz_kg", "1");
        const qint64 row = Sql::insertReturningId(
            "INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC) VALUES ('P1', '机油', '配件库', 10, 5, 8, ?) RETURNING id",
            {kShop});
        TForm_wxgl_kxkd w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QString number = w.number();
        StockPick pick;
        pick.id = row, pick.pjbm = "P1", pick.pjmc = "机油", pick.sl = dec("10"), pick.jhdj = dec("5"), pick.xsdj = dec("8");
        PartLineValues v;
        v.sl = dec("3"), v.xsdj = dec("8"), v.splb = kClaimCustomer;
        RepairLineOps::addPartLine(w.repairOrder(), w.repairHeadState(), pick, v);
        v.sl = dec("2");
        RepairLineOps::addPartLine(w.repairOrder(), w.repairHeadState(), pick, v);
        RepairLineOps::issueParts(w.repairOrder(), w.repairHeadState(), "2024-03-15");
        w.repairLinesChanged(RepairLineTable::Parts, w.repairHeadState());
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE id = ?", {row})), dec("5"));
        MessageSpy messages;
        auto *grid = child<ListGrid>(&w, "GridEh_wxll");
        grid->setFocus();
        grid->setCurrentRow(0);
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier); // swallowed
        QCOMPARE(count("WXGL003", "ywdh = ?", {number}), 2);
        QTest::keyClick(grid, Qt::Key_F7);
        QCOMPARE(messages.lastText(), QString("您确定要删除此条记录吗？"));
        QCOMPARE(count("WXGL003", "ywdh = ?", {number}), 1);
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE id = ?", {row})), dec("8"));
        QCOMPARE(count("SJWH005", "ms = ?", {QString("删除单据中[%1]的配件名称为[机油]的材料").arg(number)}), 1);
        QTest::keyClick(grid, Qt::Key_D, Qt::ShiftModifier);
        QCOMPARE(messages.lastText(), QString("是否作废业务单号为【%1】的单据?").arg(number));
        // The voided number is free again: the new order may take it.
        QCOMPARE(count("WXGL001", "rk_bs <> '0'"), 0);
        QCOMPARE(count("WXGL003"), 0);
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE id = ?", {row})), dec("10"));
        QCOMPARE(count("SJWH005", "ms = ?", {QString("作废单据[%1]").arg(number)}), 1);
        setParameter("rzsz_kg", "0");
    }

    // F12 opens the stored checklist for change and F12 again stores
    // exactly the boxes; a recall shows them read afresh.
    void checklistChange()
    {
        TForm_wxgl_kxkd w;
        w.show();
        child<QLineEdit>(&w, "cphm")->setText("京A12345");
        child<QLineEdit>(&w, "f1")->setText(kMarkPresent);
        child<QLineEdit>(&w, "f5")->setText(kMarkDamaged);
        child<QPushButton>(&w, "scfj_add")->click();
        QCOMPARE(count("WXGL005", "ywdh = ?", {w.number()}), 2);
        auto *edit = child<QPushButton>(&w, "scfj_edit");
        edit->click();
        QCOMPARE(edit->text(), QString("保存修改[F12]"));
        QVERIFY(child<QLineEdit>(&w, "f1")->isEnabled());
        child<QLineEdit>(&w, "f1")->clear();
        child<QLineEdit>(&w, "f7")->setText(kMarkAbsent);
        edit->click();
        QCOMPARE(edit->text(), QString("修改附件[F12]"));
        QCOMPARE(QuickOrderOps::loadChecklist(w.repairOrder()),
                 (QuickOrderOps::Checklist{{"f5", kMarkDamaged}, {"f7", kMarkAbsent}}));
        QVERIFY(!child<QLineEdit>(&w, "f7")->isEnabled());
    }

    // Alt+1 stores the print ticks first; an unticked labour line is left
    // off the reception form, and the checklist marks print as shown.
    void receptionFormUsesStoredTicks()
    {
        const QString number = addOrder("WX-OLD-6", "1");
        Sql::exec("INSERT INTO WXGL002 (ywdh, xmmc, bzgs, bzdj, SOFT_ZFDMC) VALUES (?, '换机油', 1, 50, ?), (?, '洗车', 1, 20, ?)",
                  {number, kShop, number, kShop});
        TForm_wxgl_kxkd w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.recallOrder(number, "京A12345", "1"));
        auto *grid = child<ListGrid>(&w, "GridEh_wxxm");
        QCOMPARE(grid->rowCount(), 2);
        grid->listModel()->setData(grid->listModel()->index(1, grid->columnOf("xz_dy")), Qt::Unchecked, Qt::CheckStateRole);
        child<QLineEdit>(&w, "f3")->setText(kMarkDamaged);
        RenderedReport printed;
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            printed = r;
            return true;
        });
        QTest::keyClick(grid, Qt::Key_1, Qt::AltModifier);
        QCOMPARE(count("WXGL002", "ywdh = ? AND xz_dy = '0' AND xmmc = '洗车'", {number}), 1);
        QVERIFY(printed.pageOf("换机油") >= 0);
        QVERIFY(printed.pageOf("洗车") < 0);
        QVERIFY(printed.pageOf(QString("随车附件：") + kMarkDamaged) >= 0);
    }

    // Voiding is gated once by both of its rights: the button, and Shift+D
    // through it, need qx902 and qx1002 together.
    void voidNeedsBothRights_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("voids");
        QTest::newRow("both") << "作废甲" << "*qx826@,*qx902@,*qx1002@" << true;
        QTest::newRow("qx902 only") << "作废乙" << "*qx826@,*qx902@" << false;
        QTest::newRow("qx1002 only") << "作废丙" << "*qx826@,*qx1002@" << false;
    }
    void voidNeedsBothRights()
    {
        QFETCH(QString, user);
        QFETCH(QString, rights);
        QFETCH(bool, voids);
        addUser({user, "v", rights});
        loginAs(user, "v");
        TForm_wxgl_kxkd w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *voidButton = child<QPushButton>(&w, "LB_3");
        QCOMPARE(GatedRights(voidButton), QStringList({"qx902", "qx1002"}));
        QCOMPARE(voidButton->isEnabled(), voids);
        const QString number = w.number();
        Sql::exec("INSERT INTO WXGL004 (ywdh, fymc, je, splb, khjs, SOFT_ZFDMC) VALUES (?, '拖车费', 50, '客付', 50, ?)",
                  {number, kShop});
        w.repairLinesChanged(RepairLineTable::Fees, w.repairHeadState());
        MessageSpy messages;
        QTest::keyClick(&w, Qt::Key_D, Qt::ShiftModifier);
        QCOMPARE(count("WXGL004", "ywdh = ?", {number}), voids ? 0 : 1);
        QCOMPARE(messages.texts().contains(QString("是否作废业务单号为【%1】的单据?").arg(number)), voids);
        QCOMPARE(w.number() != number, voids);
    }

    // A user without the rights: the gated buttons are disabled.
    void rightsGateButtons()
    {
        loginAs("学徒", "x");
        TForm_wxgl_kxkd w;
        w.show();
        for (const char *name : {"Btn_1", "Btn_js", "LB_3", "LB_4", "LB_5", "LB_11", "LB_6"})
            QVERIFY2(!child<QPushButton>(&w, name)->isEnabled(), name);
        QVERIFY(child<QPushButton>(&w, "LB_2")->isEnabled());
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestQuickOrder)
#include "tst_quick_order.moc"
