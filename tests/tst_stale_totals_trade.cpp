// Sales and purchase settlements and the financial approval store totals
// they compute themselves, after the head lock, from the lines as they are.
// The dialog's figure only previews: when another desk added, changed or
// deleted a line after the dialog read the lines, the write is refused with
// "此单据己被其他工作站修改,请重新查询!" and nothing is written. Without a
// second desk the stored totals are the lines' sums, rounded to four places
// (a SQLite sum of REALs leaves binary noise otherwise).
#include "TestSupport.h"

#include "accounts/AuditOps.h"
#include "core/common/LoginContext.h"
#include "core/data/HeadLock.h"
#include "purchasing/PurchaseDocumentOps.h"
#include "sales/SalesDocumentOps.h"

#include <QSqlRecord>
#include <QTest>

using namespace TestSupport;

namespace {

// Must equal the shop of the logged-in user, which initTestCase checks. The fixtures insert
// documents and stock under this shop.
const QString kShop = QStringLiteral("MORVIX");
// The date of the stored heads and of the head structs. Path::Approve builds the same day as
// QDate(2024, 3, 15), so change both together.
const QString kDay = QStringLiteral("2024-03-15");

Decimal dec(const char *s) { return Decimal::fromString(QString::fromLatin1(s)); }

// The paths that store totals derived from lines.
enum class Path {
    SalesSettle,          // 结算 of a sales order, quotation, transfer
    SalesForApproval,     // 提交审核
    SalesResettle,        // a done order settled again
    PurchaseSettle,       // 结算 of a receipt or transfer in
    PurchaseForApproval,
    PurchaseOrderSettle,  // the purchase order's settlement
    Approve,              // the financial approval
};

// What the other desk does to the lines between the dialog's read and the write.
enum class Change { Add, Edit, Delete };

// One row of the test matrix. The prefix decides the tables and the document family; path and
// state must fit together, such as SalesResettle with a head in "2" and Approve with a head in
// "3".
struct PathCase {
    const char *name;
    Path path;
    const char *prefix;  // the document kind by its number
    const char *state;   // the head's state when the dialog reads it
};

// Both tests run over this table, the refusal test once for each Change. A new row needs a prefix
// that isSales sorts correctly, since any prefix it does not list is taken as a purchase document.
const PathCase kCases[] = {
    {"sales order settled", Path::SalesSettle, "XS", "1"},
    {"sales transfer settled", Path::SalesSettle, "DB", "1"},
    {"quotation settled", Path::SalesSettle, "BJ", "1"},
    {"sales order for approval", Path::SalesForApproval, "XS", "1"},
    {"sales return for approval", Path::SalesForApproval, "TH", "1"},
    {"sales order settled again", Path::SalesResettle, "XS", "2"},
    {"goods receipt settled", Path::PurchaseSettle, "RK", "1"},
    {"transfer in settled", Path::PurchaseSettle, "RD", "1"},
    {"goods receipt for approval", Path::PurchaseForApproval, "RK", "1"},
    {"supplier return for approval", Path::PurchaseForApproval, "RT", "1"},
    {"purchase order settled", Path::PurchaseOrderSettle, "DH", "1"},
    {"purchase receipt approved", Path::Approve, "RK", "3"},
    {"purchase order approved", Path::Approve, "DH", "3"},
    {"sales order approved", Path::Approve, "XS", "3"},
    {"quotation approved", Path::Approve, "BJ", "3"},
    {"sales transfer approved", Path::Approve, "DB", "3"},
};

// Wrapped in QByteArray because == on two const char pointers would compare addresses, not text.
bool isSales(const PathCase &c) { return QByteArray(c.prefix) == "XS" || QByteArray(c.prefix) == "DB"
                                         || QByteArray(c.prefix) == "BJ" || QByteArray(c.prefix) == "TH"; }

// ofNumber expects a document number rather than a bare prefix, so a dummy "-1" is appended: "XS"
// is looked up as "XS-1". The result is dereferenced at once, so the prefix must be one that
// ofNumber knows.
const SalesFamily &salesFamily(const QString &prefix)
{
    return *SalesFamily::ofNumber(prefix + QStringLiteral("-1"));
}

// Repeats the customer, payment, invoice type and tax rate that addDocument stores in the head, so
// that apart from the lines the dialog and the database agree.
SalesHead salesHead()
{
    SalesHead h;
    h.ywrq = kDay;
    h.khmc = QStringLiteral("李四");
    h.fkfs = QStringLiteral("现金");
    h.fkfs_bs = QStringLiteral("1");
    h.fplx = QStringLiteral("增值税发票");
    h.taxRate = dec("17");
    h.zdy = QStringLiteral("店长");
    return h;
}

// The purchase counterpart, again matching the head from addDocument. The tax rate is left at its
// default.
PurchaseHead purchaseHead()
{
    PurchaseHead h;
    h.ywrq = kDay;
    h.gysmc = QStringLiteral("远方配件");
    h.fkfs = QStringLiteral("现金");
    h.fkfs_bs = QStringLiteral("1");
    h.fplx = QStringLiteral("普通发票");
    h.zdy = QStringLiteral("店长");
    return h;
}

// Every row of the tables a settlement or approval may touch, as text.
QString snapshot()
{
    // The refusal test compares this text before and after the write, so a table missing from the
    // list could change unnoticed. Add any table that a settlement or approval starts to write.
    return TestSupport::tablesText({"XSGL001", "XSGL002", "JHGL001", "JHGL002", "KCGL001", "KCGL005",
                                   "KHGL001", "KHGL002"});
}

// Inserts 100 pieces and returns the new row id, which sales lines store as text in glkc_id. It
// takes no connection, so the row goes in through the default one even when changeLines acts for
// the other desk.
qint64 addStock(const char *code)
{
    return Sql::insertReturningId("INSERT INTO KCGL001 (pjbm, pjmc, ck, hw, sl, jhdj, xsdj, SOFT_ZFDMC)"
                                  " VALUES (?, ?, '配件库', 'A1', 100, 5, 9, ?) RETURNING id",
                                  {QString::fromLatin1(code), QString::fromLatin1(code) + QStringLiteral("名"), kShop});
}

// A document of the kind in the state, with three lines whose amounts add
// up to binary noise as REALs (79.9 + 79.9 + 78.9); on sales documents the
// second line prints face values (ck_dd "1").
QString addDocument(const PathCase &c, const QString &conn = Db::kConn)
{
    // The number is fixed for each prefix, for example "XS-00001", so tests rely on init()
    // emptying the tables between rows.
    const QString n = QString::fromLatin1(c.prefix) + QStringLiteral("-00001");
    if (isSales(c)) {
        Sql::exec("INSERT INTO XSGL001 (ywdh, SOFT_ZFDMC, wx_bs, rk_bs, ywrq, khmc, fkfs, fkfs_bs, fplx, sl)"
                  " VALUES (?, ?, '0', ?, ?, '李四', '现金', '1', '增值税发票', 17)",
                  {n, kShop, QString::fromLatin1(c.state), kDay}, conn);
        // Sales amounts are 1 × 79.9, 2 × 39.95 and 3 × 26.3, so zjje should be 238.7. With the
        // face value 1 × 80.15 for the second line, zjje_dd should be 238.95, and the cost 50.3 +
        // 40.2 + 32.1 gives jhje 122.6. The three totals differ, so a mix-up between columns
        // shows.
        const struct { const char *sl, *xsdj, *jhdj, *ckdd, *sldd, *xsdjdd; } lines[] = {
            {"1", "79.9", "50.3", "0", "0", "0"}, {"2", "39.95", "20.1", "1", "1", "80.15"}, {"3", "26.3", "10.7", "0", "0", "0"}};
        for (const auto &l : lines)
            Sql::exec("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, ck_dd, pjbm, pjmc, ck, hw, sl, sl_yk, sl_kt, jhdj, xsdj,"
                      " sl_dd, xsdj_dd, zzsl) VALUES (?, ?, ?, ?, 'P1', 'P1名', '配件库', 'A1', ?, ?, ?, ?, ?, ?, ?, 17)",
                      {n, kShop, QString::number(addStock("P1")), QString::fromLatin1(l.ckdd), dec(l.sl).toVariant(),
                       dec(l.sl).toVariant(), dec(l.sl).toVariant(), dec(l.jhdj).toVariant(), dec(l.xsdj).toVariant(),
                       dec(l.sldd).toVariant(), dec(l.xsdjdd).toVariant()},
                      conn);
    } else {
        Sql::exec("INSERT INTO JHGL001 (ywdh, SOFT_ZFDMC, wx_bs, rk_bs, ywrq, gysmc, fkfs, fkfs_bs, fplx, sl)"
                  " VALUES (?, ?, '0', ?, ?, '远方配件', '现金', '1', '普通发票', 0)",
                  {n, kShop, QString::fromLatin1(c.state), kDay}, conn);
        // Of the purchase kinds, just the supplier return starts with a P2 stock row; the others
        // begin with KCGL001 empty.
        if (QByteArray(c.prefix) == "RT")
            addStock("P2");
        // The same quantities and prices as on the sales side, here as purchase prices, so zjje
        // should again be 238.7.
        const struct { const char *sl, *jhdj; } lines[] = {{"1", "79.9"}, {"2", "39.95"}, {"3", "26.3"}};
        for (const auto &l : lines)
            Sql::exec("INSERT INTO JHGL002 (ywdh, SOFT_ZFDMC, pjbm, pjmc, ck, hw, sl, jhdj, xsdj)"
                      " VALUES (?, ?, 'P2', 'P2名', '配件库', 'A1', ?, ?, 99)",
                      {n, kShop, dec(l.sl).toVariant(), dec(l.jhdj).toVariant()}, conn);
    }
    return n;
}

QString lineTable(const PathCase &c) { return isSales(c) ? QStringLiteral("XSGL002") : QStringLiteral("JHGL002"); }

// What the dialog reads and shows: the sum of the listed lines' amounts.
Decimal shownTotal(const PathCase &c, const QString &n)
{
    // Added up as Decimals row by row instead of with SQL SUM, so the figure passed to the write
    // carries no REAL noise of its own.
    Decimal sum;
    SqlQuery q;
    q.run(QStringLiteral("SELECT %1 FROM %2 WHERE SOFT_ZFDMC = ? AND ywdh = ? ORDER BY id")
              .arg(isSales(c) ? QStringLiteral("xsje") : QStringLiteral("jhje"), lineTable(c)),
          {kShop, n});
    while (q.next())
        sum += q.dec(0);
    return sum;
}

// The other desk's change, on its own connection.
void changeLines(const PathCase &c, const QString &n, Change change, const QString &conn)
{
    const QString table = lineTable(c);
    // The lowest id is the first line inserted by addDocument, with quantity 1 and price 79.9.
    // Edit and Delete work on it; Add ignores it.
    const QVariant first = Sql::scalar(QStringLiteral("SELECT MIN(id) FROM %1 WHERE ywdh = ?").arg(table), {n}, conn);
    switch (change) {
    case Change::Add:
        if (isSales(c))
            Sql::exec("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, ck_dd, pjbm, pjmc, ck, hw, sl, sl_yk, sl_kt, jhdj, xsdj)"
                      " VALUES (?, ?, ?, '0', 'P9', 'P9名', '配件库', 'A1', 1, 1, 1, 3, 12)",
                      {n, kShop, QString::number(addStock("P9"))}, conn);
        else
            Sql::exec("INSERT INTO JHGL002 (ywdh, SOFT_ZFDMC, pjbm, pjmc, ck, hw, sl, jhdj, xsdj)"
                      " VALUES (?, ?, 'P9', 'P9名', '配件库', 'A1', 1, 12, 20)",
                      {n, kShop}, conn);
        break;
    case Change::Edit:
        // Only the quantity is updated. The amount columns are set by none of the statements here,
        // so the test relies on the table to derive xsje and jhje from quantity and price.
        Sql::exec(QStringLiteral("UPDATE %1 SET sl = sl + 1 WHERE id = ?").arg(table), {first}, conn);
        break;
    case Change::Delete:
        Sql::exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), {first}, conn);
        break;
    }
}

// The write with the figure the dialog showed.
void write(const PathCase &c, const QString &n, const Decimal &shown)
{
    const LoginContextData &login = LoginContext();
    switch (c.path) {
    case Path::SalesSettle:
    case Path::SalesForApproval:
    case Path::SalesResettle: {
        // The three sales paths share settle. They differ in forApproval and in the head state
        // passed last, which is the state the dialog read: "2" when settling again, otherwise "1".
        SalesSettlement s;
        s.total = shown;
        s.forApproval = c.path == Path::SalesForApproval;
        s.time = QStringLiteral("10:00:00");
        SalesDocumentOps::settle(SalesDocumentRef::current(n), salesFamily(QString::fromLatin1(c.prefix)), salesHead(), s,
                                 QString::fromLatin1(c.state));
        break;
    }
    case Path::PurchaseSettle:
    case Path::PurchaseForApproval: {
        // The family comes from the full number here, and the posting rules are read anew from the
        // parameters for each write.
        PurchaseSettlement s;
        s.shownTotal = shown;
        s.forApproval = c.path == Path::PurchaseForApproval;
        s.time = QStringLiteral("10:00:00");
        PurchaseDocumentOps::settle(PurchaseDocumentRef::current(n), *PurchaseFamily::ofNumber(n), purchaseHead(), s,
                                    PurchasePostingRules::fromParameters());
        break;
    }
    case Path::PurchaseOrderSettle: {
        // A purchase order has its own settlement call, which takes neither a family nor posting
        // rules.
        OrderSettlement s;
        s.shownTotal = shown;
        s.time = QStringLiteral("10:00:00");
        PurchaseDocumentOps::settleOrder(PurchaseDocumentRef::current(n), purchaseHead(), s);
        break;
    }
    case Path::Approve: {
        const AuditRequest r{isSales(c) ? AuditSide::Sales : AuditSide::Purchase, n, login.OperatorName, QDate(2024, 3, 15),
                             QString(), shown};
        // approve can report a failure through its outcome as well as by throwing. Turning that
        // outcome into a DbError stops the totals test from passing silently, and its different
        // text keeps the refusal test from mistaking it for the stale-lines message.
        if (AuditOps::approve(r).outcome != AuditResult::Outcome::Approved)
            throw DbError(QStringLiteral("not approved"));
        break;
    }
    }
}

// The stored totals against an independent sum of the lines, each also
// stored without binary noise.
void verifyTotals(const PathCase &c, const QString &n)
{
    const bool sales = isSales(c);
    const QString head = sales ? QStringLiteral("XSGL001") : QStringLiteral("JHGL001");
    // Rounded to four places because SQLite sums the REALs, so the expected value gets the same
    // precision as the stored one.
    const auto sum = [&](const QString &expr) {
        return Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT SUM(%1) FROM %2 WHERE ywdh = ?").arg(expr, lineTable(c)), {n}))
            .rounded(4);
    };
    const auto stored = [&](const char *column) {
        return Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ywdh = ?").arg(QLatin1String(column), head), {n}));
    };
    // The comparison runs inside SQLite on the raw REAL: 238.7 equals its own ROUND, while a value
    // such as 238.70000000000002 does not. A missing head or a NULL total counts 0 and fails too.
    const auto exact = [&](const char *column) {
        return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ywdh = ? AND %2 = ROUND(%2, 4)").arg(head, QLatin1String(column)),
                           {n})
                   .toInt()
               == 1;
    };
    QCOMPARE(stored("zjje"), sum(sales ? QStringLiteral("xsje") : QStringLiteral("jhje")));
    QVERIFY(exact("zjje"));
    if (!sales)
        return;
    // For returns zjje_dd is expected to equal the plain sales sum, even though the second line
    // has ck_dd "1": 238.7 instead of 238.95.
    const bool faceValues = QByteArray(c.prefix) != "TH";
    QCOMPARE(stored("zjje_dd"), sum(faceValues ? QStringLiteral("CASE WHEN ck_dd = '1' THEN xsje_dd ELSE xsje END")
                                               : QStringLiteral("xsje")));
    QVERIFY(exact("zjje_dd"));
    // The cost total is not checked for quotations.
    if (QByteArray(c.prefix) != "BJ") {
        QCOMPARE(stored("jhje"), sum(QStringLiteral("jhje")));
        QVERIFY(exact("jhje"));
    }
}

} // namespace

class TestStaleTotalsTrade : public QObject {
    Q_OBJECT
    std::unique_ptr<FreshDatabase> m_db;

    // Runs before each data row through init(), because addDocument reuses the same number and a
    // leftover document or stock row would distort the sums.
    static void clearTables()
    {
        for (const char *t : {"XSGL001", "XSGL002", "JHGL001", "JHGL002", "KCGL001", "KCGL005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

private slots:
    // The order matters: the database must exist before the user is added, and the user before the
    // login. The shop check comes last because it reads the login context.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx1@"});
        loginAs("店长", "boss");
        QVERIFY(LoginContext().ShopCode == kShop);
    }
    void cleanupTestCase() { m_db.reset(); }
    void init() { clearTables(); }

    void lineChangedElsewhereIsRefused_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("change");
        // Indexed by the value cast to Change in the test, so the order must follow the enum: Add,
        // Edit, Delete.
        const char *changes[] = {"add", "edit", "delete"};
        // Gives 16 cases × 3 changes = 48 rows. The case travels as an index because PathCase is
        // not registered as a type for test data.
        for (int i = 0; i < int(std::size(kCases)); ++i)
            for (int ch = 0; ch < 3; ++ch)
                QTest::addRow("%s, line %s", kCases[i].name, changes[ch]) << i << ch;
    }
    void lineChangedElsewhereIsRefused()
    {
        QFETCH(int, index);
        QFETCH(int, change);
        const PathCase &c = kCases[index];
        const QString n = addDocument(c);
        // Read before the other desk acts; this order is what makes the figure stale.
        const Decimal shown = shownTotal(c, n);
        {
            // The second desk lives just for this block, so its change is complete before the
            // snapshot and the write below.
            Workstation other(QStringLiteral("other_desk"), m_db->locator());
            changeLines(c, n, Change(change), other.name());
            if (c.path == Path::SalesResettle) {
                // the other desk settles its changed order again
                SalesSettlement s;
                // Summed on the other desk's connection after its change, so its own figure is
                // current and its settlement goes through. The head and the lines then agree
                // again, and the first desk's shown figure is all that is out of date.
                s.total = HeadLock::linesSum(QStringLiteral("XSGL002"), QStringLiteral("xsje"),
                                             {HeadLock::Table::XSGL001, kShop, n, other.name()});
                SalesDocumentRef doc = SalesDocumentRef::current(n);
                doc.conn = other.name();
                SalesDocumentOps::settle(doc, SalesFamily::order(), salesHead(), s, QStringLiteral("2"));
            }
        }
        // Taken after the other desk's change, so that change counts as the starting point and any
        // difference comes from the refused write.
        const QString before = snapshot();
        // Stays empty if the write goes through, so the comparison with the message then fails.
        QString refusal;
        try {
            write(c, n, shown);
        } catch (const DbError &e) {
            refusal = e.text();
        }
        QCOMPARE(refusal, QStringLiteral("此单据己被其他工作站修改,请重新查询!"));
        QCOMPARE(snapshot(), before);
    }

    void totalsAreTheLinesSums_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kCases)); ++i)
            QTest::newRow(kCases[i].name) << i;
    }
    void totalsAreTheLinesSums()
    {
        QFETCH(int, index);
        const PathCase &c = kCases[index];
        const QString n = addDocument(c);
        // a stale head total that the write must not keep
        Sql::exec(QStringLiteral("UPDATE %1 SET zjje = 1 WHERE ywdh = ?")
                      .arg(isSales(c) ? QStringLiteral("XSGL001") : QStringLiteral("JHGL001")),
                  {n});
        try {
            // The figure is read directly before the write and no other desk steps in, so a
            // refusal here is an error and its text is reported.
            write(c, n, shownTotal(c, n));
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.text()));
        }
        verifyTotals(c, n);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this .cpp instead of a
// header.
QTEST_MAIN(TestStaleTotalsTrade)
#include "tst_stale_totals_trade.moc"
