// Stock corrections and movements without their screens: the merge of
// identical rows within a shop, the row editor's guarded quantity, the bulk
// price change, warehouse moves and write-offs and their restores.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/data/Db.h"
#include "core/data/DbError.h"
#include "stock/StockMaintenanceOps.h"
#include "stock/StockMoveOps.h"
#include "stock/StockPosting.h"
#include "stock/TForm_kcgl_kccx.h"
#include "stock/TForm_kcgl_kcxg.h"
#include "stock/TForm_kcgl_pjbscx.h"
#include "stock/TForm_kcgl_pjqh.h"
#include "toolkit/ListGrid.h"

#include <QLineEdit>

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QTest>

using namespace TestSupport;

namespace {

// The screens opened below are given no shop, yet the shortage list shows rows of this name and
// leaves out those of "OTHER". So the text has to equal the shop that the test login works in.
const QString kShop = QStringLiteral("MORVIX");

// Two calls with the same shop, warehouse and cost give rows that differ in id and quantity alone,
// which is what the merge and the duplicate view treat as identical. The fixed values are relied
// on further down: kcsx 50 and kcxx 2 bound the overstock and shortage views, xsdj 20 is the price
// that must survive refusals, and 'old' shows whether a booking rewrote sys_Code.
void addRow(qint64 id, const QString &shop, const QString &sl, const QString &ck = QStringLiteral("A"),
            const QString &jhdj = QStringLiteral("10"))
{
    Sql::exec("INSERT INTO KCGL001 (id, pjbm, pjmc, cx, cd, ck, hw, kcsx, kcxx, sl, qcsl, jhdj, xsdj, gg, SOFT_ZFDMC, sys_Code, sys_Name)"
              " VALUES (?, 'P1', '刹车片', '轿车', '国产', ?, 'H-1', 50, 2, ?, 5, ?, 20, '规格', ?, 'old', '旧人')",
              {id, ck, Decimal::fromString(sl).toVariant(), Decimal::fromString(jhdj).toVariant(), shop});
}

// Reads the stored row again on each call, so an assertion sees what reached the database and not
// what an operation reported.
Decimal quantity(qint64 id)
{
    return Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE id = ?", {id}));
}

int count(const QString &sql, const QVariantList &v = {})
{
    return Sql::scalar(sql, v).toInt();
}

// The quantity stays as typed text, so a test can hand over "" or "abc" and let the booking judge
// it. The shown quantity is what the user saw when opening the dialog, so after an earlier booking
// it must be the lowered figure: 10, then 7 once 3 have been moved.
StockBooking booking(qint64 row, const QString &shown, const QString &q, const QString &target = QStringLiteral("B"))
{
    StockBooking b;
    b.row = row;
    b.shownQuantity = Decimal::fromString(shown);
    b.quantityText = q;
    b.targetWarehouse = target;
    b.date = QStringLiteral("2026-12-17");
    b.approver = QStringLiteral("店长");
    return b;
}

} // namespace

// One database serves the whole class and is emptied before each test and each data row, so tests
// can reuse id 1001 and count rows without filtering. Qt Test pairs a slot with the slot of the
// same name ending in _data; renaming one without the other breaks the pair.
class TestStockMoves : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        // The list of rights matters by its gaps too: qx175, qx203 and qx169 are left out, and
        // later tests expect N_3, Btn_3 and NH_2 to be disabled for that reason. The user has to
        // be added before loginAs names it, and its name is also the approver in booking().
        addUser({"店长", "boss", "*qx172@*qx173@*qx174@*qx179@*qx180@*qx181@*qx182@*qx200@*qx201@*qx202@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // SJWH005 is cleared with the stock tables because several tests expect an exact number of
        // log rows, which entries from an earlier test would raise.
        for (const char *table : {"KCGL001", "KCGL002", "KCGL003", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }

    void merge_data()
    {
        QTest::addColumn<bool>("newest");
        QTest::addColumn<bool>("add");
        QTest::addColumn<qint64>("survivor");
        QTest::addColumn<QString>("total");
        // The matching rows of the shop hold 1, 2 and 3 under ids 4, 7 and 9. Added together the
        // survivor holds 6; not added it keeps its own quantity, 3 for the newest (id 9) or 1 for
        // the oldest (id 4).
        QTest::newRow("newest, added") << true << true << qint64(9) << "6";
        QTest::newRow("oldest, added") << false << true << qint64(4) << "6";
        QTest::newRow("newest, not added") << true << false << qint64(9) << "3";
        QTest::newRow("oldest, not added") << false << false << qint64(4) << "1";
    }
    void merge()
    {
        QFETCH(bool, newest);
        QFETCH(bool, add);
        QFETCH(qint64, survivor);
        QFETCH(QString, total);
        // The ids fix which row is newest or oldest, and the other shop's rows 5 and 8 lie between
        // them, so a merge that ignored the shop would change the result.
        addRow(4, kShop, "1");
        addRow(5, QStringLiteral("OTHER"), "8"); // identical, another shop
        addRow(6, kShop, "4", "A", "11");        // another cost: no partner
        addRow(7, kShop, "2");
        addRow(8, QStringLiteral("OTHER"), "9");
        addRow(9, kShop, "3");
        addRow(10, kShop, "5"); // a NULL model belongs to no group
        // addRow writes a fixed model, so the NULL has to be set afterwards. In SQL NULL equals
        // nothing, not even another NULL, so the row finds no partner and keeps its 5.
        Sql::exec("UPDATE KCGL001 SET cx = NULL WHERE id = 10");
        // The result counts the rows removed: three identical rows become one, so 2.
        QCOMPARE(StockMaintenanceOps::mergeSameParts(kShop, newest, add), 2);
        // The conditions on jhdj and cx leave out rows 6 and 10, which rightly remain, so the
        // single row counted is the survivor.
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL001 WHERE SOFT_ZFDMC = ? AND jhdj = 10 AND cx IS NOT NULL", {kShop}), 1);
        QCOMPARE(quantity(10), Decimal::fromString("5"));
        QCOMPARE(quantity(survivor), Decimal::fromString(total));
        QCOMPARE(quantity(6), Decimal::fromString("4"));
        QCOMPARE(quantity(5), Decimal::fromString("8"));
        QCOMPARE(quantity(8), Decimal::fromString("9"));
        // The whole merge leaves one log row, although two stock rows were removed.
        QCOMPARE(count("SELECT COUNT(*) FROM SJWH005 WHERE cz = '合并配件'"), 1);
    }

    // An issue posted after the list was read survives a save of "all"
    // that did not touch the quantity; qcsl follows the kept quantity.
    void saveAllKeepsLaterMovement()
    {
        addRow(1001, kShop, "8");
        StockRowEdit e;
        e.id = 1001;
        e.mode = StockEditMode::All;
        e.shownQuantity = Decimal::fromString("8");
        e.sl = e.shownQuantity;
        e.pjmc = QStringLiteral("刹车片");
        e.ck = QStringLiteral("A");
        e.cx = QStringLiteral("货车");
        e.jhdj = Decimal::fromString("10");
        // The edit above was filled while the stock stood at 8. This lowers it to 5 behind the
        // editor's back, so e still says 8 for both the shown and the wanted quantity.
        StockPosting::changeQuantity(1001, Decimal::fromString("-3")); // the issue meanwhile
        // Because sl equals shownQuantity, the save takes the quantity as untouched and leaves the
        // stored 5. Writing e.sl would put 8 back and lose the issue of 3.
        StockMaintenanceOps::saveRow(e);
        QCOMPARE(quantity(1001), Decimal::fromString("5"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT qcsl FROM KCGL001 WHERE id = 1001")), Decimal::fromString("5"));
        QCOMPARE(Sql::scalar("SELECT cx FROM KCGL001 WHERE id = 1001").toString(), QStringLiteral("货车"));

        // A changed quantity against a stale shown value is refused, nothing written.
        e.sl = Decimal::fromString("6");
        // The model is changed along with the quantity to show that the refusal covers the whole
        // row: neither field may be written when the quantity is refused.
        e.cx = QStringLiteral("客车");
        // Wanted 6 differs from shown 8, so the quantity counts as edited, and the stored 5 is not
        // the 8 it was based on. That mismatch raises the error.
        QVERIFY_THROWS_EXCEPTION(DbError, StockMaintenanceOps::saveRow(e));
        QCOMPARE(quantity(1001), Decimal::fromString("5"));
        QCOMPARE(Sql::scalar("SELECT cx FROM KCGL001 WHERE id = 1001").toString(), QStringLiteral("货车"));

        // Against the current value it is written, and qcsl with it.
        e.shownQuantity = Decimal::fromString("5");
        StockMaintenanceOps::saveRow(e);
        QCOMPARE(quantity(1001), Decimal::fromString("6"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT qcsl FROM KCGL001 WHERE id = 1001")), Decimal::fromString("6"));

        // The quantity mode leaves qcsl.
        e.mode = StockEditMode::Quantity;
        // The previous save made the stored quantity 6, so the shown value has to follow, or this
        // save would be refused as stale.
        e.shownQuantity = Decimal::fromString("6");
        e.sl = Decimal::fromString("2");
        StockMaintenanceOps::saveRow(e);
        QCOMPARE(quantity(1001), Decimal::fromString("2"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT qcsl FROM KCGL001 WHERE id = 1001")), Decimal::fromString("6"));
    }

    void bulkPrice_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("from10");
        QTest::addColumn<QString>("from0");
        // The new sales price is worked out from the row's cost in jhdj, not from its old xsdj of
        // 20: 10 * 1.2 = 12 and 10 - 1.5 = 8.5. A cost of 0 gives 0 and -1.5, so a negative result
        // is stored as it comes.
        QTest::newRow("times 1.2") << "*" << "1.2" << "12" << "0";
        QTest::newRow("plus -1.5") << "+" << "-1.5" << "8.5" << "-1.5";
    }
    void bulkPrice()
    {
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(QString, from10);
        QFETCH(QString, from0);
        addRow(1001, kShop, "1", "A", "10");
        addRow(1002, kShop, "1", "A", "0");
        addRow(1003, kShop, "1", "A", "10"); // not listed
        // The change is described by column, title, operator and typed value, followed by the ids
        // to touch. The title serves the log text checked below, and the result is the number of
        // rows changed.
        QCOMPARE(StockMaintenanceOps::changePrices({"xsdj", "销售单价", op, value}, {1001, 1002}), 2);
        auto price = [](qint64 id) { return Decimal::fromVariant(Sql::scalar("SELECT xsdj FROM KCGL001 WHERE id = ?", {id})); };
        QCOMPARE(price(1001), Decimal::fromString(from10));
        QCOMPARE(price(1002), Decimal::fromString(from0));
        QCOMPARE(price(1003), Decimal::fromString("20"));
        QCOMPARE(count("SELECT COUNT(*) FROM SJWH005 WHERE cz = '整批调价' AND ms = '整批调整库存中的[销售单价]'"), 2);
    }

    void bulkPriceRefusals_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        // The first three rows have a valid column and operator but a value that is no number, the
        // fourth lacks the operator, and the last three fail on the column. Even jhdj, a real
        // price column, is refused, so the column must be one that the operation offers.
        QTest::newRow("dot") << "xsdj" << "*" << ".";
        QTest::newRow("dots") << "xsdj" << "*" << "..";
        QTest::newRow("minus") << "xsdj" << "+" << "-";
        QTest::newRow("no operator") << "xsdj" << "" << "1";
        QTest::newRow("not offered") << "jhdj" << "*" << "2";
        QTest::newRow("not a price") << "sl" << "*" << "2";
        QTest::newRow("injection") << "xsdj = 0, sl" << "*" << "2";
    }
    void bulkPriceRefusals()
    {
        QFETCH(QString, column);
        QFETCH(QString, op);
        QFETCH(QString, value);
        addRow(1001, kShop, "1");
        QVERIFY_THROWS_EXCEPTION(DbError, StockMaintenanceOps::changePrices({column, "x", op, value}, {1001}));
        // Both price and quantity are checked because some of the refused column texts name sl.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT xsdj FROM KCGL001 WHERE id = 1001")), Decimal::fromString("20"));
        QCOMPARE(quantity(1001), Decimal::fromString("1"));
    }

    void moveAndRestore()
    {
        addRow(1001, kShop, "10");
        addRow(1002, kShop, "4", "B"); // identical row already in the target
        // The returned id is that of the KCGL003 record, not of the stock row the move creates.
        // Restoring or removing the move later needs this id.
        const qint64 record = StockMoveOps::bookMove(booking(1001, "10", "3"));
        QCOMPARE(quantity(1001), Decimal::fromString("7"));
        SqlQuery q;
        // The created row points back to its source through glkc_id, which tells it apart from row
        // 1002, already in B with the same part. The move makes a row of its own and does not add
        // to 1002.
        q.run("SELECT id, sl, ck, glkc_id, gg, qcsl, hw, kcsx, xsdj, sys_Code FROM KCGL001 WHERE glkc_id = 1001");
        QVERIFY(q.next());
        const qint64 created = q.integer(0);
        QCOMPARE(q.dec(1), Decimal::fromString("3"));
        QCOMPARE(q.text(2), QStringLiteral("B"));
        QCOMPARE(q.integer(3), qint64(1001));
        // The new row is not a plain copy: gg comes out empty and qcsl 0, while hw, kcsx, xsdj and
        // sys_Code are carried over from the source.
        QCOMPARE(q.text(4), QString());
        QCOMPARE(q.dec(5), Decimal());
        QCOMPARE(q.text(6), QStringLiteral("H-1"));
        QCOMPARE(q.dec(7), Decimal::fromString("50"));
        QCOMPARE(q.dec(8), Decimal::fromString("20"));
        QCOMPARE(q.text(9), QStringLiteral("old"));
        QVERIFY(!q.next());
        QCOMPARE(quantity(1002), Decimal::fromString("4"));
        // The record keeps the 3 moved and the 10 on hand before the move, together with both
        // warehouses.
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL003 WHERE id = ? AND trsl = 3 AND sl = 10 AND ck = 'A' AND trck = 'B' AND ywdh = 'TC'", {record}), 1);

        // A second move of the same row; the restore of the first lowers the row it made.
        StockMoveOps::bookMove(booking(1001, "7", "2"));
        Sql::exec("UPDATE KCGL001 SET sl = sl - 2 WHERE id = ?", {created}); // 2 of the 3 sold
        // The source goes from 5 back up by 3 to 8, and the created row, down to 1 after the
        // sales, drops by the same 3 to -2. The restore reverses the full moved quantity and does
        // not stop at zero.
        StockMoveOps::restoreMove(record);
        QCOMPARE(quantity(1001), Decimal::fromString("8"));
        QCOMPARE(quantity(created), Decimal::fromString("-2"));
        // The second move's row also carries glkc_id 1001 and must keep its 2, so the restore has
        // to find the row of its own record and not just one with that source.
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL001 WHERE glkc_id = 1001 AND sl = 2"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL003 WHERE id = ?", {record}), 0);
        // Twice is refused.
        QVERIFY_THROWS_EXCEPTION(DbError, StockMoveOps::restoreMove(record));
        QCOMPARE(quantity(1001), Decimal::fromString("8"));
    }

    void restoreRefusedWhenCreatedRowGone()
    {
        addRow(1001, kShop, "10");
        const qint64 record = StockMoveOps::bookMove(booking(1001, "10", "3"));
        // With the created row gone there is nothing to take the 3 back from. Raising the source
        // all the same would add stock from nowhere, so the source stays at 7 and the record
        // remains.
        Sql::exec("DELETE FROM KCGL001 WHERE glkc_id = 1001");
        QVERIFY_THROWS_EXCEPTION(DbError, StockMoveOps::restoreMove(record));
        QCOMPARE(quantity(1001), Decimal::fromString("7"));
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL003 WHERE id = ?", {record}), 1);
    }

    void writeOffAndRestore()
    {
        addRow(1001, kShop, "10");
        const qint64 record = StockMoveOps::bookWriteOff(booking(1001, "10", "4"));
        QCOMPARE(quantity(1001), Decimal::fromString("6"));
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL002 WHERE id = ? AND bssl = 4 AND ywdh = 'BS' AND glkc_id = 1001", {record}), 1);
        StockMoveOps::restoreWriteOff(record);
        QCOMPARE(quantity(1001), Decimal::fromString("10"));
        // A successful restore uses up its record, so a repeat finds none and cannot raise the
        // stock to 14.
        QVERIFY_THROWS_EXCEPTION(DbError, StockMoveOps::restoreWriteOff(record));
        QCOMPARE(quantity(1001), Decimal::fromString("10"));

        // The row gone: refused and the record kept.
        const qint64 second = StockMoveOps::bookWriteOff(booking(1001, "10", "1"));
        Sql::exec("DELETE FROM KCGL001 WHERE id = 1001");
        QVERIFY_THROWS_EXCEPTION(DbError, StockMoveOps::restoreWriteOff(second));
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL002 WHERE id = ?", {second}), 1);
    }

    // Deleting a record from its history leaves the stock as the booking
    // left it and logs the part's name; a record already gone is refused.
    void removeRecordKeepsStock_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("log");
        QTest::newRow("move") << true << "KCGL003" << "删除配件调仓中配件名称为[刹车片]的配件";
        QTest::newRow("write-off") << false << "KCGL002" << "删除配件报损中配件名称为[刹车片]的配件";
    }
    void removeRecordKeepsStock()
    {
        QFETCH(bool, move);
        QFETCH(QString, table);
        QFETCH(QString, log);
        addRow(1001, kShop, "10");
        const qint64 record = move ? StockMoveOps::bookMove(booking(1001, "10", "3"))
                                   : StockMoveOps::bookWriteOff(booking(1001, "10", "3"));
        // Booked against 7, as the first booking took 3 of the 10. Together the two leave 10 - 3 -
        // 1 = 6, and this second record shows that the removal touches just the one asked for.
        const qint64 other = move ? StockMoveOps::bookMove(booking(1001, "7", "1"))
                                  : StockMoveOps::bookWriteOff(booking(1001, "7", "1"));
        QVERIFY(StockMoveOps::removeRecord(move, record));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = ?").arg(table), {record}), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = ?").arg(table), {other}), 1);
        QCOMPARE(quantity(1001), Decimal::fromString("6"));
        QCOMPARE(count("SELECT COUNT(*) FROM SJWH005 WHERE ms = ? AND cz = '删除'", {log}), 1);
        // A record already gone is reported by false, not by an exception as in the restores, and
        // no second log row is written.
        QVERIFY(!StockMoveOps::removeRecord(move, record));
        QCOMPARE(count("SELECT COUNT(*) FROM SJWH005 WHERE ms = ?", {log}), 1);
    }

    void quantityChecks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "调入数量不能为零！";
        QTest::newRow("0") << "0" << "调入数量不能为零！";
        QTest::newRow("0.00") << "0.00" << "调入数量不能为零！";
        // Text that is no number is answered like an empty field or zero, with the message for
        // zero. The negative and too-large cases have messages of their own, the latter measured
        // against the 10 on hand.
        QTest::newRow("text") << "abc" << "调入数量不能为零！";
        QTest::newRow("negative") << "-1" << "调入数量不能为负数！";
        QTest::newRow("too many") << "11" << "调入数量不能大于库存数量！";
    }
    void quantityChecks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        addRow(1001, kShop, "10");
        // The message itself is compared, so the error is caught by hand. QFAIL makes the test
        // fail if the booking goes through.
        try {
            StockMoveOps::bookMove(booking(1001, "10", typed));
            QFAIL("booked");
        } catch (const DbError &e) {
            QCOMPARE(e.text(), message);
        }
        QCOMPARE(quantity(1001), Decimal::fromString("10"));
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL003"), 0);
        // Still one stock row: a refused move must not leave a created row behind in the target
        // warehouse.
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL001"), 1);
    }

    // The maintenance screen: a bad quantity filter is refused; a move of
    // the current row through the dialog; the quantity editor.
    void maintenanceScreen()
    {
        addRow(1001, kShop, "10");
        addRow(1002, kShop, "1");
        Sql::exec("UPDATE KCGL001 SET pjmc = '机油' WHERE id = 1002");
        TForm_kcgl_kcxg w;
        w.show();
        MessageSpy msgs;
        ModalSpy modal;
        setInput(&w, "sl_1", "abc");
        clickButton(&w, "Btn_cx");
        QCOMPARE(msgs.lastText(), QStringLiteral("您输入的库存数量不正确,请重新输入!"));
        setInput(&w, "sl_1", "");
        // sl_2 is the upper bound: with 5, row 1001 holding 10 drops out and row 1002 holding 1
        // stays.
        setInput(&w, "sl_2", "5");
        clickButton(&w, "Btn_cx");
        auto *grid = child<ListGrid>(&w, "GridEh_kc");
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->text("pjmc"), QStringLiteral("机油"));
        setInput(&w, "sl_2", "");
        setInput(&w, "pjmc", "刹车片");
        clickButton(&w, "Btn_cx");
        QCOMPARE(grid->rowCount(), 1);

        // The script is queued before the click because the dialog opens inside the click and has
        // to be filled in while that call is still running.
        modal.script << [&](QWidget *d) {
            setInput(d, "trsl", "3");
            setInput(d, "trck", "B");
            setInput(d, "pzr", "店长");
            clickButton(d, "RzBitBtn1");
            return qobject_cast<QDialog *>(d)->result();
        };
        clickButton(&w, "BtnTc");
        QCOMPARE(msgs.lastText(), QStringLiteral("配件调仓成功，请注意仓库及数量变化！"));
        QCOMPARE(quantity(1001), Decimal::fromString("7"));
        QCOMPARE(grid->rowCount(), 2); // the list reloaded with the created row
        // The reload may place the created row before or after its source, so the source is looked
        // up by id before it is made current. The next move and the quantity editor both work on
        // the current row.
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->listModel()->value(r, "id").toLongLong() == 1001)
                grid->setCurrentRow(r);
        QCOMPARE(grid->dec("sl"), Decimal::fromString("7"));
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL001 WHERE glkc_id = 1001 AND ck = 'B' AND sl = 3"), 1);

        // A move of "0.00" is refused and books nothing.
        modal.script << [&](QWidget *d) {
            setInput(d, "trsl", "0.00");
            setInput(d, "trck", "B");
            setInput(d, "pzr", "店长");
            clickButton(d, "RzBitBtn1");
            return qobject_cast<QDialog *>(d)->result();
        };
        clickButton(&w, "BtnTc");
        QCOMPARE(msgs.lastText(), QStringLiteral("调入数量不能为零！"));
        QCOMPARE(grid->listModel()->value(grid->currentRow(), "id").toLongLong(), qint64(1001));
        // The one record is that of the first move, so the refused one added nothing.
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL003"), 1);

        // The quantity editor: 7 -> 4, qcsl stays.
        bool codeLocked = false;
        modal.script << [&](QWidget *d) {
            // The state is copied out while the dialog is open and checked afterwards, outside the
            // callback.
            codeLocked = !child<QLineEdit>(d, "pjbm")->isEnabled();
            setInput(d, "sl", "4");
            clickButton(d, "Btn_xg");
            return qobject_cast<QDialog *>(d)->result();
        };
        child<QAction>(&w, "N_2")->trigger();
        QVERIFY(codeLocked);
        QCOMPARE(quantity(1001), Decimal::fromString("4"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT qcsl FROM KCGL001 WHERE id = 1001")), Decimal::fromString("5"));
        // Without qx175 the price editor is disabled.
        QVERIFY(!child<QAction>(&w, "N_3")->isEnabled());
    }

    void writeOffHistoryScreen()
    {
        addRow(1001, kShop, "10");
        StockMoveOps::bookWriteOff(booking(1001, "10", "4"));
        TForm_kcgl_pjbscx w;
        w.show();
        MessageSpy msgs;
        clickButton(&w, "Btn_qd");
        auto *grid = child<ListGrid>(&w, "GridEh_pjbs");
        QCOMPARE(grid->rowCount(), 1);
        QVERIFY(!child<QPushButton>(&w, "Btn_3")->isEnabled()); // no qx203
        // The answer to the confirmation has to be waiting before the click, which asks for it
        // before restoring.
        msgs.answers << true;
        clickButton(&w, "Btn_1");
        QCOMPARE(msgs.lastText(), QStringLiteral("配件归库成功，请注意库存变化！"));
        QCOMPARE(quantity(1001), Decimal::fromString("10"));
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM SJWH005 WHERE ms = '还原配件报损中配件名称为[刹车片]的配件' AND cz = '还原'"), 1);
    }

    // The stock query's shortage, overstock and duplicate views and the
    // cost columns without a password.
    void queryScreenViews()
    {
        addRow(1001, kShop, "2");  // kcxx 2: not short (strict)
        addRow(1002, kShop, "1");  // short
        addRow(1003, kShop, "51"); // kcsx 50: overstocked
        addRow(1004, kShop, "1", "B");
        addRow(1005, QStringLiteral("OTHER"), "1", "B"); // identical to 1004, another shop
        addRow(1006, kShop, "3", "B");                   // identical to 1004
        TForm_kcgl_kccx w;
        w.show();
        auto *grid = child<ListGrid>(&w, "GridEh_kc");
        auto ids = [&] {
            QStringList out;
            for (int r = 0; r < grid->rowCount(); ++r)
                out << grid->listModel()->value(r, "id").toString();
            // Sorted as text, so the comparison does not depend on the grid's order. The ids have
            // four digits each, so text order equals number order.
            out.sort();
            return out.join(",");
        };
        child<QAction>(&w, "MenuItem3")->trigger();
        // Row 1005 belongs to the other shop and still appears: this screen lists shortages across
        // shops, unlike the shortage list further down.
        QCOMPARE(ids(), QStringLiteral("1002,1004,1005"));
        child<QAction>(&w, "MenuItem4")->trigger();
        QCOMPARE(ids(), QStringLiteral("1003"));
        child<QAction>(&w, "NH_1")->trigger();
        // Duplicates are looked for within a shop. The three rows in A form one group, 1004 and
        // 1006 another, and 1005 is left out because it has no partner in its own shop.
        QCOMPARE(ids(), QStringLiteral("1001,1002,1003,1004,1006"));
        QVERIFY(!child<QAction>(&w, "NH_2")->isEnabled()); // no qx169

        // The shortage list of the shop only.
        TForm_kcgl_pjqh shortList;
        shortList.show();
        auto *shortGrid = child<ListGrid>(&shortList, "GridEh_kcqh");
        QStringList shortIds;
        for (int r = 0; r < shortGrid->rowCount(); ++r)
            shortIds << shortGrid->listModel()->value(r, "id").toString();
        shortIds.sort();
        QCOMPARE(shortIds.join(","), QStringLiteral("1002,1004"));

        // With this parameter at "0", toggleCost switches the cost columns straight on and off; no
        // password dialog is scripted here.
        setParameter("cbjmm_bs", "0");
        QVERIFY(!w.costShown());
        w.toggleCost();
        QVERIFY(w.costShown());
        w.toggleCost();
        QVERIFY(!w.costShown());
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestStockMoves)
#include "tst_stock_moves.moc"
