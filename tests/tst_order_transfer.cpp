// Purchase orders turned into goods receipts (whole and in part), the
// order's settlement without stock, and the import of purchase lines from
// workbooks into receipts, orders and transfers in.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/data/DocumentLock.h"
#include "purchasing/OrderTransferOps.h"
#include "purchasing/PurchaseDocumentOps.h"
#include "purchasing/PurchaseLineImport.h"
#include "toolkit/SpreadsheetReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

using namespace TestSupport;

namespace {

const QString kShop = QStringLiteral("MORVIX");

void addHead(const QString &number, const QString &state, const QString &supplier = QStringLiteral("远方配件"),
             const QString &transfer = QStringLiteral("0"))
{
    Sql::exec("INSERT INTO JHGL001 (ywdh, SOFT_ZFDMC, rk_bs, ywrq, gysmc, gysmc_jm, fkfs, fkfs_bs, fplx, sl, ywy, bz, dh_bs)"
              " VALUES (?, ?, ?, '2024-03-15', ?, 'YFPJ', '挂帐', '0', '增值税票', 17, '小王', '急', ?)",
              {number, kShop, state, supplier, transfer});
}
qint64 addOrderLine(const QString &order, const QString &code, const QString &name, const QString &qty,
                    const QString &price = QStringLiteral("10"))
{
    return Sql::insertReturningId("INSERT INTO JHGL002 (ywdh, SOFT_ZFDMC, pjbm, pjmc, ck, sl, jhdj, kcsx, kcxx)"
                                  " VALUES (?, ?, ?, ?, '主库', ?, ?, 30, 2) RETURNING id",
                                  {order, kShop, code, name, qty, price});
}
Decimal dec(const QString &sql, const QVariantList &v) { return Decimal::fromVariant(Sql::scalar(sql, v)); }
QString text(const QString &sql, const QVariantList &v) { return Sql::scalar(sql, v).toString(); }
int count(const QString &sql, const QVariantList &v = {}) { return Sql::scalar(sql, v).toInt(); }
PurchaseDocumentRef doc(const QString &number) { return PurchaseDocumentRef::current(number); }

PurchaseHead someHead()
{
    PurchaseHead h;
    h.ywrq = QStringLiteral("2024-03-15");
    h.gysmc = QStringLiteral("远方配件");
    h.gysmc_jm = QStringLiteral("YFPJ");
    h.fkfs = QStringLiteral("挂帐");
    h.fplx = QStringLiteral("普通发票");
    h.zdy = QStringLiteral("店长");
    return h;
}

// A workbook with the given rows (the first is the header); cells that read
// as numbers are written as numbers.
void writeWorkbook(const QString &path, const QList<QStringList> &rows, const QString &sheetName = QStringLiteral("Sheet1"))
{
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheetName.toUtf8().constData());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            bool number = false;
            const double d = rows[r][c].toDouble(&number);
            if (number && r > 0)
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), d, nullptr);
            else
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), rows[r][c].toUtf8().constData(), nullptr);
        }
    QCOMPARE(workbook_close(wb), LXW_NO_ERROR);
}

QHash<QString, QString> mapping()
{
    return {{"pjbm", "编码"}, {"pjmc", "名称"}, {"sl", "数量"}, {"jhdj", "单价"}, {"ck", "仓库"}, {"cx", "车型"}};
}

} // namespace

class TestOrderTransfer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx58@,*qx70@,*qx82@"});
        loginAs("店长", "boss");
        setParameter("rkjgbz", "JJRK");
        setParameter("rkppbz", "a.pjmc=b.pjmc and a.ck=b.ck and a.SOFT_ZFDMC=B.SOFT_ZFDMC and 1=1");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        for (const char *table : {"KCGL001", "JHGL001", "JHGL002", "JCDA001", "TempTable", "KHGL002"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }

    // Two partial transfers of 3 and 2 from a line of 5 receive it fully;
    // a third is refused.
    void partialTransfersAddUp()
    {
        addHead("DH-1", "2");
        const qint64 a = addOrderLine("DH-1", "P1", "机油", "5");
        addHead("RK-1", "0", "");
        addHead("RK-2", "0", "");
        OrderHeadValues h = OrderTransferOps::transferPart(doc("RK-1"), "DH-1", {{a, Decimal(3)}});
        QCOMPARE(h.transferState, QString("1"));
        QCOMPARE(h.gysmc, QString("远方配件"));
        QCOMPARE(dec("SELECT sl_yr FROM JHGL002 WHERE id = ?", {a}), Decimal(3));
        QCOMPARE(text("SELECT dh_bs FROM JHGL001 WHERE ywdh = 'DH-1'", {}), QString("1"));
        QCOMPARE(text("SELECT dh_bs FROM JHGL001 WHERE ywdh = 'RK-1'", {}), QString("1"));
        QCOMPARE(text("SELECT rk_bs FROM JHGL001 WHERE ywdh = 'RK-1'", {}), QString("1"));
        QCOMPARE(text("SELECT gysmc FROM JHGL001 WHERE ywdh = 'RK-1'", {}), QString("远方配件"));
        QCOMPARE(text("SELECT ywdh_dh FROM JHGL001 WHERE ywdh = 'RK-1'", {}), QString("DH-1"));
        QCOMPARE(dec("SELECT zjje FROM JHGL001 WHERE ywdh = 'RK-1'", {}), Decimal(30));
        // The receipt line: the quantity taken, returnable the same, the
        // order named, the order line's limits.
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'RK-1' AND ywdh_dh = 'DH-1' AND sl = 3 AND sl_yk = 3"
                       " AND sl_kt = 3 AND kcsx = 30 AND kcxx = 2 AND rk_bs = '0'"),
                 1);

        h = OrderTransferOps::transferPart(doc("RK-2"), "DH-1", {{a, Decimal(2)}});
        QCOMPARE(h.transferState, QString("2"));
        QCOMPARE(dec("SELECT sl_yr FROM JHGL002 WHERE id = ?", {a}), Decimal(5));
        QCOMPARE(dec("SELECT sl_wr FROM JHGL002 WHERE id = ?", {a}), Decimal(0));
        QCOMPARE(text("SELECT dh_bs FROM JHGL001 WHERE ywdh = 'DH-1'", {}), QString("2"));
        QCOMPARE(text("SELECT ywdh_dh FROM JHGL001 WHERE ywdh = 'DH-1'", {}), QString("RK-2"));
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh_dh = 'DH-1'"), 2);

        try {
            OrderTransferOps::transferPart(doc("RK-2"), "DH-1", {{a, Decimal(1)}});
            QFAIL("a fully transferred order was taken again");
        } catch (const DbError &e) {
            QCOMPARE(e.text(), OrderTransferOps::fullyTransferredText("DH-1"));
        }
        QCOMPARE(dec("SELECT sl_yr FROM JHGL002 WHERE id = ?", {a}), Decimal(5));
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh_dh = 'DH-1'"), 2);
    }

    // More than ordered is accepted; the order stays open with a negative
    // rest.
    void overDeliveryKeepsOrderOpen()
    {
        addHead("DH-1", "4");
        const qint64 a = addOrderLine("DH-1", "P1", "机油", "5");
        addHead("RK-1", "0", "");
        const OrderHeadValues h = OrderTransferOps::transferPart(doc("RK-1"), "DH-1", {{a, Decimal(6)}});
        QCOMPARE(h.transferState, QString("1"));
        QCOMPARE(dec("SELECT sl_yr FROM JHGL002 WHERE id = ?", {a}), Decimal(6));
        QCOMPARE(dec("SELECT sl_wr FROM JHGL002 WHERE id = ?", {a}), Decimal(-1));
        QCOMPARE(text("SELECT dh_bs FROM JHGL001 WHERE ywdh = 'DH-1'", {}), QString("1"));
        QCOMPARE(dec("SELECT sl FROM JHGL002 WHERE ywdh = 'RK-1'", {}), Decimal(6));
    }

    // Nothing chosen, a negative quantity, a line of another order: refused,
    // nothing written.
    void refusedQuantities_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("foreignLine");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero") << "0" << false << OrderTransferOps::zeroText();
        QTest::newRow("negative") << "-2" << false << OrderTransferOps::negativeText();
        QTest::newRow("line of another order") << "1" << true << QStringLiteral("订货单的配件己被修改,请重新查询后再转入!");
    }
    void refusedQuantities()
    {
        QFETCH(QString, quantity);
        QFETCH(bool, foreignLine);
        QFETCH(QString, message);
        addHead("DH-1", "2");
        addHead("DH-2", "2");
        const qint64 a = addOrderLine("DH-1", "P1", "机油", "5");
        const qint64 b = addOrderLine("DH-2", "P2", "滤芯", "5");
        addHead("RK-1", "0", "");
        try {
            OrderTransferOps::transferPart(doc("RK-1"), "DH-1", {{foreignLine ? b : a, Decimal::fromString(quantity)}});
            QFAIL("accepted");
        } catch (const DbError &e) {
            QCOMPARE(e.text(), message);
        }
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'RK-1'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE sl_yr <> 0"), 0);
        QCOMPARE(text("SELECT rk_bs FROM JHGL001 WHERE ywdh = 'RK-1'", {}), QString("0"));
        QCOMPARE(count("SELECT COUNT(*) FROM TempTable WHERE ywdh = 'DH-1'"), 0);
    }

    // A whole transfer into a receipt that has lines keeps them and takes
    // the order's supplier and payment values; the receipt keeps its own
    // lock and the order's lock is gone after the commit.
    void wholeTransferKeepsEarlierLines()
    {
        addHead("DH-1", "2");
        addOrderLine("DH-1", "P1", "机油", "5");
        addOrderLine("DH-1", "P2", "滤芯", "2", "7");
        addHead("RK-1", "1", "别家");
        Sql::exec("UPDATE JHGL001 SET fkfs = '现金', fkfs_bs = '1' WHERE ywdh = 'RK-1'");
        addOrderLine("RK-1", "P9", "刹车片", "1", "100");
        QCOMPARE(PR_TempTable_Out("RK-1", kShop, LoginContext().ComputerIP), 0);

        const OrderHeadValues h = OrderTransferOps::transferWhole(doc("RK-1"), "DH-1");
        QCOMPARE(h.transferState, QString("2"));
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'RK-1'"), 3);
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'RK-1' AND pjmc = '刹车片'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'RK-1' AND ywdh_dh = 'DH-1' AND sl = sl_kt"), 2);
        QCOMPARE(dec("SELECT zjje FROM JHGL001 WHERE ywdh = 'RK-1'", {}), Decimal(164));
        QCOMPARE(text("SELECT gysmc FROM JHGL001 WHERE ywdh = 'RK-1'", {}), QString("远方配件"));
        QCOMPARE(text("SELECT fkfs FROM JHGL001 WHERE ywdh = 'RK-1'", {}), QString("挂帐"));
        QCOMPARE(text("SELECT fkfs_bs FROM JHGL001 WHERE ywdh = 'RK-1'", {}), QString("0"));
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'DH-1' AND sl_yr = sl"), 2);
        QCOMPARE(text("SELECT dh_bs FROM JHGL001 WHERE ywdh = 'DH-1'", {}), QString("2"));
        QCOMPARE(count("SELECT COUNT(*) FROM TempTable WHERE ywdh = 'RK-1'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM TempTable WHERE ywdh = 'DH-1'"), 0);
        // Taken once only.
        QVERIFY_THROWS_EXCEPTION(DbError, OrderTransferOps::transferWhole(doc("RK-1"), "DH-1"));
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'RK-1'"), 3);
    }

    void wholeTransferRefusedForPartlyTransferredOrder()
    {
        addHead("DH-1", "2");
        const qint64 a = addOrderLine("DH-1", "P1", "机油", "5");
        addHead("RK-1", "0", "");
        OrderTransferOps::transferPart(doc("RK-1"), "DH-1", {{a, Decimal(1)}});
        try {
            OrderTransferOps::transferWhole(doc("RK-1"), "DH-1");
            QFAIL("accepted");
        } catch (const DbError &e) {
            QCOMPARE(e.text(), OrderTransferOps::partlyTransferredText("DH-1"));
        }
        QCOMPARE(dec("SELECT sl_yr FROM JHGL002 WHERE id = ?", {a}), Decimal(1));
    }

    // An order another desk is transferring is refused with the transfer
    // message; an order not settled is not offered.
    void heldOrUnsettledOrderRefused()
    {
        addHead("DH-1", "2");
        const qint64 a = addOrderLine("DH-1", "P1", "机油", "5");
        addHead("DH-2", "1");
        const qint64 b = addOrderLine("DH-2", "P1", "机油", "5");
        addHead("RK-1", "0", "");
        Workstation other("ws_other", m_db->locator());
        QCOMPARE(PR_TempTable_Out(other.db(), "DH-1", kShop, "10.9.9.9"), 0);
        try {
            OrderTransferOps::transferPart(doc("RK-1"), "DH-1", {{a, Decimal(1)}});
            QFAIL("accepted");
        } catch (const DbError &e) {
            QCOMPARE(e.text(), OrderTransferOps::heldText("远方配件", "DH-1"));
        }
        PR_TempTable_Del(other.db(), "DH-1", kShop);
        QVERIFY_THROWS_EXCEPTION(DbError, OrderTransferOps::transferPart(doc("RK-1"), "DH-2", {{b, Decimal(1)}}));
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'RK-1'"), 0);
    }

    // Two desks each taking 2 of 5 count 4.
    void twoDesksCountEachQuantityOnce()
    {
        addHead("DH-1", "2");
        const qint64 a = addOrderLine("DH-1", "P1", "机油", "5");
        addHead("RK-1", "0", "");
        addHead("RK-2", "0", "");
        Workstation other("ws_desk", m_db->locator());
        PurchaseDocumentRef second = doc("RK-2");
        second.conn = other.name();
        OrderTransferOps::transferPart(doc("RK-1"), "DH-1", {{a, Decimal(2)}});
        OrderTransferOps::transferPart(second, "DH-1", {{a, Decimal(2)}});
        QCOMPARE(dec("SELECT sl_yr FROM JHGL002 WHERE id = ?", {a}), Decimal(4));
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh_dh = 'DH-1'"), 2);
        QCOMPARE(text("SELECT dh_bs FROM JHGL001 WHERE ywdh = 'DH-1'", {}), QString("1"));
    }

    // Either settlement of an order leaves stock and its lines untouched;
    // only the one for approval registers the supplier.
    void orderSettlementMovesNoStock_data()
    {
        QTest::addColumn<bool>("forApproval");
        QTest::newRow("配件订货") << false;
        QTest::newRow("审核订货") << true;
    }
    void orderSettlementMovesNoStock()
    {
        QFETCH(bool, forApproval);
        Sql::exec("INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, SOFT_ZFDMC) VALUES ('P1', '机油', '主库', 7, 10, ?)", {kShop});
        addHead("DH-1", "1");
        addOrderLine("DH-1", "P1", "机油", "5");
        OrderSettlement s;
        s.dhdd = QStringLiteral("北站");
        s.ysfs = QStringLiteral("汽运");
        s.yjdhrq = QStringLiteral("2024-03-18");
        s.forApproval = forApproval;
        s.time = QStringLiteral("10:00:00");
        PurchaseDocumentOps::settleOrder(doc("DH-1"), someHead(), s);
        QCOMPARE(text("SELECT rk_bs FROM JHGL001 WHERE ywdh = 'DH-1'", {}), forApproval ? QString("3") : QString("2"));
        QCOMPARE(text("SELECT dhdd || ysfs || yjdhrq FROM JHGL001 WHERE ywdh = 'DH-1'", {}), QString("北站汽运2024-03-18"));
        QCOMPARE(dec("SELECT yfyf + sfje + dsfke + hxje FROM JHGL001 WHERE ywdh = 'DH-1'", {}), Decimal(0));
        QCOMPARE(dec("SELECT sl FROM KCGL001", {}), Decimal(7));
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL001"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'DH-1' AND rk_bs = '0'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM KHGL002 WHERE mc = '远方配件'"), forApproval ? 1 : 0);
        // A finished order is not settled again (one awaiting approval may
        // be recalled and settled again).
        if (!forApproval)
            QVERIFY_THROWS_EXCEPTION(DbError, PurchaseDocumentOps::settleOrder(doc("DH-1"), someHead(), s));
    }

    // A workbook with a bad quantity in row 3 inserts nothing and names the
    // row and the column.
    void importRefusesBadCell()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("lines.xlsx");
        writeWorkbook(path, {{"编码", "名称", "数量", "单价", "仓库", "车型"},
                             {"P1", "机油", "2", "10.5", "主库", "捷达"},
                             {"P2", "滤芯", "两个", "7", "主库", ""},
                             {"P3", "火花塞", "4", "3", "主库", ""}});
        addHead("RK-1", "0", "");
        const SheetData sheet = ReadSheet(path, 1);
        QCOMPARE(sheet.rows.size(), 3);
        try {
            const QList<PurchaseLine> lines = PurchaseLineImport::linesFromSheet(sheet, mapping());
            PurchaseDocumentOps::importLines(doc("RK-1"), someHead(), lines, StockMatchRule{});
            QFAIL("imported");
        } catch (const DbError &e) {
            QVERIFY2(e.text().contains("第3行") && e.text().contains("数量"), qPrintable(e.text()));
        }
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM JCDA001"), 0);
        QCOMPARE(text("SELECT rk_bs FROM JHGL001 WHERE ywdh = 'RK-1'", {}), QString("0"));
    }

    // Imported lines carry what typed lines carry; the catalogue is
    // completed and the head saved, in one step.
    void importWritesLinesLikeTypedOnes_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("file");
        QTest::newRow("receipt xlsx") << "RK-1" << "lines.xlsx";
        QTest::newRow("order xlsx") << "DH-1" << "lines.xlsx";
        QTest::newRow("transfer in csv") << "RD-1" << "lines.csv";
    }
    void importWritesLinesLikeTypedOnes()
    {
        QFETCH(QString, number);
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        const QList<QStringList> rows = {{"编码", "名称", "数量", "单价", "仓库", "车型"},
                                         {"P1", "机油", "2", "10.5", "主库", "捷达"},
                                         {"", "", "", "", "", ""},
                                         {"P2", "滤芯", "1.25", "7", "主库", ""}};
        if (file.endsWith(".csv")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (const QStringList &r : rows)
                f.write((r.join(',') + "\r\n").toUtf8());
        } else {
            writeWorkbook(path, rows);
        }
        addHead(number, "0", "");
        QStringList steps;
        const QList<PurchaseLine> lines = PurchaseLineImport::linesFromSheet(ReadSheet(path, 1), mapping());
        QCOMPARE(PurchaseDocumentOps::importLines(doc(number), someHead(), lines, StockMatchRule::fromParameter(SystemParameters().rkppbz),
                                                  [&](PurchaseDocumentOps::ImportStep step, int done, int total) {
                                                      steps << PurchaseLineImport::progressCaption(step, done, total);
                                                  }),
                 2);
        // Every step is told as it begins, the lines as they are written.
        QCOMPARE(steps, QStringList({"正在导入Excel数据...0/2", "正在导入Excel数据...2/2", "正在导入Excel数据...补充配件档案",
                                     "正在导入Excel数据...保存单据"}));
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = ? AND kcsx = 50 AND kcxx = 1 AND rk_bs = '0' AND sl = sl_kt"
                       " AND sl = sl_yk",
                       {number}),
                 2);
        QCOMPARE(text("SELECT pjmc_jm || '/' || cx_jm || '/' || ck FROM JHGL002 WHERE pjbm = 'P1'", {}), QString("JY/JD/主库"));
        QCOMPARE(dec("SELECT sl FROM JHGL002 WHERE pjbm = 'P2'", {}), Decimal::fromString("1.25"));
        QCOMPARE(dec("SELECT jhdj FROM JHGL002 WHERE pjbm = 'P1'", {}), Decimal::fromString("10.5"));
        QCOMPARE(text("SELECT rk_bs FROM JHGL001 WHERE ywdh = ?", {number}), QString("1"));
        QCOMPARE(dec("SELECT zjje FROM JHGL001 WHERE ywdh = ?", {number}), Decimal::fromString("29.75"));
        QCOMPARE(count("SELECT COUNT(*) FROM JCDA001"), 2);
    }

    // A mapped column the sheet lacks is named; nothing is written.
    void importRefusesUnknownColumn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("lines.xlsx");
        writeWorkbook(path, {{"编码", "名称"}, {"P1", "机油"}});
        QHash<QString, QString> m = {{"pjbm", "编码"}, {"pjmc", "名称"}, {"sl", "件数"}};
        try {
            PurchaseLineImport::linesFromSheet(ReadSheet(path, 1), m);
            QFAIL("accepted");
        } catch (const DbError &e) {
            QVERIFY(e.text().contains("件数"));
        }
        QVERIFY_THROWS_EXCEPTION(SpreadsheetError, ReadSheet(path, 2));
    }

    // An imported transfer-in line posts like a typed one and stays
    // returnable: its returnable quantity is its quantity.
    void importedTransferInLineCanBeReturned()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("lines.xlsx");
        writeWorkbook(path, {{"编码", "名称", "数量", "单价", "仓库", "车型"}, {"P1", "机油", "3", "10", "主库", ""}});
        addHead("RD-1", "0", "");
        PurchaseDocumentOps::importLines(doc("RD-1"), someHead(),
                                         PurchaseLineImport::linesFromSheet(ReadSheet(path, 1), mapping()),
                                         StockMatchRule::fromParameter(SystemParameters().rkppbz));
        PurchaseSettlement s;
        s.time = QStringLiteral("10:00:00");
        PurchaseDocumentOps::settle(doc("RD-1"), PurchaseFamily::transferIn(), someHead(), s,
                                    PurchasePostingRules::fromParameters());
        QCOMPARE(dec("SELECT sl FROM KCGL001 WHERE pjmc = '机油'", {}), Decimal(3));
        // What the return dialogs offer: a posted line of a done document
        // with a returnable quantity.
        QCOMPARE(dec("SELECT sl_kt FROM VIEW_JHGL001_2_ALL_JHGL004_5 WHERE ywdh = 'RD-1' AND rk_bs = '1'", {}), Decimal(3));
        QCOMPARE(dec("SELECT sl_yt FROM VIEW_JHGL001_2_ALL_JHGL004_5 WHERE ywdh = 'RD-1'", {}), Decimal(0));
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestOrderTransfer)
#include "tst_order_transfer.moc"
