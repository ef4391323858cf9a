// The quotation and sales transfer screens as members of the sales entry
// family, driven offscreen by object name: their numbers, captions and
// rights, the customer checks (none on the quotation), the line dialogs
// (no stock or cost check on the quotation, the transfer price on the
// transfer), the keys that do nothing, the repayment date, the value-list
// code and customer-add mode, the part search, the whole road to the
// settlement of the kind; and without screens: a
// quotation gives nothing back on void or line delete, a transfer does, and
// a quotation line keeps what was converted.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "masterdata/TForm_jcda_jbxxsz.h"
#include "masterdata/TForm_khgl_khda_add.h"
#include "sales/SalesCompanions.h"
#include "sales/SalesDocumentOps.h"
#include "sales/TForm_xsgl_bjd.h"
#include "sales/TForm_xsgl_dbd.h"
#include "sales/TForm_xsgl_xsd.h"
#include "shell/ScreenRegistry.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/ListGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace TestSupport;

namespace {

const QString kShop = QStringLiteral("MORVIX");
const QString kQuotationRights =
    QStringLiteral("*qx117@,*qx118@,*qx119@,*qx120@,*qx121@,*qx122@,*qx123@,*qx124@,*qx264@,*qx29@,*qx500@,*qx501@,*qx502@");
const QString kTransferRights =
    QStringLiteral("*qx129@,*qx130@,*qx131@,*qx132@,*qx133@,*qx134@,*qx135@,*qx136@,*qx264@,*qx29@,*qx500@,*qx501@,*qx502@");
const QString kOrderRights = QStringLiteral("*qx105@,*qx106@,*qx107@,*qx108@,*qx109@,*qx110@,*qx111@,*qx112@,*qx500@,*qx501@,*qx502@");

Decimal dec(const QString &t) { return Decimal::parse(t).value(); }
Decimal stockQty(qint64 id) { return Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE id = ?", {id})); }
bool enabled(QWidget *w, const char *name) { return child<QAbstractButton>(w, QString::fromLatin1(name))->isEnabled(); }

std::unique_ptr<SalesEntryScreen> open(const QString &kind)
{
    std::unique_ptr<SalesEntryScreen> w;
    if (kind == "BJ")
        w = std::make_unique<TForm_xsgl_bjd>();
    else if (kind == "DB")
        w = std::make_unique<TForm_xsgl_dbd>();
    else
        w = std::make_unique<TForm_xsgl_xsd>();
    w->show();
    QApplication::setActiveWindow(w.get());
    return w;
}

void addCustomer(const QString &name, const QString &code, const QString &stop)
{
    Sql::exec("INSERT INTO KHGL001 (bm, mc, mc_jm, tzwl_bs, xyed_bs, xyed, SOFT_ZFDMC) VALUES (?, ?, ?, ?, '', 0, ?)",
              {code, name, code, stop, kShop});
}
void pickCustomer(QWidget *w, const QString &typed)
{
    typeInput(w, "khmc", typed);
    auto *grid = child<ListGrid>(w, "GridEh_kh");
    QVERIFY(grid->isVisible());
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
}
qint64 addStock(const QString &qty, const QString &cost, const QString &price, const QString &transferPrice)
{
    return Sql::insertReturningId("INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, dw, ck, sl, jhdj, xsdj, dbdj, SOFT_ZFDMC)"
                                  " VALUES ('P1', '刹车片', 'SCP', '个', '主库', ?, ?, ?, ?, ?) RETURNING id",
                                  {qty, cost, price, transferPrice, kShop});
}
// A document with one stock line marked posted (sl_1 = sl), as a settled
// document leaves it.
qint64 postedDocument(const QString &number, qint64 stock, const QString &qty)
{
    Sql::exec("INSERT INTO XSGL001 (ywdh, SOFT_ZFDMC, rk_bs, khmc) VALUES (?, ?, '2', '王五')", {number, kShop});
    return Sql::insertReturningId("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, ck_dd, pjmc, sl, sl_yk, sl_kt, sl_1, xsdj, rk_bs)"
                                  " VALUES (?, ?, ?, '0', '刹车片', ?, ?, ?, ?, 10, '1') RETURNING id",
                                  {number, kShop, stock, qty, qty, qty, qty});
}

} // namespace

class TestSalesQuotationTransfer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", kQuotationRights + "," + kTransferRights + "," + kOrderRights});
        addUser({"报价员", "b", kQuotationRights});
        addUser({"调拨员", "d", kTransferRights});
        addUser({"销售员", "x", kOrderRights});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
        for (const char *kind : {"发票类型", "付款方式"})
            Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES (?, '默认', '1', '1', '0', ?)",
                      {QString::fromUtf8(kind), kShop});
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        for (const char *t : {"KCGL001", "XSGL001", "XSGL002", "XSGL003", "KHGL001", "TempTable", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        loginAs("店长", "boss");
        setParameter("ckslsz", "N");
        setParameter("ckjgsz", "N");
        SalesCompanions::installed() = SalesCompanions{};
        SalesCompanions::installBuilt();
    }

    void membersOfTheFamily_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::newRow("quotation") << "BJ" << "TForm_xsgl_bjd" << "报价单" << "上次报价单价";
        QTest::newRow("transfer") << "DB" << "TForm_xsgl_dbd" << "调拨单" << "上次调拨单价";
    }
    // Opened from the menu's key, reserving and locking a number of the kind.
    void membersOfTheFamily()
    {
        QFETCH(QString, kind);
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QVERIFY(ScreenRegistry::instance().has(screen));
        auto w = open(kind);
        QCOMPARE(w->objectName(), screen);
        QCOMPARE(w->windowTitle(), caption);
        QVERIFY(w->number().startsWith(kind + "-"));
        QCOMPARE(Sql::scalar("SELECT rk_bs FROM XSGL001 WHERE ywdh = ?", {w->number()}).toString(), QString("0"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM TempTable WHERE ywdh = ?", {w->number()}).toInt(), 1);
        QCOMPARE(child<QLabel>(w.get(), "L_scdj")->toolTip(), hint);
        // The quotation's line grid starts with 选择 bound to check_bs; the transfer's has none.
        const QList<GridColumn> &cols = child<ListGrid>(w.get(), "GridEh_xsd_mx")->columns();
        QCOMPARE(cols.first().field == QLatin1String("check_bs"), kind == "BJ");
        if (kind == "BJ") {
            QCOMPARE(cols.first().title, QString("选择"));
            QVERIFY(cols.first().isTick());
        }
        for (int i = 1; i < cols.size(); ++i)
            QVERIFY(cols.at(i).field != QLatin1String("check_bs"));
    }

    // Each kind's buttons follow its own rights: the quotation qx118..qx123,
    // the transfer qx130..qx135, never the sales order's.
    void rights_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("held");
        QTest::newRow("quotation, its rights") << "BJ" << "报价员" << true;
        QTest::newRow("quotation, sales order rights") << "BJ" << "销售员" << false;
        QTest::newRow("quotation, transfer rights") << "BJ" << "调拨员" << false;
        QTest::newRow("transfer, its rights") << "DB" << "调拨员" << true;
        QTest::newRow("transfer, sales order rights") << "DB" << "销售员" << false;
        QTest::newRow("transfer, quotation rights") << "DB" << "报价员" << false;
    }
    void rights()
    {
        QFETCH(QString, kind);
        QFETCH(QString, user);
        QFETCH(bool, held);
        loginAs(user, user == "报价员" ? "b" : user == "调拨员" ? "d" : "x");
        auto w = open(kind);
        // settlement and recall are installed companions: their rights decide
        for (const char *b : {"Btn_kd", "Btn_2", "Btn_3", "Btn_4", "Btn_5", "Btn_7"})
            QVERIFY2(enabled(w.get(), b) == held, b);
    }

    // The quotation takes a stopped customer and shows no debt; the
    // transfer refuses it as the sales order does.
    void customerChecks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("taken");
        QTest::newRow("quotation") << "BJ" << true;
        QTest::newRow("transfer") << "DB" << false;
    }
    void customerChecks()
    {
        QFETCH(QString, kind);
        QFETCH(bool, taken);
        addCustomer("停止客户", "TZ", "己停止");
        MessageSpy msgs;
        auto w = open(kind);
        pickCustomer(w.get(), "TZ");
        QCOMPARE(inputText(w.get(), "khmc"), taken ? QString("停止客户") : QString());
        QCOMPARE(w->customerPick().bm, taken ? QString("TZ") : QString());
        QCOMPARE(msgs.shown.isEmpty(), taken);
        QCOMPARE(child<QLabel>(w.get(), "L_qkze")->isVisibleTo(w.get()), !taken);
        QCOMPARE(child<QLabel>(w.get(), "Label_qkze")->isVisibleTo(w.get()), !taken);
    }

    // The quotation line dialog asks nothing about stock or cost, whatever
    // ckslsz and ckjgsz say, and refuses only a zero quantity; the transfer
    // proposes the transfer price and checks stock as the sales order does.
    void lineDialogs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("zeroText");
        QTest::addColumn<bool>("aboveStockSaved");
        QTest::newRow("quotation") << "BJ" << "TForm_xsgl_bjd_add" << "9" << "报价数量不能为零!" << true;
        QTest::newRow("transfer") << "DB" << "TForm_xsgl_dbd_add" << "7" << "出库数量不能为零!" << false;
    }
    void lineDialogs()
    {
        QFETCH(QString, kind);
        QFETCH(QString, dialog);
        QFETCH(QString, price);
        QFETCH(QString, zeroText);
        QFETCH(bool, aboveStockSaved);
        const qint64 stock = addStock("3", "5", "9", "7");
        MessageSpy msgs;
        ModalSpy modal;
        auto w = open(kind);
        const QString number = w->number();
        typeInput(w.get(), "pjbm", "P1");
        auto *kc = child<ListGrid>(w.get(), "GridEh_kc");
        QCOMPARE(kc->rowCount(), 1);
        QStringList seen;
        Decimal proposed;
        modal.script << [&](QWidget *d) {
            d->show();
            seen << d->objectName();
            proposed = child<CurrencyEdit>(d, "dj")->valueOrZero();
            typeInput(d, "sl", "0");
            QTest::mouseClick(child<QAbstractButton>(d, "Btn_1"), Qt::LeftButton);
            seen << msgs.lastText();
            // four of a stock of three, below the cost of five
            typeInput(d, "sl", "4");
            typeInput(d, "dj", "1");
            QTest::mouseClick(child<QAbstractButton>(d, "Btn_1"), Qt::LeftButton);
            seen << QString::number(msgs.shown.size());
            return static_cast<QDialog *>(d)->result();
        };
        kc->setFocus();
        QTest::keyClick(kc, Qt::Key_Return);
        QCOMPARE(seen.mid(0, 2), (QStringList{dialog, zeroText}));
        QCOMPARE(proposed, dec(price));
        if (aboveStockSaved) {
            QCOMPARE(seen.at(2), QString("1")); // no question after the zero refusal
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL002 WHERE ywdh = ?", {number}).toInt(), 1);
            QCOMPARE(Sql::scalar("SELECT rk_bs FROM XSGL001 WHERE ywdh = ?", {number}).toString(), QString("1"));
        } else {
            QCOMPARE(msgs.lastText(), QString("出库数量大于库存数量,不能出库!"));
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL002 WHERE ywdh = ?", {number}).toInt(), 0);
        }
        QCOMPARE(stockQty(stock), dec("3"));
    }

    // Borrowing, lending, other shops' prices and refresh (Ctrl+R, C, K, F)
    // do nothing on the quotation and the transfer; Ctrl+Enter runs the
    // quick search on the quotation only, while 速查 works on both.
    void keysWithoutAction_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("ctrlEnter");
        QTest::newRow("sales order") << "XS" << true << true;
        QTest::newRow("quotation") << "BJ" << false << true;
        QTest::newRow("transfer") << "DB" << false << false;
    }
    void keysWithoutAction()
    {
        QFETCH(QString, kind);
        QFETCH(bool, menu);
        QFETCH(bool, ctrlEnter);
        addStock("3", "5", "9", "7");
        int calls = 0;
        SalesCompanions &c = SalesCompanions::installed();
        c.borrowIn = c.lendOut = c.otherShopPrices = [&](QWidget *) { ++calls; };
        auto w = open(kind);
        for (const char *a : {"NP_1", "NP_2", "NP_3", "NP_4"})
            QVERIFY2(child<QAction>(w.get(), QString::fromLatin1(a))->isEnabled() == menu, a);
        typeInput(w.get(), "pjbm", "P1");
        auto *kc = child<ListGrid>(w.get(), "GridEh_kc");
        kc->setFocus();
        for (Qt::Key k : {Qt::Key_R, Qt::Key_C, Qt::Key_K})
            QTest::keyClick(kc, k, Qt::ControlModifier);
        QCOMPARE(calls, menu ? 3 : 0);

        // Ctrl+Enter in the name box with "刹" typed
        auto *code = child<QLineEdit>(w.get(), "pjbm");
        code->setFocus();
        QTest::keyClick(code, Qt::Key_Backspace);
        QTest::keyClick(code, Qt::Key_Backspace);
        QVERIFY(!kc->isOpen());
        auto *name = child<QLineEdit>(w.get(), "pjmc");
        name->setFocus();
        name->setText("刹");
        QTest::keyClick(name, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(kc->isOpen(), ctrlEnter);
        QTest::mouseClick(child<QAbstractButton>(w.get(), "LbB_qc"), Qt::LeftButton);
        QVERIFY(kc->isOpen());
        QCOMPARE(kc->rowCount(), 1);
    }

    // The quotation's repayment date cannot be ticked, so every head write
    // stores an empty date and "0"; the transfer's can.
    void repaymentDate()
    {
        auto q = open("BJ");
        QVERIFY(!child<QCheckBox>(q.get(), "hkrq_bs")->isEnabled());
        QCOMPARE(q->head().chase, false);
        QCOMPARE(q->head().hkrq, QString());
        auto t = open("DB");
        QVERIFY(child<QCheckBox>(t.get(), "hkrq_bs")->isEnabled());
    }

    // The value lists open with the kind's code, the customer add dialog
    // with the kind's mode, the part search under the kind's name.
    void openedDialogs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("opener");
        QTest::addColumn<QString>("search");
        QTest::newRow("sales order") << "XS" << "XSD" << int(TForm_khgl_khda_add::Opener::SalesOrder) << "TForm_xsgl_xsd_pjcx";
        QTest::newRow("quotation") << "BJ" << "BJD" << int(TForm_khgl_khda_add::Opener::Quotation) << "TForm_xsgl_bjd_pjcx";
        QTest::newRow("transfer") << "DB" << "DBD" << int(TForm_khgl_khda_add::Opener::SalesTransfer) << "TForm_xsgl_dbd_pjcx";
    }
    void openedDialogs()
    {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(int, opener);
        QFETCH(QString, search);
        ModalSpy modal;
        QString mode;
        int given = -1;
        modal.script << [&](QWidget *d) {
            mode = static_cast<TForm_jcda_jbxxsz *>(d)->openMode();
            return int(QDialog::Rejected);
        };
        modal.script << [&](QWidget *d) {
            given = int(static_cast<TForm_khgl_khda_add *>(d)->opener());
            return int(QDialog::Rejected);
        };
        modal.script << [&](QWidget *) { return int(QDialog::Rejected); };
        auto w = open(kind);
        QTest::mouseClick(child<QAbstractButton>(w.get(), "Btn_9"), Qt::LeftButton);
        QTest::mouseClick(child<QAbstractButton>(w.get(), "But_add"), Qt::LeftButton);
        QTest::mouseClick(child<QAbstractButton>(w.get(), "Btn_1"), Qt::LeftButton);
        QCOMPARE(mode, code);
        QCOMPARE(given, opener);
        QCOMPARE(modal.shown.last(), search);
    }

    // The whole road through the screen: a stock line (a face-value line on
    // the quotation), an urgent line, the settlement of the kind. "配件报价"
    // marks every line and moves no stock; "审核调拨" leaves the stock for the
    // approval but stores the printed and cost totals, so the transfer's
    // profit and its reprint are right.
    void wholeRoad_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cksfsh");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("marked");
        QTest::addColumn<QString>("jhje");
        QTest::addColumn<QString>("pjlr");
        QTest::newRow("quotation, 配件报价") << "BJ" << "0" << "TForm_xsgl_bjd_js" << "2" << 2 << "0" << "34";
        QTest::newRow("transfer, 审核调拨") << "DB" << "1" << "TForm_xsgl_dbd_js" << "3" << 0 << "16" << "18";
    }
    void wholeRoad()
    {
        QFETCH(QString, kind);
        QFETCH(QString, cksfsh);
        QFETCH(QString, dialog);
        QFETCH(QString, state);
        QFETCH(int, marked);
        QFETCH(QString, jhje);
        QFETCH(QString, pjlr);
        setParameter("cksfsh", cksfsh);
        setParameter("ck_dydj", "0");
        setParameter("bl_xsdj", "1");
        const qint64 stock = addStock("3", "5", "9", "7");
        MessageSpy msgs;
        ModalSpy modal;
        auto w = open(kind);
        const QString number = w->number();
        typeInput(w.get(), "khmc", "王五");
        // two of the stock row at 7 (quotation: printed as 2 x 8)
        modal.script << [&](QWidget *d) {
            d->show();
            typeInput(d, "sl", "2");
            typeInput(d, "dj", "7");
            if (kind == "BJ") {
                child<QCheckBox>(d, "C_kdd")->setChecked(true);
                typeInput(d, "dj_dd", "8");
            }
            QTest::mouseClick(child<QAbstractButton>(d, "Btn_1"), Qt::LeftButton);
            return static_cast<QDialog *>(d)->result();
        };
        typeInput(w.get(), "pjbm", "P1");
        auto *kc = child<ListGrid>(w.get(), "GridEh_kc");
        kc->setFocus();
        QTest::keyClick(kc, Qt::Key_Return);
        // one urgent part fetched at 3, sold at 10
        modal.script << [&](QWidget *d) {
            d->show();
            child<QLineEdit>(d, "pjmc")->setText("水泵");
            typeInput(d, "sl_nh", "2");
            typeInput(d, "sl", "2");
            typeInput(d, "jhdj", "3");
            typeInput(d, "xsdj", "10");
            QTest::mouseClick(child<QAbstractButton>(d, "Btn_1"), Qt::LeftButton);
            return static_cast<QDialog *>(d)->result();
        };
        QTest::mouseClick(child<QAbstractButton>(w.get(), "Btn_3"), Qt::LeftButton);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL002 WHERE ywdh = ?", {number}).toInt(), 2);
        QCOMPARE(w->linesTotal(), dec("34"));
        // the settlement of the kind, by F1 on the enabled button
        QString seen;
        modal.script << [&](QWidget *d) {
            d->show();
            seen = d->objectName();
            QApplication::setActiveWindow(d);
            child<CurrencyEdit>(d, "yfyf")->setFocus();
            QTest::keyClick(child<CurrencyEdit>(d, "yfyf"), Qt::Key_F1);
            return static_cast<QDialog *>(d)->result();
        };
        QVERIFY(enabled(w.get(), "Btn_kd"));
        QTest::mouseClick(child<QAbstractButton>(w.get(), "Btn_kd"), Qt::LeftButton);
        QCOMPARE(seen, dialog);
        QCOMPARE(Sql::scalar("SELECT rk_bs FROM XSGL001 WHERE ywdh = ?", {number}).toString(), state);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL002 WHERE ywdh = ? AND rk_bs = '1'", {number}).toInt(), marked);
        // no stock moved: the quotation never, the transfer not before its approval
        QCOMPARE(stockQty(stock), dec("3"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KCGL001").toInt(), 1);
        // printed total: the face or real line amounts (quotation 2 x 8 + 20, transfer 14 + 20)
        const Decimal printed = kind == "BJ" ? dec("36") : dec("34");
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zjje_dd FROM XSGL001 WHERE ywdh = ?", {number})), printed);
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT ysje_dd FROM XSGL001 WHERE ywdh = ?", {number})), printed);
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT COALESCE(jhje, 0) FROM XSGL001 WHERE ywdh = ?", {number})), dec(jhje));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT pjlr FROM VIEW_XSGL001_TJ WHERE ywdh = ?", {number})),
                 dec(pjlr));
        QCOMPARE(Sql::scalar("SELECT hkbs FROM XSGL001 WHERE ywdh = ?", {number}).toString(), QString("0"));
        // a fresh document follows, unlocked
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM TempTable WHERE ywdh = ?", {number}).toInt(), 0);
        QCOMPARE(w->knownState(), QString("0"));
    }

    // ---- operations ----------------------------------------------------

    // Deleting a line or voiding: a quotation gives nothing back, even for a
    // line marked posted; a transfer gives its posted quantity back.
    void giveBack_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("voidIt");
        QTest::addColumn<QString>("after");
        QTest::newRow("quotation void") << "BJ-1" << true << "10";
        QTest::newRow("quotation line delete") << "BJ-1" << false << "10";
        QTest::newRow("transfer void") << "DB-1" << true << "14";
        QTest::newRow("transfer line delete") << "DB-1" << false << "14";
    }
    void giveBack()
    {
        QFETCH(QString, number);
        QFETCH(bool, voidIt);
        QFETCH(QString, after);
        const qint64 stock = addStock("10", "5", "9", "7");
        const qint64 line = postedDocument(number, stock, "4");
        const auto doc = SalesDocumentRef::current(number);
        SalesHead h;
        h.khmc = QStringLiteral("王五");
        if (voidIt) {
            SalesDocumentOps::voidDocument(doc, *SalesFamily::ofNumber(number), "2");
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL001 WHERE ywdh = ?", {number}).toInt(), 0);
            QVERIFY(Sql::scalar("SELECT ms FROM SJWH005 WHERE cz = '作废'").toString().startsWith("作废单号为[" + number + "]"));
        } else {
            QCOMPARE(SalesDocumentOps::deleteLine(doc, h, line, "2"), QString("1"));
        }
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL002").toInt(), 0);
        QCOMPARE(stockQty(stock), dec(after));
    }

    // A quotation line cannot be edited below the quantity already turned
    // into sales orders; equal passes.
    void editBelowConverted()
    {
        const qint64 stock = addStock("10", "5", "9", "7");
        const qint64 line = postedDocument("BJ-2", stock, "5");
        Sql::exec("UPDATE XSGL002 SET sl_yr = 3 WHERE id = ?", {line});
        SalesLine l;
        l.stockRowId = stock;
        l.sl = dec("2");
        l.xsdj = dec("10");
        const auto doc = SalesDocumentRef::current("BJ-2");
        try {
            SalesDocumentOps::editLine(doc, SalesHead{}, line, l, "2");
            QFAIL("edited below the converted quantity");
        } catch (const DbError &e) {
            QCOMPARE(e.text(), SalesDocumentOps::belowConvertedText());
        }
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM XSGL002 WHERE id = ?", {line})), dec("5"));
        QCOMPARE(Sql::scalar("SELECT rk_bs FROM XSGL001 WHERE ywdh = 'BJ-2'").toString(), QString("2"));
        l.sl = dec("3");
        QCOMPARE(SalesDocumentOps::editLine(doc, SalesHead{}, line, l, "2"), QString("1"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl_wr FROM XSGL002 WHERE id = ?", {line})), dec("0"));
    }

    // A voided quotation leaves its stock list open; a voided transfer
    // closes it (as the sales order).
    void voidOnScreen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("stockOpen");
        QTest::newRow("quotation") << "BJ" << true;
        QTest::newRow("transfer") << "DB" << false;
    }
    void voidOnScreen()
    {
        QFETCH(QString, kind);
        QFETCH(bool, stockOpen);
        const qint64 stock = addStock("3", "5", "9", "7");
        MessageSpy msgs;
        ModalSpy modal;
        modal.script << [&](QWidget *d) {
            d->show();
            typeInput(d, "sl", "2");
            typeInput(d, "dj", "9");
            QTest::mouseClick(child<QAbstractButton>(d, "Btn_1"), Qt::LeftButton);
            return static_cast<QDialog *>(d)->result();
        };
        auto w = open(kind);
        const QString number = w->number();
        typeInput(w.get(), "pjbm", "P1");
        auto *kc = child<ListGrid>(w.get(), "GridEh_kc");
        kc->setFocus();
        QTest::keyClick(kc, Qt::Key_Return);
        QVERIFY(w->hasLines());
        QApplication::setActiveWindow(w.get());
        kc->setFocus();
        msgs.answers << true;
        QTest::keyClick(kc, Qt::Key_D, Qt::ShiftModifier);
        QCOMPARE(msgs.lastText(), "是否作废业务单号为【" + number + "】的单据?");
        // the lines are gone; the freed number may be reserved again, fresh
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL002 WHERE ywdh = ?", {number}).toInt(), 0);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL001 WHERE rk_bs <> '0'").toInt(), 0);
        QCOMPARE(w->knownState(), QString("0"));
        QVERIFY(!w->hasLines());
        QCOMPARE(kc->isOpen(), stockOpen);
        QCOMPARE(stockQty(stock), dec("3"));
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestSalesQuotationTransfer)
#include "tst_sales_quotation_transfer.moc"
