// The recall dialogs of the purchase screens driven offscreen: reopening a
// parked receipt, the whole and the partial order transfer into the open
// receipt, the workbook import into a transfer in, the order's settlement
// on its screen, and the part history and document-line popups.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/data/DocumentLock.h"
#include "purchasing/PurchaseCompanions.h"
#include "purchasing/TForm_jhgl_dbd.h"
#include "purchasing/TForm_jhgl_dhd.h"
#include "purchasing/TForm_jhgl_pjmx.h"
#include "purchasing/TForm_jhgl_rkd.h"
#include "purchasing/TForm_jhgl_rkd_lscx.h"
#include "sales/TForm_xsgl_xsd_lscx.h"
#include "toolkit/ListGrid.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

using namespace TestSupport;

namespace {

// The insert helpers below store this shop in each row they write, and the second desk's lock
// calls pass it too. Fixtures and calls must agree on it, because the rows carry their shop in
// SOFT_ZFDMC.
const QString kShop = QStringLiteral("MORVIX");
// init() stops the clock at 09:30 of this day. The literal dates in the tests are relative to it:
// the order's expected arrival 2024-03-18 is three days later, and addHead defaults to the same
// day. Moving it means moving those literals too.
const QDate kToday(2024, 3, 15);

// Dialogs run by the modal seam are never shown, so their pages are not
// laid out: buttons are pressed as a key press on them would.
void click(QWidget *w, const QString &name) { child<QAbstractButton>(w, name)->click(); }
int count(const QString &sql, const QVariantList &v = {}) { return Sql::scalar(sql, v).toInt(); }
QString text(const QString &sql, const QVariantList &v = {}) { return Sql::scalar(sql, v).toString(); }
// A held document is one TempTable row with its number. The comparison is with exactly 1, so two
// rows for one number would also read as not locked. The shop is not compared.
bool locked(const QString &number) { return count("SELECT COUNT(*) FROM TempTable WHERE ywdh = ?", {number}) == 1; }

// Adds one choice to the value list named by kind. The flag is what a chosen value carries along:
// 挂帐 has "0", which the whole transfer later expects back from paymentFlag(). isDefault "1" marks
// the entry that a new document starts with.
void addValue(const QString &kind, const QString &name, const QString &flag, const QString &isDefault)
{
    Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES (?, ?, ?, ?, '0', ?)",
              {kind, name, flag, isDefault, kShop});
}
// The payment method is fixed to 挂帐 with flag '0', while the list's default is 现金 with flag "1". A
// test can therefore tell whether a head's payment was carried over or the default was left
// standing.
void addHead(const QString &number, const QString &state, const QString &supplier, const QString &date = "2024-03-15")
{
    Sql::exec("INSERT INTO JHGL001 (ywdh, SOFT_ZFDMC, rk_bs, ywrq, gysmc, fkfs, fkfs_bs, fplx, sl, ywy, bz, sys_Code)"
              " VALUES (?, ?, ?, ?, ?, '挂帐', '0', '普通发票', 0, '小王', '急', '店长')",
              {number, kShop, state, date, supplier});
}
// Returns the generated id, so that a test can read this very line again after an operation has
// changed it. Columns left out here, such as sl_yr and rk_bs, start with their database defaults.
qint64 addLine(const QString &number, const QString &code, const QString &name, const QString &qty)
{
    return Sql::insertReturningId("INSERT INTO JHGL002 (ywdh, SOFT_ZFDMC, pjbm, pjmc, ck, sl, jhdj)"
                                  " VALUES (?, ?, ?, ?, '主库', ?, 10) RETURNING id",
                                  {number, kShop, code, name, qty});
}
// The page is found by its caption. If no caption matches, the current page stays and nothing
// fails here, so a renamed tab shows up only in the checks that follow.
void showTab(QWidget *dialog, const QString &caption)
{
    auto *tabs = child<QTabWidget>(dialog, "PageControl1");
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == caption)
            tabs->setCurrentIndex(i);
}

} // namespace

// Each test writes its documents straight into the tables, builds a screen and queues a script in
// the modal spy before pressing the button that opens the dialog. The press does not return until
// the dialog has run, so the script does the user's part inside it and its return value serves as
// the dialog's result. The checks then read both the screen and the tables. The database, the
// user, the parameters and the value lists are shared by the whole class; documents, locks and the
// clock are renewed for each test.
class TestPurchaseRecall : public QObject {
    Q_OBJECT
private slots:
    // Runs once, and the order matters: the database must exist before the user is stored, and the
    // user before the login. What is written here outlives the single tests, because init() does
    // not clear the tables that hold it.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss",
                 "*qx58@,*qx59@,*qx60@,*qx61@,*qx62@,*qx63@,*qx65@,*qx70@,*qx71@,*qx74@,*qx77@,*qx82@,*qx86@,*qx89@,*qx960@"});
        loginAs("店长", "boss");
        setParameter("rkjgbz", "JJRK");
        // The value is a piece of SQL over the aliases a and b. It takes two rows as the same
        // stock when part name, warehouse and shop agree; the part code and the price play no part
        // in it.
        setParameter("rkppbz", "a.pjmc=b.pjmc and a.ck=b.ck and a.SOFT_ZFDMC=B.SOFT_ZFDMC and 1=1");
        setParameter("rksfsh", "0");
        addValue("发票类型", "普通发票", "0", "1");
        addValue("付款方式", "现金", "1", "1");
        addValue("付款方式", "挂帐", "0", "0");
        addValue("仓库", "主库", "", "1");
    }
    // The companions are emptied before the database goes, so none stay installed when the
    // database behind them is closed.
    void cleanupTestCase()
    {
        PurchaseCompanions::installed() = PurchaseCompanions{};
        m_db.reset();
    }
    // JCDA002 is left out of the list on purpose of keeping the value lists from initTestCase().
    // Clearing TempTable drops locks that an earlier test left behind. The table name is put into
    // the text because SQL can bind values but not names.
    void init()
    {
        for (const char *table : {"KCGL001", "JHGL001", "JHGL002", "JHGL004", "JHGL005", "JCDA001", "TempTable", "KHGL002",
                                  "XSGL001", "XSGL002"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        Clock::setFixed(QDateTime(kToday, QTime(9, 30)));
        PurchaseCompanions::installBuilt();
    }
    // Qt Test calls this after a failed test as well, so a fixed clock or installed companions do
    // not leak into the next one.
    void cleanup()
    {
        Clock::clearFixed();
        PurchaseCompanions::installed() = PurchaseCompanions{};
    }

    // A parked receipt of today is reopened: its lock is taken, the empty
    // reserved head is dropped, the head and lines are shown.
    void reopenParkedReceipt()
    {
        addHead("RK-20240315-0900", "1", "远方配件");
        addLine("RK-20240315-0900", "P1", "机油", "2");
        addHead("RK-20240301-0001", "1", "旧的", "2024-03-01"); // before yesterday: not listed
        MessageSpy messages;
        ModalSpy modals;
        TForm_jhgl_rkd w;
        w.show();
        // The reserved number has to be read now: once the parked receipt is open, number()
        // returns that one, and the dropped head and lock could no longer be looked up.
        const QString reserved = w.number();
        // The script leaves with Rejected unless exactly one row is listed. If the document of 1
        // March were listed too, nothing would be opened and the number check below would fail,
        // instead of a wrong row being activated by chance.
        modals.script << [&](QWidget *d) {
            click(d, "Btn_cx");
            auto *grid = child<ListGrid>(d, "GridEh_zc");
            if (grid->rowCount() != 1)
                return int(QDialog::Rejected);
            // The dialog is not shown, so the activation that a double click or Enter would cause
            // is emitted directly.
            emit grid->rowActivated(0);
            return int(QDialog::Accepted);
        };
        click(&w, "Btn_6");
        QCOMPARE(modals.shown, QStringList{"TForm_jhgl_rkd_jd"});
        QCOMPARE(w.number(), QString("RK-20240315-0900"));
        QCOMPARE(child<QPushButton>(&w, "Btn_6")->text(), QString("取消转入"));
        QCOMPARE(child<QLineEdit>(&w, "gysmc")->text(), QString("远方配件"));
        QCOMPARE(child<ListGrid>(&w, "GridEh_rkd")->rowCount(), 1);
        QVERIFY(locked("RK-20240315-0900"));
        QVERIFY(!locked(reserved));
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL001 WHERE ywdh = ?", {reserved}), 0);
    }

    // A reopen refused because another desk holds the document leaves the
    // screen on its number with its lock.
    void refusedReopenKeepsLock()
    {
        addHead("RK-20240315-0900", "1", "远方配件");
        addLine("RK-20240315-0900", "P1", "机油", "2");
        // A second connection to the same database plays the other desk. A result of 0 from
        // PR_TempTable_Out means that the lock was granted, which the refusal further down
        // confirms.
        Workstation other("ws_other", m_db->locator());
        QCOMPARE(PR_TempTable_Out(other.db(), "RK-20240315-0900", kShop, "10.9.9.9"), 0);
        MessageSpy messages;
        ModalSpy modals;
        TForm_jhgl_rkd w;
        w.show();
        const QString reserved = w.number();
        modals.script << [&](QWidget *d) {
            click(d, "Btn_cx");
            // The held document is still listed; the refusal comes when its row is activated.
            emit child<ListGrid>(d, "GridEh_zc")->rowActivated(0);
            return int(QDialog::Rejected);
        };
        click(&w, "Btn_6");
        QVERIFY(messages.lastText().endsWith("的单据己经被用户打开,您不能再打开此单据!"));
        QCOMPARE(w.number(), reserved);
        // The reserved number must still be locked after the refusal. A reopen that gave up the
        // old lock without winning the new one would leave the screen editing a number that
        // another desk could take.
        QVERIFY(locked(reserved));
        QCOMPARE(child<QPushButton>(&w, "Btn_6")->text(), QString("旧单转入"));
        // The other desk gives its lock back through the connection that took it, while that
        // connection is still open.
        PR_TempTable_Del(other.db(), "RK-20240315-0900", kShop);
    }

    // The whole transfer from the dialog: the order's lines join the open
    // receipt, which keeps its own number and lock.
    void wholeOrderTransferFromDialog()
    {
        addHead("DH-20240315-0001", "2", "远方配件");
        addLine("DH-20240315-0001", "P1", "机油", "5");
        MessageSpy messages;
        ModalSpy modals;
        TForm_jhgl_rkd w;
        w.show();
        const QString number = w.number();
        // No answer is queued for the transfer question, so the test relies on the message spy
        // letting it pass.
        modals.script << [&](QWidget *d) {
            showTab(d, "订单转入");
            click(d, "Btn_cx_dd");
            if (child<ListGrid>(d, "GridEh_dd")->rowCount() != 1)
                return int(QDialog::Rejected);
            click(d, "Btn_zdzr");
            return int(QDialog::Accepted);
        };
        click(&w, "Btn_6");
        QCOMPARE(w.number(), number);
        QVERIFY(locked(number));
        QVERIFY(!locked("DH-20240315-0001"));
        QCOMPARE(child<QLineEdit>(&w, "gysmc")->text(), QString("远方配件"));
        // The new receipt would start with the default 现金 and flag "1". Finding 挂帐 and "0" shows
        // that the payment method and its flag both came from the order.
        QCOMPARE(child<QComboBox>(&w, "fkfs")->currentText(), QString("挂帐"));
        QCOMPARE(w.paymentFlag(), QString("0"));
        QCOMPARE(child<QPushButton>(&w, "Btn_6")->text(), QString("取消转入"));
        QCOMPARE(child<ListGrid>(&w, "GridEh_rkd")->rowCount(), 1);
        // The order is marked as taken over in dh_bs, while the receipt itself only becomes a
        // parked document with rk_bs "1". Stock is not posted at this point.
        QCOMPARE(text("SELECT dh_bs FROM JHGL001 WHERE ywdh = 'DH-20240315-0001'"), QString("2"));
        QCOMPARE(text("SELECT rk_bs FROM JHGL001 WHERE ywdh = ?", {number}), QString("1"));
        QVERIFY(messages.texts().first().startsWith("您确定要将订货单号为【DH-20240315-0001】"));
    }

    // The partial transfer: a negative quantity is refused, then 3 of 5.
    void partialOrderTransferFromDialog()
    {
        addHead("DH-20240315-0001", "4", "远方配件");
        const qint64 a = addLine("DH-20240315-0001", "P1", "机油", "5");
        MessageSpy messages;
        ModalSpy modals;
        TForm_jhgl_rkd w;
        w.show();
        const QString number = w.number();
        // Two scripts are queued because two dialogs open, one inside the other: the press on
        // Btn_bfzr in the first script opens the part dialog, which runs the second script before
        // the first one goes on.
        modals.script << [&](QWidget *d) {
            showTab(d, "订单转入");
            click(d, "Btn_cx_dd");
            click(d, "Btn_bfzr");
            return int(QDialog::Rejected);
        };
        modals.script << [&](QWidget *part) {
            auto *grid = child<QTableWidget>(part, "GridEh_dhpj");
            if (grid->rowCount() != 1)
                return int(QDialog::Rejected);
            // Column 6 holds the quantity to take in now, addressed by position, so a column
            // inserted before it breaks this test. The refused -1 leaves the dialog usable, and
            // the same cell then takes 3.
            grid->item(0, 6)->setText("-1");
            click(part, "Btn_zr");
            grid->item(0, 6)->setText("3");
            click(part, "Btn_zr");
            // An unknown property gives an invalid value. Unless the dialog sets one named
            // "accepted", the script hands back the result that the dialog stored itself when
            // Btn_zr succeeded.
            return part->property("accepted").isValid() ? 1 : int(static_cast<QDialog *>(part)->result());
        };
        click(&w, "Btn_6");
        QCOMPARE(modals.shown, (QStringList{"TForm_jhgl_rkd_jd", "TForm_jhgl_rkd_jd_dh"}));
        QVERIFY(messages.texts().contains("本次入库数不能为负数！"));
        // The 3 appears twice: as the quantity already taken on the order's line, out of its 5,
        // and as the quantity of the new line in the receipt.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl_yr FROM JHGL002 WHERE id = ?", {a})), Decimal(3));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM JHGL002 WHERE ywdh = ?", {number})), Decimal(3));
        QCOMPARE(text("SELECT dh_bs FROM JHGL001 WHERE ywdh = ?", {number}), QString("1"));
        QCOMPARE(child<ListGrid>(&w, "GridEh_rkd")->rowCount(), 1);
        QVERIFY(locked(number));
    }

    // The workbook import on the transfer in: upload fills the mapping
    // boxes, import writes the lines and saves the head.
    void importIntoTransferIn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("lines.xlsx");
        lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "配件");
        const char *head[] = {"编码", "名称", "数量", "单价", "仓库"};
        for (int c = 0; c < 5; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), head[c], nullptr);
        worksheet_write_string(ws, 1, 0, "P1", nullptr);
        worksheet_write_string(ws, 1, 1, "机油", nullptr);
        // Quantity and price are written as numeric cells, not as text. 4 at 12.5 gives the 50
        // expected for the line's kcsx and for the screen's total.
        worksheet_write_number(ws, 1, 2, 4, nullptr);
        worksheet_write_number(ws, 1, 3, 12.5, nullptr);
        worksheet_write_string(ws, 1, 4, "主库", nullptr);
        // libxlsxwriter writes the file only when the workbook is closed, and frees it then. The
        // upload below would find no usable file before this call.
        QCOMPARE(workbook_close(wb), LXW_NO_ERROR);

        MessageSpy messages;
        ModalSpy modals;
        FileSpy files;
        files.answers << path;
        TForm_jhgl_dbd w;
        w.show();
        const QString number = w.number();
        QVERIFY(number.startsWith("RD-"));
        modals.script << [&](QWidget *d) {
            showTab(d, "Excel转入");
            click(d, "SpeedButton1");
            click(d, "Btn_sc_dr");
            // Pairs of box name and column heading, which is why the loop steps by two. Each
            // heading must match a text written into the sheet's first row.
            const QStringList map = {"pjbm", "编码", "pjmc", "名称", "sl", "数量", "jhdj", "单价", "ck", "仓库"};
            for (int i = 0; i < map.size(); i += 2)
                child<QComboBox>(d, map[i])->setEditText(map[i + 1]);
            // The same button works in two stages: the first press uploaded the sheet, and this
            // one imports it with the mapping now filled in.
            click(d, "Btn_sc_dr");
            return int(QDialog::Accepted);
        };
        click(&w, "Btn_6");
        QVERIFY(messages.texts().contains("Excel数据保存成功，请设置对应字段！"));
        QCOMPARE(messages.lastText(), QString("Excel表数据导入成功！"));
        // The import also sets sl_kt to the full 4, so the new line can be returned in whole.
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = ? AND sl = 4 AND sl_kt = 4 AND kcsx = 50", {number}), 1);
        QCOMPARE(text("SELECT rk_bs FROM JHGL001 WHERE ywdh = ?", {number}), QString("1"));
        QCOMPARE(child<ListGrid>(&w, "GridEh_rkd")->rowCount(), 1);
        QCOMPARE(w.linesTotal(), Decimal(50));
        QCOMPARE(child<QPushButton>(&w, "Btn_6")->text(), QString("取消转入"));
    }

    // The order's settlement on its screen leaves stock alone and starts the
    // next order.
    void orderScreenSettles()
    {
        // Stock starts at 7. If settling the order of 5 posted it like a receipt, the row would
        // read 12; it must still read 7.
        Sql::exec("INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, SOFT_ZFDMC) VALUES ('P1', '机油', '主库', 7, 10, ?)", {kShop});
        MessageSpy messages;
        ModalSpy modals;
        TForm_jhgl_dhd w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("订货询价单"));

        // isVisible() is false for every child of a hidden window, so this check has a meaning
        // only because the screen was shown first.
        QVERIFY(!child<QPushButton>(&w, "Btn_10")->isVisible());
        const QString number = w.number();
        QVERIFY(number.startsWith("DH-"));
        child<QLineEdit>(&w, "gysmc")->setText("远方配件");
        child<QLineEdit>(&w, "pjmc")->setText("机油");
        child<QLineEdit>(&w, "pjbm")->setText("P1");
        child<QComboBox>(&w, "ck")->setEditText("主库");
        child<QLineEdit>(&w, "sl")->setText("5");
        click(&w, "Btn_save");
        // Ctrl+S parks a receipt with lines (see the receipt's tests); on the
        // order it is not bound.
        w.activateWindow();
        // Qt delivers shortcuts only in the active window. Without the wait, Ctrl+S would do
        // nothing for the wrong reason and F1 would not open the dialog.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        child<QLineEdit>(&w, "pjmc")->setFocus();
        QTest::keyClick(child<QLineEdit>(&w, "pjmc"), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(messages.shown.isEmpty());
        modals.script << [&](QWidget *d) {
            if (child<QLineEdit>(d, "zjje")->text().isEmpty())
                return int(QDialog::Rejected);
            child<QLineEdit>(d, "dhdd")->setText("北站");
            click(d, "Btn_1");
            return int(QDialog::Accepted);
        };
        // F1, still bound on the order, opens the settlement.
        QTest::keyClick(child<QLineEdit>(&w, "pjmc"), Qt::Key_F1);
        QCOMPARE(modals.shown, QStringList{"TForm_jhgl_dhd_js"});
        QCOMPARE(text("SELECT rk_bs FROM JHGL001 WHERE ywdh = ?", {number}), QString("2"));
        // In SQL, || gives NULL when either side is NULL, so this one comparison needs both the
        // arrival date and the place to be stored.
        QCOMPARE(text("SELECT yjdhrq || dhdd FROM JHGL001 WHERE ywdh = ?", {number}), QString("2024-03-18北站"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001")), Decimal(7));
        // The ordered line keeps rk_bs '0', the mark of a line that has not been posted.
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE rk_bs = '0'"), 1);
        QVERIFY(w.number() != number);
        QVERIFY(!locked(number));
    }

    // The purchase history lists the part's posted lines, exact match, the
    // supplier put back by every query.
    void purchaseHistory()
    {
        addHead("RK-1", "2", "远方配件");
        addLine("RK-1", "P1", "机油", "2");
        // 机油滤 begins with 机油, so a prefix or substring search would find three lines where the
        // exact match finds two. The line of RK-2 has no part code and is found by its name.
        addLine("RK-1", "P2", "机油滤", "1");
        addHead("RK-2", "4", "别家");
        addLine("RK-2", "", "机油", "3");
        TForm_jhgl_rkd_lscx w;
        w.PartName = "机油";
        w.query();
        QCOMPARE(child<ListGrid>(&w, "GridEh_lscx")->rowCount(), 2);
        w.SupplierName = "别家";
        // The box is given a different supplier than the property. The query overwrites the box
        // from SupplierName, so the one line found is that of 别家.
        child<QLineEdit>(&w, "gysmc")->setText("远方配件");
        w.query();
        QCOMPARE(child<QLineEdit>(&w, "gysmc")->text(), QString("别家"));
        QCOMPARE(child<ListGrid>(&w, "GridEh_lscx")->rowCount(), 1);
        QCOMPARE(child<ListGrid>(&w, "GridEh_lscx")->text("ywdh"), QString("RK-2"));
    }

    // The sales history reads the sales lines with their heads.
    void salesHistory()
    {
        Sql::exec("INSERT INTO XSGL001 (ywdh, SOFT_ZFDMC, rk_bs, ywrq, khmc) VALUES ('XS-1', ?, '2', '2024-03-10', '张三')", {kShop});
        Sql::exec("INSERT INTO XSGL001 (ywdh, SOFT_ZFDMC, rk_bs, ywrq, khmc) VALUES ('XS-2', ?, '2', '2024-03-11', '李四')", {kShop});
        // The customer is stored on the heads alone. Filtering by 李四 can therefore work only if
        // each line is read together with its head.
        for (const char *n : {"XS-1", "XS-2"})
            Sql::exec("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, pjbm, pjmc, cx, sl, xsdj) VALUES (?, ?, 'P1', '机油', '', 1, 20)",
                      {QString::fromLatin1(n), kShop});
        TForm_xsgl_xsd_lscx w;
        w.PartCode = "P1";
        w.PartName = "机油";
        w.query();
        QCOMPARE(child<ListGrid>(&w, "GridEh_lscx")->rowCount(), 2);
        w.CustomerName = "李四";
        w.query();
        QCOMPARE(child<ListGrid>(&w, "GridEh_lscx")->rowCount(), 1);
        QCOMPARE(child<ListGrid>(&w, "GridEh_lscx")->text("ywdh"), QString("XS-2"));
    }

    // The document-line popup shows archived documents too.
    void documentLinesIncludeArchive()
    {
        // The row exists in JHGL005 alone, with no head and no line in JHGL002, so the one line
        // shown can come only from the archive table.
        Sql::exec("INSERT INTO JHGL005 (id, ywdh, SOFT_ZFDMC, pjbm, pjmc, sl) VALUES (900, 'RK-OLD', ?, 'P1', '机油', 2)", {kShop});
        TForm_jhgl_pjmx w;
        w.DocumentNumber = "RK-OLD";
        w.load();
        QCOMPARE(child<ListGrid>(&w, "GridEh_pjmx")->rowCount(), 1);
    }

private:
    // Created in initTestCase() and closed in cleanupTestCase(); all tests in between share it.
    std::unique_ptr<FreshDatabase> m_db;
};

// The class with Q_OBJECT is declared in a .cpp file, so the generated moc code has to be included
// at its end or the program would not link.
QTEST_MAIN(TestPurchaseRecall)
#include "tst_purchase_recall.moc"
