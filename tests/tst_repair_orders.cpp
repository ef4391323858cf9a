// Repair orders without their screens: the claim split, the claim class as
// printed, the checklist items, the order sums over stored lines, and the
// rules for the head (park or delete by content, state changes that name
// the state they expect), checked in the database.
#include "TestSupport.h"

#include "repair/RepairOrder.h"
#include "repair/RepairOrderOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/data/Transaction.h"

#include <QMap>
#include <QSet>
#include <QTest>

using namespace TestSupport;
using namespace RepairOrder;

namespace {

// Checks repair order rules on two levels: claim shares and checklist labels as plain function
// calls, and totals, closing and state changes against rows stored in WXGL001 to WXGL005. The add
// helpers write those rows, taking their shares from the same ClaimSplit that has its own table of
// cases, and the RepairOrderOps calls then read or change them under the key of the logged-in
// shop. The database and login made in initTestCase serve the whole run, while init empties the
// five tables before each data row, so no case sees the rows of another.
const QString kShop = QStringLiteral("MORVIX");
// Rows of the shop "OTHER" are stored under this same number on purpose, so a statement that
// filters by number alone gives a wrong result in the tests below.
const QString kNumber = QStringLiteral("WX-20240315-001");

Decimal dec(const QString &text) { return Decimal::parse(text).value(); }

// The state goes into rk_bs, the column that closeHead and changeState are judged by; wx_bs is the
// same for all heads here.
void addHead(const QString &shop, const QString &ywdh, const QString &state)
{
    Sql::exec("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, SOFT_ZFDMC) VALUES (?, '1', ?, ?)", {ywdh, state, shop});
}

// "xz_bs|bzgs|bzdj|kddj|nbgs|nbdj|tcbl|splb", shares by the claim split of bzgs x bzdj.
void addLabour(const QString &shop, const QString &ywdh, const QString &fields)
{
    const QStringList f = fields.split('|');
    // The product goes in unrounded, and it uses bzdj, not kddj: "1|2|50|60|..." stores shares of
    // 2 x 50 = 100 although its face amount is 2 x 60 = 120.
    const ClaimShares s = ClaimSplit(f[7], dec(f[1]) * dec(f[2]));
    Sql::exec("INSERT INTO WXGL002 (ywdh, xz_bs, bzgs, bzdj, kddj, nbgs, nbdj, tcbl, splb, khjs, bxjs, sbjs, SOFT_ZFDMC) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {ywdh, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], s.khjs.toVariant(), s.bxjs.toVariant(),
               s.sbjs.toVariant(), shop});
}

// "dd_bs|sl|jhdj|xsdj|sl_dd|xsdj_dd|splb|splb_dd", shares of sl x xsdj and face shares of sl_dd x xsdj_dd.
void addPart(const QString &shop, const QString &ywdh, const QString &fields)
{
    // split keeps empty parts, so a text ending in "|" still yields f[7] as an empty class.
    // Without that last separator the index would be out of range.
    const QStringList f = fields.split('|');
    const ClaimShares s = ClaimSplit(f[6], dec(f[1]) * dec(f[3]));
    // An empty splb_dd gives three zero face shares, because ClaimSplit charges nobody for a class
    // it does not know.
    const ClaimShares d = ClaimSplit(f[7], dec(f[4]) * dec(f[5]));
    Sql::exec("INSERT INTO WXGL003 (ywdh, dd_bs, sl, jhdj, xsdj, sl_dd, xsdj_dd, splb, splb_dd, khjs, bxjs, sbjs, "
              "khjs_dd, bxjs_dd, sbjs_dd, SOFT_ZFDMC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {ywdh, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], s.khjs.toVariant(), s.bxjs.toVariant(),
               s.sbjs.toVariant(), d.khjs.toVariant(), d.bxjs.toVariant(), d.sbjs.toVariant(), shop});
}

// "je|splb"
void addFee(const QString &shop, const QString &ywdh, const QString &fields)
{
    const QStringList f = fields.split('|');
    const ClaimShares s = ClaimSplit(f[1], dec(f[0]));
    Sql::exec("INSERT INTO WXGL004 (ywdh, je, splb, khjs, bxjs, sbjs, SOFT_ZFDMC) VALUES (?, ?, ?, ?, ?, ?, ?)",
              {ywdh, f[0], f[1], s.khjs.toVariant(), s.bxjs.toVariant(), s.sbjs.toVariant(), shop});
}

void addChecklist(const QString &shop, const QString &ywdh, const QString &key)
{
    Sql::exec("INSERT INTO WXGL005 (ywdh, mc, scfj, SOFT_ZFDMC) VALUES (?, ?, '√', ?)", {ywdh, key, shop});
}

// Puts the sums under names so that an expectation can be written as text such as "LT=50 LN=40".
// The entries "total" and "face" come from methods of OrderTotals, so the way the sums combine is
// checked along with the sums.
QMap<QString, Decimal> symbols(const OrderTotals &t)
{
    return {{"LT", t.LT},   {"LN", t.LN},   {"LK", t.LK},   {"LB", t.LB},   {"LS", t.LS},   {"LC", t.LC},
            {"LF", t.LF},   {"LFK", t.LFK}, {"LFB", t.LFB}, {"LFS", t.LFS}, {"PC", t.PC},   {"PT", t.PT},
            {"PK", t.PK},   {"PB", t.PB},   {"PS", t.PS},   {"PF", t.PF},   {"PFK", t.PFK}, {"PFB", t.PFB},
            {"PFS", t.PFS}, {"FT", t.FT},   {"FK", t.FK},   {"FB", t.FB},   {"FS", t.FS},   {"total", t.total()},
            {"face", t.faceTotal()}};
}

int count(const QString &table, const QString &shop = kShop, const QString &ywdh = kNumber)
{
    // The table name is put into the text because an identifier cannot be bound as a parameter;
    // shop and number are bound in the order of the two question marks.
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SOFT_ZFDMC = ? AND ywdh = ?").arg(table), {shop, ywdh})
        .toInt();
}

// Gives an empty string when there is no such head, which the tests use to tell a deleted order
// from one that changed state.
QString state(const QString &shop = kShop, const QString &ywdh = kNumber)
{
    return RepairOrderOps::headState({shop, ywdh});
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot once for each row
// of its _data partner. initTestCase and cleanupTestCase frame the whole run; init comes before
// each of those calls.
class TestRepairOrders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The order matters: the database has to exist before the user is added, and the user
        // before the login. OrderKey::ofLogin later has to yield kShop, since the tests store
        // their rows under kShop and look them up by that key.
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx804@"});
        loginAs("店长", "boss");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // There is no shop filter, so the rows of "OTHER" go as well; left behind, they would add
        // to the counts of the next case.
        for (const char *t : {"WXGL001", "WXGL002", "WXGL003", "WXGL004", "WXGL005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    void claimSplit_data()
    {
        QTest::addColumn<QString>("splb");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("khjs");
        QTest::addColumn<QString>("bxjs");
        QTest::addColumn<QString>("sbjs");
        // Half of 10.01 is 5.005, which rounds to 5.01 for the insurer; the customer takes the
        // remaining 5.00.
        QTest::newRow("10.01 halved") << "保险客付对半" << "10.01" << "5.00" << "5.01" << "0";
        QTest::newRow("3 x 10.01 halved") << "保险客付对半" << "30.03" << "15.01" << "15.02" << "0";
        QTest::newRow("one cent halved") << "保险客付对半" << "0.01" << "0.00" << "0.01" << "0";
        // Rounding goes away from zero on this side too: -5.005 becomes -5.01 for the insurer and
        // leaves -5.00, the mirror image of the positive case.
        QTest::newRow("negative halved") << "保险客付对半" << "-10.01" << "-5.00" << "-5.01" << "0";
        // Half of 15.0225 is 7.51125, so both sides get 7.51. Together they make 15.02, the amount
        // rounded to cents, not the four-decimal product.
        QTest::newRow("1.5 h x 10.015 halved") << "保险客付对半" << "15.0225" << "7.51" << "7.51" << "0";
        QTest::newRow("customer") << "客付" << "10.01" << "10.01" << "0" << "0";
        QTest::newRow("customer, cents rounded") << "客付" << "15.0250" << "15.03" << "0" << "0";
        QTest::newRow("insurer") << "保险" << "10.01" << "0" << "10.01" << "0";
        QTest::newRow("warranty") << "三包" << "10.01" << "0" << "0" << "10.01";
        QTest::newRow("free") << "免费" << "10.01" << "0" << "0" << "0";
        // A class that is not known charges nobody; it does not fall back to the customer,
        // although PrintedClaimClass does fall back to the customer's text for an empty class.
        QTest::newRow("unknown class") << "赠送" << "10.01" << "0" << "0" << "0";
        QTest::newRow("empty class") << "" << "10.01" << "0" << "0" << "0";
        QTest::newRow("zero halved") << "保险客付对半" << "0" << "0" << "0" << "0";
        QTest::newRow("zero customer") << "客付" << "0" << "0" << "0" << "0";
    }
    void claimSplit()
    {
        QFETCH(QString, splb);
        QFETCH(QString, amount);
        QFETCH(QString, khjs);
        QFETCH(QString, bxjs);
        QFETCH(QString, sbjs);
        const ClaimShares s = ClaimSplit(splb, dec(amount));
        // The shares are compared one by one because a cent moved from one side to the other would
        // leave their sum unchanged.
        QCOMPARE(s.khjs, dec(khjs));
        QCOMPARE(s.bxjs, dec(bxjs));
        QCOMPARE(s.sbjs, dec(sbjs));
    }

    // A labour line is split by hours times price, not by its amount
    // rounded to cents: halving the rounded 10.01 of 1.5 h x 6.67 (10.005)
    // would hand the insurer the cent that the product gave the customer.
    void labourClaimSplit_data()
    {
        QTest::addColumn<QString>("splb");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("khjs");
        QTest::addColumn<QString>("bxjs");
        QTest::addColumn<QString>("sbjs");
        // 1.5 x 6.67 is 10.005, and its half 5.0025 rounds to 5.00 for the insurer. The customer
        // gets the rest of the rounded amount, 10.01 - 5.00 = 5.01, so here the odd cent falls on
        // the customer.
        QTest::newRow("half-cent product halved") << "保险客付对半" << "1.5" << "6.67" << "5.01" << "5.00" << "0";
        QTest::newRow("half-cent product, negative") << "保险客付对半" << "-1.5" << "6.67" << "-5.01" << "-5.00" << "0";
        // 1.5 x 10.01 is 15.015 and half of it 7.5075, which rounds to 7.51; the amount rounds to
        // 15.02, leaving 7.51 for the customer as well.
        QTest::newRow("above half a cent halved") << "保险客付对半" << "1.5" << "10.01" << "7.51" << "7.51" << "0";
        QTest::newRow("half-cent product, customer") << "客付" << "1.5" << "6.67" << "10.01" << "0" << "0";
        QTest::newRow("half-cent product, insurer") << "保险" << "1.5" << "6.67" << "0" << "10.01" << "0";
        QTest::newRow("half-cent product, warranty") << "三包" << "1.5" << "6.67" << "0" << "0" << "10.01";
        QTest::newRow("free") << "免费" << "1.5" << "6.67" << "0" << "0" << "0";
    }
    void labourClaimSplit()
    {
        QFETCH(QString, splb);
        QFETCH(QString, hours);
        QFETCH(QString, price);
        QFETCH(QString, khjs);
        QFETCH(QString, bxjs);
        QFETCH(QString, sbjs);
        const ClaimShares s = LabourClaimSplit(splb, dec(hours), dec(price));
        QCOMPARE(s.khjs, dec(khjs));
        QCOMPARE(s.bxjs, dec(bxjs));
        QCOMPARE(s.sbjs, dec(sbjs));
        // A free line has an amount of 10.01 but three zero shares, so the rule that the shares
        // add up to the amount does not hold for it.
        if (splb != QStringLiteral("免费"))
            QCOMPARE(s.khjs + s.bxjs + s.sbjs, LabourAmount(dec(hours), dec(price)));
    }

    // The halves of every cent amount add up to it, the insurer never
    // getting less than the customer.
    void halvesAlwaysAddUp()
    {
        // The step is odd, so the loop alternates between odd and even cents and meets both
        // amounts that halve evenly and amounts with a cent left over, on both sides of zero.
        for (qint64 cents = -2003; cents <= 2003; cents += 7) {
            // Decimal counts in units of a ten-thousandth, so a cent is 100 units: -2003 cents
            // become -200300 units, which is -20.03.
            const Decimal a = Decimal::fromUnits(cents * 100);
            const ClaimShares s = ClaimSplit(kClaimHalf, a);
            QCOMPARE(s.khjs + s.bxjs, a);
            QVERIFY(s.bxjs.rounded(2) == s.bxjs && s.khjs.rounded(2) == s.khjs);
            // The odd cent goes to the insurer with the sign of the amount: -20.03 splits into
            // -10.02 and -10.01, a difference of -100 units.
            QVERIFY((s.bxjs - s.khjs).units() == 0 || (s.bxjs - s.khjs).units() == (cents < 0 ? -100 : 100));
        }
    }

    void printedClaimClass_data()
    {
        QTest::addColumn<QString>("splb");
        QTest::addColumn<QString>("printed");
        QTest::newRow("insurer") << "保险" << "保险理赔";
        QTest::newRow("warranty") << "三包" << "三包索赔";
        QTest::newRow("half") << "保险客付对半" << "客付对半";
        QTest::newRow("customer") << "客付" << "客付";
        // The free class prints the same text as the customer class although its customer share is
        // zero, so the printed text says nothing about who is charged.
        QTest::newRow("free") << "免费" << "客付";
        QTest::newRow("empty") << "" << "客付";
    }
    // The C++ mapping and the SQL one a report section runs say the same.
    void printedClaimClass()
    {
        QFETCH(QString, splb);
        QFETCH(QString, printed);
        QCOMPARE(PrintedClaimClass(splb), printed);
        Sql::exec("INSERT INTO WXGL004 (ywdh, splb, SOFT_ZFDMC) VALUES (?, ?, ?)", {kNumber, splb, kShop});
        // PrintedClaimClassSql returns an SQL expression over the named column, which is placed in
        // the SELECT. Filtering by number alone is enough because init has emptied the table and
        // one row was inserted.
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT %1 FROM WXGL004 WHERE ywdh = ?").arg(PrintedClaimClassSql("splb")), {kNumber})
                     .toString(),
                 printed);
    }

    void checklistItems()
    {
        QSet<QString> labels;
        for (int i = 0; i < int(kChecklistItems.size()); ++i) {
            // The key has to follow the position, index 0 being "f1", so reordering or inserting
            // an item shifts the meaning of keys already stored.
            QCOMPARE(QString::fromLatin1(kChecklistItems[i].key), QStringLiteral("f%1").arg(i + 1));
            labels.insert(QString::fromUtf8(kChecklistItems[i].label));
        }
        // Counting the set catches a duplicated label too: 34 items with one label used twice
        // would give 33.
        QCOMPARE(labels.size(), 34);
        QCOMPARE(ChecklistLabel("f1"), QString("大灯"));
        QCOMPARE(ChecklistLabel("f16"), QString("门窗玻璃"));
        QCOMPARE(ChecklistLabel("f23"), QString("轴头亮盖"));
        QCOMPARE(ChecklistLabel("f34"), QString("右后商标"));
        QCOMPARE(ChecklistLabel("f35"), QString());
    }

    // Each row gives stored lines in the formats of the add helpers and the sums they must
    // produce. The first field of a labour or part line decides which sums it enters: the real
    // ones, the face ones or both.
    void orderTotals_data()
    {
        QTest::addColumn<QStringList>("labour");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QStringList>("fees");
        QTest::addColumn<QString>("expected"); // symbol=value; every symbol not named is 0
        QTest::addColumn<QString>("lines");     // labour/parts/fees

        QTest::newRow("no rows") << QStringList() << QStringList() << QStringList() << "" << "0/0/0";
        // With xz_bs "1" the line stays out of LT, LN and LC. Its face sum is 2 x 60 = 120 by
        // kddj, while LFK is the stored share of 2 x 50 = 100, so the two differ.
        QTest::newRow("fictitious labour only")
            << QStringList{"1|2|50|60|1|40|0.1|客付"} << QStringList() << QStringList()
            << "LF=120 LFK=100 face=120" << "1/0/0";
        // LN is nbgs x nbdj = 1 x 8, and LC applies tcbl to that: 0.1 x 8 = 0.8.
        QTest::newRow("real labour halved")
            << QStringList{"0|1|10.01|10.01|1|8|0.1|保险客付对半"} << QStringList() << QStringList()
            << "LT=10.01 LN=8 LK=5.00 LB=5.01 LC=0.8 LF=10.01 LFK=5.00 LFB=5.01 total=10.01 face=10.01" << "1/0/0";
        // The sums add the shares stored per line, 3 x 5.00 and 3 x 5.01. Splitting the total
        // 30.03 once would give 15.01 and 15.02 instead.
        QTest::newRow("3 x 10.01 halved")
            << QStringList{"0|1|10.01|10.01|0|0|0|保险客付对半", "0|1|10.01|10.01|0|0|0|保险客付对半",
                           "0|1|10.01|10.01|0|0|0|保险客付对半"}
            << QStringList() << QStringList()
            << "LT=30.03 LK=15.00 LB=15.03 LF=30.03 LFK=15.00 LFB=15.03 total=30.03 face=30.03" << "3/0/0";
        // Kind "1" has two sides: cost 2 x 30 and price 2 x 50 go to the real sums, while the face
        // sums take sl_dd x xsdj_dd = 1 x 120 with the class of splb_dd.
        QTest::newRow("replacement part dd_bs 1")
            << QStringList() << QStringList{"1|2|30|50|1|120|客付|保险"} << QStringList()
            << "PC=60 PT=100 PK=100 PF=120 PFB=120 total=100 face=120" << "0/1/0";
        // Kind "2" adds nothing to cost or price, and its face amount comes from sl x xsdj, not
        // from the _dd fields, which are zero here.
        QTest::newRow("face-only part dd_bs 2")
            << QStringList() << QStringList{"2|1|0|80|0|0|客付|"} << QStringList()
            << "PF=80 PFK=80 face=80" << "0/1/0";
        QTest::newRow("urgent part dd_bs 3")
            << QStringList() << QStringList{"3|1|20|35|0|0|三包|"} << QStringList()
            << "PC=20 PT=35 PS=35 PF=35 PFS=35 total=35 face=35" << "0/1/0";
        // The free fee of 5 is in FT but in no share, so FK + FB is 25.01 against FT 30.01.
        QTest::newRow("fees")
            << QStringList() << QStringList() << QStringList{"15|客付", "10.01|保险客付对半", "5|免费"}
            << "FT=30.01 FK=20.00 FB=5.01 total=30.01 face=30.01" << "0/0/3";
        // PF takes 1 x 18, 2 x 40, 3 x 5 and 2 x 20, which is 153. The total is 50 + 108 + 8 = 166
        // and the face total 100 + 153 + 8 = 261.
        QTest::newRow("everything")
            << QStringList{"0|2|25|30|2|20|0.1|客付", "1|1|40|40|0|0|0|保险"}
            << QStringList{"0|1|10|18|0|0|客付|", "1|1|30|50|2|40|保险|客付", "2|3|0|5|0|0|客付|",
                           "3|2|12.5|20|0|0|三包|"}
            << QStringList{"8|客付"}
            << "LT=50 LN=40 LK=50 LC=4 LF=100 LFK=50 LFB=40 "
               "PC=65 PT=108 PK=18 PB=50 PS=40 PF=153 PFK=113 PFS=40 "
               "FT=8 FK=8 total=166 face=261"
            << "2/4/1";
    }
    // The sums read the lines of the shop and number only: another shop's
    // order of the same number and another order of the shop add nothing.
    void orderTotals()
    {
        QFETCH(QStringList, labour);
        QFETCH(QStringList, parts);
        QFETCH(QStringList, fees);
        QFETCH(QString, expected);
        QFETCH(QString, lines);
        addHead(kShop, kNumber, kSaved);
        for (const QString &shop : {kShop, QStringLiteral("OTHER")}) {
            for (const QString &l : labour)
                addLabour(shop, kNumber, l);
            for (const QString &p : parts)
                addPart(shop, kNumber, p);
            for (const QString &f : fees)
                addFee(shop, kNumber, f);
        }
        addLabour(kShop, "WX-20240315-002", "0|9|99|99|9|99|0.5|客付");
        addPart(kShop, "WX-20240315-002", "0|9|99|99|0|0|客付|");
        addFee(kShop, "WX-20240315-002", "99|保险");

        const OrderTotals t = RepairOrderOps::loadTotals(OrderKey::ofLogin(kNumber));
        QMap<QString, Decimal> want;
        for (const QString &pair : expected.split(' ', Qt::SkipEmptyParts))
            want.insert(pair.section('=', 0, 0), dec(pair.section('=', 1)));
        const QMap<QString, Decimal> got = symbols(t);
        // The loop runs over the computed sums, not the expected ones, so a symbol that the row
        // does not name is compared with zero. A name in the expectation must match a key of
        // symbols() to be compared.
        for (auto it = got.cbegin(); it != got.cend(); ++it)
            QVERIFY2(it.value() == want.value(it.key()),
                     qPrintable(it.key() + ": " + it.value().toString() + " != " + want.value(it.key()).toString()));
        QCOMPARE(QStringLiteral("%1/%2/%3").arg(t.labourLines).arg(t.partLines).arg(t.feeLines), lines);
        // Any line counts, also one whose real total is zero, such as the fictitious labour line.
        QCOMPARE(t.hasLines(), lines != "0/0/0");
    }

    // Only a head in state "0" is parked or deleted, depending on whether it has content; the rows
    // in states "1" and "5" are kept even when empty.
    void closeHead_data()
    {
        QTest::addColumn<QString>("before");  // head state
        QTest::addColumn<QString>("content"); // labour, part, fee, checklist, typed, other-shop or none
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("after");   // state, empty when the head is gone

        using O = RepairOrderOps::CloseOutcome;
        QTest::newRow("reserved, empty") << "0" << "none" << int(O::Deleted) << "";
        QTest::newRow("reserved, labour line") << "0" << "labour" << int(O::Parked) << "1";
        QTest::newRow("reserved, part line") << "0" << "part" << int(O::Parked) << "1";
        QTest::newRow("reserved, fee line") << "0" << "fee" << int(O::Parked) << "1";
        // A checklist row has no amount, so content cannot be judged by the order totals alone.
        QTest::newRow("reserved, checklist row") << "0" << "checklist" << int(O::Parked) << "1";
        QTest::newRow("reserved, typed head fields") << "0" << "typed" << int(O::Parked) << "1";
        QTest::newRow("reserved, lines of another shop") << "0" << "other-shop" << int(O::Deleted) << "";
        QTest::newRow("saved, empty") << "1" << "none" << int(O::Kept) << "1";
        QTest::newRow("settled, empty") << "5" << "none" << int(O::Kept) << "5";
    }
    void closeHead()
    {
        QFETCH(QString, before);
        QFETCH(QString, content);
        QFETCH(int, outcome);
        QFETCH(QString, after);
        addHead(kShop, kNumber, before);
        // The other shop's order of the same number is never touched.
        addHead("OTHER", kNumber, kReserved);
        // This head is in the state that permits deletion, so a close that ignored the shop would
        // remove it or its checklist row.
        addChecklist("OTHER", kNumber, "f1");
        if (content == "labour")
            addLabour(kShop, kNumber, "0|1|10|10|0|0|0|客付");
        else if (content == "part")
            addPart(kShop, kNumber, "0|1|10|10|0|0|客付|");
        else if (content == "fee")
            addFee(kShop, kNumber, "10|客付");
        else if (content == "checklist")
            addChecklist(kShop, kNumber, "f3");
        else if (content == "other-shop")
            addLabour("OTHER", kNumber, "0|1|10|10|0|0|0|客付");

        // Typed head fields are not in the database at this point; the caller reports them through
        // the second argument, so the "typed" case stores nothing beyond the head.
        QCOMPARE(int(RepairOrderOps::closeHead(OrderKey::ofLogin(kNumber), content == "typed")), outcome);
        QCOMPARE(state(), after);
        QCOMPARE(state("OTHER"), kReserved);
        QCOMPARE(count("WXGL005", "OTHER"), 1);
        QCOMPARE(count("WXGL005"), content == "checklist" ? 1 : 0);
    }

    // A head that is gone is an error, not a silent success.
    void closeHeadWithoutHead()
    {
        // The spy has to exist before the action runs, because RunAction turns the exception into
        // a message and a false result.
        MessageSpy msgs;
        QVERIFY(!RunAction([] { RepairOrderOps::closeHead(OrderKey::ofLogin(kNumber), true); }));
        QCOMPARE(msgs.lastText(), OrderChangedElsewhere::messageFor(kNumber));
    }

    void changeState_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("changes");
        QTest::newRow("expected state") << "3" << QStringList{"3"} << true;
        QTest::newRow("one of several") << "1" << QStringList{"0", "1", "2", "3", "4"} << true;
        QTest::newRow("changed elsewhere") << "4" << QStringList{"3"} << false;
        QTest::newRow("settled elsewhere") << "5" << QStringList{"0", "1", "2", "3", "4"} << false;
        QTest::newRow("no head") << "" << QStringList{"3"} << false;
    }
    // A state change inside a posting: when the head is no longer in the
    // expected state the user is told and nothing of the posting stays.
    void changeState()
    {
        QFETCH(QString, before);
        QFETCH(QStringList, expected);
        QFETCH(bool, changes);
        if (!before.isEmpty())
            addHead(kShop, kNumber, before);
        // The other shop's head is in "3", a state that the expectations accept, so an update
        // without the shop filter would move it to "5".
        addHead("OTHER", kNumber, "3");
        addPart(kShop, kNumber, "0|2|10|15|0|0|客付|");

        MessageSpy msgs;
        const bool done = RunAction([] {
            Transaction tx;
            RepairOrderOps::changeState(OrderKey::ofLogin(kNumber), QStringList(), "9");
            tx.commit();
        });
        // An empty expectation matches no head at all.
        QVERIFY(!done);
        QCOMPARE(state(), before);

        const bool posted = RunAction([&] {
            Transaction tx;
            // The line is changed before the head is tested, so that a refusal has something to
            // undo. The exception skips commit, and the transaction then takes this update back.
            Sql::exec("UPDATE WXGL003 SET rk_bs = '1', sl_1 = sl WHERE SOFT_ZFDMC = ? AND ywdh = ?", {kShop, kNumber});
            RepairOrderOps::changeState(OrderKey::ofLogin(kNumber), expected, "5");
            tx.commit();
        });
        QCOMPARE(posted, changes);
        QCOMPARE(state(), changes ? QString("5") : before);
        // addPart does not set rk_bs, so "0" is the column's default and shows that the update was
        // rolled back.
        QCOMPARE(Sql::scalar("SELECT rk_bs FROM WXGL003 WHERE SOFT_ZFDMC = ? AND ywdh = ?", {kShop, kNumber}).toString(),
                 changes ? QString("1") : QString("0"));
        QCOMPARE(state("OTHER"), QString("3"));
        if (!changes)
            QCOMPARE(msgs.lastText(), OrderChangedElsewhere::messageFor(kNumber));
    }

    void requireHeadChanged()
    {
        // Takes the number of heads an update touched: exactly 1 passes silently, while 0 (none
        // matched) and 2 (more than one) both throw. No head is stored here, as the check rests on
        // the count.
        RepairOrderOps::requireHeadChanged(1, OrderKey::ofLogin(kNumber));
        QVERIFY_THROWS_EXCEPTION(OrderChangedElsewhere, RepairOrderOps::requireHeadChanged(0, OrderKey::ofLogin(kNumber)));
        QVERIFY_THROWS_EXCEPTION(OrderChangedElsewhere, RepairOrderOps::requireHeadChanged(2, OrderKey::ofLogin(kNumber)));
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

// Supplies main() for this test program. The .moc include below is needed because the Q_OBJECT
// class is declared in a source file, not in a header.
QTEST_MAIN(TestRepairOrders)
#include "tst_repair_orders.moc"
