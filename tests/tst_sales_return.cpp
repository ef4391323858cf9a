// The sales return screen and its operations: which sold lines the search
// lists (head state x kind x the transfer tick), the returnable quantity
// at the line dialog, and the screen driven offscreen through search, add
// and settlement, checking stock, the returnable quantity and the head.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "masterdata/TForm_jcda_jbxxsz.h"
#include "masterdata/TForm_khgl_khda_add.h"
#include "sales/SalesCompanions.h"
#include "sales/SalesReturnOps.h"
#include "sales/TForm_xsgl_thd.h"
#include "shell/ScreenRegistry.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/ListGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

using namespace TestSupport;

namespace {

const QString kShop = QStringLiteral("MORVIX");
const QString kRights = QStringLiteral("*qx141@,*qx142@,*qx143@,*qx144@,*qx145@,*qx146@,*qx147@,*qx264@,*qx29@,*qx961@");

Decimal dec(const QString &t) { return Decimal::parse(t).value(); }
Decimal number(const char *sql, const QVariantList &values = {}) { return Decimal::fromVariant(Sql::scalar(sql, values)); }

qint64 addStock(const QString &qty)
{
    return Sql::insertReturningId("INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, cx, cd, dw, ck, ck_bs, hw, sl, jhdj, xsdj, SOFT_ZFDMC)"
                                  " VALUES ('P1', '刹车片', 'SCP', '', '', '个', '主库', '0', 'A1', ?, 5, 9, ?) RETURNING id",
                                  {dec(qty).toVariant(), kShop});
}

// A document `number` of customer 王五 in head state `head` with one line
// of 5 sold from `stock` in line state `line`, 3 of them still returnable.
qint64 soldLine(const QString &number, const QString &head, const QString &line, qint64 stock)
{
    Sql::exec("INSERT INTO XSGL001 (ywdh, SOFT_ZFDMC, rk_bs, ywrq, khmc, khmc_jm) VALUES (?, ?, ?, '2026-12-01', '王五', 'WW')",
              {number, kShop, head});
    return Sql::insertReturningId(
        "INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, ck_dd, pjbm, pjmc, pjmc_jm, cx, cd, dw, ck, hw, sl, sl_yk, sl_kt, sl_1,"
        " jhdj, xsdj, rk_bs) VALUES (?, ?, ?, '0', 'P1', '刹车片', 'SCP', '', '', '个', '主库', 'A1', 5, 5, 3, 5, 5, 9, ?) RETURNING id",
        {number, kShop, stock, line});
}

QList<qint64> listed(const SoldLineFilter &f)
{
    const ListSource src = SalesReturnOps::soldLines(kShop, f);
    SqlQuery q;
    q.run(src.sql(), src.where.values());
    QList<qint64> ids;
    while (q.next())
        ids << q.integer(0);
    return ids;
}

std::unique_ptr<TForm_xsgl_thd> openScreen()
{
    auto w = std::make_unique<TForm_xsgl_thd>();
    w->show();
    QApplication::setActiveWindow(w.get());
    return w;
}

void click(QWidget *form, const char *button) { QTest::mouseClick(child<QAbstractButton>(form, QString::fromLatin1(button)), Qt::LeftButton); }

} // namespace

class TestSalesReturn : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", kRights});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
        Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES ('发票类型', '普通', '13', '1', '0', ?)", {kShop});
        Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES ('付款方式', '现金', '1', '1', '0', ?)", {kShop});
        Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES ('仓库', '主库', '', '1', '0', ?)", {kShop});
        Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES ('仓库', '残次库', '', '0', 'CCK', ?)", {kShop});
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        for (const char *t : {"KCGL001", "XSGL001", "XSGL002", "KHGL001", "TempTable", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        loginAs("店长", "boss");
        setParameter("ck_dydj", "0");
        setParameter("rkjgbz", "JJRK");
        setParameter("rkppbz", "");
        SalesCompanions::installed() = SalesCompanions{};
        SalesCompanions::installBuilt();
    }

    // Only posted lines of settled or approved sales orders (and, ticked,
    // sales transfers) can be returned: never lines of reserved, parked or
    // pending documents, of quotations or of other returns.
    void soldLineSearch_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("transfers");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("returnable"); // whatever the tick
        QTest::newRow("settled sale") << "XS" << "2" << "1" << false << true << true;
        QTest::newRow("approved sale") << "XS" << "4" << "1" << false << true << true;
        QTest::newRow("settled sale, ticked") << "XS" << "2" << "1" << true << true << true;
        QTest::newRow("reserved sale") << "XS" << "0" << "0" << false << false << false;
        QTest::newRow("parked sale") << "XS" << "1" << "0" << false << false << false;
        QTest::newRow("parked sale, line posted before") << "XS" << "1" << "1" << false << false << false;
        QTest::newRow("pending sale") << "XS" << "3" << "0" << false << false << false;
        QTest::newRow("pending sale, line marked") << "XS" << "3" << "1" << false << false << false;
        QTest::newRow("settled sale, unposted line") << "XS" << "2" << "0" << false << false << false;
        QTest::newRow("settled transfer, unticked") << "DB" << "2" << "1" << false << false << true;
        QTest::newRow("settled transfer, ticked") << "DB" << "2" << "1" << true << true << true;
        QTest::newRow("approved transfer, ticked") << "DB" << "4" << "1" << true << true << true;
        QTest::newRow("pending transfer, ticked") << "DB" << "3" << "0" << true << false << false;
        QTest::newRow("quotation, ticked") << "BJ" << "2" << "1" << true << false << false;
        QTest::newRow("other return, ticked") << "TH" << "2" << "1" << true << false << false;
        QTest::newRow("other return, unticked") << "TH" << "4" << "1" << false << false << false;
    }
    void soldLineSearch()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, head);
        QFETCH(QString, line);
        QFETCH(bool, transfers);
        QFETCH(bool, shown);
        QFETCH(bool, returnable);
        const qint64 id = soldLine(prefix + "-1", head, line, addStock("10"));
        SoldLineFilter f;
        f.customer = QStringLiteral("王五");
        f.withTransfers = transfers;
        QCOMPARE(listed(f), shown ? QList<qint64>{id} : QList<qint64>{});
        // what may still be returned follows the same rule
        QCOMPARE(SalesReturnOps::returnableNow(kShop, id), returnable ? dec("3") : Decimal());
    }

    // The typed filters narrow the list; another customer's lines stay out.
    void soldLineFilters()
    {
        const qint64 stock = addStock("10");
        const qint64 mine = soldLine("XS-1", "2", "1", stock);
        Sql::exec("INSERT INTO XSGL001 (ywdh, SOFT_ZFDMC, rk_bs, ywrq, khmc) VALUES ('XS-2', ?, '2', '2026-11-01', '李四')", {kShop});
        Sql::exec("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, pjbm, pjmc, sl, sl_kt, rk_bs) VALUES ('XS-2', ?, ?, 'P1', '刹车片', 1, 1, '1')",
                  {kShop, stock});
        SoldLineFilter f;
        f.customer = QStringLiteral("王五");
        QCOMPARE(listed(f), QList<qint64>{mine});
        f.customer = QStringLiteral("ww"); // initials
        QCOMPARE(listed(f), QList<qint64>{mine});
        f.partName = QStringLiteral("水泵");
        QCOMPARE(listed(f), QList<qint64>{});
        f = SoldLineFilter{};
        f.from = QDate(2026, 11, 15);
        f.to = QDate(2026, 12, 31);
        QCOMPARE(listed(f), QList<qint64>{mine});
        f.from = QDate(2026, 11, 2); // only the first date: that day alone
        f.to.reset();
        QCOMPARE(listed(f), QList<qint64>{});
    }

    // The search's 配件名称 box offers the stock's distinct part names that
    // begin with the typed text (name or initials), in name order; Down and
    // Enter in the list take one, letters typed there go on into the box,
    // Esc hides a shown list and closes the dialog after that.
    void soldLineSearchNameList()
    {
        addStock("10");
        addStock("4"); // the same name twice is offered once
        Sql::exec("INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, sl, SOFT_ZFDMC) VALUES ('P2', '刹车油', 'SCY', 1, ?)", {kShop});
        Sql::exec("INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, sl, SOFT_ZFDMC) VALUES ('P3', '水箱', 'SX', 1, ?)", {kShop});
        Sql::exec("INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, sl, SOFT_ZFDMC) VALUES ('P4', '刹车盘', 'SCP', 1, 'OTHER')");
        auto w = openScreen();
        // The return's line grid starts with 选择 bound to check_bs.
        auto *lines = child<ListGrid>(w.get(), "GridEh_xsd_mx");
        QCOMPARE(lines->columns().first().field, QString("check_bs"));
        QCOMPARE(lines->columns().first().title, QString("选择"));
        QVERIFY(lines->columns().first().isTick());
        typeInput(w.get(), "khmc", "王五");
        ModalSpy modal;
        QStringList offered, afterTyping;
        QString chosen;
        bool hiddenByEsc = false, stillOpen = false, closedByEsc = false;
        modal.script << [&](QWidget *d) {
            d->show();
            QApplication::setActiveWindow(d);
            auto *box = child<QLineEdit>(d, "pjmc");
            auto *names = child<ListGrid>(d, "Grid_pjmc");
            typeInput(d, "pjmc", "sc");
            for (int r = 0; r < names->rowCount(); ++r)
                offered << names->listModel()->text(r, "pjmc");
            // letters typed in the list go into the box and narrow it
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y);
            for (int r = 0; r < names->rowCount(); ++r)
                afterTyping << names->listModel()->text(r, "pjmc");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            hiddenByEsc = names->isHidden() && QApplication::focusWidget() == box;
            stillOpen = d->isVisible();
            QTest::keyClick(box, Qt::Key_Backspace);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            chosen = box->text();
            box->setText(QString());
            QTest::keyClick(box, Qt::Key_Escape);
            closedByEsc = !d->isVisible();
            return static_cast<QDialog *>(d)->result();
        };
        click(w.get(), "Btn_1");
        QCOMPARE(modal.shown, QStringList{"TForm_xsgl_thd_pjcx"});
        QCOMPARE(QSet<QString>(offered.begin(), offered.end()), QSet<QString>({"刹车片", "刹车油"}));
        QCOMPARE(offered.size(), 2);
        QCOMPARE(afterTyping, QStringList{"刹车油"});
        QVERIFY(hiddenByEsc);
        QVERIFY(stillOpen);
        QVERIFY(QStringList({"刹车片", "刹车油"}).contains(chosen));
        QVERIFY(closedByEsc);
    }

    // Equal to what may still be returned is accepted; above, 0 and -1 are
    // refused and write nothing.
    void quantities_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("equal to returnable") << "3" << "";
        QTest::newRow("above") << "3.5" << "[退货数量:3.5] 大于 [可退数量:3],不能退货!";
        QTest::newRow("zero") << "0" << "[退货数量不能为零,请输入退货数量!";
        QTest::newRow("negative") << "-1" << "[退货数量不能为零,请输入退货数量!";
    }
    void quantities()
    {
        QFETCH(QString, qty);
        QFETCH(QString, refusal);
        const qint64 sold = soldLine("XS-1", "2", "1", addStock("10"));
        Sql::exec("INSERT INTO XSGL001 (ywdh, SOFT_ZFDMC, rk_bs) VALUES ('TH-1', ?, '0')", {kShop});
        const SalesDocumentRef doc = SalesDocumentRef::current("TH-1");
        SalesHead head;
        head.khmc = QStringLiteral("王五");
        const ReturnLineInput in{QStringLiteral("主库"), QStringLiteral("0"), dec(qty), dec("9"), QString()};
        QString error;
        try {
            QCOMPARE(SalesReturnOps::addLine(doc, head, sold, in, "0"), QString("1"));
        } catch (const DbError &e) {
            error = e.text();
        }
        QCOMPARE(error, refusal);
        QCOMPARE(ReturnLineOps::quantityRefusal(dec(qty), dec("3")), refusal);
        const int lines = Sql::scalar("SELECT COUNT(*) FROM XSGL002 WHERE ywdh = 'TH-1'").toInt();
        QCOMPARE(lines, refusal.isEmpty() ? 1 : 0);
        if (refusal.isEmpty()) {
            QCOMPARE(Sql::scalar("SELECT ck_y_th || '/' || hw || '/' || ywdh_bj || '/' || ck_dd FROM XSGL002 WHERE ywdh = 'TH-1'").toString(),
                     QString("主库/A1/XS-1/0"));
            // the line's quantity changes under the same limit, read afresh
            const qint64 line = Sql::scalar("SELECT id FROM XSGL002 WHERE ywdh = 'TH-1'").toLongLong();
            QVERIFY_THROWS_EXCEPTION(DbError, SalesReturnOps::editLine(doc, head, line, {QStringLiteral("主库"), "0", dec("4"), dec("9"), {}}, "1"));
            QCOMPARE(SalesReturnOps::editLine(doc, head, line, {QStringLiteral("残次库"), "CCK", dec("2"), dec("9"), {}}, "1"), QString("1"));
            QCOMPARE(Sql::scalar("SELECT ck_dd FROM XSGL002 WHERE id = ?", {line}).toString(), QString("1"));
            // the same sold line once per return
            QVERIFY_THROWS_EXCEPTION(DbError, SalesReturnOps::addLine(doc, head, sold, in, "1"));
        }
        // nothing returned yet
        QCOMPARE(number("SELECT sl_kt FROM XSGL002 WHERE id = ?", {sold}), dec("3"));
    }

    // The road through the screen: search the customer's sold lines, add a
    // return line, settle it. Directly the goods go back (to the row sold
    // from, or a new row of the defective-goods store) and the returnable
    // quantity falls, in one transaction with the head in "2", which keeps
    // its cost total; for approval nothing moves and the head in "3" keeps
    // its printed total.
    void throughTheScreen_data()
    {
        QTest::addColumn<QString>("cksfsh");
        QTest::addColumn<QString>("warehouse"); // empty: left as sold from
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("stockAfter");
        QTest::addColumn<QString>("returnableAfter");
        QTest::addColumn<int>("rows");
        QTest::newRow("销售退货, back to the row sold from") << "0" << "" << "2" << "12" << "1" << 1;
        QTest::newRow("销售退货, into the defective store") << "0" << "残次库" << "2" << "10" << "1" << 2;
        QTest::newRow("审核退货") << "1" << "" << "3" << "10" << "3" << 1;
    }
    void throughTheScreen()
    {
        QFETCH(QString, cksfsh);
        QFETCH(QString, warehouse);
        QFETCH(QString, state);
        QFETCH(QString, stockAfter);
        QFETCH(QString, returnableAfter);
        QFETCH(int, rows);
        setParameter("cksfsh", cksfsh);
        QVERIFY(ScreenRegistry::instance().has("TForm_xsgl_thd"));
        const qint64 stock = addStock("10");
        const qint64 sold = soldLine("XS-1", "2", "1", stock);
        MessageSpy msgs;
        ModalSpy modal;
        auto w = openScreen();
        QCOMPARE(w->windowTitle(), QString("销售退货单"));
        const QString th = w->number();
        QVERIFY(th.startsWith("TH-"));

        // no customer: no search
        click(w.get(), "Btn_1");
        QCOMPARE(msgs.lastText(), QString("必须先填写要退货的[客户名称]才能查询!"));
        QVERIFY(modal.shown.isEmpty());

        typeInput(w.get(), "khmc", "王五");
        modal.script << [&](QWidget *d) {
            d->show();
            click(d, "Btn_1");
            return static_cast<QDialog *>(d)->result();
        };
        click(w.get(), "Btn_1");
        QCOMPARE(modal.shown.last(), QString("TForm_xsgl_thd_pjcx"));
        auto *kc = child<ListGrid>(w.get(), "GridEh_kc");
        QCOMPARE(kc->rowCount(), 1);

        Decimal preset;
        modal.script << [&](QWidget *d) {
            d->show();
            preset = child<CurrencyEdit>(d, "sl")->valueOrZero();
            typeInput(d, "sl", "2");
            if (!warehouse.isEmpty()) {
                auto *ck = child<QComboBox>(d, "ck");
                const int i = ck->findText(warehouse);
                ck->setCurrentIndex(i);
                emit ck->activated(i);
            }
            click(d, "Btn_1");
            return static_cast<QDialog *>(d)->result();
        };
        kc->setFocus();
        QTest::keyClick(kc, Qt::Key_Return);
        QCOMPARE(modal.shown.last(), QString("TForm_xsgl_thd_add"));
        QCOMPARE(preset, dec("3")); // preset to what may still be returned
        QVERIFY(msgs.lastText().contains(warehouse.isEmpty() ? "此仓库的标识为:0" : "此仓库的标识为:CCK"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL002 WHERE ywdh = ?", {th}).toInt(), 1);
        QCOMPARE(Sql::scalar("SELECT rk_bs FROM XSGL001 WHERE ywdh = ?", {th}).toString(), QString("1"));
        // the same sold line again: only a change is possible
        const int before = modal.shown.size();
        kc->setFocus();
        QTest::keyClick(kc, Qt::Key_Return);
        QCOMPARE(msgs.lastText(), QString("此配件己经退货,您只能修改此配件!"));
        QCOMPARE(modal.shown.size(), before);
        // a line on the return leaves stock and the sold line alone
        QCOMPARE(number("SELECT sl FROM KCGL001 WHERE id = ?", {stock}), dec("10"));
        QCOMPARE(number("SELECT sl_kt FROM XSGL002 WHERE id = ?", {sold}), dec("3"));

        QString seen;
        Decimal due;
        bool discountShown = true;
        modal.script << [&](QWidget *d) {
            d->show();
            seen = d->objectName();
            due = child<CurrencyEdit>(d, "ysje")->valueOrZero();
            discountShown = child<CurrencyEdit>(d, "yhje")->isVisibleTo(d);
            click(d, cksfsh == "0" ? "Btn_1" : "Btn_2");
            return static_cast<QDialog *>(d)->result();
        };
        click(w.get(), "Btn_kd");
        QCOMPARE(seen, QString("TForm_xsgl_thd_js"));
        QCOMPARE(due, dec("18"));
        QVERIFY(!discountShown); // a return has no discount
        QVERIFY2(w->number() != th, qPrintable(msgs.lastText()));
        QCOMPARE(Sql::scalar("SELECT rk_bs FROM XSGL001 WHERE ywdh = ?", {th}).toString(), state);
        QCOMPARE(number("SELECT sl FROM KCGL001 WHERE id = ?", {stock}), dec(stockAfter));
        QCOMPARE(number("SELECT sl_kt FROM XSGL002 WHERE id = ?", {sold}), dec(returnableAfter));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KCGL001").toInt(), rows);
        if (rows == 2)
            QCOMPARE(number("SELECT sl FROM KCGL001 WHERE ck_bs = 'CCK' AND ck = '残次库'"), dec("2"));
        // both branches keep the printed total and the cost total
        QCOMPARE(number("SELECT zjje_dd FROM XSGL001 WHERE ywdh = ?", {th}), dec("18"));
        QCOMPARE(number("SELECT jhje FROM XSGL001 WHERE ywdh = ?", {th}), dec("10"));
        QCOMPARE(number("SELECT zzsl FROM XSGL002 WHERE ywdh = ?", {th}), dec("13"));
        QCOMPARE(Sql::scalar("SELECT rk_bs FROM XSGL002 WHERE ywdh = ?", {th}).toString(), state == "2" ? QString("1") : QString("0"));
        // the customer is registered with the settlement
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KHGL001 WHERE mc = '王五'").toInt(), 1);
    }

    // The return's own codes and head: the value lists open with "THD", the
    // customer dialog of Ctrl+A with the return's hand-over mode, the return
    // reason is a list of its own and goes into the head; the stock search
    // and the repayment date are not there.
    void codesAndHead()
    {
        Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES ('退货原因', '质量问题', '', '0', '0', ?)", {kShop});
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
        auto w = openScreen();
        click(w.get(), "Btn_9");
        click(w.get(), "But_add");
        QCOMPARE(mode, QString("THD"));
        QCOMPARE(given, int(TForm_khgl_khda_add::Opener::SalesReturn));
        w->receiveCustomer(PartyPick{QStringLiteral("K1"), QStringLiteral("新客户"), QStringLiteral("XKH"), QString(),
                                     QStringLiteral("张三"), QStringLiteral("123")});
        QCOMPARE(inputText(w.get(), "khmc"), QString("新客户"));
        QCOMPARE(w->head().lxr, QString("张三"));
        auto *reason = child<QComboBox>(w.get(), "thyy");
        QVERIFY(reason->isVisibleTo(w.get()));
        QVERIFY(reason->findText(QStringLiteral("质量问题")) >= 0);
        reason->setEditText(QStringLiteral("质量问题"));
        QCOMPARE(w->head().thyy, QString("质量问题"));
        for (const char *hidden : {"pjbm", "pjmc", "LbB_qc", "hkrq_bs", "Btn_3"})
            QVERIFY2(!child<QWidget>(w.get(), QString::fromLatin1(hidden))->isVisibleTo(w.get()), hidden);
    }

    // The return leaves out the frame's 急件 and 入库历史: their keys do
    // nothing here while the buttons are hidden (no urgent dialog, no urgent
    // line or register row, no receipt history), and act again once shown.
    void keysOfHiddenButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("急件 Ctrl+J") << "Btn_3" << int(Qt::Key_J) << int(Qt::ControlModifier);
        QTest::newRow("入库历史 F6") << "Btn_10" << int(Qt::Key_F6) << int(Qt::NoModifier);
    }
    void keysOfHiddenButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        int urgent = 0, receipts = 0;
        SalesCompanions::installed().urgentAdd = [&](SalesEntryScreen *) {
            ++urgent;
            return false;
        };
        SalesCompanions::installed().receiptHistory = [&](QWidget *, const SalesPartRequest &) { ++receipts; };
        ModalSpy modal;
        const Decimal registerRows = number("SELECT COUNT(*) FROM XSGL003");
        auto w = openScreen();
        auto *b = child<QPushButton>(w.get(), button);
        QVERIFY(b->isEnabled()); // the right is held: only the hiding stops the key
        QVERIFY(!b->isVisibleTo(w.get()));
        auto *box = child<QLineEdit>(w.get(), "khmc");
        box->setFocus();
        QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(urgent + receipts, 0);
        QVERIFY(modal.shown.isEmpty());
        QCOMPARE(number("SELECT COUNT(*) FROM XSGL002"), dec("0"));
        QCOMPARE(number("SELECT COUNT(*) FROM XSGL003"), registerRows);
        // The same key on the button once it is there for the user.
        b->show();
        QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(urgent + receipts, 1);
        QCOMPARE(button == QLatin1String("Btn_3") ? urgent : receipts, 1);
    }

    // A failing posting leaves the head, the stock and the sold line as they
    // were: the return's line takes more than is still returnable now.
    void failedPostingChangesNothing()
    {
        setParameter("cksfsh", "0");
        const qint64 stock = addStock("10");
        const qint64 sold = soldLine("XS-1", "2", "1", stock);
        MessageSpy msgs;
        ModalSpy modal;
        auto w = openScreen();
        const QString th = w->number();
        typeInput(w.get(), "khmc", "王五");
        modal.script << [&](QWidget *d) { d->show(); click(d, "Btn_1"); return static_cast<QDialog *>(d)->result(); };
        click(w.get(), "Btn_1");
        modal.script << [&](QWidget *d) { d->show(); click(d, "Btn_1"); return static_cast<QDialog *>(d)->result(); };
        auto *kc = child<ListGrid>(w.get(), "GridEh_kc");
        kc->setFocus();
        QTest::keyClick(kc, Qt::Key_Return);
        QCOMPARE(number("SELECT sl FROM XSGL002 WHERE ywdh = ?", {th}), dec("3"));
        // another return took two of the three meanwhile
        Sql::exec("UPDATE XSGL002 SET sl_kt = 1 WHERE id = ?", {sold});
        modal.script << [&](QWidget *d) { d->show(); click(d, "Btn_1"); return static_cast<QDialog *>(d)->result(); };
        click(w.get(), "Btn_kd");
        QCOMPARE(w->number(), th);
        QCOMPARE(Sql::scalar("SELECT rk_bs FROM XSGL001 WHERE ywdh = ?", {th}).toString(), QString("1"));
        QCOMPARE(number("SELECT sl FROM KCGL001 WHERE id = ?", {stock}), dec("10"));
        QCOMPARE(number("SELECT sl_kt FROM XSGL002 WHERE id = ?", {sold}), dec("1"));
        QCOMPARE(Sql::scalar("SELECT rk_bs FROM XSGL002 WHERE ywdh = ?", {th}).toString(), QString("0"));
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestSalesReturn)
#include "tst_sales_return.moc"
