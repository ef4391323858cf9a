// Opening stock: the entry screen with its locks (initialised, a receipt
// posted), the duplicate test, the price ratios, editing by the difference of
// the opening quantities, the search, deletion with its log, the grid print,
// and the stock-line dialog on a purchase line, driven offscreen and checked
// in the database.
#include "TestSupport.h"

#include "masterdata/OpeningStockOps.h"
#include "masterdata/StockLineOpener.h"
#include "masterdata/TForm_jcda_qckcda_edit.h"
#include "masterdata/TForm_jcda_qckcda_search.h"
#include "masterdata/TForm_jcda_qckcdj.h"
#include "report/ReportPrinter.h"
#include "report/ReportRenderer.h"
#include "core/common/LoginContext.h"
#include "core/data/Transaction.h"
#include "toolkit/ListGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace TestSupport;

namespace {

const QString kShop = QStringLiteral("MORVIX");
const QString kAllRights = QStringLiteral("*qx36@,*qx37@,*qx38@,*qx39@,*qx40@,*qx41@,*qx42@");

void setText(QWidget *w, const QString &name, const QString &text) { setInput(w, name, text); }
QString textOf(QWidget *w, const QString &name) { return inputText(w, name); }
void click(QWidget *w, const QString &name) { clickButton(w, name); }
bool enabled(QWidget *w, const QString &name) { return child<QPushButton>(w, name)->isEnabled(); }

// Types one part into the entry of the screen or dialog.
void enter(QWidget *w, const QString &name, const QString &qty, const QString &warehouse, const QString &cost = "10")
{
    setText(w, "pjbm", "JY-01");
    setText(w, "pjmc", name);
    setText(w, "cx", "捷达");
    setText(w, "cd", "上海");
    setText(w, "ck", warehouse);
    setText(w, "sl", qty);
    setText(w, "jhdj", cost);
}

qint64 addOpening(const QString &name, const Decimal &qty, const QString &warehouse = "总库")
{
    StockLine l;
    l.pjbm = "JY-01";
    l.pjmc = name;
    l.cx = "捷达";
    l.cd = "上海";
    l.ck = warehouse;
    l.sl = qty;
    l.jhdj = Decimal(10);
    if (OpeningStockOps::add(l) != OpeningStockOps::Result::Saved)
        qFatal("opening row not stored");
    return l.id;
}

Decimal column(const char *col, qint64 id)
{
    return Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT %1 FROM KCGL001 WHERE id = ?").arg(QLatin1String(col)), {id}));
}

int rows(const QString &table) { return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }

// A purchase screen as the goods receipt will be: it refreshes its lines
// when the dialog says a line was stored.
class ReceiptDouble : public StockLineOpener {
public:
    void stockLineSaved(qint64 id) override { saved << id; }
    QList<qint64> saved;
};

} // namespace

class TestOpeningStock : public QObject {
    Q_OBJECT
    std::unique_ptr<FreshDatabase> m_db;

private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", kAllRights});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
        setParameter("bl_xsdj", "1.3");
        setParameter("bl_ycdj", "1.5");
        setParameter("bl_pfdj", "1.1");
        setParameter("bl_dbdj", "1");
        setParameter("bl_wbdj", "0.15");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        for (const char *table : {"KCGL001", "JHGL002", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        setParameter("csh_kc", "N");
    }
    void cleanup() { ReportPrinter::setOutputHandler({}); }

    // A row of 10; 3 issued to a repair; edited to 12: on hand 9, opening 12.
    void editMovesStockByTheDifference()
    {
        const qint64 id = addOpening("机油滤清器", Decimal(10));
        Sql::exec("UPDATE KCGL001 SET sl = sl - 3 WHERE id = ?", {id}); // the repair issue
        MessageSpy msgs;
        ModalSpy modal;
        TForm_jcda_qckcdj screen;
        screen.FormShow();
        screen.qckc_fresh();
        QCOMPARE(screen.grid()->footerText("pjbm"), QString("记录数(1)"));
        modal.script << [&](QWidget *w) {
            if (w->windowTitle() != "期初库存修改" || textOf(w, "sl") != "10.00")
                qFatal("dialog not loaded with the opening quantity");
            w->show();
            setText(w, "sl", "12");
            click(w, "Btn_xg");
            return 1;
        };
        click(&screen, "BtnEdit");
        QVERIFY(msgs.shown.isEmpty());
        QCOMPARE(column("sl", id), Decimal(9));
        QCOMPARE(column("qcsl", id), Decimal(12));
        QCOMPARE(screen.grid()->footerText("qcsl"), QString("12"));
        QCOMPARE(screen.grid()->footerText("qcjhje"), QString("￥120.00"));
    }

    // Saving, then the flags, the messages and the cleared entry.
    void saveFromTheScreen()
    {
        MessageSpy msgs;
        TForm_jcda_qckcdj screen;
        screen.show();
        enter(&screen, "机油滤清器", "-3", "总库");
        QCOMPARE(textOf(&screen, "xsdj"), QString("13.00"));
        QCOMPARE(textOf(&screen, "ycdj"), QString("15.00"));
        QCOMPARE(textOf(&screen, "wbdj"), QString("1.50"));
        setText(&screen, "xsdj", "14"); // the prices can be overwritten
        click(&screen, "Btn_save");
        QVERIFY(msgs.shown.isEmpty());
        QCOMPARE(textOf(&screen, "pjmc"), QString());
        SqlQuery q;
        q.run("SELECT sl, qcsl, qckc_bs, xsdj, pfdj, cx_jm, pjmc_jm, SOFT_ZFDMC, sys_Name FROM KCGL001");
        QVERIFY(q.next());
        QCOMPARE(q.dec(0), Decimal(-3));
        QCOMPARE(q.dec(1), Decimal(-3));
        QCOMPARE(q.text(2), QString("1"));
        QCOMPARE(q.dec(3), Decimal(14));
        QCOMPARE(q.dec(4), Decimal(11));
        QCOMPARE(q.text(5), QString("JD"));
        QCOMPARE(q.text(6), QString("JYLQQ"));
        QCOMPARE(q.text(7), kShop);
        QCOMPARE(screen.grid()->rowCount(), 1);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("empty name") << "" << "1" << "总库" << "[配件名称]不能为空!" << "pjmc";
        QTest::newRow("zero quantity") << "机油滤清器" << "0" << "总库" << "入库[数量]不能为零!" << "sl";
        QTest::newRow("empty quantity") << "机油滤清器" << "" << "总库" << "入库[数量]不能为零!" << "sl";
        QTest::newRow("same warehouse") << "空气滤清器" << "1" << "总库" << "您期初库存中己录入相同配件,不能再录入!" << "";
        QTest::newRow("cost no number") << "机油滤清器" << "1" << "总库" << "[进货单价]只能输入数字!" << "jhdj";
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, qty);
        QFETCH(QString, warehouse);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        addOpening("空气滤清器", Decimal(1));
        MessageSpy msgs;
        TForm_jcda_qckcdj screen;
        screen.show();
        enter(&screen, name, qty, warehouse, QTest::currentDataTag() == QByteArray("cost no number") ? "1-" : "10");
        click(&screen, "Btn_save");
        QCOMPARE(msgs.texts(), QStringList{message});
        QCOMPARE(rows("KCGL001"), 1);
        QCOMPARE(textOf(&screen, "pjmc"), name); // the entry stays as typed
        if (!focus.isEmpty())
            QCOMPARE(screen.focusWidget() ? screen.focusWidget()->objectName() : QString(), focus);
    }

    // The same part in another warehouse is a row of its own.
    void otherWarehouseAccepted()
    {
        addOpening("空气滤清器", Decimal(1), "总库");
        StockLine l;
        l.pjbm = "JY-01";
        l.pjmc = "空气滤清器";
        l.cx = "捷达";
        l.cd = "上海";
        l.ck = "二库";
        l.sl = Decimal(2);
        QCOMPARE(int(OpeningStockOps::add(l)), int(OpeningStockOps::Result::Saved));
        // Moving it into the first warehouse would make a duplicate.
        l.ck = "总库";
        QCOMPARE(int(OpeningStockOps::update(l)), int(OpeningStockOps::Result::Duplicate));
        // Saved unchanged, its own row does not count.
        l.ck = "二库";
        QCOMPARE(int(OpeningStockOps::update(l)), int(OpeningStockOps::Result::Saved));
        QCOMPARE(rows("KCGL001"), 2);
    }

    // A receipt has posted: the screen says so and refuses new rows; editing
    // and deleting opening rows stay possible.
    void receiptLocksEntry()
    {
        const qint64 id = addOpening("空气滤清器", Decimal(5));
        Sql::exec("INSERT INTO KCGL001 (pjmc, sl, qckc_bs, SOFT_ZFDMC) VALUES ('刹车片', 4, '0', ?)", {kShop});
        MessageSpy msgs;
        ModalSpy modal;
        TForm_jcda_qckcdj screen;
        screen.FormShow();
        QCOMPARE(msgs.texts(), QStringList{"您己从入库单中做配件入库处理,期初库存不能再录入!"});
        QVERIFY(!enabled(&screen, "Btn_save"));
        QVERIFY(enabled(&screen, "BtnEdit"));
        QVERIFY(enabled(&screen, "BtnDelete"));
        StockLine l;
        l.pjmc = "新件";
        l.sl = Decimal(1);
        QCOMPARE(int(OpeningStockOps::add(l)), int(OpeningStockOps::Result::ReceiptPosted));
        screen.qckc_fresh();
        QCOMPARE(screen.grid()->rowCount(), 1); // only opening rows are listed
        modal.script << [](QWidget *w) {
            w->show();
            setText(w, "sl", "6");
            click(w, "Btn_xg");
            return 1;
        };
        click(&screen, "BtnEdit");
        QCOMPARE(column("qcsl", id), Decimal(6));
        click(&screen, "BtnDelete");
        QCOMPARE(rows("KCGL001"), 1);
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005").toString(), QString("删除期初库存,配件名称为[空气滤清器]"));
    }

    // Another workstation initialises opening stock after this screen
    // opened: save, edit and delete are refused and nothing changes.
    void flagSetElsewhereRefusesWrites()
    {
        const qint64 id = addOpening("空气滤清器", Decimal(5));
        MessageSpy msgs;
        ModalSpy modal;
        TForm_jcda_qckcdj screen;
        screen.FormShow();
        screen.qckc_fresh();
        QVERIFY(enabled(&screen, "Btn_save"));
        {
            Workstation ws("init_b", m_db->locator());
            Sql::exec("UPDATE SJWH003 SET csh_kc = 'Y' WHERE id = (SELECT MAX(id) FROM SJWH003 WHERE SOFT_ZFDMC = ?)",
                      {kShop}, ws.name());
        }
        const QString refused = OpeningStockOps::messageFor(OpeningStockOps::Result::Initialised);
        enter(&screen, "新件", "1", "总库");
        click(&screen, "Btn_save");
        modal.script << [](QWidget *w) {
            w->show();
            setText(w, "sl", "8");
            click(w, "Btn_xg");
            return 1;
        };
        click(&screen, "BtnEdit");
        click(&screen, "BtnDelete");
        QCOMPARE(msgs.texts(), QStringList({refused, refused, "您确定要删除此条记录吗？", refused}));
        QCOMPARE(rows("KCGL001"), 1);
        QCOMPARE(column("qcsl", id), Decimal(5));
    }

    // Initialised before the screen opened: entry, edit and delete are off.
    void initialisedScreen()
    {
        addOpening("空气滤清器", Decimal(5));
        setParameter("csh_kc", "Y");
        MessageSpy msgs;
        TForm_jcda_qckcdj screen;
        screen.FormShow();
        QVERIFY(!enabled(&screen, "Btn_save"));
        QVERIFY(!enabled(&screen, "BtnEdit"));
        QVERIFY(!enabled(&screen, "BtnDelete"));
        QVERIFY(enabled(&screen, "BtnSearch"));
        QVERIFY(msgs.shown.isEmpty());
    }

    // Editing without a change keeps all six prices, whatever the ratios give.
    void editWithoutChangeKeepsPrices()
    {
        StockLine l;
        l.pjmc = "机油滤清器";
        l.ck = "总库";
        l.sl = Decimal(2);
        l.jhdj = Decimal(10);
        l.xsdj = Decimal(99);
        l.wbdj = Decimal(7);
        OpeningStockOps::add(l);
        ReceiptDouble opener;
        TForm_jcda_qckcda_edit dlg;
        dlg.open(TForm_jcda_qckcda_edit::Mode::OpeningRow, l.id, &opener);
        dlg.show();
        click(&dlg, "Btn_xg");
        QCOMPARE(opener.saved, QList<qint64>{l.id});
        QCOMPARE(column("xsdj", l.id), Decimal(99));
        QCOMPARE(column("wbdj", l.id), Decimal(7));
        QCOMPARE(column("jhdj", l.id), Decimal(10));
    }

    // The search with only the warehouse lists the rows whose warehouse
    // contains the text.
    void searchByWarehouse()
    {
        addOpening("甲件", Decimal(1), "总库");
        addOpening("乙件", Decimal(1), "二库");
        addOpening("丙件", Decimal(1), "配件总库房");
        ModalSpy modal;
        TForm_jcda_qckcdj screen;
        screen.FormShow();
        modal.script << [](QWidget *w) {
            w->show();
            setText(w, "ck", "总库");
            click(w, "Btn_cx");
            return static_cast<QDialog *>(w)->result();
        };
        click(&screen, "BtnSearch");
        QStringList names;
        for (int r = 0; r < screen.grid()->rowCount(); ++r)
            names << screen.grid()->listModel()->text(r, "pjmc");
        QCOMPARE(names, QStringList({"甲件", "丙件"}));
    }

    // The stock-line dialog on a line of a goods receipt: the line gets the
    // values, the quantity in sl, sl_yk and sl_kt, the remark in pjbz, and
    // the receipt is told.
    void receiptLineInTheDialog()
    {
        const qint64 line = Sql::insertReturningId(
            "INSERT INTO JHGL002 (ywdh, pjmc, ck, sl, sl_yk, sl_kt, jhdj, pjbz, rk_bs, SOFT_ZFDMC) "
            "VALUES ('RK-20240315-001', '刹车片', '总库', 2, 2, 2, 30, '旧', '0', ?) RETURNING id",
            {kShop});
        MessageSpy msgs;
        ReceiptDouble receipt;
        TForm_jcda_qckcda_edit dlg;
        dlg.open(TForm_jcda_qckcda_edit::modeOf("rkxg"), line, &receipt);
        QCOMPARE(dlg.windowTitle(), QString("入库配件[修改]"));
        dlg.show();
        QCOMPARE(textOf(&dlg, "bz"), QString("旧"));
        QCOMPARE(textOf(&dlg, "sl"), QString("2.00"));
        setText(&dlg, "sl", "5");
        setText(&dlg, "cx", "桑塔纳");
        setText(&dlg, "bz", "新");
        click(&dlg, "Btn_xg");
        QVERIFY(msgs.shown.isEmpty());
        QCOMPARE(receipt.saved, QList<qint64>{line});
        SqlQuery q;
        q.run("SELECT sl, sl_yk, sl_kt, pjbz, cx_jm, bz FROM JHGL002 WHERE id = ?", {line});
        QVERIFY(q.next());
        QCOMPARE(q.dec(0), Decimal(5));
        QCOMPARE(q.dec(1), Decimal(5));
        QCOMPARE(q.dec(2), Decimal(5));
        QCOMPARE(q.text(3), QString("新"));
        QCOMPARE(q.text(4), QString("STN"));
        QCOMPARE(rows("KCGL001"), 0); // no stock row is touched

        // An empty warehouse is refused; a line posted meanwhile is not changed.
        TForm_jcda_qckcda_edit again;
        again.open(TForm_jcda_qckcda_edit::Mode::OrderLine, line, &receipt);
        QCOMPARE(again.windowTitle(), QString("订货配件[修改]"));
        again.show();
        setText(&again, "ck", "");
        click(&again, "Btn_xg");
        Sql::exec("UPDATE JHGL002 SET rk_bs = '1' WHERE id = ?", {line});
        setText(&again, "ck", "总库");
        setText(&again, "sl", "9");
        click(&again, "Btn_xg");
        QCOMPARE(msgs.texts(), QStringList({"[仓库]不能为空!", "该配件己入库,不能修改!"}));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM JHGL002 WHERE id = ?", {line})), Decimal(5));
        QCOMPARE(receipt.saved.size(), 1);
    }

    void modeOfOpenMode_data()
    {
        QTest::addColumn<QString>("openMode");
        QTest::addColumn<int>("mode");
        QTest::newRow("opening") << "" << int(TForm_jcda_qckcda_edit::Mode::OpeningRow);
        QTest::newRow("receipt") << "rkxg" << int(TForm_jcda_qckcda_edit::Mode::ReceiptLine);
        QTest::newRow("transfer in") << "dbxg" << int(TForm_jcda_qckcda_edit::Mode::TransferInLine);
        QTest::newRow("order") << "dhxg" << int(TForm_jcda_qckcda_edit::Mode::OrderLine);
    }
    void modeOfOpenMode()
    {
        QFETCH(QString, openMode);
        QTEST(int(TForm_jcda_qckcda_edit::modeOf(openMode)), "mode");
    }

    // Enter in the empty part-name box opens the part-name picker, whose
    // choice lands in the box with its initials; with a name typed, Enter
    // moves on instead.
    void enterOpensPartNamePicker()
    {
        ModalSpy modal;
        TForm_jcda_qckcdj screen;
        screen.show();
        modal.script << [](QWidget *w) {
            if (w->objectName() != "TForm_jhgl_rkd_pjcx")
                qFatal("not the part-name picker");
            return 0;
        };
        auto *name = child<QLineEdit>(&screen, "pjmc");
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(modal.shown, QStringList{"TForm_jhgl_rkd_pjcx"});
        screen.receivePartName("轮胎");
        QCOMPARE(name->text(), QString("轮胎"));
        QCOMPARE(textOf(&screen, "pjmc_jm"), QString("LT"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(modal.shown.size(), 1);
    }

    // Print goes through the grid printer with the list as shown.
    void printsTheGrid()
    {
        addOpening("机油滤清器", Decimal(3));
        QList<RenderedReport> printed;
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            printed << r;
            return true;
        });
        TForm_jcda_qckcdj screen;
        screen.FormShow();
        click(&screen, "BtnPrint"); // empty list: nothing
        QVERIFY(printed.isEmpty());
        screen.qckc_fresh();
        click(&screen, "BtnPrint");
        QCOMPARE(printed.size(), 1);
        QVERIFY(printed.first().texts(0).contains("机油滤清器"));
        QVERIFY(printed.first().texts(0).join('|').contains("期初库存登记"));
    }
};

QTEST_MAIN(TestOpeningStock)
#include "tst_opening_stock.moc"
