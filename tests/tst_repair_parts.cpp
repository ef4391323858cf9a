// Part lines of repair orders without their dialogs: the issue posting
// (deltas per line, kinds that never move stock, shops, issue dates, a
// failure after the stock step, two workstations issuing one order), the
// give-back of deleted lines and voided orders, the stock and price checks,
// and the head states that labour and fee lines set from the state the
// screen read.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/data/Db.h"
#include "core/data/Locator.h"
#include "repair/RepairLineOps.h"
#include "stock/StockPosting.h"

#include <QTest>
#include <latch>
#include <thread>

using namespace TestSupport;

namespace {

const QString kShop = QStringLiteral("MORVIX");
const QString kOther = QStringLiteral("QITA");
const QString kNumber = QStringLiteral("WX-20240315-001");
const OrderKey kKey{kShop, kNumber};

Decimal dec(const QString &t) { return Decimal::parse(t).value(); }

void addHead(const QString &state, const QString &shop = kShop, const QString &number = kNumber)
{
    Sql::exec("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, cphm, SOFT_ZFDMC) VALUES (?, '1', ?, '京A12345', ?)",
              {number, state, shop});
}

// Three stock rows: rows 0 and 1 of the shop, row 2 of another shop; 10 each.
QList<qint64> addStock()
{
    QList<qint64> ids;
    const QString shops[] = {kShop, kShop, kOther};
    for (int i = 0; i < 3; ++i)
        ids << Sql::insertReturningId("INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, SOFT_ZFDMC) VALUES (?, ?, '配件库', 10, 5, ?)"
                                      " RETURNING id",
                                      {QString("P%1").arg(i), QString("配件%1").arg(i), shops[i]});
    return ids;
}

// "dd_bs,row,sl,sl_1,rk_bs[,shop[,name]]" lines separated by ";"; row "-" means no stock row.
QList<qint64> addLines(const QString &spec, const QList<qint64> &rows, const QString &number = kNumber)
{
    QList<qint64> ids;
    for (const QString &line : spec.split(';', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(',');
        const QVariant row = f[1] == "-" ? QVariant() : QVariant(rows[f[1].toInt()]);
        ids << Sql::insertReturningId(
            "INSERT INTO WXGL003 (ywdh, dd_bs, glkc_id, pjmc, sl, sl_1, rk_bs, xsdj, SOFT_ZFDMC) VALUES (?, ?, ?, ?, ?, ?, ?, 8, ?)"
            " RETURNING id",
            {number, f[0], row, f.value(6, "机油"), f[2], f[3], f[4], f.value(5, kShop)});
    }
    return ids;
}

QString stock()
{
    QStringList out;
    SqlQuery q;
    q.run("SELECT sl FROM KCGL001 ORDER BY id");
    while (q.next())
        out << q.dec(0).toString();
    return out.join(';');
}

// "rk_bs/sl_1" of every line in id order.
QString lines()
{
    QStringList out;
    SqlQuery q;
    q.run("SELECT rk_bs, sl_1 FROM WXGL003 ORDER BY id");
    while (q.next())
        out << q.text(0) + "/" + q.dec(1).toString();
    return out.join(';');
}

int count(const QString &table, const QString &where = "1=1")
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
}

// A trigger that refuses writes to `table` of rows named "坏件".
void installFailure(const QString &table, const QString &when)
{
    if (onPostgres()) {
        Sql::exec("CREATE FUNCTION tst_fail() RETURNS trigger AS $$ BEGIN IF NEW.pjmc = '坏件' THEN"
                  " RAISE EXCEPTION 'injected failure'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        Sql::exec(QStringLiteral("CREATE TRIGGER tst_fail BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION tst_fail()").arg(when, table));
    } else {
        Sql::exec(QStringLiteral("CREATE TRIGGER tst_fail BEFORE %1 ON %2 WHEN NEW.pjmc = '坏件'"
                                 " BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                      .arg(when, table));
    }
}

void removeFailure(const QString &table)
{
    if (onPostgres()) {
        Sql::exec(QStringLiteral("DROP TRIGGER tst_fail ON %1").arg(table));
        Sql::exec("DROP FUNCTION tst_fail()");
    } else {
        Sql::exec("DROP TRIGGER tst_fail");
    }
}

LabourLineValues labour()
{
    LabourLineValues v;
    v.glxm_id = 7;
    v.xmbh = "X01";
    v.xmmc = "换机油";
    v.splb = "保险客付对半";
    v.bzgs = dec("1");
    v.bzdj = dec("10.01");
    v.kddj = v.bzdj;
    return v;
}

} // namespace

class TestRepairParts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx1003@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        for (const char *t : {"WXGL001", "WXGL002", "WXGL003", "WXGL004", "WXGL005", "KCGL001", "XSGL003", "SJWH005", "KHGL003", "WXGL021", "WXGL023"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // Each line moves its row by sl - sl_1 (kinds "0" and "1" only) and is
    // then issued with sl_1 = sl; lines of another shop under the same
    // number are left alone; a second issue moves nothing.
    void issue_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("stockAfter");
        QTest::addColumn<QString>("linesAfter");
        QTest::newRow("issued 2 edited to 3: stock -1") << "0,0,3,2,1" << "9;10;10" << "1/3";
        QTest::newRow("issued 3 edited to 1: stock +2") << "0,0,1,3,1" << "12;10;10" << "1/1";
        QTest::newRow("new line") << "0,0,4,0,0" << "6;10;10" << "1/4";
        QTest::newRow("replacement moves its real quantity") << "1,1,2,0,0" << "10;8;10" << "1/2";
        QTest::newRow("face-only line: issued, no move") << "2,0,4,0,0" << "10;10;10" << "1/4";
        QTest::newRow("urgent line without row: issued, no move") << "3,-,2,0,0" << "10;10;10" << "1/2";
        QTest::newRow("urgent line with a row still moves nothing") << "3,1,2,0,0" << "10;10;10" << "1/2";
        QTest::newRow("two lines on one row, one issued: only the new one moves")
            << "0,0,2,2,1;0,0,3,0,0" << "7;10;10" << "1/2;1/3";
        QTest::newRow("same number in another shop untouched")
            << "0,0,1,0,0;0,2,5,0,0,QITA" << "9;10;10" << "1/1;0/0";
        QTest::newRow("a decrease and an increase on one row cancel")
            << "0,0,1,3,1;0,1,1,0,0;0,0,2,0,0" << "10;9;10" << "1/1;1/1;1/2";
        QTest::newRow("stock may go below zero") << "0,0,12.5,0,0" << "-2.5;10;10" << "1/12.5";
    }
    void issue()
    {
        QFETCH(QString, spec);
        QFETCH(QString, stockAfter);
        QFETCH(QString, linesAfter);
        addHead("1");
        addLines(spec, addStock());
        RepairLineOps::issueParts(kKey, "1", "2024-03-15");
        QCOMPARE(stock(), stockAfter);
        QCOMPARE(lines(), linesAfter);
        RepairLineOps::issueParts(kKey, "1", "2024-03-16");
        QCOMPARE(stock(), stockAfter);
        QCOMPARE(lines(), linesAfter);
    }

    // The first issue date stays; undated issues leave the dates; a line
    // added later gets the date of the issue that takes it.
    void issueDates()
    {
        addHead("1");
        const QList<qint64> rows = addStock();
        addLines("0,0,1,0,0", rows);
        RepairLineOps::issueParts(kKey, "1", QString());
        QCOMPARE(Sql::scalar("SELECT cksj FROM WXGL003").toString(), QString());
        RepairLineOps::issueParts(kKey, "1", "2024-03-15");
        addLines("0,0,2,0,0", rows);
        RepairLineOps::issueParts(kKey, "1", "2024-03-20");
        QCOMPARE(Sql::scalar("SELECT cksj FROM WXGL003 ORDER BY id LIMIT 1").toString(), QString("2024-03-15"));
        QCOMPARE(Sql::scalar("SELECT cksj FROM WXGL003 ORDER BY id DESC LIMIT 1").toString(), QString("2024-03-20"));
        QCOMPARE(stock(), QString("7;10;10"));
    }

    // The line update fails after the stock rows were changed: stock and
    // lines stay as they were; the retry issues once.
    void failureAfterTheStockStepChangesNothing()
    {
        addHead("1");
        addLines("0,0,2,0,0;0,1,1,0,0,MORVIX,坏件", addStock());
        installFailure("WXGL003", "UPDATE");
        QString error;
        try {
            RepairLineOps::issueParts(kKey, "1", "2024-03-15");
        } catch (const DbError &e) {
            error = e.text();
        }
        QVERIFY2(error.contains("injected failure"), qPrintable(error));
        QCOMPARE(stock(), QString("10;10;10"));
        QCOMPARE(lines(), QString("0/0;0/0"));
        removeFailure("WXGL003");
        RepairLineOps::issueParts(kKey, "1", "2024-03-15");
        RepairLineOps::issueParts(kKey, "1", "2024-03-15");
        QCOMPARE(stock(), QString("8;9;10"));
    }

    // The statistics views give each part line with its order: the head's
    // state and plate, the line's own issue state as ll_rk_bs; archived
    // lines with archived heads; both together.
    void partLineViews()
    {
        addHead("5");
        addLines("0,-,2,2,1", addStock());
        Sql::exec("INSERT INTO WXGL021 (id, ywdh, rk_bs, cphm, jsrq, SOFT_ZFDMC) VALUES (900, 'WX-OLD', '5', '京B1', '2023-01-02', ?)",
                  {kShop});
        Sql::exec("INSERT INTO WXGL023 (id, ywdh, pjmc, sl, rk_bs, SOFT_ZFDMC) VALUES (901, 'WX-OLD', '滤芯', 3, '1', ?)", {kShop});
        SqlQuery q;
        q.run("SELECT rk_bs, ll_rk_bs, cphm, pjmc, sl FROM VIEW_WXGL001_JOIN_WXGL003 WHERE SOFT_ZFDMC = ?", {kShop});
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("5"));
        QCOMPARE(q.text(1), QString("1"));
        QCOMPARE(q.text(2), QString("京A12345"));
        QCOMPARE(q.dec(4), dec("2"));
        QVERIFY(!q.next());
        QCOMPARE(Sql::scalar("SELECT cphm FROM VIEW_WXGL001_JOIN_WXGL023 WHERE pjmc = '滤芯'").toString(), QString("京B1"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM VIEW_WXGL001_WXGL003_ALL_WXGL021_WXGL023 WHERE rk_bs = '5'").toInt(), 2);
    }

    // The face settlement's issue registers the plate with its owner in the
    // same transaction and leaves the issue dates alone.
    void issueWithVehicleRegistration()
    {
        addHead("1");
        addLines("0,0,2,0,0", addStock());
        RepairLineOps::issuePartsAndRegisterVehicle(kKey, "1", "京A12345", "K001", "张三");
        QCOMPARE(stock(), QString("8;10;10"));
        QCOMPARE(Sql::scalar("SELECT cksj FROM WXGL003").toString(), QString());
        QCOMPARE(count("KHGL003", "cphm = '京A12345' AND khmc = '张三' AND SOFT_ZFDMC = 'MORVIX'"), 1);
    }

    // A line whose stock row is gone (or belongs to another shop) stops the
    // issue with the part's name; nothing is half issued.
    void missingStockRowRefuses()
    {
        addHead("1");
        const QList<qint64> rows = addStock();
        addLines("0,0,2,0,0;0,1,1,0,0,MORVIX,滤芯", rows);
        Sql::exec("DELETE FROM KCGL001 WHERE id = ?", {rows[1]});
        QString error;
        try {
            RepairLineOps::issueParts(kKey, "1", "2024-03-15");
        } catch (const DbError &e) {
            error = e.text();
        }
        QVERIFY2(error.contains("滤芯"), qPrintable(error));
        QCOMPARE(stock(), QString("10;10"));
        QCOMPARE(lines(), QString("0/0;0/0"));
    }

    // Two workstations issue the same orders at the same moment, order after
    // order: each order lowers the stock once.
    void parallelIssuesLowerStockOnce()
    {
        constexpr int kRounds = 12;
        const QList<qint64> rows = addStock();
        for (int i = 0; i < kRounds; ++i) {
            const QString n = QString("WX-P-%1").arg(i);
            addHead("1", kShop, n);
            addLines("0,0,1,0,0;0,0,2,0,0;0,1,0.5,0,0", rows, n);
        }
        const Locator loc = *Locator::parse(m_db->locator());
        std::vector<QString> errors(2);
        std::latch start(2);
        std::vector<std::thread> threads;
        for (int t = 0; t < 2; ++t) {
            threads.emplace_back([&, t] {
                const QString name = QString("issue_%1").arg(t);
                try {
                    QSqlDatabase db = Db::openRaw(name, loc);
                    start.arrive_and_wait();
                    for (int i = 0; i < kRounds; ++i)
                        StockPosting::postRepairIssue({kShop, QString("WX-P-%1").arg(i), "2024-03-15"}, name);
                    db.close();
                } catch (const DbError &e) {
                    errors[t] = e.text();
                }
                QSqlDatabase::removeDatabase(name);
            });
        }
        for (auto &th : threads)
            th.join();
        for (const QString &e : errors)
            QVERIFY2(e.isEmpty(), qPrintable(e));
        QCOMPARE(stock(), QString("%1;%2;10").arg(Decimal(10 - 3 * kRounds).toString(),
                                                  (dec("10") - dec("0.5") * Decimal(kRounds)).toString()));
        QCOMPARE(count("WXGL003", "rk_bs <> '1' OR sl_1 <> sl"), 0);
    }

    // Deleting a line gives back exactly what that row had issued.
    void deleteGivesBackTheDeletedRowOnly()
    {
        addHead("1");
        const QList<qint64> rows = addStock();
        // A issued 2; B issued 3 then raised to 5; C never issued.
        const QList<qint64> ids = addLines("0,0,2,2,1;0,0,5,3,1;0,0,4,0,0;2,1,3,3,1", rows);
        QVERIFY(RepairLineOps::deletePartLine(kKey, "1", ids[1]));
        QCOMPARE(stock(), QString("13;10;10"));
        QVERIFY(!RepairLineOps::deletePartLine(kKey, "1", ids[1])); // gone: nothing more
        QCOMPARE(stock(), QString("13;10;10"));
        QVERIFY(RepairLineOps::deletePartLine(kKey, "1", ids[2]));
        QVERIFY(RepairLineOps::deletePartLine(kKey, "1", ids[3])); // face-only: issued, never moved
        QCOMPARE(stock(), QString("13;10;10"));
        QVERIFY_THROWS_EXCEPTION(OrderChangedElsewhere, RepairLineOps::deletePartLine({kOther, kNumber}, "1", ids[0])); // another shop's key
        QCOMPARE(count("WXGL003"), 1);
        QCOMPARE(count("SJWH005", "ms LIKE '%配件名称为[机油]的材料'"), 3);
    }

    // Deleting a labour or fee line logs its name; a line of another shop
    // or one deleted already is not touched.
    void deleteLabourAndFeeLines()
    {
        addHead("1");
        const qint64 labourLine = Sql::insertReturningId(
            "INSERT INTO WXGL002 (ywdh, xmmc, SOFT_ZFDMC) VALUES (?, '换机油', ?) RETURNING id", {kNumber, kShop});
        const qint64 fee = Sql::insertReturningId(
            "INSERT INTO WXGL004 (ywdh, fymc, SOFT_ZFDMC) VALUES (?, '拖车费', ?) RETURNING id", {kNumber, kShop});
        QVERIFY_THROWS_EXCEPTION(OrderChangedElsewhere, RepairLineOps::deleteLabourLine({kOther, kNumber}, "1", labourLine));
        QVERIFY(RepairLineOps::deleteLabourLine(kKey, "1", labourLine));
        QVERIFY(!RepairLineOps::deleteLabourLine(kKey, "1", labourLine));
        QVERIFY(RepairLineOps::deleteFeeLine(kKey, "1", fee));
        QCOMPARE(count("WXGL002") + count("WXGL004"), 0);
        QCOMPARE(count("SJWH005", QString("ms = '删除单据中[%1]的项目名称为[换机油]的工时' AND cz = '删除'").arg(kNumber)), 1);
        QCOMPARE(count("SJWH005", QString("ms = '删除单据中[%1]的附加费用为[拖车费]的费用'").arg(kNumber)), 1);
    }

    // A void gives back exactly the issued quantities, also of two lines on
    // one row, deletes head, lines and checklist, keeps the urgent register.
    void voidGivesBackIssuedQuantities()
    {
        addHead("5");
        const QList<qint64> rows = addStock();
        addLines("0,0,2,2,1;0,0,4,1,1;2,1,3,3,1;0,1,6,0,0;3,-,1,1,1;0,2,1,1,1,QITA", rows);
        Sql::exec("INSERT INTO WXGL002 (ywdh, xmmc, SOFT_ZFDMC) VALUES (?, 'x', ?)", {kNumber, kShop});
        Sql::exec("INSERT INTO WXGL004 (ywdh, fymc, SOFT_ZFDMC) VALUES (?, 'x', ?)", {kNumber, kShop});
        Sql::exec("INSERT INTO WXGL005 (ywdh, mc, SOFT_ZFDMC) VALUES (?, 'f1', ?)", {kNumber, kShop});
        Sql::exec("INSERT INTO XSGL003 (ywdh, pjmc, SOFT_ZFDMC) VALUES (?, '急件', ?)", {kNumber, kShop});

        QVERIFY_THROWS_EXCEPTION(OrderChangedElsewhere, RepairLineOps::voidOrder(kKey, "1"));
        QCOMPARE(stock(), QString("10;10;10"));
        QCOMPARE(count("WXGL003"), 6);

        RepairLineOps::voidOrder(kKey, "5");
        QCOMPARE(stock(), QString("13;10;10"));
        for (const char *t : {"WXGL001", "WXGL002", "WXGL004", "WXGL005"})
            QCOMPARE(count(t, "SOFT_ZFDMC = 'MORVIX'"), 0);
        QCOMPARE(count("WXGL003"), 1); // the other shop's line
        QCOMPARE(count("XSGL003"), 1);
        QCOMPARE(count("SJWH005", QString("ms = '作废单据[%1]'").arg(kNumber)), 1);
    }

    void stockChecks_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("onHand");
        QTest::addColumn<QString>("ckslsz");
        QTest::addColumn<int>("expected");
        QTest::newRow("6 of 5, N refuses") << "6" << "5" << "N" << int(StockCheck::Refuse);
        QTest::newRow("6 of 5, Y asks") << "6" << "5" << "Y" << int(StockCheck::Ask);
        QTest::newRow("6 of 5, unset asks") << "6" << "5" << "" << int(StockCheck::Ask);
        QTest::newRow("5 of 5 passes") << "5" << "5" << "N" << int(StockCheck::Pass);
        QTest::newRow("any of a row at 0, N") << "0.5" << "0" << "N" << int(StockCheck::Refuse);
        QTest::newRow("a lowered issued line (-2) passes") << "-2" << "0" << "N" << int(StockCheck::Pass);
    }
    void stockChecks()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, onHand);
        QFETCH(QString, ckslsz);
        QFETCH(int, expected);
        QCOMPARE(int(QuantityCheck(dec(quantity), dec(onHand), ckslsz)), expected);
    }

    void priceChecks_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("ckjgsz");
        QTest::addColumn<int>("expected");
        QTest::newRow("9.99 under 10.00, N refuses") << "9.99" << "N" << int(StockCheck::Refuse);
        QTest::newRow("9.99 under 10.00, Y asks") << "9.99" << "Y" << int(StockCheck::Ask);
        QTest::newRow("10.00 equal passes") << "10.00" << "N" << int(StockCheck::Pass);
        QTest::newRow("above passes") << "12" << "N" << int(StockCheck::Pass);
    }
    void priceChecks()
    {
        QFETCH(QString, price);
        QFETCH(QString, ckjgsz);
        QFETCH(int, expected);
        QCOMPARE(int(PriceCheck(dec(price), dec("10.00"), ckjgsz)), expected);
    }

    // Adding a labour line and saving a fee move the head to "1" from the
    // state the screen read (also on a recalled settled order) where the
    // opener calls for it; a state changed elsewhere meanwhile refuses and
    // writes nothing. Lines added at completion are marked so.
    void lineHeadState_data()
    {
        QTest::addColumn<bool>("fee");
        QTest::addColumn<int>("opener");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("refused");
        const int quick = int(RepairOpener::QuickOrder), reception = int(RepairOpener::Reception),
                  completion = int(RepairOpener::Completion);
        QTest::newRow("labour, quick order, new") << false << quick << "0" << "0" << "1" << false;
        QTest::newRow("labour, quick order, recalled settled") << false << quick << "5" << "5" << "1" << false;
        QTest::newRow("labour, quick order, changed elsewhere") << false << quick << "2" << "1" << "2" << true;
        QTest::newRow("labour, reception leaves the state") << false << reception << "1" << "1" << "1" << false;
        QTest::newRow("labour, completion leaves the state") << false << completion << "4" << "4" << "4" << false;
        QTest::newRow("fee, quick order, recalled settled") << true << quick << "5" << "5" << "1" << false;
        QTest::newRow("fee, reception") << true << reception << "0" << "0" << "1" << false;
        QTest::newRow("fee, reception, changed elsewhere") << true << reception << "2" << "1" << "2" << true;
        QTest::newRow("fee, completion leaves the state") << true << completion << "4" << "4" << "4" << false;
    }
    void lineHeadState()
    {
        QFETCH(bool, fee);
        QFETCH(int, opener);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, after);
        QFETCH(bool, refused);
        addHead(stored);
        const RepairOpener from = RepairOpener(opener);
        const FeeLineValues fees{"拖车费", dec("30"), "客付"};
        const auto save = [&] {
            return fee ? RepairLineOps::saveFeeLine(kKey, from, shown, 0, fees)
                       : RepairLineOps::addLabourLine(kKey, from, shown, labour());
        };
        const QString table = fee ? "WXGL004" : "WXGL002";
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(OrderChangedElsewhere, save());
            QCOMPARE(count(table), 0);
            QCOMPARE(RepairOrderOps::headState(kKey), after);
            return;
        }
        QCOMPARE(save(), after);
        QCOMPARE(RepairOrderOps::headState(kKey), after);
        const QString added = from == RepairOpener::Completion ? "1" : "0";
        if (fee) {
            QCOMPARE(Sql::scalar("SELECT fj_add FROM WXGL004").toString(), added);
            // A change keeps the class and recomputes the shares from the new amount.
            const qint64 id = Sql::scalar("SELECT id FROM WXGL004").toLongLong();
            QCOMPARE(RepairLineOps::saveFeeLine(kKey, from, after, id, {"拖车费", dec("45.5"), "客付"}), after);
            QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT khjs FROM WXGL004")), dec("45.5"));
            QCOMPARE(count("WXGL004"), 1);
            return;
        }
        SqlQuery q;
        q.run("SELECT xm_add, xmjd, bxjs, khjs, xmmc_jm FROM WXGL002");
        QVERIFY(q.next());
        QCOMPARE(q.text(0), added);
        QCOMPARE(q.text(1), QString("未派工"));
        QCOMPARE(q.dec(2), dec("5.01"));
        QCOMPARE(q.dec(3), dec("5.00"));
        QCOMPARE(q.text(4), QString("HJY"));
    }

    // The urgent line and its register row are written together.
    void urgentPartWritesBothOrNothing()
    {
        addHead("1");
        UrgentPartValues v;
        v.pjmc = "刹车片";
        v.sl_nh = dec("5");
        v.sl = dec("3");
        v.jhdj = dec("10");
        v.xsdj = dec("13");
        v.splb = "客付";
        v.gysmc = "华通配件";
        v.nhrq = "2024-03-15";
        RepairLineOps::addUrgentPart(kKey, "1", v);
        SqlQuery q;
        q.run("SELECT dd_bs, ck, hw, xmjd, sl, glkc_id, khjs FROM WXGL003");
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("3"));
        QCOMPARE(q.text(1), QString("急件库"));
        QCOMPARE(q.text(2), QString("*JJ*"));
        QCOMPARE(q.text(3), QString("己领料"));
        QCOMPARE(q.dec(4), dec("3"));
        QVERIFY(q.value(5).isNull());
        QCOMPARE(q.dec(6), dec("39"));
        q.run("SELECT sl_nh, sl, gysmc_jm, rk_bs FROM XSGL003");
        QVERIFY(q.next());
        QCOMPARE(q.dec(0), dec("5"));
        QCOMPARE(q.dec(1), dec("3"));
        QCOMPARE(q.text(2), QString("HTPJ"));
        QCOMPARE(q.text(3), QString("0"));

        installFailure("XSGL003", "INSERT");
        v.pjmc = "坏件";
        QVERIFY_THROWS_EXCEPTION(DbError, RepairLineOps::addUrgentPart(kKey, "1", v));
        removeFailure("XSGL003");
        QCOMPARE(count("WXGL003"), 1);
        QCOMPARE(count("XSGL003"), 1);
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestRepairParts)
#include "tst_repair_parts.moc"
