// The lists of the service screens as ServiceLists gives them: the card
// search (number range, plate, counted cards), the settled consumption
// lines (booked or not, dates, item names) and the tool books (the
// register, the outstanding lendings, the returned ones), each read back
// through a grid from a small set of rows of two shops.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/common/ShortCodes.h"
#include "core/data/Db.h"
#include "services/ServiceLists.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListModel.h"

#include <QTest>

using namespace TestSupport;
using namespace ServiceLists;

// QTest keeps column values in QVariant, so both types must be declared before addColumn and
// QFETCH use them. The macro has to stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(ServiceLists::CountedCards)
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

// Must differ from the shop code of the login, or the rows meant to be hidden would appear in the
// lists.
const QString kOther = QStringLiteral("OTHERSHOP");

// The values of `field` of the source's rows, in the order read.
QStringList read(const ListSource &source, const QString &field)
{
    // Going through a real grid runs the source's SQL and also tests its order, since the rows are
    // compared in the sequence the grid holds them.
    ListGrid grid;
    grid.open(source);
    QStringList out;
    for (int r = 0; r < grid.rowCount(); ++r)
        out << grid.listModel()->text(r, field);
    return out;
}

// The initials are computed with the same function the searches below use, so stored and typed
// initials agree without being spelled out.
void addCard(const QString &kh, const QString &kbs, const QString &cph)
{
    Sql::exec("INSERT INTO XCMR007 (kh, kbs, cph, cph_jm) VALUES (?, ?, ?, ?)", {kh, kbs, cph, PinyinInitials(cph)});
}

// The plate is built from the last character of the card number, so A003 gives 京A3 here although
// the card itself carries 沪C3. Searches by plate on the lines must use the line's own plate.
void addLine(const QString &tag, const QString &kh, const QString &rk, const QString &wx, const QString &day, const QString &item)
{
    Sql::exec("INSERT INTO XCMR010 (ywdh, kh, cph, rk_bs, wx_bs, ywrq, xmmc, xmmc_jm, SOFT_ZFDMC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {tag, kh, QStringLiteral("京A") + kh.right(1), rk, wx, day, item, PinyinInitials(item), LoginContext().ShopCode});
}

void addTool(const QString &bh, const QString &mc, const QString &shop)
{
    Sql::exec("INSERT INTO GJGL001 (bh, mc, mc_jm, SOFT_ZFDMC) VALUES (?, ?, ?, ?)", {bh, mc, PinyinInitials(mc), shop});
}

// Outstanding lendings (`ghbs` 0) get a return date as well, so a list of them has to go by `ghbs`
// and not by whether a date is present.
void addLending(const QString &bh, const QString &mc, const QString &ghbs, const QString &shop)
{
    Sql::exec("INSERT INTO GJGL002 (bh, mc, mc_jm, ghbs, ghrq, SOFT_ZFDMC) VALUES (?, ?, ?, ?, ?, ?)",
              {bh, mc, PinyinInitials(mc), ghbs, QStringLiteral("2024-03-10"), shop});
}

// Returns are a table of their own, separate from the `ghbs` mark on a lending. The fixed day is
// the one toolBooks() searches for.
void addReturn(const QString &bh, const QString &mc, const QString &shop)
{
    Sql::exec("INSERT INTO GJGL003 (bh, mc, mc_jm, ghrq, SOFT_ZFDMC) VALUES (?, ?, ?, ?, ?)",
              {bh, mc, PinyinInitials(mc), QStringLiteral("2024-03-10"), shop});
}

// Empty parts are skipped, so an empty text gives an empty list and not a list with one empty
// entry.
QStringList split(const char *text) { return QString::fromUtf8(text).split(QLatin1Char(','), Qt::SkipEmptyParts); }

} // namespace

class TestServiceLists : public QObject {
    Q_OBJECT
private slots:
    // The user must exist before the login, and the login must come before the rows, because
    // addLine() and the tools of this shop take their shop code from it.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", ""});
        loginAs("店长", "boss");
        // Added oldest first: the lists show the newest first.
        addCard("A001", "1", "京A1");
        addCard("A002", "0", "京B2");
        addCard("A003", "1", "沪C3");
        addCard("B001", "0", "京A9");
        addLine("L1", "A001", "1", "1", "2024-03-01", "洗车");
        addLine("L2", "A002", "1", "0", "2024-03-05", "打蜡");
        addLine("L3", "A001", "0", "0", "2024-03-06", "洗车"); // not settled
        addLine("L4", "A003", "1", "0", "2024-03-09 10:15:00", "洗车");
        const QString shop = LoginContext().ShopCode;
        addTool("T1", "扳手", shop);
        addTool("T2", "千斤顶", kOther);
        // The four lendings differ in one respect at a time: outstanding, returned, returned in
        // the other shop, and returned under another code with the same name.
        addLending("T1", "扳手", "0", shop);
        addLending("T1", "扳手", "1", shop);
        addLending("T1", "扳手", "1", kOther);
        addLending("T3", "扳手", "1", shop);
        addReturn("T1", "扳手", shop);
    }
    void cleanupTestCase() { m_db.reset(); }

    void cardSearch_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<CountedCards>("counted");
        QTest::addColumn<QStringList>("cards");
        const CountedCards all = CountedCards::All;
        QTest::newRow("everything") << "" << "" << "" << false << all << split("B001,A003,A002,A001");
        QTest::newRow("range, both ends in") << "A001" << "A002" << "" << false << all << split("A002,A001");
        // Card numbers compare as text: A003 lies between A002 and B, but B001 is greater than B
        // and stays out.
        QTest::newRow("range as text") << "A002" << "B" << "" << false << all << split("A003,A002");
        // One filled box, whichever it is, means exactly that card. It does not open a range, or
        // A002 and A001 would be listed as well.
        QTest::newRow("only the second box") << "" << "A003" << "" << false << all << split("A003");
        QTest::newRow("only the first box") << "A002" << "" << "" << false << all << split("A002");
        QTest::newRow("plate contained") << "" << "" << "京A" << false << all << split("B001,A001");
        QTest::newRow("plate initials") << "" << "" << PinyinInitials(QStringLiteral("京B")) << false << all << split("A002");
        // Exact compares the whole plate, so the part 京A, which found two cards above, finds none.
        QTest::newRow("plate exact, part") << "" << "" << "京A" << true << all << QStringList();
        QTest::newRow("plate exact, whole") << "" << "" << "京A1" << true << all << split("A001");
        QTest::newRow("counted") << "" << "" << "" << false << CountedCards::Counted << split("A003,A001");
        QTest::newRow("not counted") << "" << "" << "" << false << CountedCards::NotCounted << split("B001,A002");
        QTest::newRow("range and counted") << "A002" << "A003" << "" << false << CountedCards::Counted << split("A003");
    }
    void cardSearch()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, plate);
        QFETCH(bool, exact);
        QFETCH(CountedCards, counted);
        QFETCH(QStringList, cards);
        const CardFilter f{from, to, plate, exact};
        QCOMPARE(read(topUpCards(f, counted), QStringLiteral("kh")), cards);
        // historyCards() has no choice of counted cards, so it is compared only in the cases
        // without one. There it must give the same cards in the same order.
        if (counted == CountedCards::All)
            QCOMPARE(read(historyCards(f), QStringLiteral("kh")), cards);
    }

    void settledLines_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<std::optional<bool>>("accounted");
        QTest::addColumn<QStringList>("lines");
        // Left empty, it asks for booked and unbooked lines alike, a third state a plain bool
        // could not express.
        const std::optional<bool> any;
        QTest::newRow("every settled line") << "" << "" << QDate() << QDate() << any << split("L4,L2,L1");
        QTest::newRow("booked") << "" << "" << QDate() << QDate() << std::optional<bool>(true) << split("L1");
        QTest::newRow("not booked") << "" << "" << QDate() << QDate() << std::optional<bool>(false) << split("L4,L2");
        // A001 also has L3 with the same item, but that line is not settled and must not appear,
        // whatever the filter asks for.
        QTest::newRow("card") << "A001" << "" << QDate() << QDate() << any << split("L1");
        QTest::newRow("item initials") << "" << PinyinInitials(QStringLiteral("洗车")) << QDate() << QDate() << any << split("L4,L1");
        // The stamp 2024-03-09 10:15:00 must count as the last day. L1 of 1 March is before the
        // range, and L3 lies inside it but is unsettled.
        QTest::newRow("dates, a stamp on the last day")
            << "" << "" << QDate(2024, 3, 2) << QDate(2024, 3, 9) << any << split("L4,L2");
    }
    void settledLines()
    {
        QFETCH(QString, from);
        QFETCH(QString, item);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(std::optional<bool>, accounted);
        QFETCH(QStringList, lines);
        SettledLineFilter f;
        f.cards = {from, QString(), QString(), false};
        f.xmmc = item;
        // An invalid date in the table stands for "no limit", and the member is then left
        // untouched instead of receiving the invalid date.
        if (first.isValid())
            f.from = first;
        if (last.isValid())
            f.to = last;
        f.accounted = accounted;
        QCOMPARE(read(settledLineSearch(f), QStringLiteral("ywdh")), lines);
    }

    // The short forms leave out unsettled lines too: L3 is on card A001 and is missing from the
    // first list. The second goes by the plate stored on the line.
    void settledLinesOfCardAndPlate()
    {
        QCOMPARE(read(settledLinesOfCard(QStringLiteral("A001")), QStringLiteral("ywdh")), split("L1"));
        QCOMPARE(read(settledLinesOfPlate(QStringLiteral("京A3")), QStringLiteral("ywdh")), split("L4"));
    }

    void toolBooks()
    {
        // The register: the shop's tools only.
        QCOMPARE(read(toolBook(ToolBook::Register), QStringLiteral("bh")), split("T1"));
        // The lendings: the shop's outstanding ones only.
        QCOMPARE(read(toolBook(ToolBook::Lendings), QStringLiteral("ghbs")), split("0"));
        // The tool filter takes name, code and exact in that order. A part of the name is enough
        // when exact is false.
        QCOMPARE(read(tools(ToolBook::Lendings, {QStringLiteral("扳"), QString(), false}), QStringLiteral("ghbs")), split("0"));
        // T2 exists, but in the other shop, so even its exact code finds nothing.
        QCOMPARE(read(tools(ToolBook::Register, {QString(), QStringLiteral("T2"), true}), QStringLiteral("bh")), QStringList());
        // The returned lendings of one tool: same code and name, this shop.
        QCOMPARE(read(returnedLendings(QStringLiteral("T1"), QStringLiteral("扳手")), QStringLiteral("bh")), split("T1"));
        // T1 is still offered for lending although one of its lendings is outstanding.
        QCOMPARE(read(toolsToLend(PinyinInitials(QStringLiteral("扳手"))), QStringLiteral("bh")), split("T1"));
        // Both limits are the day of the return, so each end of the range has to be included for
        // T1 to appear.
        QCOMPARE(read(toolReturns({{QString(), QStringLiteral("T1"), true}, QDate(2024, 3, 10), QDate(2024, 3, 10)}), QStringLiteral("bh")),
                 split("T1"));
        // An empty tool filter and an open end leave the first date as the sole limit, and it lies
        // one day after the return.
        QCOMPARE(read(toolReturns({{}, QDate(2024, 3, 11), std::nullopt}), QStringLiteral("bh")), QStringList());
    }

private:
    // Keeps the database open across all slots; the rows added in initTestCase() last as long as
    // it does.
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestServiceLists)
#include "tst_service_lists.moc"
