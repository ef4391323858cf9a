// Card top-ups, beauty consumption, points and wash cards: every change of
// a card's money or uses goes through the card ledger's conditional
// updates, so two workstations never overdraw a card or lose a change, and
// a failure part-way writes nothing. Races run on a second connection.
#include "TestSupport.h"
#include "FailureInjection.h"

#include "core/common/LoginContext.h"
#include "core/data/DocumentNumbers.h"
#include "core/data/Transaction.h"
#include "services/CardLedger.h"
#include "services/ConsumptionOps.h"
#include "services/MemberCardOps.h"
#include "services/TopUpOps.h"
#include "services/WashCardOps.h"

#include <QTest>
#include <future>
#include <thread>

using namespace TestSupport;

namespace {

// Runs each test against one shared database whose card, wash and consumption rows are cleared
// beforehand, with the clock fixed at 10:00 on one day. The small helpers issue cards, reserve
// numbers and open lines through the service layer. The tests then settle, top up, wash or edit,
// and compare the returned outcome with the stored balances, uses and row counts. User, login and
// parameter are set up once for the whole run. The two race tests open a second named connection
// on a thread, which holds its transaction open while the main thread tries the same card.
const QDate kToday(2024, 6, 3);

Decimal dec(const QString &text) { return Decimal::fromString(text); }
// Table and condition are spliced into the SQL text, so they must be literals from this file;
// values are bound to the question marks in order. Both texts go into one arg() call, which fills
// the placeholders in a single pass and leaves a percent sign inside the condition alone.
int rows(const QString &table, const QString &where = QStringLiteral("1 = 1"), const QVariantList &values = {})
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), values).toInt();
}
// Reads the stored column directly instead of asking the ledger, so a ledger error can't hide
// behind its own answer.
Decimal balance(const QString &kh) { return Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT je FROM XCMR007 WHERE kh = ?"), {kh})); }
Decimal usesLeft(qint64 itemId) { return Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT cs FROM XCMR008 WHERE id = ?"), {itemId})); }

qint64 issue(const QString &kh, const QString &amount, bool counted = false)
{
    return TestSupport::issueCard(kh, amount, kToday, counted);
}

// Saves a catalogue item first, because the card's row needs that item's id, then attaches it to
// the card with the given number of uses. The returned id is that of the card's own row in
// XCMR008, which usesLeft(), spendUse() and settleCounted() work on, not that of the catalogue
// item.
qint64 cardItem(const QString &kh, const QString &name, const QString &uses)
{
    BeautyItem item;
    item.xmmc = name;
    item.je = dec("30");
    item.id = MemberCardOps::saveItem(item);
    CardItem row{0, kh, item.id, "B", name, "", dec("30"), dec(uses)};
    // addCardItem() fills in row.id, which starts as 0, so the row has to be a named variable that
    // can be read afterwards.
    MemberCardOps::addCardItem(row);
    return row.id;
}

// Takes a new document number, which leaves a reservation row with an empty xmmc in XCMR010. Tests
// that count real lines therefore filter on xmmc. A failure aborts the run through qFatal, since
// the QVERIFY macros return without a value and can't be used in a function that returns a string.
QString reserve()
{
    QString number;
    if (!ReserveDocumentNumber(DocumentNumbers::HeadTable::XCMR010, QStringLiteral("MR"), QStringLiteral("0"), number))
        qFatal("no number");
    return number;
}

// A consumption number with one open line of `amount`.
QString openConsumption(const QString &amount)
{
    const QString ywdh = reserve();
    ConsumptionOps::Line line;
    line.ywdh = ywdh;
    line.glid = 1;
    line.xmmc = QStringLiteral("洗车");
    line.je = dec(amount);
    ConsumptionOps::saveLine(line);
    return ywdh;
}

// Builds a card settlement whose charge is ss, independent of the sum of the open lines, so a test
// can charge an amount that differs from them.
ConsumptionOps::Settlement byCard(const QString &ywdh, const QString &kh, const QString &ss)
{
    ConsumptionOps::Settlement s;
    s.ywdh = ywdh;
    s.ywrq = kToday;
    s.kh = kh;
    s.cph = QStringLiteral("京A1");
    s.ss = dec(ss);
    s.byCard = true;
    return s;
}

} // namespace

// Qt Test finds the tests as private slots: initTestCase() runs once, then init() and cleanup()
// surround each test and each data row, and cleanupTestCase() comes last. A slot ending in _data
// supplies the rows for the test of the same name.
class TestCardLedger : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx990@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // The database outlives the single test, so rows left by one test or data row would upset
        // the exact counts in the next. Table names can't be bound as values, hence the fixed list
        // spliced into the statement.
        for (const char *t : {"XCMR001", "XCMR003", "XCMR004", "XCMR005", "XCMR006", "XCMR007", "XCMR008", "XCMR009", "XCMR010",
                              "XCMR011", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Pins the application clock to the same day as kToday, so dates taken from the clock and
        // dates passed in by the tests agree. cleanup() releases it even after a failed test.
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::clearFixed(); }

    // A balance equal to the charge (with cents) passes and leaves 0; one
    // cent more is refused and writes nothing.
    void chargeEqualToBalance()
    {
        issue("A1", "100.55");
        const QString first = openConsumption("100.55");
        QCOMPARE(int(ConsumptionOps::settle(byCard(first, "A1", "100.55"))), int(ConsumptionOps::SettleOutcome::Settled));
        QCOMPARE(balance("A1"), Decimal());
        // The line was opened without a card number; settling it sets both flags and writes the
        // card onto it.
        QCOMPARE(rows("XCMR010", "ywdh = ? AND rk_bs = '1' AND wx_bs = '1' AND kh = 'A1'", {first}), 1);
        // A successful settlement also removes the reservation row of its number.
        QCOMPARE(rows("XCMR010", "ywdh = ? AND xmmc = ''", {first}), 0);
        QCOMPARE(CardLedger::reconciledBalance("A1"), Decimal());

        issue("A2", "100.55");
        const QString second = openConsumption("100.56");
        QCOMPARE(int(ConsumptionOps::settle(byCard(second, "A2", "100.56"))), int(ConsumptionOps::SettleOutcome::Short));
        QCOMPARE(balance("A2"), dec("100.55"));
        QCOMPARE(rows("XCMR010", "ywdh = ? AND rk_bs = '0'", {second}), 2); // line and reservation stay
        // The single row comes from the first settlement; the refused one adds none.
        QCOMPARE(rows("XCMR011"), 1);
    }

    // The amount charged is the one shown (typed), rounded to cents, and
    // above 0; the lines keep their own amounts.
    void chargeIsTheAmountShown_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("left");
        // 100 less the typed 45.5 leaves 54.50, although the lines add up to 60.
        QTest::newRow("typed below the lines") << "45.5" << true << "54.50";
        // 10.005 becomes 10.01, and 100 less 10.01 leaves 89.99.
        QTest::newRow("rounded to cents") << "10.005" << true << "89.99";
        QTest::newRow("negative") << "-10" << false << "100.00";
        QTest::newRow("zero") << "0" << false << "100.00";
        // 0.004 is above 0 as typed but 0.00 once rounded, so the check for a positive charge must
        // look at the rounded amount.
        QTest::newRow("half a cent rounds to 0") << "0.004" << false << "100.00";
    }
    void chargeIsTheAmountShown()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, left);
        issue("T1", "100");
        const QString ywdh = openConsumption("60");
        if (accepted) {
            QCOMPARE(int(ConsumptionOps::settle(byCard(ywdh, "T1", typed))), int(ConsumptionOps::SettleOutcome::Settled));
            // Reads a single value, which works because the settled number has just its one line
            // left. That line still holds 60, whatever was charged.
            QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT je FROM XCMR010 WHERE ywdh = ?", {ywdh})), dec("60"));
        } else {
            QVERIFY_THROWS_EXCEPTION(DbError, ConsumptionOps::settle(byCard(ywdh, "T1", typed)));
            QCOMPARE(rows("XCMR010", "ywdh = ? AND rk_bs = '1'", {ywdh}), 0);
        }
        QCOMPARE(balance("T1").toString(2), left);
        QCOMPARE(balance("T1"), CardLedger::reconciledBalance("T1"));
    }

    // Two workstations charge 60 from a 100 card at once: one succeeds, the
    // other is refused, 40 are left and one charge is recorded.
    void twoWorkstationsChargeOneCard()
    {
        issue("R1", "100");
        const QString mine = openConsumption("60");
        const QString theirs = openConsumption("60");
        // Tells the main thread that the other workstation has charged the card but not yet
        // committed. Without this signal the two settlements might simply run one after the other.
        std::promise<void> charged;
        // Both outcome variables start with a value the final checks reject, so a settlement that
        // never stored its result can't pass.
        ConsumptionOps::SettleOutcome other = ConsumptionOps::SettleOutcome::NoLines;
        std::thread second([&] {
            Workstation ws("ledger_b", m_db->locator());
            // Declared after the workstation so that it is destroyed first, while its connection
            // still exists. Passing ws.name() to settle() sends the charge over the connection on
            // which this transaction is open.
            Transaction tx(ws.name());
            other = ConsumptionOps::settle(byCard(theirs, "R1", "60"), ws.name());
            charged.set_value();
            // Keeps the transaction open long enough for the main thread's settlement to start
            // against an uncommitted charge.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            tx.commit();
        });
        charged.get_future().wait();
        ConsumptionOps::SettleOutcome outcome = ConsumptionOps::SettleOutcome::Settled;
        // Destroying a thread that is still joinable ends the program, so an exception must join
        // it before travelling on. The comparisons wait until after the join for the same reason,
        // as a failing QCOMPARE returns at once.
        try {
            outcome = ConsumptionOps::settle(byCard(mine, "R1", "60"));
        } catch (...) {
            second.join();
            throw;
        }
        second.join();
        // The join above also makes it valid to read a variable the other thread wrote. The first
        // charge leaves 100 - 60 = 40, which no longer covers the second 60.
        QCOMPARE(int(other), int(ConsumptionOps::SettleOutcome::Settled));
        QCOMPARE(int(outcome), int(ConsumptionOps::SettleOutcome::Short));
        QCOMPARE(balance("R1"), dec("40"));
        QCOMPARE(rows("XCMR011", "kh = 'R1'"), 1);
        QCOMPARE(rows("XCMR010", "rk_bs = '1'"), 1);
    }

    // A counted card is never charged money; a value card never spends uses.
    void cardKindCheckedAtSettlement()
    {
        issue("C1", "100", true);
        const QString ywdh = openConsumption("10");
        // The balance of 100 would cover 10, so it is the card's kind that causes the refusal.
        QCOMPARE(int(ConsumptionOps::settle(byCard(ywdh, "C1", "10"))), int(ConsumptionOps::SettleOutcome::CountedCard));
        QCOMPARE(balance("C1"), dec("100"));
        // The ledger refuses the kind by itself too, so the rule holds for callers that bypass the
        // settlement.
        QCOMPARE(int(CardLedger::chargeMoney(CardLedger::find("C1")->id, dec("1"), "x")), int(CardLedger::ChargeOutcome::WrongKind));

        issue("V1", "100");
        const qint64 item = cardItem("V1", QStringLiteral("打蜡"), "3");
        // Three uses are left, so this refusal can't come from a lack of uses.
        QCOMPARE(int(CardLedger::spendUse(item)), int(CardLedger::SpendOutcome::WrongKind));
        ConsumptionOps::CountedSettlement s{reserve(), kToday, "V1", "京A1", {}, {item}};
        QCOMPARE(int(ConsumptionOps::settleCounted(s)), int(ConsumptionOps::CountedOutcome::NotCounted));
        QCOMPARE(usesLeft(item), dec("3"));
        QVERIFY_THROWS_EXCEPTION(DbError, CardLedger::topUpUses(item, dec("1")));
        QCOMPARE(usesLeft(item), dec("3"));
    }

    // Two workstations spend the last use of one item: one line, 0 uses.
    void twoWorkstationsSpendTheLastUse()
    {
        issue("L1", "0.01", true);
        const qint64 item = cardItem("L1", QStringLiteral("洗车"), "1");
        // Both numbers are reserved before the thread starts, which leaves the last use as the
        // thing the two sides compete for.
        const ConsumptionOps::CountedSettlement mine{reserve(), kToday, "L1", "京A1", {}, {item}};
        const ConsumptionOps::CountedSettlement theirs{reserve(), kToday, "L1", "京A1", {}, {item}};
        std::promise<void> spent;
        ConsumptionOps::CountedOutcome other = ConsumptionOps::CountedOutcome::NothingChosen;
        std::thread second([&] {
            Workstation ws("uses_b", m_db->locator());
            Transaction tx(ws.name());
            // The null pointer stands where a caller may pass a string to receive the name of the
            // item that failed.
            other = ConsumptionOps::settleCounted(theirs, nullptr, ws.name());
            spent.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            tx.commit();
        });
        spent.get_future().wait();
        ConsumptionOps::CountedOutcome outcome = ConsumptionOps::CountedOutcome::Settled;
        try {
            outcome = ConsumptionOps::settleCounted(mine);
        } catch (...) {
            second.join();
            throw;
        }
        second.join();
        QCOMPARE(int(other), int(ConsumptionOps::CountedOutcome::Settled));
        QCOMPARE(int(outcome), int(ConsumptionOps::CountedOutcome::NoUsesLeft));
        QCOMPARE(usesLeft(item), Decimal());
        // The condition skips reservation rows, so this counts written lines across both numbers.
        QCOMPARE(rows("XCMR010", "xmmc <> ''"), 1);
        QCOMPARE(balance("L1"), dec("0.01"));
    }

    // All or nothing: when the second chosen item has no use left, the
    // first keeps its use and no line is written.
    void failedSecondItemSpendsNothing()
    {
        issue("F1", "50", true);
        const qint64 first = cardItem("F1", QStringLiteral("洗车"), "2");
        const qint64 empty = cardItem("F1", QStringLiteral("打蜡"), "0");
        // The order matters: the item with uses stands before the empty one, so the refusal comes
        // after a good item and shows that its use is kept.
        const ConsumptionOps::CountedSettlement s{reserve(), kToday, "F1", "京A1", {}, {first, empty}};
        QString failed;
        QCOMPARE(int(ConsumptionOps::settleCounted(s, &failed)), int(ConsumptionOps::CountedOutcome::NoUsesLeft));
        QCOMPARE(failed, QString("打蜡"));
        QCOMPARE(usesLeft(first), dec("2"));
        QCOMPARE(rows("XCMR010", "xmmc <> ''"), 0);
        QCOMPARE(rows("XCMR010", "ywdh = ?", {s.ywdh}), 1); // the reservation stays

        // Settles again under the number that was just refused, which works because its
        // reservation is still there. The item goes from 2 uses to 1, and the line stores the card
        // item's id in glid.
        const ConsumptionOps::CountedSettlement ok{s.ywdh, kToday, "F1", "京A1", dec("0.8"), {first}};
        QCOMPARE(int(ConsumptionOps::settleCounted(ok)), int(ConsumptionOps::CountedOutcome::Settled));
        QCOMPARE(usesLeft(first), dec("1"));
        QCOMPARE(rows("XCMR010", "ywdh = ? AND rk_bs = '1' AND wx_bs = '1' AND glid = ?", {s.ywdh, first}), 1);
        QCOMPARE(rows("XCMR010", "ywdh = ? AND xmmc = ''", {s.ywdh}), 0);
        QCOMPARE(balance("F1"), dec("50")); // a counted consumption leaves the balance
    }

    // The batch top-up is one transaction: a failure on the last card
    // changes no card; a counted card in the list refuses the whole batch.
    void batchTopUpIsAllOrNothing()
    {
        // Elements of a braced list are evaluated from left to right, so B3 is issued last and is
        // also the last card of the batch.
        const QList<qint64> cards{issue("B1", "10"), issue("B2", "20"), issue("B3", "30")};
        {
            // Makes the insert of B3's top-up record fail, after B1 and B2 have had their turn.
            // The block ends the injection before the same batch is tried again below.
            FailureInjection failure(QStringLiteral("XCMR009"), QStringLiteral("INSERT"), QStringLiteral("NEW.kh = 'B3'"));
            QVERIFY_THROWS_EXCEPTION(DbError, TopUpOps::topUpAll(cards, dec("5")));
        }
        QCOMPARE(balance("B1"), dec("10"));
        QCOMPARE(balance("B2"), dec("20"));
        // Issuing a card writes no row here, so 0 means the records of the earlier cards were
        // undone together with their balances.
        QCOMPARE(rows("XCMR009"), 0);
        QCOMPARE(int(TopUpOps::topUpAll(cards, dec("5"))), int(TopUpOps::BatchOutcome::Done));
        QCOMPARE(balance("B3"), dec("35"));
        QCOMPARE(rows("XCMR009", "je = 5"), 3);

        QList<qint64> withCounted = cards;
        withCounted << issue("B4", "40", true);
        // The counted card is last in the list, yet B1 stays at 15: the whole batch is refused,
        // not just the cards from that point on.
        QCOMPARE(int(TopUpOps::topUpAll(withCounted, dec("5"))), int(TopUpOps::BatchOutcome::HoldsCountedCard));
        QCOMPARE(balance("B1"), dec("15"));
        QVERIFY_THROWS_EXCEPTION(DbError, TopUpOps::topUpAll(cards, Decimal()));
        QVERIFY_THROWS_EXCEPTION(DbError, TopUpOps::topUpAll(cards, dec("-1")));
        QCOMPARE(balance("B1"), dec("15"));
    }

    // Uses top-ups of counted cards write a row with a count and no amount.
    void usesTopUp()
    {
        issue("U1", "10", true);
        const qint64 item = cardItem("U1", QStringLiteral("洗车"), "1");
        CardLedger::topUpUses(item, dec("4"));
        QCOMPARE(usesLeft(item), dec("5"));
        // The amount is NULL and not 0, which tells a top-up of uses from one of money.
        QCOMPARE(rows("XCMR009", "kh = 'U1' AND cs = 4 AND je IS NULL"), 1);
        QVERIFY_THROWS_EXCEPTION(DbError, CardLedger::topUpUses(item, Decimal()));
    }

    // Deleting a top-up record or a consumption line gives nothing back,
    // and each deletion is logged with it.
    void deletionsChangeNoBalance()
    {
        const qint64 id = issue("D1", "100");
        CardLedger::topUpMoney(id, dec("20"));
        const QString ywdh = openConsumption("30");
        QCOMPARE(int(ConsumptionOps::settle(byCard(ywdh, "D1", "30"))), int(ConsumptionOps::SettleOutcome::Settled));
        // No condition is needed: init() emptied the table and this test made one top-up.
        QVERIFY(TopUpOps::removeRecord(Sql::scalar("SELECT id FROM XCMR009").toLongLong()));
        QVERIFY(ConsumptionOps::removeLine(Sql::scalar("SELECT id FROM XCMR010 WHERE ywdh = ?", {ywdh}).toLongLong()));
        // 100 + 20 - 30 = 90, and it stays 90 after both deletions. Taking back the top-up would
        // give 70, giving back the charge 120.
        QCOMPARE(balance("D1"), dec("90"));
        // Counted before removeCard(), so the number covers just the two deletions above.
        QCOMPARE(rows("SJWH005", "cz = '删除'"), 2);
        QVERIFY(TopUpOps::removeCard(id));
        QCOMPARE(rows("XCMR007"), 0);
    }

    // Points: the sum of zhje of every line of the card over the rule,
    // truncated, in exact decimals (REAL sums on SQLite would miss a step).
    void points_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("ruleAmount");
        QTest::addColumn<QString>("rulePoints");
        QTest::addColumn<QString>("points");
        QTest::newRow("no lines") << QStringList() << "100" << "5" << "0";
        // As binary floating-point numbers, 0.7 and three times 0.1 add up to slightly less than
        // 1, and truncation would then give 0 points instead of 1.
        QTest::newRow("tenths add up to one step") << QStringList{"0.7", "0.1", "0.1", "0.1"} << "1" << "1" << "1";
        // 1250 / 100 = 12.5, truncated to 12 steps of 5 points each, giving 60. Truncating after
        // the multiplication would give 62.
        QTest::newRow("example of the rule") << QStringList{"1000", "250"} << "100" << "5" << "60";
        QTest::newRow("below one step") << QStringList{"99.99"} << "100" << "5" << "0";
        // A rule amount of 0 can't be divided by, so it has to yield 0 points and not an error.
        QTest::newRow("rule amount 0") << QStringList{"500"} << "0" << "5" << "0";
    }
    void points()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, ruleAmount);
        QFETCH(QString, rulePoints);
        QFETCH(QString, points);
        issue("P1", "1");
        issue("P2", "1");
        MemberCardOps::saveRule(PointsRule{0, dec("1"), dec("1000")}); // older rule: never counts
        MemberCardOps::saveRule(PointsRule{0, dec(ruleAmount), dec(rulePoints)});
        for (const QString &amount : lines)
            Sql::exec("INSERT INTO XCMR010 (ywdh, kh, xmmc, je) VALUES ('MR-X', 'P1', '洗车', ?)", {amount});
        // P2 gets a line of its own, so a calculation that ran over all cards would fill its
        // points and fail the last check.
        Sql::exec("INSERT INTO XCMR010 (ywdh, kh, xmmc, je) VALUES ('MR-Y', 'P2', '洗车', 7)");
        ConsumptionOps::computePoints({"P1"});
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT jf FROM XCMR007 WHERE kh = 'P1'")), dec(points));
        QVERIFY(Sql::scalar("SELECT jf FROM XCMR007 WHERE kh = 'P2'").isNull()); // not asked for
    }

    // A wash on the expiry day passes; after it the card is refused and
    // nothing is written. Counted cards lose a wash, others the amount.
    void washExpiry_data()
    {
        QTest::addColumn<QDate>("expiry");
        QTest::addColumn<bool>("accepted");
        // The expiry day itself still counts as valid, so the comparison must refuse only dates
        // after it.
        QTest::newRow("expires today") << kToday << true;
        QTest::newRow("expired yesterday") << kToday.addDays(-1) << false;
        QTest::newRow("expires tomorrow") << kToday.addDays(1) << true;
    }
    void washExpiry()
    {
        QFETCH(QDate, expiry);
        QFETCH(bool, accepted);
        WashCard card;
        card.kh = QStringLiteral("W1");
        card.je = dec("50");
        card.fkrq = kToday.addYears(-1);
        card.yxqz = expiry;
        QCOMPARE(int(WashCardOps::issue(card)), int(WashCardOps::IssueOutcome::Issued));
        // The day is both stored in the wash and passed to wash() separately; here the two are the
        // same.
        const Wash w{"W1", "京B1", kToday, "", dec("20"), "", WashCardOps::find("W1")->id};
        const WashCardOps::WashOutcome outcome = WashCardOps::wash(w, kToday);
        QCOMPARE(int(outcome), int(accepted ? WashCardOps::WashOutcome::Done : WashCardOps::WashOutcome::Expired));
        // An accepted wash takes 20 from 50 and leaves 30; a refused one leaves 50.
        QCOMPARE(WashCardOps::find("W1")->je, dec(accepted ? "30" : "50"));
        QCOMPARE(rows("XCMR003"), accepted ? 1 : 0);
    }

    // Follows one counted card through its washes. It starts with 10 in money and 1 wash; the
    // first wash uses that up and the next is refused. The top-up then adds 5 and 2 washes, so the
    // card holds 15 and 2 washes, with zcs at 1 + 2 = 3.
    void washChecks()
    {
        WashCard counted;
        counted.kh = QStringLiteral("WC");
        counted.je = dec("10");
        counted.counted = true;
        counted.cs = dec("1");
        counted.fkrq = kToday;
        WashCardOps::issue(counted);
        const qint64 id = WashCardOps::find("WC")->id;
        QCOMPARE(int(WashCardOps::wash({"WC", "京C1", kToday, "打蜡", dec("5"), "", id}, kToday)), int(WashCardOps::WashOutcome::Done));
        const WashCard after = *WashCardOps::load(id);
        QCOMPARE(after.cs, Decimal());
        QCOMPARE(after.je, dec("10")); // a counted card loses a wash, not money
        QCOMPARE(int(WashCardOps::wash({"WC", "京C1", kToday, "", dec("5"), "", id}, kToday)),
                 int(WashCardOps::WashOutcome::NoWashesLeft));
        WashCardOps::topUp(id, dec("5"), dec("2"));
        QCOMPARE(WashCardOps::load(id)->cs, dec("2"));
        QCOMPARE(WashCardOps::load(id)->zcs, dec("3"));
        QCOMPARE(WashCardOps::load(id)->je, dec("15"));
        // Although a counted card loses no money, the price is still checked against its balance:
        // 15.01 is more than 15, so the wash is refused even with 2 washes left.
        QCOMPARE(int(WashCardOps::wash({"WC", "京C1", kToday, "", dec("15.01"), "", id}, kToday)), int(WashCardOps::WashOutcome::Short));
        QCOMPARE(WashCardOps::load(id)->cs, dec("2"));
        // A top-up needs an amount above 0 even when it adds washes.
        QVERIFY_THROWS_EXCEPTION(DbError, WashCardOps::topUp(id, Decimal(), dec("1")));
        // One wash and one top-up went through; the refused attempts left no record.
        QCOMPARE(rows("XCMR003"), 1);
        QCOMPARE(rows("XCMR004"), 1);

        WashCard second = counted;
        second.kh = QStringLiteral("WC");
        QCOMPARE(int(WashCardOps::issue(second)), int(WashCardOps::IssueOutcome::NumberTaken));
    }

    // An edit refuses a number held by another card, and writes balance and
    // washes only when changed and still as read.
    void washCardEdit()
    {
        WashCard a;
        a.kh = QStringLiteral("E1");
        a.je = dec("10");
        a.fkrq = kToday;
        WashCardOps::issue(a);
        a.kh = QStringLiteral("E2");
        WashCardOps::issue(a);
        // Keeps the card as the screen first saw it. edit() compares it with the edited copy to
        // find what the user changed, and with the stored row to find changes made elsewhere.
        WashCard read = *WashCardOps::find("E1");
        WashCard edited = read;
        edited.kh = QStringLiteral("E2");
        QCOMPARE(int(WashCardOps::edit(edited, read)), int(WashCardOps::EditOutcome::NumberTaken));
        edited.kh = QStringLiteral("E1");
        edited.xm = QStringLiteral("张三");
        // A wash elsewhere after the screen read the card: the unchanged
        // balance is not written back, so the wash stays charged.
        WashCardOps::wash({"E1", "京E1", kToday, "", dec("4"), "", read.id}, kToday);
        QCOMPARE(int(WashCardOps::edit(edited, read)), int(WashCardOps::EditOutcome::Saved));
        // 10 - 4 = 6. Writing back the 10 still held in the edited copy would have undone the
        // wash.
        QCOMPARE(WashCardOps::find("E1")->je, dec("6"));
        QCOMPARE(WashCardOps::find("E1")->xm, QString("张三"));
        // A changed balance over a stale read is refused and writes nothing.
        edited.je = dec("100");
        edited.xm = QStringLiteral("李四");
        // The user's change to 100 rests on a read balance of 10 while 6 is stored. The refusal
        // covers the whole edit, so the new name isn't saved either.
        QCOMPARE(int(WashCardOps::edit(edited, read)), int(WashCardOps::EditOutcome::ChangedElsewhere));
        QCOMPARE(WashCardOps::find("E1")->je, dec("6"));
        QCOMPARE(WashCardOps::find("E1")->xm, QString("张三"));
        // Reading again brings the comparison value to 6, so the same edit now matches the stored
        // row and goes through.
        read = *WashCardOps::find("E1");
        QCOMPARE(int(WashCardOps::edit(edited, read)), int(WashCardOps::EditOutcome::Saved));
        QCOMPARE(WashCardOps::find("E1")->je, dec("100"));
    }

private:
    // Held by pointer so that the database is created after initEnvironment() and dropped in
    // cleanupTestCase(). Its locator() lets the race threads open the same database.
    std::unique_ptr<FreshDatabase> m_db;
};

// Supplies main() for this test program. The moc file is included after the class because a class
// with Q_OBJECT defined in a source file needs its generated code in the same translation unit.
QTEST_MAIN(TestCardLedger)
#include "tst_card_ledger.moc"
