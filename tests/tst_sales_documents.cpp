// Sales document operations without screens: the head state table, closing
// with and without lines, the customer debt with returns counted negative
// and the credit limit, lines written together with their head, the guard
// against a head approved meanwhile, the give-back of posted lines on void
// and line delete, the refusal after posted returns, the returnable
// quantity of an edited line, and the stock and price checks.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "sales/SalesDocumentOps.h"
#include "sales/SalesFamily.h"
#include "sales/SalesPartSearch.h"

#include <QTest>

using namespace TestSupport;
using Action = SalesStates::Action;

namespace {

// The helpers store this shop code in SOFT_ZFDMC, while ref() passes just a document number, so
// the operations find these rows only as long as the shop they work for has the same code.
const QString kShop = QStringLiteral("MORVIX");
const QString kNumber = QStringLiteral("XS-20240315-001");

// The text has to be a valid number, because the parsed result is taken without a check.
Decimal dec(const QString &t) { return Decimal::parse(t).value(); }

SalesDocumentRef ref(const QString &number = kNumber) { return SalesDocumentRef::current(number); }

// state goes to rk_bs, total to zjje and received to yisje. The defaults leave the customer empty
// and both amounts at zero, so a customer or total found later must have been written by the
// operation under test.
void addHead(const QString &state, const QString &number = kNumber, const QString &customer = QString(),
             const QString &total = QStringLiteral("0"), const QString &received = QStringLiteral("0"))
{
    Sql::exec("INSERT INTO XSGL001 (ywdh, SOFT_ZFDMC, rk_bs, khmc, zjje, yisje) VALUES (?, ?, ?, ?, ?, ?)",
              {number, kShop, state, customer, total, received});
}

// Name, quantity and cost vary; the code, short name, unit, warehouse, place and price 9 are
// fixed, and addLineWritesLineAndHead() expects several of them copied into the line. The returned
// id is what a line keeps in glkc_id.
qint64 addStock(const QString &name, const QString &qty, const QString &cost = QStringLiteral("5"))
{
    return Sql::insertReturningId("INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, dw, ck, hw, sl, jhdj, xsdj, SOFT_ZFDMC)"
                                  " VALUES ('P1', ?, 'SCP', '个', '主库', 'A1', ?, ?, 9, ?) RETURNING id",
                                  {name, qty, cost, kShop});
}

// A line as written by an earlier sale: posted quantity sl_1, returnable sl_kt.
qint64 addLine(qint64 stockId, const QString &sl, const QString &sl1, const QString &slkt,
               const QString &number = kNumber)
{
    // The price is fixed at 10, so a line of 2 adds 20 to the document. rk_bs becomes "0" for a
    // posted quantity written exactly as "0" and "1" for other texts, so an unposted line must
    // pass "0" and not "0.0". The head's total is not touched here; it changes when an operation
    // saves the head. A stockId of 0 serves tests that do not look at stock.
    return Sql::insertReturningId("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, pjmc, sl, sl_yk, sl_kt, sl_1, xsdj, rk_bs)"
                                  " VALUES (?, ?, ?, '刹车片', ?, ?, ?, ?, 10, ?) RETURNING id",
                                  {number, kShop, stockId, sl, sl, slkt, sl1,
                                   sl1 == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1")});
}

// A deleted head reads as an empty text, which is how close() and voidGivesBack() recognise that
// the row is gone.
QString headState(const QString &number = kNumber)
{
    return Sql::scalar("SELECT rk_bs FROM XSGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ?", {kShop, number}).toString();
}
Decimal stockQty(qint64 id) { return Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE id = ?", {id})); }

// A head that passes the settlement checks: customer, payment method and invoice type are all
// filled. A refusal test can therefore spoil one field and know that the refusal comes from it.
SalesHead head()
{
    SalesHead h;
    h.ywrq = QStringLiteral("2024-03-15");
    h.khmc = QStringLiteral("王五");
    h.fkfs = QStringLiteral("现金");
    h.fkfs_bs = QStringLiteral("1");
    h.fplx = QStringLiteral("普通发票");
    h.zdy = QStringLiteral("店长");
    return h;
}

} // namespace

// The slots share one database, created once and emptied of documents, stock and log rows before
// each data row. A test may therefore count whole tables without filtering out what earlier tests
// left.
class TestSalesDocuments : public QObject {
    Q_OBJECT
private slots:
    // The order matters: the environment comes first, then the database, then the user, and
    // loginAs() needs that user to exist. The parameter set last stays for the whole run, since
    // init() does not clear it.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx112@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
    }
    // Releases the database after the last test, before the test object itself is destroyed.
    void cleanupTestCase() { m_db.reset(); }
    // Qt Test calls this before each data row, not once per function, so rows of one table cannot
    // influence each other. The customer table KHGL001 is not in the list; a test that counts
    // customers has to empty it itself.
    void init()
    {
        // A table name cannot be bound as a parameter, so it is put into the statement text; the
        // names come from the fixed list alone.
        for (const char *table : {"KCGL001", "XSGL001", "XSGL002", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }

    // state x action -> state
    void stateTable_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Each array is indexed by the old state. A line change reopens "2" and "4" to "1" but
        // leaves "3" waiting for approval, while parking keeps "2", "3" and "4". An empty text
        // means the action is not possible from there: approval works from "3" alone.
        const struct {
            Action a;
            const char *name;
            const char *to[5]; // from "0" .. "4"
        } rows[] = {
            {Action::LineChange, "line", {"1", "1", "1", "3", "1"}},
            {Action::Park, "park", {"1", "1", "2", "3", "4"}},
            {Action::Settle, "settle", {"2", "2", "2", "2", "2"}},
            {Action::SettleForApproval, "approval", {"3", "3", "3", "3", "3"}},
            {Action::Approve, "approve", {"", "", "", "4", ""}},
        };
        // Five actions times five states give 25 rows. The action travels as int because QFETCH
        // needs a type known to the meta-object system, and stateTable() casts it back.
        for (const auto &r : rows)
            for (int s = 0; s < 5; ++s)
                QTest::addRow("%s from %d", r.name, s) << int(r.a) << QString::number(s) << QString::fromLatin1(r.to[s]);
    }
    void stateTable()
    {
        QFETCH(int, action);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QCOMPARE(SalesStates::next(Action(action), from), to);
    }

    // The head save writes the table's state and the lines' total.
    void headSaveFollowsTable_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The expected state is taken from SalesStates::next() itself. These ten rows therefore
        // prove that saveHead() agrees with the table, while the table's content is pinned by
        // stateTable().
        for (int s = 0; s < 5; ++s) {
            const QString from = QString::number(s);
            QTest::addRow("line from %d", s) << int(Action::LineChange) << from << SalesStates::next(Action::LineChange, from);
            QTest::addRow("park from %d", s) << int(Action::Park) << from << SalesStates::next(Action::Park, from);
        }
    }
    void headSaveFollowsTable()
    {
        QFETCH(int, action);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // The stored state and the state handed to saveHead() are the same here, so the guard
        // against a meanwhile approved head stays quiet even for "4".
        addHead(from);
        addLine(0, "2", "0", "2");
        QCOMPARE(SalesDocumentOps::saveHead(ref(), head(), Action(action), from, QStringLiteral("10:00:00")), to);
        QCOMPARE(headState(), to);
        // The head was stored with total 0; the single line of 2 at price 10 makes it 20, so the
        // sum is taken from the lines.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zjje FROM XSGL001 WHERE ywdh = ?", {kNumber})), dec("20"));
        QCOMPARE(Sql::scalar("SELECT ywsj FROM XSGL001 WHERE ywdh = ?", {kNumber}).toString(), QStringLiteral("10:00:00"));
    }

    // A screen that saw "3" while the audit approved meanwhile is refused
    // and writes nothing.
    void approvedMeanwhileRefused()
    {
        // The stored state is "4" while the calls below claim to have seen "3"; this difference is
        // what the guard must notice.
        addHead("4");
        const qint64 stock = addStock("刹车片", "10");
        SalesLine l;
        l.stockRowId = stock;
        l.pjmc = QStringLiteral("刹车片");
        l.sl = dec("1");
        l.xsdj = dec("9");
        // The try block is used because the text of the exception is compared too. QFAIL is
        // reached only when the call returns without throwing.
        try {
            SalesDocumentOps::addLine(ref(), head(), l, QStringLiteral("3"));
            QFAIL("an approved head took a line");
        } catch (const DbError &e) {
            QCOMPARE(e.text(), SalesDocumentOps::approvedText());
        }
        // The table is counted as a whole, since a line written before the head check and not
        // rolled back would show up here under whatever number it got.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL002").toInt(), 0);
        QCOMPARE(headState(), QStringLiteral("4"));
        // Saving and voiding must apply the same guard as adding a line. The state is read again
        // afterwards, because a void that went through would have removed the head.
        QVERIFY_THROWS_EXCEPTION(DbError, SalesDocumentOps::saveHead(ref(), head(), Action::Park, "3"));
        QVERIFY_THROWS_EXCEPTION(DbError, SalesDocumentOps::voidDocument(ref(), SalesFamily::order(), "3"));
        QCOMPARE(headState(), QStringLiteral("4"));
    }

    // The first line copies the stock row's columns and takes the head from "0" to "1".
    void addLineWritesLineAndHead()
    {
        addHead("0");
        // The cost 6.5 differs from the helper's default, and the line below carries no cost, so a
        // jhdj of 6.5 can have come only from this stock row.
        const qint64 stock = addStock("刹车片", "10", "6.5");
        SalesLine l;
        l.stockRowId = stock;
        l.pjbm = QStringLiteral("P1");
        l.pjmc = QStringLiteral("刹车片");
        l.cx = QStringLiteral("捷达");
        l.sl = dec("3");
        l.xsdj = dec("9.5");
        // face and the _dd fields give the line a second name, quantity and price. Their sum is 3
        // x 12 = 36 and is expected in xsje_dd, apart from the line's own sum of 3 x 9.5 = 28.5.
        l.face = true;
        l.pjmc_dd = QStringLiteral("制动片");
        l.sl_dd = dec("3");
        l.xsdj_dd = dec("12");
        SalesHead h = head();
        h.taxRate = dec("17");
        QString state;
        qint64 id = 0;
        // An unexpected refusal is turned into a test failure that shows its text, which an
        // uncaught exception would not do as clearly.
        try {
            // The return value is the id of the new line, and the new head state comes back
            // through the last argument, so a caller can continue with it as the state it has
            // seen.
            id = SalesDocumentOps::addLine(ref(), h, l, QStringLiteral("0"), &state);
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.text()));
        }
        QCOMPARE(state, QStringLiteral("1"));
        QCOMPARE(headState(), QStringLiteral("1"));
        SqlQuery q;
        // A new line starts unposted with rk_bs "0", and both sl_yk and sl_kt begin at the full
        // quantity of 3. The tax rate in zzsl comes from the head, not from the line.
        q.run("SELECT glkc_id, dw, ck, hw, pjmc_jm, jhdj, sl_yk, sl_kt, zzsl, ck_dd, pjmc_dd, xsje_dd, rk_bs FROM XSGL002 WHERE id = ?",
              {id});
        QVERIFY(q.next());
        QCOMPARE(q.integer(0), stock);
        QCOMPARE(q.text(1), QStringLiteral("个"));
        QCOMPARE(q.text(2), QStringLiteral("主库"));
        QCOMPARE(q.text(3), QStringLiteral("A1"));
        QCOMPARE(q.text(4), QStringLiteral("SCP"));
        QCOMPARE(q.dec(5), dec("6.5"));
        QCOMPARE(q.dec(6), dec("3"));
        QCOMPARE(q.dec(7), dec("3"));
        QCOMPARE(q.dec(8), dec("17"));
        QCOMPARE(q.text(9), QStringLiteral("1"));
        QCOMPARE(q.text(10), QStringLiteral("制动片"));
        QCOMPARE(q.dec(11), dec("36"));
        QCOMPARE(q.text(12), QStringLiteral("0"));
        // The head's total uses the line's own price, 3 x 9.5 = 28.5. The second price set with
        // its 36 must not enter it.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zjje FROM XSGL001 WHERE ywdh = ?", {kNumber})), dec("28.5"));
        QCOMPARE(stockQty(stock), dec("10")); // stock moves at settlement only
    }

    // Closing: no lines and state "0" deletes the head; a head whose lines
    // were all deleted stays untouched; with lines the head is parked.
    void close_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("after"); // empty: the head is gone
        QTest::newRow("fresh, no lines") << "0" << 0 << "";
        QTest::newRow("lines all deleted") << "1" << 0 << "1";
        QTest::newRow("recalled done, lines all deleted") << "2" << 0 << "2";
        // With lines the result is the Park row of the state table: "0" becomes "1", and "1", "2"
        // and "4" stay as they are. Closing a settled or approved document therefore does not
        // reopen it.
        QTest::newRow("new with lines") << "0" << 2 << "1";
        QTest::newRow("parked with lines") << "1" << 1 << "1";
        QTest::newRow("settled with lines") << "2" << 1 << "2";
        QTest::newRow("approved with lines") << "4" << 1 << "4";
    }
    void close()
    {
        QFETCH(QString, from);
        QFETCH(int, lines);
        QFETCH(QString, after);
        addHead(from);
        for (int i = 0; i < lines; ++i)
            addLine(0, "1", "0", "1");
        SalesDocumentOps::closeDocument(ref(), head(), QStringLiteral("11:11:11"), from);
        QCOMPARE(headState(), after);
        // For most of these rows the state does not change, so it cannot show whether a save took
        // place. With lines, the closing time proves the save. Without lines, a customer that is
        // still empty proves that the 王五 from head() was not written.
        if (lines > 0)
            QCOMPARE(Sql::scalar("SELECT ywsj FROM XSGL001 WHERE ywdh = ?", {kNumber}).toString(), QStringLiteral("11:11:11"));
        else if (!after.isEmpty())
            QCOMPARE(Sql::scalar("SELECT khmc FROM XSGL001 WHERE ywdh = ?", {kNumber}).toString(), QString());
    }

    // The debt counts done documents that are not quotations; returns owe
    // the customer; equal to the limit passes, above refuses.
    void credit_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("withReturn");
        QTest::addColumn<QString>("debt");
        QTest::addColumn<bool>("refused");
        // The open amount is 150 - 50 = 100. A limit of 100 passes and 99.99 refuses, so the
        // comparison is strictly greater. With 未启用 even a limit of 10 is ignored.
        QTest::newRow("equal passes") << "100" << "己启用" << false << "100" << false;
        QTest::newRow("above refuses") << "99.99" << "己启用" << false << "100" << true;
        QTest::newRow("limit off") << "10" << "未启用" << false << "100" << false;
        // The unpaid return of 30 is subtracted, 100 - 30 = 70. A limit of 70 is then just enough
        // and 69 is one too low.
        QTest::newRow("unpaid return lowers the debt") << "70" << "己启用" << true << "70" << false;
        QTest::newRow("still above after the return") << "69" << "己启用" << true << "70" << true;
    }
    void credit()
    {
        QFETCH(QString, limit);
        QFETCH(QString, flag);
        QFETCH(bool, withReturn);
        QFETCH(QString, debt);
        QFETCH(bool, refused);
        // Each head below tests one condition of the debt: the open remainder, the paid document,
        // the parked state, the quotation prefix BJ and another customer's name. An amount that
        // slips in shows in the sum, for example 600 instead of 100 if the parked head counted.
        addHead("2", "XS-1", "王五", "150", "50");   // owes 100
        addHead("4", "DB-1", "王五", "40", "40");    // paid
        addHead("1", "XS-2", "王五", "500");         // parked: not yet owed
        addHead("2", "BJ-1", "王五", "900");         // quotation
        addHead("2", "XS-3", "李四", "900");         // another customer
        if (withReturn)
            addHead("2", "TH-1", "王五", "30");      // unpaid return: owed to the customer
        // The debt is worked out without regard to the flag or the limit; those two matter in
        // creditRefused() alone, so the first comparison holds for each row even when the limit is
        // off.
        const Decimal d = SalesDocumentOps::customerDebt(kShop, QStringLiteral("王五"));
        QCOMPARE(d, dec(debt));
        QCOMPARE(SalesDocumentOps::creditRefused(d, flag, dec(limit)), refused);
    }

    // Void and line delete give back what was posted; after a posted
    // return both are refused and nothing moves.
    void voidGivesBack()
    {
        // Both lines point at the same stock row. The posted quantity of 3 goes back and the
        // unposted 2 does not, so the stock rises from 10 to 13; giving back the sold quantities
        // would make it 15.
        addHead("2");
        const qint64 s1 = addStock("刹车片", "10");
        addLine(s1, "3", "3", "3");
        addLine(s1, "2", "0", "2"); // not posted
        SalesDocumentOps::voidDocument(ref(), SalesFamily::order(), QStringLiteral("2"));
        QCOMPARE(stockQty(s1), dec("13"));
        QCOMPARE(headState(), QString());
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL002").toInt(), 0);
        // One log entry is expected for the void as a whole, although it removed two lines.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005 WHERE cz = '作废'").toInt(), 1);
    }
    void voidAfterReturnRefused()
    {
        addHead("2");
        const qint64 s1 = addStock("刹车片", "10");
        // Of the 5 sold and posted, 3 can still be returned, which matches the return of 2 stored
        // next.
        const qint64 sold = addLine(s1, "5", "5", "3"); // 2 returned
        addHead("2", "TH-1");
        // The return's line names the sold line through glth_id and is itself posted, with sl_1 at
        // 2 and rk_bs "1". This link is what makes the original sale refuse a void or a line
        // delete.
        Sql::exec("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, sl, sl_1, glth_id, rk_bs) VALUES ('TH-1', ?, ?, 2, 2, ?, '1')",
                  {kShop, s1, sold});
        try {
            SalesDocumentOps::voidDocument(ref(), SalesFamily::order(), QStringLiteral("2"));
            QFAIL("voided after a return");
        } catch (const DbError &e) {
            QCOMPARE(e.text(), SalesDocumentOps::returnedVoidText());
        }
        // Deleting the line on its own must be refused as well, and with its own text, since it
        // would give back the same posted quantity as a void.
        try {
            SalesDocumentOps::deleteLine(ref(), head(), sold, QStringLiteral("2"));
            QFAIL("deleted a returned line");
        } catch (const DbError &e) {
            QCOMPARE(e.text(), SalesDocumentOps::returnedDeleteText());
        }
        // The stock keeps the 10 it was created with; had the posted 5 been given back it would be
        // 15. The line count is limited to the sale's number because the return's line lies in the
        // same table.
        QCOMPARE(stockQty(s1), dec("10"));
        QCOMPARE(headState(), QStringLiteral("2"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL002 WHERE ywdh = ?", {kNumber}).toInt(), 1);
    }

    // A line delete gives back the line's posted quantity, logs, and saves
    // the head by the line-change rule.
    void deleteLineGivesBackAndSavesHead()
    {
        addHead("2");
        const qint64 s1 = addStock("刹车片", "10");
        const qint64 a = addLine(s1, "4", "4", "4");
        addLine(s1, "1", "1", "1");
        // The returned state is "1" because a line change reopens a settled document. The caller
        // needs this value as the seen state for its next call.
        QCOMPARE(SalesDocumentOps::deleteLine(ref(), head(), a, QStringLiteral("2")), QStringLiteral("1"));
        // The deleted line had 4 posted, so 10 + 4 = 14. The other line's posted 1 stays out of
        // stock, and with its price of 10 it makes up the new total.
        QCOMPARE(stockQty(s1), dec("14"));
        QCOMPARE(headState(), QStringLiteral("1"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zjje FROM XSGL001 WHERE ywdh = ?", {kNumber})), dec("10"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005 WHERE cz = '删除'").toInt(), 1);
    }

    // After 2 of 5 were returned the returnable quantity follows the edit.
    void editMovesReturnable_data()
    {
        QTest::addColumn<QString>("newQty");
        QTest::addColumn<QString>("returnable"); // empty: refused
        // The new returnable quantity is the new quantity less the 2 already returned: 5 - 2 = 3,
        // 7 - 2 = 5 and 2 - 2 = 0. A quantity of 1 would give -1 and is refused, so the returned
        // quantity is the lowest one allowed.
        QTest::newRow("same 5") << "5" << "3";
        QTest::newRow("up to 7") << "7" << "5";
        QTest::newRow("down to 2") << "2" << "0";
        QTest::newRow("below returned") << "1" << "";
    }
    void editMovesReturnable()
    {
        QFETCH(QString, newQty);
        QFETCH(QString, returnable);
        addHead("2");
        const qint64 s1 = addStock("刹车片", "10");
        const qint64 line = addLine(s1, "5", "5", "3");
        SalesLine l;
        l.sl = dec(newQty);
        l.xsdj = dec("10");
        if (returnable.isEmpty()) {
            try {
                SalesDocumentOps::editLine(ref(), head(), line, l, QStringLiteral("2"));
                QFAIL("edited below the returned quantity");
            } catch (const DbError &e) {
                QCOMPARE(e.text(), SalesDocumentOps::belowReturnedText());
            }
            // A refused edit must leave the document settled and the line at 5; a changed state
            // here would mean that the head was saved before the line was checked.
            QCOMPARE(headState(), QStringLiteral("2"));
            QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM XSGL002 WHERE id = ?", {line})), dec("5"));
            return;
        }
        // An accepted edit reopens the document from "2" to "1", even when the quantity is the
        // same as before.
        QCOMPARE(SalesDocumentOps::editLine(ref(), head(), line, l, QStringLiteral("2")), QStringLiteral("1"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl_kt FROM XSGL002 WHERE id = ?", {line})), dec(returnable));
        // sl_1 keeps what was really posted, 5, also after an edit to 7 or 2. Together with the
        // new quantity it tells the next posting how much still has to move, so the edit itself
        // must not overwrite it.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl_1 FROM XSGL002 WHERE id = ?", {line})), dec("5"));
        QCOMPARE(stockQty(s1), dec("10")); // the difference moves at the next posting
    }

    // The head save and the settlement refuse what the screen's head boxes
    // and the settlement dialog take, with their texts, whoever calls them:
    // a text longer than its box, an amount beyond the money limit. Nothing
    // is written when refused: the head keeps its state and values, the
    // stock stays, no customer is registered.
    void headOperationsCheckWhatTheScreenChecks_data()
    {
        QTest::addColumn<QString>("operation"); // park, settle
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        // The two texts lie on either side of the limit, 201 and 200 characters. The character
        // takes three bytes in UTF-8, so the accepted text is 600 bytes long and shows that
        // characters are counted, not bytes.
        const QString longText(201, QChar(0x738b));
        const QString fullText(200, QChar(0x738b));
        // The value 100000000000 used below is 0.0001 above this maximum. The discount row uses it
        // with a minus sign, so the limit holds in both directions.
        const QString limit = QStringLiteral("超出允许范围(最大99,999,999,999.9999)!");
        // The first text is both the column name and the key that the test looks up in its own
        // name list; the second is the caption shown in the refusal.
        const struct {
            const char *field, *caption;
        } texts[] = {{"khmc", "客户名称"}, {"khdm", "客户编码"}, {"lxr", "联系人"},     {"lxdh", "联系电话"}, {"fkfs", "付款方式"},
                     {"fplx", "发票类型"}, {"ywy", "业务员"},     {"bz", "备注"},       {"ysfs", "运输方式"}, {"bzfs", "包装方式"},
                     {"thyy", "退货原因"}};
        for (const auto &t : texts)
            QTest::addRow("park, long %s", t.field) << "park" << kNumber << t.field << longText
                                                    << QStringLiteral("[%1]不能超过200个字符!").arg(QString::fromUtf8(t.caption));
        // An empty refusal marks a row that must succeed; the test then reads the value back from
        // the column.
        QTest::newRow("park, full remark") << "park" << kNumber << "bz" << fullText << "";
        QTest::newRow("settle, long customer") << "settle" << kNumber << "khmc" << longText << "[客户名称]不能超过200个字符!";
        // Two blanks count as no customer, so the check has to look at the trimmed text.
        QTest::newRow("settle, no customer") << "settle" << kNumber << "khmc" << "  " << "[客户名称]不能为空!";
        QTest::newRow("settle, no payment method") << "settle" << kNumber << "fkfs" << "" << "[付款方式]不能为空!";
        QTest::newRow("settle, no invoice type") << "settle" << kNumber << "fplx" << "" << "[发票类型]不能为空!";
        QTest::newRow("return settle, no customer") << "settle" << "TH-20240315-001" << "khmc" << "" << "[客户名称]不能为空!";
        // A parked document may lack its customer, which settling refuses. This row keeps the
        // required-field check out of the plain save.
        QTest::newRow("park, no customer") << "park" << kNumber << "khmc" << "" << "";
        QTest::newRow("settle, total beyond") << "settle" << kNumber << "total" << "100000000000" << "[总金额]" + limit;
        QTest::newRow("settle, discount beyond") << "settle" << kNumber << "discount" << "-100000000000" << "[优惠]" + limit;
        QTest::newRow("settle, freight beyond") << "settle" << kNumber << "freight" << "100000000000" << "[运输费]" + limit;
        QTest::newRow("settle, received beyond") << "settle" << kNumber << "received" << "100000000000" << "[本次收款]" + limit;
        QTest::newRow("settle, write-off beyond") << "settle" << kNumber << "writeOff" << "100000000000" << "[核销金额]" + limit;
        // The same amount field is called 本次付款 on a return and 本次收款 on a sale, so the refusal
        // depends on the family passed to settle().
        QTest::newRow("return settle, paid beyond") << "settle" << "TH-20240315-001" << "received" << "100000000000"
                                                    << "[本次付款]" + limit;
        QTest::newRow("settle, full customer") << "settle" << kNumber << "khmc" << fullText << "";
    }
    void headOperationsCheckWhatTheScreenChecks()
    {
        QFETCH(QString, operation);
        QFETCH(QString, number);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        // The stored customer and total differ from nothing the line says: 2 at price 10 is the
        // same 20. A refused call must leave this exact row behind.
        addHead("1", number, "原客户", "20");
        addLine(addStock("刹车片", "10"), "2", "0", "2", number);
        // init() leaves this table alone, so it is emptied here; the customer count then starts at
        // zero and a customer registered by a refused settlement would show.
        Sql::exec("DELETE FROM KHGL001");
        // Head values, the stock sum and the number of customers are read as one row, so a single
        // comparison before and after covers all three tables.
        const auto stored = [&] {
            return rowsText("SELECT rk_bs, khmc, bz, zjje, yhje, yfyf, yisje, hxje, (SELECT SUM(sl) FROM KCGL001),"
                            " (SELECT COUNT(*) FROM KHGL001) FROM XSGL001 WHERE ywdh = ?",
                            {number});
        };
        const QString before = stored();
        SalesHead h = head();
        // This array and the names below are parallel: the position of a name selects the pointer.
        // A new field has to be added to both at the same place, and a field missing from the
        // names would give the index -1.
        QString *texts[] = {&h.khmc, &h.khdm, &h.lxr, &h.lxdh, &h.fkfs, &h.fplx, &h.ywy, &h.bz, &h.ysfs, &h.bzfs, &h.thyy};
        const QStringList names{"khmc", "khdm", "lxr", "lxdh", "fkfs", "fplx", "ywy", "bz", "ysfs", "bzfs", "thyy"};
        // A settlement that passes by itself, with a total equal to the line's sum and fully
        // received. The data row then replaces at most one of its amounts.
        SalesSettlement s;
        s.total = dec("20");
        s.received = dec("20");
        s.time = QStringLiteral("10:11:12");
        Decimal *amounts[] = {&s.total, &s.discount, &s.freight, &s.received, &s.writeOff};
        const QStringList amountNames{"total", "discount", "freight", "received", "writeOff"};
        if (amountNames.contains(field))
            *amounts[amountNames.indexOf(field)] = Decimal::fromString(value);
        else
            *texts[names.indexOf(field)] = value;
        // The family has to match the number's prefix, because the return rows expect the captions
        // and checks of a return.
        const SalesFamily &family = number.startsWith("TH") ? SalesFamily::returnIn() : SalesFamily::order();
        // The result is the text of the refusal, or empty when the call went through, so one
        // comparison serves both kinds of rows.
        const QString refused = refusalOf([&] {
            if (operation == QLatin1String("park"))
                SalesDocumentOps::saveHead(ref(number), h, Action::Park, "1", QStringLiteral("10:00:00"));
            else
                SalesDocumentOps::settle(ref(number), family, h, s, "1");
        });
        QCOMPARE(refused, refusal);
        if (!refusal.isEmpty()) {
            QCOMPARE(stored(), before);
            return;
        }
        // The field name is used as a column name. This works because the accepted rows change bz
        // or khmc, which are real columns, while the rows with amount keys such as "writeOff" are
        // all refused and return above.
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT %1 FROM XSGL001 WHERE ywdh = ?").arg(field), {number}).toString(), value);
        QCOMPARE(headState(number), operation == QLatin1String("park") ? QString("1") : QString("2"));
    }

    // The stock and price checks by ckslsz and ckjgsz.
    void checks_data()
    {
        // Each row carries two independent cases: the first four columns feed the quantity check
        // and the last four the price check.
        QTest::addColumn<QString>("toIssue");
        QTest::addColumn<QString>("available");
        QTest::addColumn<QString>("ckslsz");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("ckjgsz");
        QTest::addColumn<int>("priceResult");
        QTest::newRow("equal stock, N") << "5" << "5" << "N" << int(LineCheck::Pass) << "5" << "5" << "N" << int(LineCheck::Pass);
        // 6 against 5 in stock and 4.99 against a cost of 5 are just over the line. "N" refuses,
        // while "Y" and an empty setting both ask, so a shop without the setting gets a question
        // and not a refusal.
        QTest::newRow("one more, N") << "6" << "5" << "N" << int(LineCheck::Refuse) << "4.99" << "5" << "N" << int(LineCheck::Refuse);
        QTest::newRow("one more, Y") << "6" << "5" << "Y" << int(LineCheck::Ask) << "4.99" << "5" << "Y" << int(LineCheck::Ask);
        QTest::newRow("one more, empty") << "6" << "5" << "" << int(LineCheck::Ask) << "4.99" << "5" << "" << int(LineCheck::Ask);
        // A negative quantity takes nothing from stock, so it passes even with 0 available and the
        // strict setting "N".
        QTest::newRow("negative passes") << "-2" << "0" << "N" << int(LineCheck::Pass) << "6" << "5" << "N" << int(LineCheck::Pass);
        // an issued line of 4 raised to 6 with 3 left in stock: 2 to issue
        QTest::newRow("issued line, rest fits") << "2" << "3" << "N" << int(LineCheck::Pass) << "5" << "5" << "N" << int(LineCheck::Pass);
    }
    void checks()
    {
        QFETCH(QString, toIssue);
        QFETCH(QString, available);
        QFETCH(QString, ckslsz);
        QFETCH(int, quantity);
        QFETCH(QString, price);
        QFETCH(QString, cost);
        QFETCH(QString, ckjgsz);
        QFETCH(int, priceResult);
        QCOMPARE(int(SalesDocumentOps::quantityCheck(dec(toIssue), dec(available), ckslsz)), quantity);
        QCOMPARE(int(SalesDocumentOps::priceCheck(dec(price), dec(cost), ckjgsz)), priceResult);
    }

    // The part search dialog's fields: a model matches as typed (no
    // wildcard), a code anywhere; the "+" split of the typing filter.
    void partSearch_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ckcxsz");
        QTest::addColumn<QStringList>("codes");
        // The typed "ca" finds the model CA, so case does not matter. CAB and CAX stay out,
        // although they contain it, because the dialog compares the whole model.
        QTest::newRow("model exact") << "dialog-cx" << "ca" << "" << QStringList{"A1"};
        QTest::newRow("code contains") << "dialog-pjbm" << "CA" << "" << QStringList{"B2CA", "CAX"};
        QTest::newRow("all empty") << "dialog-none" << "" << "" << QStringList{"A1", "B2CA", "CAX"};
        // The part before the plus is searched in the code and the part after it in the model.
        // "CA" fits the codes B2CA and CAX, but of their models CAB and CAX only the second
        // contains X.
        QTest::newRow("code plus model") << "code" << "CA+X" << "1" << QStringList{"CAX"};
        QTest::newRow("code without plus") << "code" << "CA" << "1" << QStringList{"B2CA", "CAX"};
        // SCP is the short name shared by the three parts, so the model part CAB alone decides the
        // result.
        QTest::newRow("name plus model") << "name" << "SCP+CAB" << "1" << QStringList{"B2CA"};
    }
    void partSearch()
    {
        QFETCH(QString, which);
        QFETCH(QString, typed);
        QFETCH(QString, ckcxsz);
        QFETCH(QStringList, codes);
        for (const auto &r : {QStringList{"A1", "CA"}, QStringList{"B2CA", "CAB"}, QStringList{"CAX", "CAX"}})
            Sql::exec("INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, cx, SOFT_ZFDMC) VALUES (?, '刹车片', 'SCP', ?, ?)",
                      {r[0], r[1], kShop});
        // A part of another shop with code and model CA. It would appear in the "model exact" and
        // "code contains" rows if the condition did not limit the shop.
        Sql::exec("INSERT INTO KCGL001 (pjbm, pjmc, cx, SOFT_ZFDMC) VALUES ('CA', '刹车片', 'CA', 'QITA')");
        StockTypingSettings s{SearchSettings{kShop, QString(), QString()}, ckcxsz};
        SqlCondition c;
        SalesPartSearch::Fields f;
        if (which == QLatin1String("dialog-cx"))
            f.cx = typed;
        else if (which == QLatin1String("dialog-pjbm"))
            f.pjbm = typed;
        // With "dialog-none" both fields stay empty, and the condition must then still be valid
        // SQL that lets through the shop's parts.
        if (which.startsWith(QLatin1String("dialog")))
            c = SalesPartSearch::dialog(f, kShop);
        else if (which == QLatin1String("code"))
            c = SalesPartSearch::byCode(typed, s);
        else
            c = SalesPartSearch::byName(typed, s);
        SqlQuery q;
        // The condition's text and its values belong together, since the values fill the
        // placeholders in order. The sort by code makes the result comparable with a fixed list.
        q.run(QStringLiteral("SELECT pjbm FROM KCGL001 WHERE ") + c.text() + QStringLiteral(" ORDER BY pjbm"), c.values());
        QStringList found;
        while (q.next())
            found << q.text(0);
        QCOMPARE(found, codes);
    }

private:
    // Held by pointer so that the database can be created after initEnvironment() has run and not
    // when the test object is constructed.
    std::unique_ptr<FreshDatabase> m_db;
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(TestSalesDocuments)
#include "tst_sales_documents.moc"
