// The receipt stock posting and the purchase document operations around it:
// the costing modes against stock and lines (duplicates, negative stock,
// several prices), the matching rule read as flags, a failure in the middle
// of a settlement, eight workstations posting into the same rows, and heads
// approved by another workstation.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/data/Db.h"
#include "core/data/Locator.h"
#include "core/data/Transaction.h"
#include "purchasing/PurchaseDocumentOps.h"
#include "stock/StockPosting.h"
#include "stock/StocktakingOps.h"

#include <QTest>
#include <atomic>
#include <latch>
#include <thread>

using namespace TestSupport;

namespace {

// PurchaseDocumentRef::current() is given a number but no shop, and it has to find the rows
// written here under this name. The text must therefore match the shop of the test login.
const QString kShop = QStringLiteral("MORVIX");

// One oil line for the main warehouse.
PurchaseLine oilLine()
{
    // The code and prices are left unset. The line serves the refusal test, where it must reach
    // neither the document nor the parts catalogue.
    PurchaseLine l;
    l.pjmc = QStringLiteral("机油");
    l.ck = QStringLiteral("主库");
    l.sl = Decimal(1);
    return l;
}

// "code,name,warehouse,quantity,price" items separated by ";".
struct Item {
    // items() fills this struct by position, so the order of the fields has to stay that of the
    // text form: code, name, warehouse, quantity, price.
    QString code, name, ck;
    Decimal sl, jhdj;
};
QList<Item> items(const QString &text)
{
    QList<Item> out;
    // Skipping empty parts makes "" an empty list, which the tables below use for a shop with no
    // stock.
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = part.split(QLatin1Char(','));
        // The five fields are read by index without a check, so a text with fewer is a mistake in
        // the test itself. Names cannot contain a comma or semicolon.
        out.append(Item{f[0], f[1], f[2], Decimal::fromString(f[3]), Decimal::fromString(f[4])});
    }
    return out;
}

void addStock(const QString &text)
{
    // Rows are inserted one by one in text order, so the first item gets the lowest id. The cases
    // with duplicate rows and the comparisons in id order rely on that.
    for (const Item &i : items(text))
        Sql::exec("INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, SOFT_ZFDMC) VALUES (?, ?, ?, ?, ?, ?)",
                  {i.code, i.name, i.ck, i.sl.toVariant(), i.jhdj.toVariant(), kShop});
}

// The state goes into rk_bs. In the tests below "0" is a reserved number, "1" a parked document,
// "2" a settled one and "3" one waiting for approval.
void addHead(const QString &number, const QString &state = QStringLiteral("1"), const QString &conn = Db::kConn)
{
    Sql::exec("INSERT INTO JHGL001 (ywdh, SOFT_ZFDMC, rk_bs, ywrq) VALUES (?, ?, ?, '2024-03-15')", {number, kShop, state},
              conn);
}

void addLines(const QString &number, const QString &text, const QString &conn = Db::kConn)
{
    // The quantity is written three times, to sl, sl_yk and sl_kt, so a received line starts with
    // its full quantity returnable. rk_bs is not set, and such a line counts as unposted until a
    // posting marks it.
    for (const Item &i : items(text))
        Sql::exec("INSERT INTO JHGL002 (ywdh, pjbm, pjmc, ck, sl, sl_yk, sl_kt, jhdj, kcsx, kcxx, pjbz, SOFT_ZFDMC, sys_Code, sys_Name)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 50, 1, '备注', ?, 'boss', '店长')",
                  {number, i.code, i.name, i.ck, i.sl.toVariant(), i.sl.toVariant(), i.sl.toVariant(), i.jhdj.toVariant(), kShop},
                  conn);
}

// The stock rows in id order, in the same "code,name,warehouse,quantity,price" form with numbers at 4 places.
QString stock()
{
    QStringList out;
    SqlQuery q;
    // The order by id is part of what is tested: a row that was updated keeps its place, and a
    // newly made one comes after the rows that were there before.
    q.run("SELECT pjbm, pjmc, ck, sl, jhdj FROM KCGL001 ORDER BY id");
    while (q.next())
        out << QStringList{q.text(0), q.text(1), q.text(2), q.dec(3).toString(), q.dec(4).toString()}.join(QLatin1Char(','));
    return out.join(QLatin1Char(';'));
}

QString normalised(const QString &text)
{
    QStringList out;
    // Passing the expected text through Decimal gives it the same number format as stock(), so
    // "5.5" in a table row and the value read from the database compare equal as strings.
    for (const Item &i : items(text))
        out << QStringList{i.code, i.name, i.ck, i.sl.toString(), i.jhdj.toString()}.join(QLatin1Char(','));
    return out.join(QLatin1Char(';'));
}

int unpostedLines(const QString &number)
{
    return Sql::scalar("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = ? AND rk_bs = '0'", {number}).toInt();
}

PurchaseHead head(const QString &supplier = QStringLiteral("华通配件"))
{
    PurchaseHead h;
    h.ywrq = QStringLiteral("2024-03-15");
    h.gysmc = supplier;
    h.fkfs = QStringLiteral("现金");
    h.fkfs_bs = QStringLiteral("1");
    h.fplx = QStringLiteral("增值税票");
    // The tests look for this rate again after settling: in sl of the head, which holds the tax
    // rate and not a quantity, and in zzsl of the lines.
    h.taxRate = Decimal(17);
    h.zdy = QStringLiteral("店长");
    return h;
}

PurchasePostingRules rules(const QString &mode, const QString &rule = QString())
{
    // Both values go through the same parsing as stored parameters, so a test gives the texts a
    // database would hold. Left out, the rule is the empty text, which means matching by code and
    // name.
    return PurchasePostingRules{CostingModeFromParameter(mode), StockMatchRule::fromParameter(rule)};
}

// These are rule texts in stored form, including their uneven spacing and the capital B. They are
// test input for the parser, so tidying them would change what is tested.
const QString kAll = QStringLiteral("a.pjbm=b.pjbm and a.pjmc=b.pjmc and a.cx=b.cx and a.cd=b.cd and a.ck=b.ck and a.SOFT_ZFDMC=B.SOFT_ZFDMC and 1=1");
const QString kNameWarehouse = QStringLiteral("a.pjmc=b.pjmc and a.ck=b.ck and a.SOFT_ZFDMC=B.SOFT_ZFDMC and 1=1");
const QString kCodeOnly = QStringLiteral("a.pjbm=b.pjbm and  a.SOFT_ZFDMC=B.SOFT_ZFDMC and 1=1");

// A stock row for the part "坏件" cannot be inserted until removeFailure().
void injectFailure()
{
    // The two databases need different triggers: PostgreSQL calls a function that raises the
    // error, while SQLite takes the condition and the abort in the trigger itself. Both fire on
    // inserts alone, so a line that adds to an existing row still goes through, and the failure
    // comes after work has already been done.
    if (onPostgres()) {
        Sql::exec("CREATE FUNCTION tst_fail() RETURNS trigger AS $$ BEGIN IF NEW.pjmc = '坏件' THEN"
                  " RAISE EXCEPTION 'injected failure'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        Sql::exec("CREATE TRIGGER tst_fail BEFORE INSERT ON KCGL001 FOR EACH ROW EXECUTE FUNCTION tst_fail()");
    } else {
        Sql::exec("CREATE TRIGGER tst_fail BEFORE INSERT ON KCGL001 WHEN NEW.pjmc = '坏件'"
                  " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    }
}

void removeFailure()
{
    const bool pg = onPostgres();
    // PostgreSQL wants the table named when a trigger is dropped, SQLite does not accept it. The
    // function goes last because the trigger depends on it.
    Sql::exec(pg ? "DROP TRIGGER tst_fail ON KCGL001" : "DROP TRIGGER tst_fail");
    if (pg)
        Sql::exec("DROP FUNCTION tst_fail()");
}

// The id of the one line of a receipt.
qint64 receivedLine(const QString &number)
{
    // Meant for receipts with one line. With several lines the query would return whichever comes
    // first, so the tests with two lines look up their ids by part name.
    return Sql::scalar("SELECT id FROM JHGL002 WHERE ywdh = ?", {number}).toLongLong();
}

// A return line taking `quantity` at `price` out of warehouse `ck` for the received line `received`.
void addReturnLine(const QString &number, qint64 received, const QString &ck, const QString &quantity,
                   const QString &price = QStringLiteral("10"))
{
    // The part is copied from the received line, and glth_id and ywdh_dh tie the return to that
    // line and its receipt. A wrong `received` id selects nothing, so no return line would be
    // written and no error raised.
    Sql::exec("INSERT INTO JHGL002 (ywdh, pjbm, pjmc, ck, sl, jhdj, glth_id, ywdh_dh, pjbz, SOFT_ZFDMC)"
              " SELECT ?, pjbm, pjmc, ?, ?, ?, id, ywdh, '退回', SOFT_ZFDMC FROM JHGL002 WHERE id = ?",
              {number, ck, Decimal::fromString(quantity).toVariant(), Decimal::fromString(price).toVariant(), received});
}

Decimal returnable(qint64 received)
{
    return Decimal::fromVariant(Sql::scalar("SELECT sl_kt FROM JHGL002 WHERE id = ?", {received}));
}

PostingResult postReturn(const QString &number, CostingMode mode = CostingMode::MovingAverage)
{
    return StockPosting::postReturn(ReturnPostingRequest{kShop, number, Decimal(17), mode, {}});
}

// The other shop of the database, holding rows of the same parts.
const QString kOtherShop = QStringLiteral("东店");

// A stock row of `shop` in the "code,name,warehouse,quantity,price" form; returns its id.
qint64 addStockOf(const QString &shop, const QString &text)
{
    // Writes ck_bs '0', the value that marks parts-store rows in the receipt tests. The id is
    // returned so that a sales or repair line can name this row directly.
    const Item i = items(text).first();
    return Sql::insertReturningId("INSERT INTO KCGL001 (pjbm, pjmc, ck, ck_bs, sl, jhdj, SOFT_ZFDMC) VALUES (?, ?, ?, '0', ?, ?, ?)"
                                  " RETURNING id",
                                  {i.code, i.name, i.ck, i.sl.toVariant(), i.jhdj.toVariant(), shop});
}

// The stock rows of one shop, in id order, in the form of stock().
QString stockOf(const QString &shop)
{
    QStringList out;
    SqlQuery q;
    // Filtering by shop lets a test check both shops on their own, whichever of them made its row
    // first.
    q.run("SELECT pjbm, pjmc, ck, sl, jhdj FROM KCGL001 WHERE SOFT_ZFDMC = ? ORDER BY id", {shop});
    while (q.next())
        out << QStringList{q.text(0), q.text(1), q.text(2), q.dec(3).toString(), q.dec(4).toString()}.join(QLatin1Char(','));
    return out.join(QLatin1Char(';'));
}

// A sold (and posted) sales line of XS-1 of the shop: 5 of 机油 out of `row`, all returnable.
qint64 addSoldLine(qint64 row)
{
    // The line is already posted (rk_bs '1') with cost 5 and sales price 9, so goods given back
    // are expected at 5. Passing 0 as `row` stands for a stock row that is gone.
    return Sql::insertReturningId(
        "INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, ck_dd, ck_bs, pjbm, pjmc, ck, sl, sl_1, sl_kt, jhdj, xsdj, rk_bs)"
        " VALUES ('XS-1', ?, ?, '0', '0', 'P1', '机油', '主库', 5, 5, 5, 5, 9, '1') RETURNING id",
        {kShop, row});
}

} // namespace

// One database serves the class, and init() empties the tables between tests. The tests go on
// after the private member: the second block of private slots is run just like the first.
class TestStockPosting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx58@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // KHGL002 is included because a settlement registers the supplier there and a test counts
        // it from zero. The sales, repair and stocktaking tables are not in this list, so the
        // tests using them clear them on their own.
        for (const char *table : {"KCGL001", "JHGL001", "JHGL002", "JCDA001", "SJWH005", "KHGL002"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }

    void matchRuleFromParameter_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("code");
        QTest::addColumn<bool>("model");
        QTest::addColumn<bool>("origin");
        QTest::addColumn<bool>("warehouse");
        // The four flags stand for code, model, origin and warehouse. The name has no column
        // because it is compared whatever the rule says, as a costing case further down shows.
        QTest::newRow("new database") << "" << true << false << false << false;
        QTest::newRow("all five") << kAll << true << true << true << true;
        QTest::newRow("name and warehouse") << kNameWarehouse << false << false << false << true;
        QTest::newRow("code only: the name is added") << kCodeOnly << true << false << false << false;
        // The stored text is searched for known comparisons and not used as SQL. A text with none
        // of them sets no flag, which differs from the empty text, where the code is still
        // compared.
        QTest::newRow("text that is not a rule") << "1=1; DROP TABLE KCGL001" << false << false << false << false;
    }
    void matchRuleFromParameter()
    {
        QFETCH(QString, stored);
        QFETCH(bool, code);
        QFETCH(bool, model);
        QFETCH(bool, origin);
        QFETCH(bool, warehouse);
        const StockMatchRule r = StockMatchRule::fromParameter(stored);
        QCOMPARE(r.pjbm, code);
        QCOMPARE(r.cx, model);
        QCOMPARE(r.cd, origin);
        QCOMPARE(r.ck, warehouse);
    }

    // Modes x stock x lines; the stock rows afterwards in id order.
    void costing_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("stockBefore");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("stockAfter");
        const QString s10at5 = "P1,机油,主库,10,5";
        const QString l10at6 = "P1,机油,主库,10,6";
        // (10 * 5 + 10 * 6) / 20 = 5.5. The next two cases use the same stock and line and differ
        // in cost alone: XRWZ keeps the old 5, HRWZ takes the received 6.
        QTest::newRow("JJRK moving average") << "JJRK" << kNameWarehouse << s10at5 << l10at6 << "P1,机油,主库,20,5.5";
        QTest::newRow("XRWZ cost stays") << "XRWZ" << kNameWarehouse << s10at5 << l10at6 << "P1,机油,主库,20,5";
        QTest::newRow("HRWZ received price") << "HRWZ" << kNameWarehouse << s10at5 << l10at6 << "P1,机油,主库,20,6";
        QTest::newRow("FJJRK other price is a row of its own")
            << "FJJRK" << kNameWarehouse << s10at5 << l10at6 << "P1,机油,主库,10,5;P1,机油,主库,10,6";
        QTest::newRow("FJJRK same price adds") << "FJJRK" << kNameWarehouse << s10at5 << "P1,机油,主库,3,5" << "P1,机油,主库,13,5";
        QTest::newRow("unknown mode works as FJJRK") << "ABC" << kNameWarehouse << s10at5 << l10at6
                                                     << "P1,机油,主库,10,5;P1,机油,主库,10,6";
        // Stock at or below zero does not enter the average. Here the sum of quantities is 0, and
        // the cost becomes the received price of 6.
        QTest::newRow("JJRK -10 @ 5 + 10 @ 6") << "JJRK" << kNameWarehouse << "P1,机油,主库,-10,5" << l10at6 << "P1,机油,主库,0,6";
        QTest::newRow("JJRK nothing on hand") << "JJRK" << kNameWarehouse << "P1,机油,主库,0,5" << "P1,机油,主库,4,7.5"
                                              << "P1,机油,主库,4,7.5";
        // The cost is the average of what was received: (1 * 6 + 3 * 10) / 4 = 9. The quantity
        // still counts the shortage: -3 + 4 = 1.
        QTest::newRow("JJRK negative stock, two prices: received average")
            << "JJRK" << kNameWarehouse << "P1,机油,主库,-3,9" << "P1,机油,主库,1,6;P1,机油,主库,3,10" << "P1,机油,主库,1,9";
        // With nothing on hand and nothing received there is no quantity to divide by, so the old
        // cost has to stay. The next case reaches the same limit from 4 - 4 = 0.
        QTest::newRow("JJRK negative stock, quantity 0: cost stays")
            << "JJRK" << kNameWarehouse << "P1,机油,主库,-5,5" << "P1,机油,主库,0,7" << "P1,机油,主库,-5,5";
        QTest::newRow("JJRK sum comes to 0: cost stays")
            << "JJRK" << kNameWarehouse << "P1,机油,主库,4,5" << "P1,机油,主库,-4,8" << "P1,机油,主库,0,5";
        QTest::newRow("JJRK price 0 lowers the cost") << "JJRK" << kNameWarehouse << s10at5 << "P1,机油,主库,10,0"
                                                      << "P1,机油,主库,20,2.5";
        // Even a line of 0 pieces runs through the average: 3 * 3.3333 / 3 is 3.3333, stored with
        // two decimals as 3.33.
        QTest::newRow("JJRK quantity 0 rounds the cost")
            << "JJRK" << kNameWarehouse << "P1,机油,主库,3,3.3333" << "P1,机油,主库,0,9" << "P1,机油,主库,3,3.33";
        QTest::newRow("JJRK negative line lowers the row") << "JJRK" << kNameWarehouse << s10at5 << "P1,机油,主库,-4,5"
                                                           << "P1,机油,主库,6,5";
        // Both lines go into one calculation: (50 + 60 + 80) / 30 = 6.333, stored as 6.33.
        // Rounding after the first line and averaging again could give another result.
        QTest::newRow("JJRK two lines, two prices, one row")
            << "JJRK" << kNameWarehouse << s10at5 << "P1,机油,主库,10,6;P1,机油,主库,10,8" << "P1,机油,主库,30,6.33";
        QTest::newRow("HRWZ two prices: the last line's") << "HRWZ" << kNameWarehouse << s10at5
                                                          << "P1,机油,主库,10,8;P1,机油,主库,10,6" << "P1,机油,主库,30,6";
        QTest::newRow("XRWZ two lines add both") << "XRWZ" << kNameWarehouse << s10at5 << "P1,机油,主库,1,8;P1,机油,主库,2,6"
                                                 << "P1,机油,主库,13,5";
        QTest::newRow("FJJRK two prices, one matches")
            << "FJJRK" << kNameWarehouse << s10at5 << "P1,机油,主库,5,5;P1,机油,主库,5,6"
            << "P1,机油,主库,15,5;P1,机油,主库,5,6";
        // The four values work out as (10 * 5 + 4 * 5 + 6 * 7) / 20 = 112 / 20 = 5.6. The second
        // row, equal in everything the rule compares, stays as it was, so stock is not counted
        // twice.
        QTest::newRow("duplicate rows: the lowest id takes all lines")
            << "JJRK" << kNameWarehouse << "P1,机油,主库,10,5;P1,机油,主库,10,5" << "P1,机油,主库,4,5;P1,机油,主库,6,7"
            << "P1,机油,主库,20,5.6;P1,机油,主库,10,5";
        QTest::newRow("duplicate rows XRWZ") << "XRWZ" << kNameWarehouse << "P1,机油,主库,1,5;P1,机油,主库,2,5"
                                             << "P1,机油,主库,7,5" << "P1,机油,主库,8,5;P1,机油,主库,2,5";
        // Lines are matched against the stock as it stood before the posting. The second line does
        // not find the row that the first one is about to make, so each gets its own.
        QTest::newRow("no match: a row per line, also for the same part")
            << "JJRK" << kNameWarehouse << "" << "P9,刹车片,主库,2,30;P9,刹车片,主库,3,30"
            << "P9,刹车片,主库,2,30;P9,刹车片,主库,3,30";
        QTest::newRow("negative line without match becomes a negative row")
            << "JJRK" << kNameWarehouse << "" << "P9,刹车片,主库,-2,30" << "P9,刹车片,主库,-2,30";
        QTest::newRow("warehouse in the rule picks the warehouse")
            << "JJRK" << kNameWarehouse << "P1,机油,主库,1,5;P1,机油,副库,1,5" << "P1,机油,副库,1,5"
            << "P1,机油,主库,1,5;P1,机油,副库,2,5";
        // Without the warehouse in the rule, the line for 副库 goes to the row with the lowest id,
        // which stands in 主库. The case before it has the warehouse in the rule and goes to 副库.
        QTest::newRow("empty rule: code and name, any warehouse")
            << "JJRK" << "" << "P1,机油,主库,1,5;P1,机油,副库,1,5" << "P1,机油,副库,1,5" << "P1,机油,主库,2,5;P1,机油,副库,1,5";
        QTest::newRow("empty rule: another code is another part")
            << "JJRK" << "" << "P1,机油,主库,1,5" << "P2,机油,主库,1,5" << "P1,机油,主库,1,5;P2,机油,主库,1,5";
        QTest::newRow("rule without name still compares the name")
            << "JJRK" << kCodeOnly << "P1,机油,主库,1,5" << "P1,齿轮油,主库,1,5" << "P1,机油,主库,1,5;P1,齿轮油,主库,1,5";
        // The rule also compares model and origin, which neither helper fills in. The rows still
        // match, so fields left unset on both sides count as equal.
        QTest::newRow("mixed: matched and unmatched lines")
            << "HRWZ" << kAll << "P1,机油,主库,1,5;P2,滤芯,主库,1,5" << "P2,滤芯,主库,1,9;P3,火花塞,主库,4,12;P1,机油,主库,2,6"
            << "P1,机油,主库,3,6;P2,滤芯,主库,2,9;P3,火花塞,主库,4,12";
    }
    void costing()
    {
        QFETCH(QString, mode);
        QFETCH(QString, rule);
        QFETCH(QString, stockBefore);
        QFETCH(QString, lines);
        QFETCH(QString, stockAfter);
        addStock(stockBefore);
        addHead("RK-001");
        addLines("RK-001", lines);
        // The posting runs inside a transaction opened by its caller, and the test commits it
        // before reading the results.
        Transaction tx;
        const PostingResult r = StockPosting::postReceipt(
            ReceiptPostingRequest{kShop, "RK-001", Decimal(17), CostingModeFromParameter(mode), StockMatchRule::fromParameter(rule)});
        tx.commit();
        QCOMPARE(stock(), normalised(stockAfter));
        QCOMPARE(r.linesPosted, int(items(lines).size()));
        QCOMPARE(unpostedLines("RK-001"), 0);
        // The tax rate given in the request is written to each line of the receipt.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'RK-001' AND zzsl = 17").toInt(), int(items(lines).size()));
        // Posting again finds nothing.
        Transaction tx2;
        // Posting marks its lines, and a second run takes unposted lines only. That keeps a
        // repeated call from adding the quantities twice.
        QCOMPARE(StockPosting::postReceipt(ReceiptPostingRequest{kShop, "RK-001", Decimal(17), CostingModeFromParameter(mode),
                                                                 StockMatchRule::fromParameter(rule)})
                     .linesPosted,
                 0);
        tx2.commit();
        QCOMPARE(stock(), normalised(stockAfter));
    }

    // A defective-store ("CCK") row of the same part and warehouse name
    // never receives a receipt line, also when its id is the lowest: the
    // line goes to the parts-store row, or becomes one when there is none.
    void receiptGoesOnlyToPartsStore_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("partsRow");
        // Four modes, three rules and two starting stocks give 24 data rows. The short rule names
        // keep the row names unique and readable in the test report.
        for (const QString mode : {"JJRK", "XRWZ", "HRWZ", "FJJRK"}) {
            for (const auto &[name, rule] : {std::pair{"code and name", QString()}, std::pair{"name and warehouse", kNameWarehouse},
                                             std::pair{"all five", kAll}}) {
                QTest::newRow(qPrintable(mode + " " + name + ", both rows")) << mode << rule << true;
                QTest::newRow(qPrintable(mode + " " + name + ", only CCK")) << mode << rule << false;
            }
        }
    }
    void receiptGoesOnlyToPartsStore()
    {
        QFETCH(QString, mode);
        QFETCH(QString, rule);
        QFETCH(bool, partsRow);
        // Inserted first, so this row has the lowest id and would win under the duplicate-row
        // rule. Its price equals that of the line, so it would match in FJJRK too; ck_bs is what
        // keeps it out.
        Sql::exec("INSERT INTO KCGL001 (pjbm, pjmc, ck, ck_bs, sl, jhdj, SOFT_ZFDMC) VALUES ('P1', '机油', '主库', 'CCK', 7, 5, ?)",
                  {kShop});
        if (partsRow)
            addStock("P1,机油,主库,10,5");
        addHead("RK-001");
        addLines("RK-001", "P1,机油,主库,4,5");
        Transaction tx;
        const PostingResult r = StockPosting::postReceipt(
            ReceiptPostingRequest{kShop, "RK-001", Decimal(17), CostingModeFromParameter(mode), StockMatchRule::fromParameter(rule)});
        tx.commit();
        QCOMPARE(r.linesPosted, 1);
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE ck_bs = 'CCK'")), Decimal(7));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KCGL001 WHERE ck_bs = 'CCK'").toInt(), 1);
        // The parts store holds 10 + 4 = 14 when it already had a row, otherwise the 4 received.
        // The count below shows that it is one row in both cases.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT SUM(sl) FROM KCGL001 WHERE ck_bs = '0'")), partsRow ? Decimal(14) : Decimal(4));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KCGL001 WHERE ck_bs = '0'").toInt(), 1);
    }

    // A new row takes every attribute, price and the remark of its line.
    void newRowCarriesTheLine()
    {
        addHead("RK-001");
        // The values differ from one another, so two columns swapped in the copying would show up
        // in the comparison.
        Sql::exec("INSERT INTO JHGL002 (ywdh, pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, tycx, cd, dw, pjfl, gg, ycbm, hhm, ck, hw,"
                  " kcsx, kcxx, sl, jhdj, xsdj, ycdj, pfdj, dbdj, wbdj, pjbz, SOFT_ZFDMC, sys_Code, sys_Name) VALUES"
                  " ('RK-001', 'B1', '刹车片', 'scp', 'SCP', '桑塔纳', 'stn', '捷达', '德国', '副', '制动', '大', 'Y1', 'H1', '主库',"
                  " 'A-3', 60, 2, 4, 30, 45, 40, 38, 35, 5, '急用', ?, 'boss', '店长')",
                  {kShop});
        Transaction tx;
        StockPosting::postReceipt(ReceiptPostingRequest{kShop, "RK-001", Decimal(0), CostingMode::MovingAverage, {}});
        tx.commit();
        SqlQuery q;
        // The checks below read by position: 0 to 14 are texts, 15 to 23 numbers, and from 24 on
        // the columns are looked at one by one. A column added in the middle shifts them all.
        q.run("SELECT pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, tycx, cd, dw, pjfl, gg, ycbm, hhm, ck, hw, kcsx, kcxx, sl, jhdj,"
              " xsdj, ycdj, pfdj, dbdj, wbdj, bz, SOFT_ZFDMC, sys_Code, sys_Name, ck_bs, qckc_bs, glkc_id FROM KCGL001");
        QVERIFY(q.next());
        QStringList got;
        for (int i = 0; i < 15; ++i)
            got << q.text(i);
        QCOMPARE(got.join('|'), QString("B1|刹车片|scp|SCP|桑塔纳|stn|捷达|德国|副|制动|大|Y1|H1|主库|A-3"));
        QStringList nums;
        for (int i = 15; i < 24; ++i)
            nums << q.dec(i).toString();
        QCOMPARE(nums.join('|'), QString("60|2|4|30|45|40|38|35|5"));
        QCOMPARE(q.text(24), QString("急用"));
        QCOMPARE(q.text(25), kShop);
        QCOMPARE(q.text(27), QString("店长"));
        QCOMPARE(q.text(28), QString("0"));
        QCOMPARE(q.text(29), QString("0"));
        // glkc_id names the source row of a warehouse move, so a row made by a receipt has none.
        QVERIFY(q.value(30).isNull());
        QVERIFY(!q.next());
    }

    // A failure in the middle of the settlement (the stock insert of the
    // second line is refused by the database) leaves stock, lines and head
    // as they were; the retry posts once and a third settlement is refused.
    void failureMidPostingChangesNothing()
    {
        addStock("P1,机油,主库,10,5");
        addHead("RK-001");
        // The order matters: the first line finds its row and updates it, then the second has to
        // insert one and hits the trigger. The failure thus comes after stock has already changed
        // inside the transaction.
        addLines("RK-001", "P1,机油,主库,10,6;P2,坏件,主库,1,1");
        // A lambda, so that the supplier is counted anew at each check: 0 after the failure, 1
        // after the retry and still 1 after the refused repeat.
        auto registered = [] { return Sql::scalar("SELECT COUNT(*) FROM KHGL002 WHERE mc = '华通配件'").toInt(); };
        injectFailure();
        const auto doc = PurchaseDocumentRef::current("RK-001");
        PurchaseSettlement s;
        s.payment = Decimal(61);
        s.time = "10:00:00";
        QString error;
        try {
            PurchaseDocumentOps::settle(doc, PurchaseFamily::receipt(), head(), s, rules("JJRK", kNameWarehouse));
        } catch (const DbError &e) {
            error = e.text();
        }
        // The text is checked to make sure the settlement failed on the trigger. Any other refusal
        // would leave the data unchanged too and prove nothing about the rollback.
        QVERIFY2(error.contains("injected failure"), qPrintable(error));
        QCOMPARE(stock(), normalised("P1,机油,主库,10,5"));
        QCOMPARE(unpostedLines("RK-001"), 2);
        QCOMPARE(PurchaseDocumentOps::state(doc), QString("1"));
        QCOMPARE(Sql::scalar("SELECT sfje FROM JHGL001 WHERE ywdh = 'RK-001'").toInt(), 0);
        QCOMPARE(registered(), 0);

        removeFailure();
        PurchaseDocumentOps::settle(doc, PurchaseFamily::receipt(), head(), s, rules("JJRK", kNameWarehouse));
        // 5.5 and a quantity of 20 show one posting of the first line. Had the failed attempt left
        // its update behind, the row would now hold 30.
        QCOMPARE(stock(), normalised("P1,机油,主库,20,5.5;P2,坏件,主库,1,1"));
        QCOMPARE(PurchaseDocumentOps::state(doc), QString("2"));
        QCOMPARE(registered(), 1);
        QVERIFY_THROWS_EXCEPTION(DbError, PurchaseDocumentOps::settle(doc, PurchaseFamily::receipt(), head(), s,
                                                                      rules("JJRK", kNameWarehouse)));
        QCOMPARE(stock(), normalised("P1,机油,主库,20,5.5;P2,坏件,主库,1,1"));
        QCOMPARE(registered(), 1);
    }

    // Settlement writes the head's money and marks the lines; for approval
    // it moves no stock and leaves the lines unposted.
    void settlementValues_data()
    {
        QTest::addColumn<bool>("forApproval");
        QTest::newRow("post at once") << false;
        QTest::newRow("for approval") << true;
    }
    void settlementValues()
    {
        QFETCH(bool, forApproval);
        addHead("RK-001");
        addLines("RK-001", "P1,机油,主库,10,10");
        PurchaseSettlement s;
        // The lines come to 10 * 10 = 100, and freight makes it 140. Paying 120 and writing off 20
        // covers that, so the open amount in sqje is 0.
        s.freight = Decimal(40);
        s.payment = Decimal(120);
        s.writeOff = Decimal(20);
        s.forApproval = forApproval;
        s.time = "10:00:00";
        const auto doc = PurchaseDocumentRef::current("RK-001");
        PurchaseDocumentOps::settle(doc, PurchaseFamily::receipt(), head(), s, rules("JJRK"));
        SqlQuery q;
        q.run("SELECT rk_bs, zjje, yfyf, yfje, sfje, dsfke, hxje, sqje, sl, gysmc, ywsj FROM JHGL001 WHERE ywdh = 'RK-001'");
        QVERIFY(q.next());
        // Sent for approval, the head goes to "3" instead of "2". The amounts and the lines' tax
        // rate are written in both cases; the stock and the marks on the lines are what differ.
        QCOMPARE(q.text(0), forApproval ? QString("3") : QString("2"));
        QCOMPARE(q.dec(1), Decimal(100));
        QCOMPARE(q.dec(2), Decimal(40));
        QCOMPARE(q.dec(3), Decimal(140));
        QCOMPARE(q.dec(4), Decimal(120));
        QCOMPARE(q.dec(5), Decimal(120));
        QCOMPARE(q.dec(6), Decimal(20));
        QCOMPARE(q.dec(7), Decimal(0));
        QCOMPARE(q.dec(8), Decimal(17));
        QCOMPARE(q.text(9), QString("华通配件"));
        QCOMPARE(q.text(10), QString("10:00:00"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL002 WHERE zzsl = 17").toInt(), 1);
        QCOMPARE(unpostedLines("RK-001"), forApproval ? 1 : 0);
        QCOMPARE(stock(), forApproval ? QString() : normalised("P1,机油,主库,10,10"));
    }

    // Another workstation approved (or settled) the head: saving, parking,
    // adding or deleting lines, voiding and settling are refused and the
    // state stays.
    void approvedElsewhere_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("otherState");
        // Two foreign states and seven operations give 14 data rows.
        for (const char *state : {"2", "4"})
            for (const char *op : {"save", "park", "addLine", "deleteLine", "void", "settle", "close"})
                QTest::newRow(qPrintable(QString("%1 after state %2").arg(op, state))) << QString(op) << QString(state);
    }
    void approvedElsewhere()
    {
        QFETCH(QString, operation);
        QFETCH(QString, otherState);
        addHead("RK-001", "3");
        addLines("RK-001", "P1,机油,主库,1,5");
        const qint64 lineId = Sql::scalar("SELECT id FROM JHGL002").toLongLong();
        const Locator loc = *Locator::parse(m_db->locator());
        {
            // A second connection plays the other workstation. The block ends before
            // removeDatabase() because Qt wants no QSqlDatabase object left for a connection that
            // is being removed.
            QSqlDatabase other = Db::openRaw("other", loc);
            QCOMPARE(Sql::exec("UPDATE JHGL001 SET rk_bs = ? WHERE ywdh = 'RK-001'", {otherState}, "other"), 1);
            other.close();
        }
        QSqlDatabase::removeDatabase("other");
        const auto doc = PurchaseDocumentRef::current("RK-001");
        QString error;
        // The error text is kept for the check below, where "close" is the exception: it must pass
        // without an error and still change nothing.
        try {
            if (operation == "save")
                PurchaseDocumentOps::saveHead(doc, head());
            else if (operation == "park")
                PurchaseDocumentOps::saveHead(doc, head(), "10:00:00");
            else if (operation == "addLine")
                PurchaseDocumentOps::addLine(doc, head(), oilLine(), true, {});
            else if (operation == "deleteLine")
                PurchaseDocumentOps::deleteLine(doc, lineId, "机油");
            else if (operation == "void")
                PurchaseDocumentOps::voidDocument(doc, PurchaseFamily::receipt());
            else if (operation == "settle")
                PurchaseDocumentOps::settle(doc, PurchaseFamily::receipt(), head(), PurchaseSettlement{}, rules("JJRK"));
            else if (operation == "close")
                PurchaseDocumentOps::closeDocument(doc, head(), "10:00:00"); // leaves a settled document alone
        } catch (const DbError &e) {
            error = e.text();
        }
        if (operation == "close")
            QVERIFY2(error.isEmpty(), qPrintable(error));
        else
            QVERIFY2(error.startsWith("此单据己被审核"), qPrintable(error));
        // The other workstation's state is kept, as is the single line. The empty catalogue shows
        // that addLine, which may add a missing part, was refused as a whole, and the empty gysmc
        // that no head value was saved.
        QCOMPARE(PurchaseDocumentOps::state(doc), otherState);
        QCOMPARE(PurchaseDocumentOps::lineCount(doc), 1);
        QCOMPARE(stock(), QString());
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JCDA001").toInt(), 0);
        QCOMPARE(Sql::scalar("SELECT gysmc FROM JHGL001").toString(), QString());
    }

    // The save rule: "0" and "1" become "1", "3" stays "3"; the total is the
    // lines' sum.
    void saveKeepsApprovalState_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("reserved") << "0" << "1";
        QTest::newRow("parked") << "1" << "1";
        QTest::newRow("awaiting approval") << "3" << "3";
    }
    void saveKeepsApprovalState()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        addHead("RK-001", before);
        addLines("RK-001", "P1,机油,主库,2,5.5;P2,滤芯,主库,3,1");
        const auto doc = PurchaseDocumentRef::current("RK-001");
        PurchaseDocumentOps::saveHead(doc, head(), "11:00:00");
        QCOMPARE(PurchaseDocumentOps::state(doc), after);
        // The sum is 2 * 5.5 + 3 * 1 = 14, taken from the stored lines; head() carries no total.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zjje FROM JHGL001")), Decimal(14));
        QCOMPARE(Sql::scalar("SELECT ywsj FROM JHGL001").toString(), QString("11:00:00"));
    }

    // Adding a line adds a part the catalogue lacks once, in the same
    // transaction as the line and the head.
    void lineAddCompletesCatalogue()
    {
        addHead("RK-001", "0");
        const auto doc = PurchaseDocumentRef::current("RK-001");
        PurchaseLine l;
        l.pjbm = "B1";
        l.pjmc = "刹车片";
        l.ck = "主库";
        l.sl = Decimal(2);
        l.jhdj = Decimal(30);
        l.xsdj = Decimal(45);
        l.pjbz = "急用";
        PurchaseDocumentOps::addLine(doc, head(), l, true, {});
        // The same part a second time: the document gets another line, but the catalogue keeps one
        // entry. B2 further down has the same name and another code, so it counts as a new part.
        PurchaseDocumentOps::addLine(doc, head(), l, true, {});
        l.pjbm = "B2";
        PurchaseDocumentOps::addLine(doc, head(), l, true, {});
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JCDA001").toInt(), 2);
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT ckjj FROM JCDA001 WHERE pjbm = 'B1'")), Decimal(30));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT cksj FROM JCDA001 WHERE pjbm = 'B1'")), Decimal(45));
        QCOMPARE(PurchaseDocumentOps::state(doc), QString("1"));
        // Three lines of 2 * 30 make 180, so the total includes each line added and not just the
        // last one.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zjje FROM JHGL001")), Decimal(180));
        QCOMPARE(Sql::scalar("SELECT sl_kt FROM JHGL002 ORDER BY id LIMIT 1").toInt(), 2);

        // A head gone meanwhile: nothing of the line stays.
        Sql::exec("DELETE FROM JHGL001");
        l.pjbm = "B3";
        QVERIFY_THROWS_EXCEPTION(DbError, PurchaseDocumentOps::addLine(doc, head(), l, true, {}));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JCDA001").toInt(), 2);
        QCOMPARE(PurchaseDocumentOps::lineCount(doc), 3);
    }

    void voidAndClose()
    {
        addHead("RK-001", "1");
        addLines("RK-001", "P1,机油,主库,1,5");
        addHead("RK-002", "0");
        // Voiding removes the head with its lines and leaves a log entry. The other head, reserved
        // and without lines, goes when its document is closed, which is why the last count is 0.
        PurchaseDocumentOps::voidDocument(PurchaseDocumentRef::current("RK-001"), PurchaseFamily::receipt());
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL002").toInt(), 0);
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005").toString(), QString("作废单号为[RK-001]的入库单据"));
        PurchaseDocumentOps::closeDocument(PurchaseDocumentRef::current("RK-002"), head(), "10:00:00");
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL001").toInt(), 0);
    }

    // Eight workstations settle receipts into the same two stock rows at
    // once: every quantity arrives.
    void concurrentPostingsLoseNothing()
    {
        constexpr int kThreads = 8;
        constexpr int kEach = 6;
        addStock("P1,机油,主库,100,5;P2,滤芯,主库,0,2");
        for (int t = 0; t < kThreads; ++t)
            for (int i = 0; i < kEach; ++i) {
                // The receipts are written beforehand on the main connection, so that the threads
                // compete in settling alone. Each receipt has two lines for the first part, 1 and
                // 0.5, which must both reach the same row.
                const QString n = QString("RK-%1-%2").arg(t).arg(i);
                addHead(n);
                addLines(n, "P1,机油,主库,1,5;P2,滤芯,主库,2,2;P1,机油,主库,0.5,5");
            }
        const Locator loc = *Locator::parse(m_db->locator());
        // One slot per thread: no two threads write the same element, so no lock is needed, and
        // the slots are read after the joins.
        std::vector<QString> errors(kThreads);
        // Holds the threads until each has its connection open, so that the settlements overlap
        // and are not spread out by the time it takes to connect.
        std::latch start(kThreads);
        std::vector<std::thread> threads;
        const PurchaseHead h = head();
        // Taken in the main thread and then just read by the workers, which build their document
        // references from this copy.
        const LoginContextData login = LoginContext();
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                const QString name = QString("ws_%1").arg(t);
                try {
                    // Qt allows a database connection to be used in the thread that opened it and
                    // in no other, so each worker opens, closes and removes its own under its own
                    // name.
                    QSqlDatabase db = Db::openRaw(name, loc);
                    start.arrive_and_wait();
                    for (int i = 0; i < kEach; ++i) {
                        PurchaseDocumentRef doc{kShop, QString("RK-%1-%2").arg(t).arg(i), login.OperatorCode,
                                                login.OperatorName, name};
                        PurchaseSettlement s;
                        s.time = "10:00:00";
                        PurchaseDocumentOps::settle(doc, PurchaseFamily::receipt(), h, s,
                                                    PurchasePostingRules{CostingMode::MovingAverage, {}});
                    }
                    db.close();
                } catch (const DbError &e) {
                    errors[t] = e.text();
                }
                // Placed after the try block so that `db` is already out of scope, also when a
                // settlement has thrown.
                QSqlDatabase::removeDatabase(name);
            });
        }
        for (auto &th : threads)
            th.join();
        for (const QString &e : errors)
            QVERIFY2(e.isEmpty(), qPrintable(e));
        // 48 receipts of 1.5 add 72 to the 100, giving 172, and 48 of 2 make 96 from nothing. A
        // single lost update would leave one of the sums short.
        QCOMPARE(stock(), normalised(QString("P1,机油,主库,%1,5;P2,滤芯,主库,%2,2")
                                         .arg(Decimal(100 + kThreads * kEach * 3 / 2).toString())
                                         .arg(kThreads * kEach * 2)));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL002 WHERE rk_bs = '0'").toInt(), 0);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL001 WHERE rk_bs <> '2'").toInt(), 0);
    }

private:
    std::unique_ptr<FreshDatabase> m_db;

private slots:
    // A return lowers the returnable quantity of the received line, takes
    // the quantity out of the matching row of the chosen warehouse and sets
    // the cost by subtraction (kept when nothing remains).
    void returnPosting_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("stockBefore");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("stockAfter");
        // (120 - 30) / (10 - 3) = 12.857...
        QTest::newRow("moving average by subtraction") << "JJRK" << "P1,刹车片,A,10,12" << "3" << "P1,刹车片,A,7,12.86";
        // Once the remaining quantity is 0 or less there is nothing to divide by, so the last cost
        // is kept. The next case does the same at 1 - 3 = -2.
        QTest::newRow("nothing remains: cost stays") << "JJRK" << "P1,刹车片,A,3,12" << "3" << "P1,刹车片,A,0,12";
        QTest::newRow("below zero: cost stays") << "JJRK" << "P1,刹车片,A,1,12" << "3" << "P1,刹车片,A,-2,12";
        QTest::newRow("first in keeps the cost") << "XRWZ" << "P1,刹车片,A,10,12" << "3" << "P1,刹车片,A,7,12";
        // This mode overwrites the cost with the price of the return line, 10, just as it takes
        // the received price on a receipt.
        QTest::newRow("last in takes the returned price") << "HRWZ" << "P1,刹车片,A,10,12" << "3" << "P1,刹车片,A,7,10";
        // The rule passed here is the default one, which does not name the warehouse, yet the row
        // in B is not touched. A return is tied to the warehouse of its line, and without a row
        // there it makes one with -3.
        QTest::newRow("other warehouse: negative row there")
            << "JJRK" << "P1,刹车片,B,10,12" << "3" << "P1,刹车片,B,10,12;P1,刹车片,A,-3,10";
        QTest::newRow("by cost: other price stands apart")
            << "FJJRK" << "P1,刹车片,A,10,12" << "3" << "P1,刹车片,A,10,12;P1,刹车片,A,-3,10";
    }
    void returnPosting()
    {
        QFETCH(QString, mode);
        QFETCH(QString, stockBefore);
        QFETCH(QString, quantity);
        QFETCH(QString, stockAfter);
        addLines("RK-001", "P1,刹车片,A,5,10");
        const qint64 received = receivedLine("RK-001");
        addStock(stockBefore);
        addReturnLine("RT-001", received, "A", quantity);
        const PostingResult r = postReturn("RT-001", CostingModeFromParameter(mode));
        QCOMPARE(r.linesPosted, 1);
        // Of the 5 received, 3 go back, which leaves 2 returnable. This holds in each mode, since
        // the mode decides on the cost and the row but not on this figure.
        QCOMPARE(returnable(received), Decimal(2));
        QCOMPARE(stock(), normalised(stockAfter));
        QCOMPARE(unpostedLines("RT-001"), 0);
        QCOMPARE(Sql::scalar("SELECT zzsl FROM JHGL002 WHERE ywdh = 'RT-001'").toString().toDouble(), 17.0);
        // Posting again finds nothing unposted and changes nothing.
        QCOMPARE(postReturn("RT-001", CostingModeFromParameter(mode)).linesPosted, 0);
        QCOMPARE(returnable(received), Decimal(2));
        QCOMPARE(stock(), normalised(stockAfter));
    }

    // Two lines against one stock row lower it by their sum.
    void returnLinesShareARow()
    {
        addLines("RK-001", "P1,刹车片,A,5,10");
        addLines("RK-002", "P1,刹车片,A,4,10");
        addStock("P1,刹车片,A,9,10");
        addReturnLine("RT-001", receivedLine("RK-001"), "A", "2");
        addReturnLine("RT-001", receivedLine("RK-002"), "A", "4");
        const PostingResult r = postReturn("RT-001");
        QCOMPARE(r.linesPosted, 2);
        // The two lines are gathered into one update of the row: 9 - (2 + 4) = 3. The cost stays
        // 10, as (90 - 60) / 3 = 10.
        QCOMPARE(r.rowsUpdated, 1);
        QCOMPARE(stock(), normalised("P1,刹车片,A,3,10"));
        QCOMPARE(returnable(receivedLine("RK-001")), Decimal(3));
        QCOMPARE(returnable(receivedLine("RK-002")), Decimal(0));
    }

    // Pending returns together never take out more than was received: the
    // returnable quantity is checked again at posting.
    void pendingReturnsNeverExceedReceived()
    {
        addLines("RK-001", "P1,刹车片,A,5,10");
        const qint64 received = receivedLine("RK-001");
        addStock("P1,刹车片,A,5,10");
        addReturnLine("RT-001", received, "A", "4");
        addReturnLine("RT-002", received, "A", "4");
        postReturn("RT-001");
        // Both returns were entered while 5 were returnable. The first leaves 1, so the second,
        // asking for 4, is refused at posting even though it was possible when entered.
        QVERIFY_THROWS_EXCEPTION(DbError, postReturn("RT-002"));
        QCOMPARE(returnable(received), Decimal(1));
        QCOMPARE(stock(), normalised("P1,刹车片,A,1,10"));
        QCOMPARE(unpostedLines("RT-002"), 1);
    }

    void nonPositiveQuantityRefused_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-2";
    }
    void nonPositiveQuantityRefused()
    {
        QFETCH(QString, quantity);
        addLines("RK-001", "P1,刹车片,A,5,10");
        const qint64 received = receivedLine("RK-001");
        addStock("P1,刹车片,A,5,10");
        addReturnLine("RT-001", received, "A", quantity);
        // A negative return would raise the stock and the returnable quantity instead of lowering
        // them. It is refused like zero, and the line stays unposted.
        QVERIFY_THROWS_EXCEPTION(DbError, postReturn("RT-001"));
        QCOMPARE(returnable(received), Decimal(5));
        QCOMPARE(stock(), normalised("P1,刹车片,A,5,10"));
        QCOMPARE(unpostedLines("RT-001"), 1);
    }

    // The caller fails after the posting: everything rolls back, and the
    // retry lowers the returnable quantity and the stock once.
    void failedReturnThenRetryLowersOnce()
    {
        addLines("RK-001", "P1,刹车片,A,5,10");
        const qint64 received = receivedLine("RK-001");
        addStock("P1,刹车片,A,5,10");
        addReturnLine("RT-001", received, "A", "3");
        try {
            // The posting takes part in this outer transaction and must not commit by itself. The
            // throw leaves the block without a commit, which undoes the posting together with
            // whatever the caller did.
            Transaction tx;
            postReturn("RT-001");
            throw DbError(QStringLiteral("head update failed"));
        } catch (const DbError &) {
        }
        QCOMPARE(returnable(received), Decimal(5));
        QCOMPARE(stock(), normalised("P1,刹车片,A,5,10"));
        QCOMPARE(unpostedLines("RT-001"), 1);
        QCOMPARE(postReturn("RT-001").linesPosted, 1);
        QCOMPARE(returnable(received), Decimal(2));
        QCOMPARE(stock(), normalised("P1,刹车片,A,2,10"));
    }
    // Settling a return runs the head, the posting and the supplier in one
    // transaction: a failure in the middle leaves the returnable quantities,
    // stock and head as they were, the retry lowers them once, and a settled
    // return is refused.
    void returnSettlementFailureThenRetry()
    {
        addLines("RK-001", "P1,机油,主库,5,5;P2,坏件,主库,2,1");
        // The receipt has two lines, so their ids are looked up by name; receivedLine() serves
        // receipts with one.
        const qint64 oil = Sql::scalar("SELECT id FROM JHGL002 WHERE pjmc = '机油'").toLongLong();
        const qint64 bad = Sql::scalar("SELECT id FROM JHGL002 WHERE pjmc = '坏件'").toLongLong();
        addStock("P1,机油,主库,10,5");
        addHead("RT-001");
        addReturnLine("RT-001", oil, "主库", "3", "5");
        addReturnLine("RT-001", bad, "主库", "1", "1"); // no stock row: inserted negative
        injectFailure();
        const auto doc = PurchaseDocumentRef::current("RT-001");
        PurchaseSettlement s;
        s.time = "10:00:00";
        QString error;
        try {
            PurchaseDocumentOps::settle(doc, PurchaseFamily::returnOut(), head(), s, rules("JJRK"));
        } catch (const DbError &e) {
            error = e.text();
        }
        QVERIFY2(error.contains("injected failure"), qPrintable(error));
        // The first return line could be posted, as its stock row exists; the insert for the
        // second one fails. Both returnable quantities are back at their start, so the undoing
        // covers the line that had succeeded too.
        QCOMPARE(returnable(oil), Decimal(5));
        QCOMPARE(returnable(bad), Decimal(2));
        QCOMPARE(stock(), normalised("P1,机油,主库,10,5"));
        QCOMPARE(unpostedLines("RT-001"), 2);
        QCOMPARE(PurchaseDocumentOps::state(doc), QString("1"));

        removeFailure();
        const PostingResult r = PurchaseDocumentOps::settle(doc, PurchaseFamily::returnOut(), head(), s, rules("JJRK"));
        QCOMPARE(r.linesPosted, 2);
        QCOMPARE(returnable(oil), Decimal(2));
        QCOMPARE(returnable(bad), Decimal(1));
        // 10 - 3 = 7 at (50 - 15) / 7 = 5. The second part had no stock row, so its return makes
        // one with -1 at the price of the line.
        QCOMPARE(stock(), normalised("P1,机油,主库,7,5;P2,坏件,主库,-1,1"));
        QCOMPARE(PurchaseDocumentOps::state(doc), QString("2"));
        QVERIFY_THROWS_EXCEPTION(DbError, PurchaseDocumentOps::settle(doc, PurchaseFamily::returnOut(), head(), s,
                                                                      rules("JJRK")));
        QCOMPARE(returnable(oil), Decimal(2));
        QCOMPARE(stock(), normalised("P1,机油,主库,7,5;P2,坏件,主库,-1,1"));
    }

    // Sent for approval, a return moves neither stock nor returnable quantities.
    void returnForApprovalMovesNothing()
    {
        addLines("RK-001", "P1,机油,主库,5,5");
        const qint64 oil = receivedLine("RK-001");
        addStock("P1,机油,主库,10,5");
        addHead("RT-001");
        addReturnLine("RT-001", oil, "主库", "3", "5");
        const auto doc = PurchaseDocumentRef::current("RT-001");
        PurchaseSettlement s;
        s.forApproval = true;
        PurchaseDocumentOps::settle(doc, PurchaseFamily::returnOut(), head(), s, rules("JJRK"));
        // The quantity is neither taken nor reserved while the return waits: all 5 can still be
        // returned elsewhere until it is posted.
        QCOMPARE(PurchaseDocumentOps::state(doc), QString("3"));
        QCOMPARE(returnable(oil), Decimal(5));
        QCOMPARE(stock(), normalised("P1,机油,主库,10,5"));
        QCOMPARE(unpostedLines("RT-001"), 1);
    }

    // Another shop holds a row of the same part in the same warehouse,
    // made before this shop's (so it has the lower id). Whatever this
    // shop posts never changes that row: receipts and returns match only
    // the shop's own rows (or make one), and a line naming the other
    // shop's row is refused with nothing moved.
    void anotherShopsRowStays_data()
    {
        QTest::addColumn<QString>("posting");
        QTest::addColumn<bool>("ownRow");
        QTest::addColumn<QString>("after"); // this shop's rows; empty: refused, nothing changed
        // (10 * 5 + 4 * 8) / 14 = 5.857, stored as 5.86.
        QTest::newRow("receipt into the own row") << "receipt" << true << "P1,机油,主库,14,5.86";
        QTest::newRow("receipt makes an own row") << "receipt" << false << "P1,机油,主库,4,8";
        QTest::newRow("purchase return from the own row") << "return" << true << "P1,机油,主库,7,5";
        QTest::newRow("purchase return makes an own row") << "return" << false << "P1,机油,主库,-3,5";
        QTest::newRow("sales return into the matching own row") << "salesReturn" << true << "P1,机油,主库,12,5";
        QTest::newRow("sales return makes an own row") << "salesReturn" << false << "P1,机油,主库,2,5";
        // The line was sold from the other shop's row and asks to go back there. The goods then
        // get a new row in this shop, beside its existing one and not added to it.
        QTest::newRow("sales return to a sold row of the other shop") << "salesReturnSoldRow" << true
                                                                      << "P1,机油,主库,10,5;P1,机油,主库,2,5";
        QTest::newRow("sale out of the other shop's row") << "sale" << true << "";
        QTest::newRow("repair issue out of the other shop's row") << "repairIssue" << true << "";
        QTest::newRow("repair line deleted back into the other shop's row") << "repairLineDeleted" << true << "";
        QTest::newRow("sales line deleted back into the other shop's row") << "salesLineDeleted" << true << "";
    }
    void anotherShopsRowStays()
    {
        QFETCH(QString, posting);
        QFETCH(bool, ownRow);
        QFETCH(QString, after);
        // init() does not empty these two tables, and the fixed numbers used below would otherwise
        // find lines of an earlier data row.
        for (const char *table : {"XSGL002", "WXGL003"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        const QString other = QStringLiteral("P1,机油,主库,10,5");
        // Made first to get the lower id. A match that forgot the shop would pick this row and be
        // caught by the comparison at the end.
        const qint64 otherRow = addStockOf(kOtherShop, other);
        if (ownRow)
            addStockOf(kShop, QStringLiteral("P1,机油,主库,10,5"));
        const QString ownBefore = stockOf(kShop);

        bool posted = false;
        const auto run = [&] {
            try {
                // The test lines are inserted in the same transaction as the posting, so a refusal
                // removes them along with anything it had moved.
                Transaction tx;
                if (posting == "receipt") {
                    addHead("RK-001");
                    addLines("RK-001", "P1,机油,主库,4,8");
                    QCOMPARE(StockPosting::postReceipt(ReceiptPostingRequest{kShop, "RK-001", Decimal(17), CostingMode::MovingAverage,
                                                                             StockMatchRule::fromParameter(kAll)})
                                 .linesPosted,
                             1);
                } else if (posting == "return") {
                    addLines("RK-001", "P1,机油,主库,5,5");
                    // Marks the received line as posted, since addLines() leaves it open; the
                    // return line added next is then the one still to be posted.
                    Sql::exec("UPDATE JHGL002 SET rk_bs = '1'");
                    addHead("RT-001");
                    addReturnLine("RT-001", receivedLine("RK-001"), "主库", "3", "5");
                    QCOMPARE(StockPosting::postReturn(ReturnPostingRequest{kShop, "RT-001", Decimal(17), CostingMode::MovingAverage,
                                                                           StockMatchRule::fromParameter(kAll)})
                                 .linesPosted,
                             1);
                } else if (posting == "salesReturn" || posting == "salesReturnSoldRow") {
                    // Sold out of the other shop's row (a line that should not
                    // exist) or out of a row that is gone; given back to the
                    // store (kind "1": by the match) or to the sold row ("0").
                    const qint64 sold = addSoldLine(posting == "salesReturnSoldRow" ? otherRow : 0);
                    Sql::exec("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, glth_id, ywdh_bj, ck_dd, ck_bs, ck, ck_y_th, pjbm, pjmc,"
                              " sl, jhdj, xsdj, rk_bs) SELECT 'TH-1', SOFT_ZFDMC, glkc_id, id, ywdh, ?, '0', '主库', '主库', pjbm, pjmc,"
                              " 2, 5, 9, '0' FROM XSGL002 WHERE id = ?",
                              {posting == "salesReturn" ? QStringLiteral("1") : QStringLiteral("0"), sold});
                    SalesReturnPostingRequest r;
                    r.shop = kShop;
                    r.number = QStringLiteral("TH-1");
                    r.taxRate = Decimal(13);
                    r.rule = StockMatchRule::fromParameter(kAll);
                    QCOMPARE(StockPosting::postSalesReturn(r).linesPosted, 1);
                } else if (posting == "sale") {
                    // sl_1 0 and rk_bs '0' describe a line still to be issued. The two deletion
                    // cases further down start from 2 and '1', a line whose goods have left the
                    // stock and are to come back.
                    Sql::exec("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, ck_dd, pjbm, pjmc, ck, sl, sl_1, rk_bs)"
                              " VALUES ('XS-2', ?, ?, '0', 'P1', '机油', '主库', 2, 0, '0')",
                              {kShop, otherRow});
                    StockPosting::postSalesIssue(SalesIssueRequest{kShop, "XS-2", Decimal(17)});
                } else if (posting == "repairIssue") {
                    Sql::exec("INSERT INTO WXGL003 (ywdh, SOFT_ZFDMC, glkc_id, dd_bs, pjbm, pjmc, ck, sl, sl_1, rk_bs)"
                              " VALUES ('WX-1', ?, ?, '0', 'P1', '机油', '主库', 2, 0, '0')",
                              {kShop, otherRow});
                    StockPosting::postRepairIssue(RepairIssueRequest{kShop, "WX-1", "2024-03-15"});
                } else if (posting == "repairLineDeleted") {
                    Sql::exec("INSERT INTO WXGL003 (ywdh, SOFT_ZFDMC, glkc_id, dd_bs, pjbm, pjmc, ck, sl, sl_1, rk_bs)"
                              " VALUES ('WX-1', ?, ?, '0', 'P1', '机油', '主库', 2, 2, '1')",
                              {kShop, otherRow});
                    StockPosting::returnRepairLines(kShop, "WX-1", 0);
                } else if (posting == "salesLineDeleted") {
                    Sql::exec("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, ck_dd, pjbm, pjmc, ck, sl, sl_1, rk_bs)"
                              " VALUES ('XS-2', ?, ?, '0', 'P1', '机油', '主库', 2, 2, '1')",
                              {kShop, otherRow});
                    StockPosting::returnSalesLines(kShop, "XS-2", 0);
                } else {
                    // Stops the run on a misspelt posting name. Otherwise the empty transaction
                    // would commit and count as posted.
                    qFatal("unknown posting");
                }
                tx.commit();
                // Set after the commit, so it stays false for a refusal at any earlier step.
                posted = true;
            } catch (const DbError &) {
            }
        };
        run();
        // A failed QCOMPARE inside the lambda leaves the lambda and not the test, so the test has
        // to ask for itself whether to go on.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(stockOf(kOtherShop), other);
        QCOMPARE(posted, !after.isEmpty());
        QCOMPARE(stockOf(kShop), after.isEmpty() ? ownBefore : normalised(after));
    }

    // Two workstations post at once: each posting takes the stock lock
    // first and reads the stock after it, so they follow one another. A
    // receipt of a part the shop does not stock yet makes its row while
    // the other workstation's receipt of the same part waits; that one then
    // finds the row and adds to it, its moving-average cost computed from
    // the quantity the first put there. Without the lock (PostgreSQL:
    // SQLite writers queue anyway) both would make a row.
    void stockLockOrdersWorkstations()
    {
        const Locator loc = *Locator::parse(m_db->locator());
        const PurchaseHead h = head();
        const LoginContextData login = LoginContext();
        // Settles a whole receipt on the named connection. The head and the login are taken from
        // the main thread beforehand, so the workers just read them.
        const auto settle = [&](const QString &number, const QString &conn) {
            PurchaseDocumentRef doc{kShop, number, login.OperatorCode, login.OperatorName, conn};
            PurchaseSettlement s;
            s.time = "10:00:00";
            PurchaseDocumentOps::settle(doc, PurchaseFamily::receipt(), h, s, PurchasePostingRules{CostingMode::MovingAverage, {}});
        };

        // Held open: the first receipt has made the row but not committed
        // when the second workstation posts; the second must wait for it.
        addHead("RK-A");
        addLines("RK-A", "N0,新件,主库,10,5");
        addHead("RK-B");
        addLines("RK-B", "N0,新件,主库,10,7");
        // Atomic because the main thread reads it while the second one may still be writing it.
        std::atomic<bool> secondDone = false;
        QString secondError;
        {
            Workstation first("ws_first", m_db->locator());
            Transaction tx(first.name());
            // Posted but not committed, so the first workstation holds the stock lock while the
            // second thread starts on the same new part.
            StockPosting::postReceipt(ReceiptPostingRequest{kShop, "RK-A", Decimal(17), CostingMode::MovingAverage, {}},
                                      first.name());
            std::thread second([&] {
                const QString name = QStringLiteral("ws_second");
                try {
                    QSqlDatabase db = Db::openRaw(name, loc);
                    settle(QStringLiteral("RK-B"), name);
                    db.close();
                } catch (const DbError &e) {
                    secondError = e.text();
                }
                QSqlDatabase::removeDatabase(name);
                secondDone = true;
            });
            // Gives the second workstation time to open its connection and reach the lock. Had it
            // not been made to wait, it could finish within this time and be noticed.
            QTest::qWait(700);
            const bool finishedEarly = secondDone;
            tx.commit();
            // The commit lets the second posting continue, and the join comes before the check on
            // purpose: QVERIFY2 returns from the test on failure, and destroying a thread that was
            // not joined ends the program.
            second.join();
            QVERIFY2(!finishedEarly, "the second posting did not wait for the first");
        }
        QVERIFY2(secondError.isEmpty(), qPrintable(secondError));
        // One row holds both receipts at (10 * 5 + 10 * 7) / 20 = 6, so the second posting read
        // what the first had committed.
        QCOMPARE(stock(), normalised("N0,新件,主库,20,6"));

        // Free running: both workstations receive a new part at once, many
        // rounds; each part ends in one row holding both receipts.
        Sql::exec("DELETE FROM KCGL001");
        constexpr int kRounds = 30;
        for (int r = 1; r <= kRounds; ++r)
            for (int t = 0; t < 2; ++t) {
                const QString n = QString("RK-%1-%2").arg(r).arg(t);
                addHead(n);
                // The round number goes into both the code and the name, so each round has a new
                // part that neither workstation finds in stock. The first brings 10 at 4, the
                // second 30 at 8.
                addLines(n, QString("N%1,新件%1,主库,%2,%3").arg(r).arg(t == 0 ? 10 : 30).arg(t == 0 ? 4 : 8));
            }
        const auto errors = RunOnWorkstations(m_db->locator(), 2, [&](int t, const QString &conn) {
            for (int r = 1; r <= kRounds; ++r)
                settle(QString("RK-%1-%2").arg(r).arg(t), conn);
        });
        for (const QString &e : errors)
            QVERIFY2(e.isEmpty(), qPrintable(e));
        // One row per round. If both workstations had looked before either had inserted, some part
        // would have two rows.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KCGL001").toInt(), kRounds);
        SqlQuery q;
        q.run("SELECT pjbm, sl, jhdj FROM KCGL001 ORDER BY id");
        while (q.next()) {
            QCOMPARE(q.dec(1), Decimal(40));
            // 10 at 4 and 30 at 8 in either order: (40 + 240) / 40 = 7.
            QCOMPARE(q.dec(2), Decimal(7));
        }
    }

    // The stocktake of this shop neither counts nor changes another
    // shop's row of the same part.
    void stocktakeOfOneShop()
    {
        const QString other = QStringLiteral("P1,机油,主库,10,5");
        addStockOf(kOtherShop, other);
        addStockOf(kShop, QStringLiteral("P1,机油,主库,10,5"));
        // These two tables are not emptied by init(), and the line below is looked up by the sheet
        // number alone.
        for (const char *table : {"KCGL004", "KCGL005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        Sql::exec("INSERT INTO KCGL004 (ywdh, SOFT_ZFDMC, rk_bs) VALUES ('PD-1', ?, '0')", {kShop});
        const StocktakeSheet sheet{kShop, QStringLiteral("PD-1"), QStringLiteral("2024-03-15"), QStringLiteral("店长"),
                                   QStringLiteral("小王"), QString()};
        // An empty search would take in the whole stock. The result of 1 shows that the sheet's
        // shop limits it, as two rows of the part exist.
        QCOMPARE(StocktakingOps::addFound(sheet, StocktakeSearch{}, {}), 1);
        const qint64 line = Sql::scalar("SELECT id FROM KCGL005 WHERE ywdh = 'PD-1'").toLongLong();
        StocktakeCompletion c;
        c.approver = QStringLiteral("店长");
        c.date = QStringLiteral("2024-03-15");
        // This asks for the counted quantities to be written to the stock, so the 7 typed for the
        // line replaces the 10 on hand. The cost of 5 is left as it was.
        c.updateStock = true;
        StocktakingOps::complete(sheet, {CountEdit{line, QStringLiteral("7"), QString()}}, c);
        QCOMPARE(stockOf(kOtherShop), other);
        QCOMPARE(stockOf(kShop), normalised("P1,机油,主库,7,5"));
    }
};

QTEST_MAIN(TestStockPosting)
#include "tst_stock_posting.moc"
