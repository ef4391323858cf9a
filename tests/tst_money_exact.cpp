// Money and quantities exact at every entry and in every total, on both
// engines: the largest amount both engines keep, the refusals of the line
// operations, the cash journal of card and counter consumption driven
// through the operations, labour settled in cents, signed amounts of
// returns, card deletion, one payer per receipt and the receipt history by
// order number. Amounts are checked against SQL over the stored rows.
#include "TestSupport.h"

#include "accounts/CashJournalOps.h"
#include "backup/SchemaScript.h"
#include "accounts/SettlementOps.h"
#include "core/common/LoginContext.h"
#include "core/data/Db.h"
#include "core/data/DocumentNumbers.h"
#include "core/data/Locator.h"
#include "core/data/Migrations.h"
#include "core/data/SignedAmount.h"
#include "purchasing/PurchaseDocumentOps.h"
#include "purchasing/ReturnLineOps.h"
#include "repair/RepairOrder.h"
#include "repair/QuickOrderOps.h"
#include "repair/RepairLineOps.h"
#include "repair/RepairOrderOps.h"
#include "repair/RepairReceivablesOps.h"
#include "sales/BorrowLendOps.h"
#include "sales/SalesDocumentOps.h"
#include "sales/SalesHistoryOps.h"
#include "sales/SalesReturnOps.h"
#include "services/CardLedger.h"
#include "services/ConsumptionOps.h"
#include "services/MemberCardOps.h"
#include "services/TopUpOps.h"
#include "services/WashCardOps.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/RowSet.h"

#include <QTest>

using namespace TestSupport;

namespace {

// Goes into SOFT_ZFDMC of most rows written by hand and into the OrderKey values. The two have to
// agree, or the operations would not find the orders the tests insert.
const QString kShop = QStringLiteral("MORVIX");
// One day for everything: init fixes the clock on it, the helpers date cards and settlements with
// it, and the cash journal is built from this day to this day.
const QDate kToday(2024, 7, 10);

// Amounts are written as text in the tests, so no expected value passes through a double on its
// way into a Decimal.
Decimal dec(const QString &t) { return Decimal::fromString(t); }
Decimal sqlDec(const QString &sql, const QVariantList &values = {}) { return Decimal::fromVariant(Sql::scalar(sql, values)); }
// Despite its name this returns a single number, the result of a COUNT(*) query, not a list of
// rows.
int rows(const QString &sql, const QVariantList &values = {}) { return Sql::scalar(sql, values).toInt(); }
// Takes the connection as an argument because the upgrade test works on a second database. Without
// a result row it returns an invalid QVariant, which toInt() and toLongLong() turn into 0.
QVariant scalarOn(QSqlDatabase &db, const char *sql)
{
    SqlQuery q(db);
    q.run(QString::fromUtf8(sql));
    return q.next() ? q.value(0) : QVariant();
}

// The number is handed back through the last argument and the bool tells whether there is one.
// QVERIFY cannot be used in a function that returns a value, so a failed reservation ends the
// whole program with qFatal.
QString reserveMr()
{
    QString number;
    if (!ReserveDocumentNumber(DocumentNumbers::HeadTable::XCMR010, QStringLiteral("MR"), QStringLiteral("0"), number))
        qFatal("no number");
    return number;
}

// Supplies kToday as the issue date and returns the id that topUpMoney and removeCard take. The
// explicit TestSupport:: is needed because the plain name would find this wrapper itself.
qint64 issueCard(const QString &kh, const QString &amount, bool counted = false)
{
    return TestSupport::issueCard(kh, amount, kToday, counted);
}

// A normal consumption: one line of `listPrice`, settled for `charged`.
ConsumptionOps::SettleOutcome consume(const QString &kh, bool byCard, const QString &listPrice, const QString &charged)
{
    // The line and its settlement are tied together by this number, so it is reserved first and
    // the line is saved before settle is called. listPrice goes on the line and charged into the
    // settlement; keeping them apart lets the journal test tell 100 from 80. An empty kh with
    // byCard false is a counter customer without a card.
    const QString ywdh = reserveMr();
    ConsumptionOps::Line line;
    line.ywdh = ywdh;
    line.kh = kh;
    line.glid = 1;
    line.xmmc = QStringLiteral("精洗");
    line.je = dec(listPrice);
    ConsumptionOps::saveLine(line);
    ConsumptionOps::Settlement s;
    s.ywdh = ywdh;
    s.ywrq = kToday;
    s.kh = kh;
    s.cph = QStringLiteral("京A8");
    s.ss = dec(charged);
    s.byCard = byCard;
    return ConsumptionOps::settle(s);
}

// A head that passes the checks of the sales operations, so that a refusal in a test comes from
// the line and not from the head. Each call returns a fresh copy.
SalesHead salesHead()
{
    SalesHead h;
    h.ywrq = kToday.toString(QStringLiteral("yyyy-MM-dd"));
    h.khmc = QStringLiteral("王五");
    h.fkfs = QStringLiteral("现金");
    h.fkfs_bs = QStringLiteral("1");
    h.fplx = QStringLiteral("普通发票");
    return h;
}

// Runs a list exactly as the operation describes it, SQL together with its bound filter values,
// and copies the leading columns out. Callers address them by position, so columns must be greater
// than the highest index they read.
QList<QVariantList> listRows(const ListSource &s, int columns)
{
    SqlQuery q;
    q.run(s.sql(), s.where.values());
    QList<QVariantList> out;
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < columns; ++i)
            r << q.value(i);
        out << r;
    }
    return out;
}

} // namespace

// The tests share one database, created in initTestCase and dropped at the end, with one user
// logged in throughout. What keeps them apart is init, which empties the tables before each data
// row. Operation names the calls that operationsCheckWhatDialogsCheck can make; its data rows
// carry the value as an int, since the enum is not declared as a metatype.
class TestMoneyExact : public QObject {
    Q_OBJECT
    enum Operation { AddLabour, EditLabour, Fee, SalesReceipt, PurchasePayment, RepairReceipt, ConsumptionLine, PurchaseReturn, Borrow, IssueWashCard, SalesReturn, IssueMemberCard, BeautyItemEntry };
private slots:
    void initTestCase()
    {
        // The environment has to be ready before the database is created, and the user has to
        // exist before the login. If the login failed, the operations in the tests below would
        // lack their context.
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx990@"});
        loginAs("店长", "boss");
    }
    // Gives the database up while the test run is still active, not later when the test object is
    // destroyed.
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // Runs before each data row. Tables missing here need care of their own: WXGL004, JHGL003,
        // XSGL006, XSGL007 and XCMR006 are emptied by the tests that use them, and others are
        // counted before and after the call. A table name cannot be a bound value, hence arg(). A
        // new test that writes to another table has to add it here or clean up itself.
        for (const char *t : {"XCMR007", "XCMR008", "XCMR009", "XCMR010", "XCMR011", "XCMR012", "XSGL001", "XSGL002",
                              "XSGL005", "KCGL001", "JHGL001", "JHGL002", "WXGL001", "WXGL002", "WXGL010", "TempTable"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::clearFixed(); }

    // The limit goes in and comes back unchanged through a statement and
    // through a list read; PostgreSQL hands NUMERIC over as text, so even a
    // larger stored value comes back exactly there.
    void largestAmountsReadBackExactly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("bothEngines");
        // The limit has 15 significant digits, 11 before the point and 4 after. That is as many as
        // a double is sure to carry from decimal text and back, so SQLite's REAL can return it
        // unchanged. "12345678901234.5678" has 18.
        QTest::newRow("limit") << "99999999999.9999" << true;
        QTest::newRow("negative limit") << "-99999999999.9999" << true;
        QTest::newRow("cents") << "12345678901.23" << true;
        QTest::newRow("fourteen digits") << "99999999999999" << false;
        QTest::newRow("fourteen digits and a fraction") << "12345678901234.5678" << false;
    }
    void largestAmountsReadBackExactly()
    {
        QFETCH(QString, value);
        QFETCH(bool, bothEngines);
        // On SQLite these rows end here and count as passed, so the larger values are tested on
        // PostgreSQL alone.
        if (!bothEngines && !onPostgres())
            return; // SQLite keeps REAL: the limit is why such a value is never accepted
        // Written straight into the table, past the operations and their limit check, because
        // storage and reading are what is tested here.
        const qint64 id = Sql::insertRow(QStringLiteral("XCMR007"), {QStringLiteral("kh"), QStringLiteral("je")},
                                         {QStringLiteral("L1"), dec(value).toVariant()});
        // Compared as text, so a digit lost or added on the way shows up directly.
        QCOMPARE(sqlDec(QStringLiteral("SELECT je FROM XCMR007 WHERE id = ?"), {id}).toString(), value);
        const RowSet set = RowSet::read(Db::kConn, QStringLiteral("SELECT je FROM XCMR007 WHERE id = ?"), {id});
        QCOMPARE(Decimal::fromVariant(set.value(0, 0)).toString(), value);
        // The table was emptied by init, so the sum runs over this one row and must equal the
        // value; this covers the aggregate as a third way of reading.
        QCOMPARE(sqlDec(QStringLiteral("SELECT SUM(je) FROM XCMR007")).toString(), value);
    }

    // Beyond the limit: refused at the operation, nothing written.
    void topUpBeyondTheLimit_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("refusal");
        // In ten-thousandths this is 9,223,372,036,854,770,000, just under the largest signed
        // 64-bit integer; adding the card's 100 would go past it. The amount therefore has to be
        // refused by itself, before it is added to the balance.
        QTest::newRow("overflowing amount") << "922337203685477" << "[充值金额]超出允许范围(最大99,999,999,999.9999)!";
        // The amount alone is within the limit, but with the 100 on the card it makes
        // 100,000,000,099.99, so the refusal names the balance and not the amount.
        QTest::newRow("balance beyond") << "99999999999.99" << "[卡余额]超出允许范围(最大99,999,999,999.9999)!";
        // 100 + 99,999,999,899.99 = 99,999,999,999.99, still below the limit.
        QTest::newRow("within") << "99999999899.99" << "";
    }
    void topUpBeyondTheLimit()
    {
        QFETCH(QString, amount);
        QFETCH(QString, refusal);
        const qint64 id = issueCard("T1", "100");
        // Both outcomes go through one body. If the call returns, the row must expect no refusal;
        // if it throws, the text must match. A missing exception is caught by the QVERIFY and an
        // unexpected one by the text comparison with "".
        try {
            CardLedger::topUpMoney(id, dec(amount));
            QVERIFY(refusal.isEmpty());
            QCOMPARE(sqlDec("SELECT je FROM XCMR007 WHERE kh = 'T1'"), dec("100") + dec(amount));
        } catch (const DbError &e) {
            QCOMPARE(e.text(), refusal);
            QCOMPARE(sqlDec("SELECT je FROM XCMR007 WHERE kh = 'T1'"), dec("100"));
            // A refusal must not leave a top-up record behind either, or the records would no
            // longer explain the balance of 100.
            QCOMPARE(rows("SELECT COUNT(*) FROM XCMR009"), 0);
        }
        // The call for several cards must refuse as well. It runs after a successful top-up too,
        // so the comparison that follows checks the stored balance in both situations.
        QVERIFY_THROWS_EXCEPTION(DbError, TopUpOps::topUpAll({id}, dec("922337203685477")));
        QCOMPARE(sqlDec("SELECT je FROM XCMR007 WHERE kh = 'T1'"), CardLedger::reconciledBalance("T1"));
    }

    // A box refuses a comma that is no thousands separator and a number
    // beyond the limit with its own message.
    void boxRefusals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("value");
        // A comma counts as a separator when three digits follow it. "3,5" has to be refused and
        // not read as 35, which would be ten times what was meant.
        QTest::newRow("decimal comma") << "3,5" << "[进货单价]只能输入数字!" << "";
        QTest::newRow("short group") << "1,2" << "[进货单价]只能输入数字!" << "";
        QTest::newRow("thousands") << "1,234.50" << "" << "1234.5";
        // The first whole number above the limit of 99,999,999,999.9999. It is a valid number, so
        // it gets the range message and not the "digits only" one.
        QTest::newRow("beyond the limit") << "100000000000" << "[进货单价]超出允许范围(最大99,999,999,999.9999)!" << "";
    }
    void boxRefusals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, value);
        MessageSpy msgs;
        CurrencyEdit box;
        box.setText(typed);
        Decimal out;
        // The return value and the message must agree: true goes with no box at all, in which case
        // lastText() is expected to be empty.
        QCOMPARE(ReadAmountOrRefuse(&box, QStringLiteral("进货单价"), out), message.isEmpty());
        QCOMPARE(msgs.lastText(), message);
        // On a refusal nothing is promised about out, so it is compared after a success only.
        if (message.isEmpty())
            QCOMPARE(out, dec(value));
    }

    // The receipt and sales line operations refuse what their screens
    // refuse, whoever calls them; nothing is written.
    void lineOperationChecks_data()
    {
        QTest::addColumn<QString>("sl");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<QString>("receiptRefusal");
        QTest::addColumn<QString>("saleRefusal");
        QTest::newRow("zero") << "0" << "10" << 4 << "[数量]必须大于零!" << "[数量]必须大于零!";
        QTest::newRow("negative") << "-1" << "10" << 4 << "[数量]必须大于零!" << "[数量]必须大于零!";
        QTest::newRow("negative price") << "1" << "-0.01" << 4 << "[进货单价]不能为负数!" << "[销售单价]不能为负数!";
        // The price alone is past the limit, so the refusal names the price although the product
        // would be too large as well.
        QTest::newRow("amount beyond") << "1000" << "100000000000" << 4
                                       << "[进货单价]超出允许范围(最大99,999,999,999.9999)!"
                                       << "[销售单价]超出允许范围(最大99,999,999,999.9999)!";
        // Quantity and price are each within the limit, but 1000 x 1,000,000,000 =
        // 1,000,000,000,000 is not. The refusal therefore names the amount.
        QTest::newRow("product beyond") << "1000" << "1000000000" << 4
                                        << "[进货金额]超出允许范围(最大99,999,999,999.9999)!"
                                        << "[销售金额]超出允许范围(最大99,999,999,999.9999)!";
        // 1 << 20 gives 1,048,576 characters, far beyond the 200 allowed; the operation must
        // refuse the name before anything is stored.
        QTest::newRow("megabyte name") << "1" << "10" << (1 << 20) << "[配件名称]不能超过200个字符!"
                                       << "[配件名称]不能超过200个字符!";
        // 200 characters is the longest name accepted, so this row holds the upper edge of the
        // length check.
        QTest::newRow("fine") << "2" << "10.5" << 200 << "" << "";
    }
    void lineOperationChecks()
    {
        QFETCH(QString, sl);
        QFETCH(QString, price);
        QFETCH(int, nameLength);
        QFETCH(QString, receiptRefusal);
        QFETCH(QString, saleRefusal);
        // One Chinese character repeated. It takes three bytes in UTF-8, so a check that counted
        // bytes would refuse the 200 characters of the row "fine".
        const QString name(nameLength, QChar(0x5239));
        // The document head is put in by hand, so the line can be added to an existing receipt and
        // a refusal points at the values of the line.
        Sql::exec("INSERT INTO JHGL001 (ywdh, rk_bs, SOFT_ZFDMC) VALUES ('RK-1', '1', ?)", {kShop});
        PurchaseLine p;
        p.pjmc = name;
        p.ck = QStringLiteral("主库");
        p.sl = dec(sl);
        p.jhdj = dec(price);
        try {
            PurchaseDocumentOps::addLine(PurchaseDocumentRef::current("RK-1"), PurchaseHead{}, p, false, StockMatchRule{});
            QVERIFY(receiptRefusal.isEmpty());
        } catch (const DbError &e) {
            QCOMPARE(e.text(), receiptRefusal);
        }
        // Counts the table itself: a refused line must leave no row, not even a partly filled one.
        QCOMPARE(rows("SELECT COUNT(*) FROM JHGL002"), receiptRefusal.isEmpty() ? 1 : 0);

        Sql::exec("INSERT INTO XSGL001 (ywdh, rk_bs, khmc, SOFT_ZFDMC) VALUES ('XS-1', '1', '王五', ?)", {kShop});
        // The stock row holds 5 pieces, while two rows try to sell 1000. They expect the price and
        // amount texts, so a complaint about the stock must not come ahead of those checks.
        const qint64 stock = Sql::insertReturningId("INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC)"
                                                    " VALUES ('P1', '刹车片', '主库', 5, 5, 9, ?) RETURNING id",
                                                    {kShop});
        SalesLine l;
        l.stockRowId = stock;
        l.pjmc = name;
        l.sl = dec(sl);
        l.xsdj = dec(price);
        // Repeats the pattern of the receipt above with the sale's own texts. Both halves run for
        // each row, so one set of values tests the two operations against each other.
        try {
            SalesDocumentOps::addLine(SalesDocumentRef::current("XS-1"), salesHead(), l, "1");
            QVERIFY(saleRefusal.isEmpty());
        } catch (const DbError &e) {
            QCOMPARE(e.text(), saleRefusal);
        }
        QCOMPARE(rows("SELECT COUNT(*) FROM XSGL002"), saleRefusal.isEmpty() ? 1 : 0);
    }

    // The repair line and settlement operations refuse what their dialogs
    // refuse, with the dialogs' texts, whoever calls them; nothing is written.
    void operationsCheckWhatDialogsCheck_data()
    {
        // The columns are shared by all operations and change their meaning with them. "claim" is
        // the claim class for labour and fees, the payee or payer for payments, the plate for a
        // member card, and "in" or "out" for borrowing and lending. "quantity" is the hours of
        // labour and the discount of a payment. Operations that need no value for a column ignore
        // it.
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("claim");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("refusal");
        const QString limit = QStringLiteral("超出允许范围(最大99,999,999,999.9999)!");
        // One character more than the 200 allowed; together with the 200-character name in
        // lineOperationChecks it marks both sides of the edge.
        const QString longName(201, QChar(0x5239));
        const QString half = RepairOrder::kClaimHalf;
        QTest::newRow("labour, no name") << int(AddLabour) << "" << half << "1" << "10" << "请输入您要保存的[项目名称]名称!";
        QTest::newRow("labour, blank name") << int(AddLabour) << "  " << half << "1" << "10" << "请输入您要保存的[项目名称]名称!";
        QTest::newRow("labour, no claim class") << int(AddLabour) << "钣金" << "" << "1" << "10" << "请选择您要保存的[索赔类别]名称!";
        QTest::newRow("labour, long name") << int(AddLabour) << longName << half << "1" << "10" << "[项目名称]不能超过200个字符!";
        // The hours are checked on their own. With a price of 1 the amount is too large as well,
        // yet the refusal must name the hours.
        QTest::newRow("labour, hours beyond") << int(AddLabour) << "钣金" << half << "100000000000" << "1" << "[标准工时]" + limit;
        // Hours and price are both allowed, but 1,000,000 x 1,000,000 = 1,000,000,000,000 is past
        // the limit, so the refusal names the amount.
        QTest::newRow("labour, amount beyond") << int(AddLabour) << "钣金" << half << "1000000" << "1000000" << "[标准金额]" + limit;
        QTest::newRow("labour, fine") << int(AddLabour) << "钣金" << half << "1.5" << "10.01" << "";
        QTest::newRow("labour edit, no name") << int(EditLabour) << "" << half << "1" << "10" << "请输入您要保存的[项目名称]名称!";
        QTest::newRow("labour edit, no claim class") << int(EditLabour) << "钣金" << "" << "1" << "10"
                                                     << "请选择您要保存的[索赔类别]名称!";
        QTest::newRow("labour edit, price beyond") << int(EditLabour) << "钣金" << half << "1" << "100000000000"
                                                   << "[标准单价]" + limit;
        QTest::newRow("fee, no name") << int(Fee) << "" << half << "1" << "30" << "请输入您要保存的[费用名称]!";
        QTest::newRow("fee, no claim class") << int(Fee) << "拖车费" << "" << "1" << "30" << "请选择您要保存的[索赔类别]名称!";
        QTest::newRow("fee, long name") << int(Fee) << longName << half << "1" << "30" << "[费用名称]不能超过200个字符!";
        QTest::newRow("fee, amount beyond") << int(Fee) << "拖车费" << half << "1" << "100000000000" << "[金额]" + limit;
        QTest::newRow("fee, fine") << int(Fee) << "拖车费" << half << "1" << "30" << "";
        QTest::newRow("sales receipt, no method") << int(SalesReceipt) << "" << "店长" << "0" << "10" << "[结算方式]不能为空！";
        QTest::newRow("sales receipt, no payee") << int(SalesReceipt) << "现金" << "" << "0" << "10" << "[收款人]不能为空！";
        QTest::newRow("sales receipt, beyond") << int(SalesReceipt) << "现金" << "店长" << "0" << "100000000000"
                                               << "[本次收款]" + limit;
        QTest::newRow("purchase payment, no payer") << int(PurchasePayment) << "现金" << "" << "0" << "10" << "[付款人]不能为空！";
        QTest::newRow("purchase payment, discount beyond") << int(PurchasePayment) << "现金" << "店长" << "100000000000" << "10"
                                                           << "[优惠金额]" + limit;
        QTest::newRow("purchase payment, long method") << int(PurchasePayment) << longName << "店长" << "0" << "10"
                                                       << "[结算方式]不能超过200个字符!";
        // A method of one blank is treated like an empty one, as the blank labour name above is.
        QTest::newRow("repair receipt, no method") << int(RepairReceipt) << " " << "出纳甲" << "0" << "10" << "[结算方式]不能为空！";
        QTest::newRow("repair receipt, no payee") << int(RepairReceipt) << "现金" << "" << "0" << "10" << "[收款人]不能为空！";
        QTest::newRow("consumption line, no name") << int(ConsumptionLine) << "" << "" << "1" << "10" << "[项目名称]不能为空!";
        QTest::newRow("consumption line, long name") << int(ConsumptionLine) << longName << "" << "1" << "10"
                                                     << "[项目名称]不能超过200个字符!";
        QTest::newRow("consumption line, fine") << int(ConsumptionLine) << "精洗" << "" << "1" << "10" << "";
        QTest::newRow("purchase return, long remark") << int(PurchaseReturn) << longName << "" << "1" << "10"
                                                      << "[退货备注]不能超过200个字符!";
        QTest::newRow("purchase return, price beyond") << int(PurchaseReturn) << "" << "" << "1" << "100000000000"
                                                       << "[退回单价]" + limit;
        QTest::newRow("purchase return, amount beyond") << int(PurchaseReturn) << "" << "" << "1000" << "1000000000"
                                                        << "[退回金额]" + limit;
        // The same operation uses the word for borrowing or for lending in its refusal, depending
        // on the direction, so both are listed.
        QTest::newRow("borrowing, no quantity") << int(Borrow) << "" << "in" << "0" << "10" << "[借入数量]不能为零!";
        QTest::newRow("lending, no quantity") << int(Borrow) << "" << "out" << "0" << "10" << "[借出数量]不能为零!";
        QTest::newRow("borrowing, price beyond") << int(Borrow) << "" << "in" << "1" << "100000000000" << "[借入价格]" + limit;
        QTest::newRow("lending, amount beyond") << int(Borrow) << "" << "out" << "1000" << "1000000000" << "[借出金额]" + limit;
        QTest::newRow("wash card, no number") << int(IssueWashCard) << " " << "" << "1" << "10" << "[卡号]不能为空!";
        QTest::newRow("wash card, long number") << int(IssueWashCard) << longName << "" << "1" << "10" << "[卡号]不能超过200个字符!";
        QTest::newRow("wash card, negative amount") << int(IssueWashCard) << "W1" << "" << "1" << "-1" << "金额不能为负数!";
        QTest::newRow("wash card, fine") << int(IssueWashCard) << "W1" << "" << "1" << "10" << "";
        QTest::newRow("sales return, long remark") << int(SalesReturn) << longName << "" << "1" << "10"
                                                   << "[退货备注]不能超过200个字符!";
        QTest::newRow("sales return, amount beyond") << int(SalesReturn) << "" << "" << "1000" << "1000000000"
                                                     << "[退回金额]" + limit;
        QTest::newRow("member card, no number") << int(IssueMemberCard) << "" << "" << "1" << "10" << "卡号不能为空!";
        // Zero and a negative amount have separate texts, so the two checks must stay distinct.
        QTest::newRow("member card, no amount") << int(IssueMemberCard) << "M1" << "" << "1" << "0" << "金额不能为零!";
        QTest::newRow("member card, negative amount") << int(IssueMemberCard) << "M1" << "" << "1" << "-5" << "金额不能为负数!";
        QTest::newRow("member card, long plate") << int(IssueMemberCard) << "M1" << longName << "1" << "10"
                                                 << "[车牌号]不能超过200个字符!";
        QTest::newRow("member card, fine") << int(IssueMemberCard) << "M1" << "京A1" << "1" << "10" << "";
        QTest::newRow("beauty item, no name") << int(BeautyItemEntry) << " " << "" << "1" << "10" << "[项目名称]不能为空!";
        QTest::newRow("beauty item, long name") << int(BeautyItemEntry) << longName << "" << "1" << "10"
                                                 << "[项目名称]不能超过200个字符!";
        QTest::newRow("beauty item, negative amount") << int(BeautyItemEntry) << "抛光" << "" << "1" << "-1" << "金额不能为负数!";
        QTest::newRow("beauty item, fine") << int(BeautyItemEntry) << "抛光" << "" << "1" << "10" << "";
        // The limit holds for both signs: -100,000,000,000 is refused just like the positive
        // amount.
        QTest::newRow("repair receipt, beyond") << int(RepairReceipt) << "现金" << "出纳甲" << "0" << "-100000000000"
                                                << "[本次收款]" + limit;
    }
    void operationsCheckWhatDialogsCheck()
    {
        QFETCH(int, operation);
        QFETCH(QString, text);
        QFETCH(QString, claim);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, refusal);
        // init does not empty these two tables, so rows from an earlier run of this function are
        // removed here.
        Sql::exec("DELETE FROM WXGL004");
        Sql::exec("DELETE FROM JHGL003");
        Sql::exec("INSERT INTO WXGL001 (ywdh, rk_bs, wx_bs, khmc, cphm, SOFT_ZFDMC) VALUES ('WX-5', '1', '1', '李四', '京A5', ?)",
                  {kShop});
        const OrderKey key{kShop, QStringLiteral("WX-5")};
        LabourLineValues labour;
        labour.xmmc = QStringLiteral("补胎");
        labour.splb = RepairOrder::kClaimCustomer;
        labour.bzgs = dec("1");
        // A valid line is saved first. It gives EditLabour something to change, and the state
        // returned here is what the repair calls below must pass as the order's present state.
        const QString saved = RepairLineOps::addLabourLine(key, RepairOpener::Reception, QStringLiteral("1"), labour);
        // init emptied WXGL002, so the order has this single line and the query cannot pick a
        // wrong one.
        const qint64 line = Sql::scalar("SELECT id FROM WXGL002 WHERE ywdh = 'WX-5'").toLongLong();
        // The table where a successful call would add its row. PurchasePayment has no branch of
        // its own and falls through to JHGL003, so a new operation needs an entry here or the
        // wrong table is counted.
        const QString table = operation == AddLabour || operation == EditLabour ? QStringLiteral("WXGL002")
                            : operation == Fee                                  ? QStringLiteral("WXGL004")
                            : operation == RepairReceipt                        ? QStringLiteral("WXGL010")
                            : operation == SalesReceipt                         ? QStringLiteral("XSGL005")
                            : operation == ConsumptionLine                      ? QStringLiteral("XCMR010")
                            : operation == PurchaseReturn                       ? QStringLiteral("JHGL002")
                            : operation == Borrow                               ? QStringLiteral("XSGL004")
                            : operation == IssueWashCard                        ? QStringLiteral("XCMR001")
                            : operation == SalesReturn                          ? QStringLiteral("XSGL002")
                            : operation == IssueMemberCard                      ? QStringLiteral("XCMR007")
                            : operation == BeautyItemEntry                      ? QStringLiteral("XCMR005")
                                                                                : QStringLiteral("JHGL003");
        // Reserving a number works on XCMR010, the same table that is counted for this operation.
        // Done before the count, it leaves the saved line as the one row that may be added.
        const QString mr = operation == ConsumptionLine ? reserveMr() : QString();
        const int before = rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        labour.xmmc = text;
        labour.splb = claim;
        // The values are copied into the matching fields as well, so no field keeps a value from
        // the valid line above and hides the one under test.
        labour.bzgs = labour.nbgs = dec(quantity);
        labour.bzdj = labour.kddj = labour.nbdj = dec(price);
        QString refused;
        try {
            switch (Operation(operation)) {
            case AddLabour: RepairLineOps::addLabourLine(key, RepairOpener::Reception, saved, labour); break;
            case EditLabour: RepairLineOps::updateLabourLine(key, saved, line, labour); break;
            // Id 0 stands for a fee line that does not exist yet: the row "fee, fine" expects one
            // more row after this call.
            case Fee: RepairLineOps::saveFeeLine(key, RepairOpener::Completion, saved, 0, FeeLineValues{text, dec(price), claim}); break;
            case SalesReceipt:
            case PurchasePayment: {
                SettlementPayment p;
                // Sales receipts and purchase payments share one operation and differ in the side,
                // which decides between the texts for payee and payer.
                p.side = operation == SalesReceipt ? SettlementSide::Kind::Sales : SettlementSide::Kind::Purchase;
                p.method = text;
                p.person = claim;
                p.discount = dec(quantity);
                p.payment = dec(price);
                p.date = kToday;
                // No documents are chosen for this payment. The data holds refusals alone for both
                // sides, so the checks of the typed values must come before a look at the
                // documents.
                SettlementOps::pay(p);
                break;
            }
            case ConsumptionLine: {
                ConsumptionOps::Line l;
                l.ywdh = mr;
                l.glid = 1;
                l.xmmc = text;
                l.je = dec(price);
                ConsumptionOps::saveLine(l);
                break;
            }
            case PurchaseReturn:
                // Neither a document RT-1 nor the line with id 1 is prepared. The rows expect
                // texts about remark, price and amount, so those checks must come before the line
                // to return is looked up.
                ReturnLineOps::addLine(PurchaseDocumentRef::current("RT-1"), PurchaseHead{}, 1,
                                       ReturnLineInput{QStringLiteral("主库"), QStringLiteral("0"), dec(quantity), dec(price), text});
                break;
            case IssueMemberCard: {
                CardIssue c;
                c.kh = text;
                c.cph = claim;
                c.je = dec(price);
                c.fkrq = kToday;
                MemberCardOps::issue(c);
                break;
            }
            case BeautyItemEntry: {
                BeautyItem item;
                item.xmmc = text;
                item.je = dec(price);
                MemberCardOps::saveItem(item);
                break;
            }
            case SalesReturn:
                SalesReturnOps::addLine(SalesDocumentRef::current("TH-1"), salesHead(), 1,
                                        ReturnLineInput{QStringLiteral("主库"), QStringLiteral("0"), dec(quantity), dec(price), text},
                                        QStringLiteral("1"));
                break;
            case Borrow: {
                BorrowRequest r;
                // Whatever is not "in" is taken as lending, so a mistyped direction in the data
                // would silently test the other way.
                r.direction = claim == QLatin1String("in") ? BorrowDirection::In : BorrowDirection::Out;
                r.quantity = dec(quantity);
                r.price = dec(price);
                r.date = kToday;
                BorrowLendOps::record(r);
                break;
            }
            case IssueWashCard: {
                WashCard c;
                c.kh = text;
                c.je = dec(price);
                c.cs = dec(quantity);
                c.fkrq = kToday;
                WashCardOps::issue(c);
                break;
            }
            case RepairReceipt: {
                ReceivablePayment p;
                p.share = ReceivableShare::Customer;
                p.method = text;
                p.payee = claim;
                p.discount = dec(quantity);
                p.payment = dec(price);
                p.date = kToday;
                // This payment names no orders either. Its rows are all refusals, which have to be
                // raised from the typed values.
                RepairReceivablesOps::pay(p);
                break;
            }
            }
        } catch (const DbError &e) {
            refused = e.text();
        }
        // refused stays empty when nothing was thrown, so one comparison covers success, the wrong
        // text and an unexpected refusal.
        QCOMPARE(refused, refusal);
        // A successful call adds exactly one row, except for an edit, which changes a row in
        // place.
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)),
                 before + (refusal.isEmpty() && operation != EditLabour ? 1 : 0));
        // The rows for EditLabour are all refusals, so the line must still carry the name it was
        // saved with.
        if (operation == EditLabour)
            QCOMPARE(Sql::scalar("SELECT xmmc FROM WXGL002 WHERE id = ?", {line}).toString(), QStringLiteral("补胎"));
    }

    // The journal's car wash section counts what each consumption took:
    // the card issue, the top-up and what the counter charged (80 for a
    // line of 100), not the lines' list prices and not what a card paid.
    void cashJournalCountsWhatWasCharged()
    {
        const qint64 card = issueCard("J1", "500");
        CardLedger::topUpMoney(card, dec("200"));
        // The card pays 90 for a line of 100. That was already counted as cash when the card was
        // issued and topped up, so it must not reach the journal again.
        QCOMPARE(int(consume("J1", true, "100", "90")), int(ConsumptionOps::SettleOutcome::Settled));
        QCOMPARE(int(consume("", false, "100", "80")), int(ConsumptionOps::SettleOutcome::Settled));
        // A number without an issued card, settled at the counter: the 60.25 taken counts as cash,
        // just like the customer with no number.
        QCOMPARE(int(consume("NOCARD", false, "60.5", "60.25")), int(ConsumptionOps::SettleOutcome::Settled));
        // a sale settled through its operation, half paid now, the rest by a receipt
        Sql::exec("INSERT INTO XSGL001 (ywdh, rk_bs, khmc, SOFT_ZFDMC) VALUES ('XS-9', '1', '王五', ?)", {kShop});
        const qint64 stock = Sql::insertReturningId("INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, xsdj, SOFT_ZFDMC)"
                                                    " VALUES ('P1', '刹车片', '主库', 5, 5, 9, ?) RETURNING id",
                                                    {kShop});
        SalesLine l;
        l.stockRowId = stock;
        l.pjmc = QStringLiteral("刹车片");
        l.sl = dec("3");
        l.xsdj = dec("10");
        QString state;
        // addLine reports the new state of the document through the last argument, and settle has
        // to be given that state.
        SalesDocumentOps::addLine(SalesDocumentRef::current("XS-9"), salesHead(), l, "1", &state);
        SalesSettlement s;
        s.total = dec("30");
        // 3 pieces at 10 make the total of 30, of which 12.5 is received now; the journal may show
        // just this part.
        s.received = dec("12.5");
        s.time = QStringLiteral("10:00:00");
        SalesDocumentOps::settle(SalesDocumentRef::current("XS-9"), SalesFamily::order(), salesHead(), s, state);

        const CashJournal j = CashJournalOps::build(kToday, kToday);
        // The same sum from the stored rows: 500 for the issue, 200 for the top-up and 80 + 60.25
        // at the counter, together 840.25. The filter on wx_bs leaves out the 90 paid by card.
        const Decimal expectedCards = sqlDec("SELECT SUM(ss) FROM XCMR007") + sqlDec("SELECT SUM(je) FROM XCMR009")
                                    + sqlDec("SELECT SUM(je) FROM XCMR012 WHERE wx_bs = '0'");
        QCOMPARE(j.section("mr").sum, dec("840.25"));
        QCOMPARE(j.section("mr").sum, expectedCards);
        // The four entries are the issue, the top-up and the two counter consumptions; the one
        // paid by card has none.
        QCOMPARE(j.section("mr").rows.rows.size(), 4);
        // the typed charges are stored, with or without a card
        QCOMPARE(sqlDec("SELECT SUM(je) FROM XCMR012"), dec("230.25"));
        // What was paid by card must appear with the same amount in XCMR011, here 90 in both
        // tables.
        QCOMPARE(sqlDec("SELECT SUM(je) FROM XCMR012 WHERE wx_bs = '1'"), sqlDec("SELECT SUM(je) FROM XCMR011"));
        QCOMPARE(j.section("xs").sum, dec("12.5"));
        QCOMPARE(j.section("xs").sum, sqlDec("SELECT SUM(dsjke) FROM XSGL001 WHERE ywdh = 'XS-9'"));
        // 840.25 from the car wash section plus 12.5 from sales; the other sections are empty on
        // this day.
        QCOMPARE(j.profit(), dec("852.75"));
        // 500 + 200 - 90 leaves 610 on the card, and the balance worked out again by CardLedger
        // must agree with the stored one.
        QCOMPARE(sqlDec("SELECT je FROM XCMR007 WHERE kh = 'J1'"), CardLedger::reconciledBalance("J1"));
    }

    // Labour is billed in cents: hours times price rounded once, halves
    // away from zero, as the line stores it and as the operations split it.
    // A quick order of one line settled through the operations stores
    // shares that add up to its total to the cent.
    void labourInCents_data()
    {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("claim");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("insurer");
        // 1.5 x 10.01 = 15.015, rounded up to 15.02. Half of the product is 7.5075, so the insurer
        // has 7.51 and the customer the other 7.51.
        QTest::newRow("half cent up, split") << "1.5" << "10.01" << RepairOrder::kClaimHalf << "15.02" << "7.51";
        // 1.5 x 10.0032 = 15.0048 stays below the half cent and gives 15.00.
        QTest::newRow("below half") << "1.5" << "10.0032" << RepairOrder::kClaimHalf << "15.00" << "7.50";
        // 1.5 x 6.67 = 10.005: the line's 10.01 comes from the half cent, so
        // the insurer's half of the product is 5.00 and the customer's 5.01.
        QTest::newRow("half-cent product, split") << "1.5" << "6.67" << RepairOrder::kClaimHalf << "10.01" << "5.00";
        // 0.5 x 0.03 = 0.015 becomes 0.02. Half of the product, 0.0075, rounds to 0.01, which
        // leaves 0.01 for the customer.
        QTest::newRow("a cent split") << "0.5" << "0.03" << RepairOrder::kClaimHalf << "0.02" << "0.01";
        // The product is 0.00495. Rounded straight to cents it is 0.00, so neither side owes
        // anything.
        QTest::newRow("half a cent below, rounded once") << "0.5" << "0.0099" << RepairOrder::kClaimHalf << "0.00"
                                                          << "0.00";
        QTest::newRow("customer pays") << "1.5" << "10.01" << RepairOrder::kClaimCustomer << "15.02" << "0";
        // 2.25 x 33.33 = 74.9925, billed as 74.99 and carried by the insurer in full.
        QTest::newRow("insurer pays") << "2.25" << "33.33" << RepairOrder::kClaimInsurer << "74.99" << "74.99";
    }
    void labourInCents()
    {
        QFETCH(QString, hours);
        QFETCH(QString, price);
        QFETCH(QString, claim);
        QFETCH(QString, amount);
        QFETCH(QString, insurer);
        Sql::exec("INSERT INTO WXGL001 (ywdh, rk_bs, wx_bs, khmc, cphm, SOFT_ZFDMC) VALUES ('WX-5', '0', '1', '李四', '京A5', ?)",
                  {kShop});
        const OrderKey key{kShop, QStringLiteral("WX-5")};
        LabourLineValues v;
        v.xmmc = QStringLiteral("钣金");
        // Hours and prices are set alike in their parallel fields, so the three amount columns
        // checked below must all come to the same value.
        v.bzgs = v.nbgs = dec(hours);
        v.bzdj = v.kddj = v.nbdj = dec(price);
        v.splb = claim;
        const QString state = RepairLineOps::addLabourLine(key, RepairOpener::QuickOrder, QStringLiteral("0"), v);
        QCOMPARE(RepairOrder::LabourAmount(dec(hours), dec(price)), dec(amount));
        for (const char *column : {"bzje", "kdje", "nbje"})
            QCOMPARE(sqlDec(QStringLiteral("SELECT %1 FROM WXGL002 WHERE ywdh = 'WX-5'").arg(QLatin1String(column))), dec(amount));
        // The insurer's share is compared with a worked value, and the sum of the three shares
        // with the line's amount. Together they show that the rounding difference lands in a share
        // and is not lost.
        QCOMPARE(sqlDec("SELECT bxjs FROM WXGL002 WHERE ywdh = 'WX-5'"), dec(insurer));
        QCOMPARE(sqlDec("SELECT khjs + bxjs + sbjs FROM WXGL002 WHERE ywdh = 'WX-5'"), dec(amount));

        // Read back from the stored lines, so the totals rest on the rounded amounts in the table
        // and not on the values typed in.
        const RepairOrder::OrderTotals t = RepairOrderOps::loadTotals(key);
        QCOMPARE(t.LT, dec(amount));
        QCOMPARE(t.LK + t.LB + t.LS, t.LT);
        SettlementInputs in;
        in.totals = t;
        in.paidNow = true;
        // settlementOf derives the amounts from the totals. The texts and the date set afterwards
        // are what a person would choose in the dialog.
        QuickSettlement s = QuickOrderOps::settlementOf(in);
        s.fkfs = QStringLiteral("现金");
        s.fplx = QStringLiteral("普通发票");
        s.jsrq = kToday.toString(QStringLiteral("yyyy-MM-dd"));
        // settle takes the state returned by addLabourLine and the head as it is stored now.
        // Dereferencing the result of loadHead relies on the order inserted at the top of this
        // function.
        QuickOrderOps::settle(key, state, *QuickOrderOps::loadHead(key), s);

        const QString head = QStringLiteral("SELECT %1 FROM WXGL001 WHERE ywdh = 'WX-5'");
        // From here on the head is checked against its one line: the shares, their sum and the
        // totals have to match to the cent after the settlement.
        QCOMPARE(sqlDec(head.arg("bxjs_je")), dec(insurer));
        QCOMPARE(sqlDec(head.arg("khjs_je")), sqlDec("SELECT SUM(khjs) FROM WXGL002 WHERE ywdh = 'WX-5'"));
        QCOMPARE(sqlDec(head.arg("khjs_je + bxjs_je + sbjs_je")), dec(amount));
        QCOMPARE(sqlDec(head.arg("wx_jsje_true")), sqlDec("SELECT SUM(bzje) FROM WXGL002 WHERE ywdh = 'WX-5'"));
        QCOMPARE(sqlDec(head.arg("wxxm_bzje_dd")), dec(amount));
    }

    // The exact product rounded once, as ROUND(a * b, places) gives it on
    // either engine (a product rounded to four places first and then to
    // cents would give 0.01 for 0.5 x 0.0099).
    void productRoundsOnce_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half cent") << "1.5" << "10.01" << 2 << "15.02";
        // 0.5 x 0.0099 = 0.00495, which is less than half a cent.
        QTest::newRow("below half after four places") << "0.5" << "0.0099" << 2 << "0";
        // Halves go away from zero for negative amounts too: -15.015 becomes -15.02, so a return
        // mirrors its sale exactly.
        QTest::newRow("negative half") << "-1.5" << "10.01" << 2 << "-15.02";
        // 2.5 becomes 3; rounding halves to the even digit would give 2.
        QTest::newRow("whole yuan") << "2.5" << "1" << 0 << "3";
        QTest::newRow("four places") << "0.3333" << "0.3333" << 4 << "0.1111";
        // The exact product is 99,999,989,000.0001, close to the limit, and loses its last digit
        // when rounded to cents.
        QTest::newRow("large") << "99999.99" << "999999.99" << 2 << "99999989000";
    }
    void productRoundsOnce()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, places);
        QFETCH(QString, expected);
        QCOMPARE(Decimal::product(dec(a), dec(b), places), dec(expected));
        // The casts give the two bound values a type for the multiplication. places is put into
        // the text as an int, so nothing but a number can get there.
        QCOMPARE(sqlDec(QStringLiteral("SELECT ROUND(CAST(? AS NUMERIC) * CAST(? AS NUMERIC), %1)").arg(places),
                        {dec(a).toVariant(), dec(b).toVariant()}),
                 dec(expected));
    }

    // A database of the schema before labour amounts were in cents: the
    // upgrade computes the stored lines again (current and archived), keeps
    // their ids and the id counter, and the views read the new amounts.
    void upgradeRecomputesStoredLabour()
    {
        const QString locator = newDatabaseLocator(QStringLiteral("cents"));
        // Registered for removal before it is created, so the second database is dropped along
        // with the first even if a later check ends the test early.
        m_db->alsoDrop(locator);
        Db::createDatabase(*Locator::parse(locator));
        const QString conn = QStringLiteral("cents_upgrade");
        {
            // db and the queries on it live in this inner block. They must be gone before
            // removeDatabase is called below, since Qt warns about a connection that is still in
            // use.
            QSqlDatabase db = Db::openRaw(conn, *Locator::parse(locator));
            QList<int> before;
            // Collects the versions below the one that brought the cents. The schema is then built
            // from these alone, which gives the database its state just before that step.
            for (const Migrations::Migration &m : Migrations::all())
                if (m.version < kCentsMigration)
                    before << m.version;
            BackupFormat::SchemaScript::build(db, before);
            SqlQuery q(db);
            // The schema was built from a script, so its versions are recorded by hand. Without
            // these rows apply would take the old migrations as still to be done.
            for (int v : before)
                q.run(QStringLiteral("INSERT INTO schema_version (version, name, applied_at) VALUES (?, 'old', '')"), {v});
            q.run(QStringLiteral("INSERT INTO WXGL001 (ywdh, rk_bs, cphm, SOFT_ZFDMC) VALUES ('WX-1', '5', '京A1', 'S')"));
            // 1.5 x 10.01 gives 15.015 in the old schema, an amount with half a cent in it. The
            // ratio 0.3 is there for the commission checked later.
            q.run(QStringLiteral("INSERT INTO WXGL002 (ywdh, bzgs, bzdj, kddj, nbgs, nbdj, tcbl, splb, SOFT_ZFDMC)"
                                 " VALUES ('WX-1', 1.5, 10.01, 10.01, 1.5, 10.01, 0.3, '客付', 'S')"));
            q.run(QStringLiteral("INSERT INTO WXGL002 (ywdh, bzgs, bzdj, SOFT_ZFDMC) VALUES ('WX-1', 0.5, 0.03, 'S')"));
            q.run(QStringLiteral("INSERT INTO WXGL002 (ywdh, bzgs, bzdj, SOFT_ZFDMC) VALUES ('WX-1', 1, 1, 'S')"));
            // the newest line was deleted: its id is not given again
            q.run(QStringLiteral("DELETE FROM WXGL002 WHERE bzdj = 1"));
            // Proof that the starting point is the old schema: 15.015 + 0.015 = 15.03. Amounts
            // already in cents would add up to 15.04.
            QCOMPARE(Decimal::fromVariant(scalarOn(db, "SELECT SUM(bzje) FROM WXGL002")), dec("15.03"));
            q.run(QStringLiteral("INSERT INTO WXGL021 (id, ywdh, rk_bs, cphm, SOFT_ZFDMC) VALUES (90, 'WX-0', '5', '京A1', 'S')"));
            // The archived line is inserted with its amounts written out as the old schema would
            // have them, among them 15.015 x 0.3 = 4.5045. The upgrade must replace these too.
            q.run(QStringLiteral("INSERT INTO WXGL022 (id, ywdh, bzgs, bzdj, bzje, kddj, kdje, nbgs, nbdj, nbje, tcbl, tcje, SOFT_ZFDMC)"
                                 " VALUES (91, 'WX-0', 1.5, 10.01, 15.015, 10.01, 15.015, 1.5, 10.01, 15.015, 0.3, 4.5045, 'S')"));
            // The deleted line had the highest id, one above the present maximum. This remembers
            // it, so the line inserted after the upgrade can be shown to get the next one.
            const qint64 lastId = scalarOn(db, "SELECT MAX(id) FROM WXGL002").toLongLong() + 1;

            QVERIFY(Migrations::apply(db) > 0);
            QCOMPARE(Migrations::currentVersion(db), Migrations::latestVersion());
            // The two remaining lines are still there, and the deleted one has not come back
            // through the copying of rows.
            QCOMPARE(scalarOn(db, "SELECT COUNT(*) FROM WXGL002").toInt(), 2);
            // The lines are found by a range of the price, which avoids testing a stored fraction
            // for equality.
            QCOMPARE(Decimal::fromVariant(scalarOn(db, "SELECT bzje FROM WXGL002 WHERE bzdj > 10")), dec("15.02"));
            QCOMPARE(Decimal::fromVariant(scalarOn(db, "SELECT bzje FROM WXGL002 WHERE bzdj < 1")), dec("0.02"));
            // The current lines give 15.02 + 0.02 and the archived one 15.02, together 30.06. The
            // second line has no kddj, nbgs or nbdj, so kdje and nbje come to 30.04. The last view
            // reads the current tables alone: 15.04.
            const std::pair<const char *, const char *> sums[] = {
                {"SELECT SUM(bzje) FROM VIEW_WXGL002_ALL_WXGL022", "30.06"},
                {"SELECT SUM(kdje) FROM VIEW_WXGL002_ALL_WXGL022", "30.04"},
                {"SELECT SUM(nbje) FROM VIEW_WXGL001_WXGL002_ALL_WXGL021_WXGL022", "30.04"},
                {"SELECT SUM(bzje) FROM VIEW_WXGL001_JOIN_WXGL002", "15.04"}};
            for (const auto &[sql, sum] : sums)
                QCOMPARE(Decimal::fromVariant(scalarOn(db, sql)), dec(QString::fromLatin1(sum)));
            // the commission is the internal amount in cents times the ratio, in cents
            QCOMPARE(Decimal::fromVariant(scalarOn(db, "SELECT SUM(tcje) FROM VIEW_WXGL002_ALL_WXGL022")), dec("9.02"));
            QCOMPARE(scalarOn(db, "SELECT COUNT(*) FROM VIEW_WXGL001_WXGL002_SCBZDJ").toInt(), 3);
            q.run(QStringLiteral("INSERT INTO WXGL002 (ywdh, bzgs, bzdj, SOFT_ZFDMC) VALUES ('WX-1', 1, 2.005, 'S')"));
            // One above the id of the deleted line. Had the upgrade lost the counter, the deleted
            // id would be handed out a second time.
            QCOMPARE(scalarOn(db, "SELECT id FROM WXGL002 WHERE bzdj > 2 AND bzdj < 3").toLongLong(), lastId + 1);
            // A line added after the upgrade is rounded as well: 1 x 2.005 becomes 2.01.
            QCOMPARE(Decimal::fromVariant(scalarOn(db, "SELECT bzje FROM WXGL002 WHERE bzdj > 2 AND bzdj < 3")), dec("2.01"));
            db.close();
        }
        // By now the block above has released the handle and the queries, so the connection name
        // can be given up.
        QSqlDatabase::removeDatabase(conn);
    }

    // A return counts negative by its number's prefix everywhere: the
    // chase list and its footers, the settlement list, the journal.
    void returnsCountNegative()
    {
        // XS-1 is owed 200 - 40.5 = 159.5. TH-1 has the same customer and state and differs in its
        // number, so its 30 must count negative because of the prefix alone.
        Sql::exec("INSERT INTO XSGL001 (ywdh, rk_bs, khmc, zjje, yisje, hkbs, ywrq, SOFT_ZFDMC) VALUES"
                  " ('XS-1', '2', '王五', 200, 40.5, '1', ?, ?), ('TH-1', '2', '王五', 30, 0, '1', ?, ?)",
                  {kToday.toString("yyyy-MM-dd"), kShop, kToday.toString("yyyy-MM-dd"), kShop});
        SalesChaseFilter f;
        // Seven columns are copied because the signed amount still owed is the last of them, at
        // index 6.
        const QList<QVariantList> chase = listRows(SalesHistoryOps::chaseList(f), 7);
        QCOMPARE(chase.size(), 2);
        Decimal owed;
        for (const QVariantList &r : chase)
            owed += Decimal::fromVariant(r.at(6));
        // 159.5 - 30 = 129.5. The stored sqje is positive for both documents; the sign is added
        // when reading.
        QCOMPARE(owed, dec("129.5"));
        QCOMPARE(owed, sqlDec("SELECT SUM(CASE WHEN ywdh = 'TH-1' THEN -sqje ELSE sqje END) FROM XSGL001"));
        // A number that begins with TH or RT is a return, whatever follows: "THX" has neither a
        // dash nor digits.
        for (const char *n : {"TH-1", "RT00001", "THX"})
            QVERIFY(SignedAmount::isReturn(QString::fromLatin1(n)));
        // The letters count at the beginning only. "XS-TH" and "WXTH" hold them further on, and an
        // empty number is no return.
        for (const char *n : {"XS-TH", "RK-RT", "", "DB1", "WXTH"})
            QVERIFY(!SignedAmount::isReturn(QString::fromLatin1(n)));
        QCOMPARE(SignedAmount::of("TH-1", dec("30")), dec("-30"));
        // The SQL form of the rule must give the same signs as the C++ form: 200 - 30 = 170.
        QCOMPARE(sqlDec(QStringLiteral("SELECT SUM(%1) FROM XSGL001").arg(SignedAmount::sql("ysje"))), dec("170"));
    }

    // The views that sign amounts take the sign from the one rule: a sale,
    // a sales return (current and archived), a receipt and a return to the
    // supplier, each view's signed sum against SQL written here that names
    // the returns by their numbers.
    void viewsSignByTheOneRule_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("independent");
        QTest::addColumn<QString>("expected");
        // Current and archived documents together. The lines carry no sign of their own, so the
        // second query joins them to their heads to get the number.
        const QString heads = QStringLiteral("(SELECT ywdh, ysje, sqje FROM XSGL001 UNION ALL SELECT ywdh, ysje, sqje FROM XSGL006) t");
        const QString lines = QStringLiteral("(SELECT h.ywdh, l.sl, l.xsje, l.jhje FROM XSGL002 l JOIN XSGL001 h ON h.ywdh = l.ywdh"
                                             " UNION ALL SELECT h.ywdh, l.sl, l.xsje, l.jhje FROM XSGL007 l"
                                             " JOIN XSGL006 h ON h.ywdh = l.ywdh) t");
        // The returns are listed by their full numbers and not by a prefix, so a mistake in the
        // shared rule cannot repeat itself in the comparison. A new return in the data below has
        // to be added to this list.
        const QString signedSum = QStringLiteral("SELECT SUM(CASE WHEN ywdh IN ('TH-1', 'TH-2', 'RT-1') THEN -%1 ELSE %1 END) FROM %2");
        // One sale and two returns: 1 - 1 - 1 = -1.
        QTest::newRow("sales sign") << "SELECT SUM(fh) FROM VIEW_XSGL001_ALL_XSGL006" << signedSum.arg("1", heads) << "-1";
        // 100 for the sale less the returns of 30 and 5.
        QTest::newRow("sales due") << "SELECT SUM(ysje_fh) FROM VIEW_XSGL001_ALL_XSGL006" << signedSum.arg("ysje", heads) << "65";
        // The sale still has 100 - 60 = 40 open and the return 30 - 20 = 10, which gives 30.
        QTest::newRow("sales owed") << "SELECT SUM(sqje_fh) FROM VIEW_XSGL001_TJ" << signedSum.arg("sqje", "XSGL001") << "30";
        QTest::newRow("archived owed") << "SELECT SUM(sqje_fh) FROM VIEW_XSGL006_TJ" << signedSum.arg("sqje", "XSGL006") << "-5";
        const QString ranking = QStringLiteral("SELECT SUM(%1) FROM VIEW_WXGL001_WXGL003_ALL_XSGL001_XSGL002");
        // 2 sold less 1 and 1 returned leaves 0.
        QTest::newRow("ranking quantity") << ranking.arg("sl") << signedSum.arg("sl", lines) << "0";
        // 2 x 50 = 100, less the 30 and the 5 of the returns.
        QTest::newRow("ranking sales") << ranking.arg("xsje") << signedSum.arg("xsje", lines) << "65";
        // Cost follows the same signs: 2 x 30 = 60, less 30 and 3.
        QTest::newRow("ranking cost") << ranking.arg("jhje") << signedSum.arg("jhje", lines) << "27";
        const QString journal = QStringLiteral("SELECT SUM(je) FROM VIEW_XSGL_JHGL_ZYGL_TJ WHERE lb = '%1'");
        // 60 received, less 20 and 5 paid back.
        QTest::newRow("journal sales") << journal.arg("XS")
                                       << signedSum.arg("dsjke", "(SELECT ywdh, dsjke FROM XSGL001 UNION ALL"
                                                                 " SELECT ywdh, dsjke FROM XSGL006) t")
                                       << "35";
        // 70 for the receipt less 25 for the return to the supplier. The table holds both, and the
        // number decides on the sign.
        QTest::newRow("journal purchases") << journal.arg("RK") << signedSum.arg("dsfke", "JHGL001") << "45";
    }
    void viewsSignByTheOneRule()
    {
        QFETCH(QString, view);
        QFETCH(QString, independent);
        QFETCH(QString, expected);
        // init leaves these tables alone. They are emptied here as well as at the end, because a
        // failed comparison returns before the last lines are reached.
        Sql::exec("DELETE FROM XSGL006");
        Sql::exec("DELETE FROM XSGL007");
        Sql::exec("DELETE FROM JHGL003");
        const QString day = kToday.toString(QStringLiteral("yyyy-MM-dd"));
        Sql::exec("INSERT INTO XSGL001 (ywdh, rk_bs, khmc, zjje, yisje, dsjke, ywrq, SOFT_ZFDMC) VALUES"
                  " ('XS-1', '2', '王五', 100, 60, 60, ?, ?), ('TH-1', '2', '王五', 30, 20, 20, ?, ?)",
                  {day, kShop, day, kShop});
        Sql::exec("INSERT INTO XSGL002 (ywdh, sl, xsdj, jhdj, SOFT_ZFDMC) VALUES ('XS-1', 2, 50, 30, ?), ('TH-1', 1, 30, 30, ?)",
                  {kShop, kShop});
        // The archived return has its derived amounts written out, ysje and sqje included, whereas
        // the inserts into the current tables leave them to the database.
        Sql::exec("INSERT INTO XSGL006 (id, ywdh, rk_bs, khmc, zjje, ysje, sqje, dsjke, ywrq, SOFT_ZFDMC)"
                  " VALUES (900, 'TH-2', '2', '王五', 5, 5, 5, 5, ?, ?)",
                  {day, kShop});
        Sql::exec("INSERT INTO XSGL007 (id, ywdh, sl, xsdj, jhdj, xsje, jhje, SOFT_ZFDMC) VALUES (901, 'TH-2', 1, 5, 3, 5, 3, ?)",
                  {kShop});
        Sql::exec("INSERT INTO JHGL001 (ywdh, rk_bs, gysmc, zjje, dsfke, ywrq, SOFT_ZFDMC) VALUES"
                  " ('RK-1', '2', '远方', 70, 70, ?, ?), ('RT-1', '2', '远方', 25, 25, ?, ?)",
                  {day, kShop, day, kShop});
        // The view and the independent query are each held against the worked number, so two equal
        // but wrong results would still fail.
        QCOMPARE(sqlDec(view), dec(expected));
        QCOMPARE(sqlDec(independent), dec(expected));
        Sql::exec("DELETE FROM XSGL006");
        Sql::exec("DELETE FROM XSGL007");
    }

    // The schema files write the sign as {{SIGNED(amount, number)}}; it
    // expands to SignedAmount's SQL on both engines, spaces or not.
    void signedPlaceholderExpands_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "SELECT {{SIGNED(h.ysje, h.ywdh)}} AS x"
                               << "SELECT " + SignedAmount::sql("h.ysje", "h.ywdh") + " AS x";
        // Blanks around the arguments must be dropped, and a text may hold the placeholder more
        // than once.
        QTest::newRow("no spaces, twice") << "{{SIGNED(1,ywdh)}} + {{SIGNED( dsjke , ywdh )}}"
                                          << SignedAmount::sql("1", "ywdh") + " + " + SignedAmount::sql("dsjke", "ywdh");
        // A neighbour placeholder is expanded in the same pass and must not be taken for a SIGNED
        // one.
        QTest::newRow("other placeholders stay apart") << "x {{MONEY}} DEFAULT 0" << "x REAL DEFAULT 0";
    }
    void signedPlaceholderExpands()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // true asks for the SQLite form, where {{MONEY}} becomes REAL.
        QCOMPARE(BackupFormat::SchemaScript::expand(text, true), expected);
        QString pg = expected;
        // The PostgreSQL form differs from the SQLite one in the money type alone. In the SIGNED
        // rows there is no REAL to replace, so the sign expression has to be identical on both
        // engines.
        pg.replace("REAL", "NUMERIC(18,4)");
        QCOMPARE(BackupFormat::SchemaScript::expand(text, false), pg);
        // The expected texts above are made with SignedAmount::sql itself. This line makes sure
        // that the function really yields a test of the prefix.
        QVERIFY(SignedAmount::sql("x").contains("LIKE 'RT%'"));
    }

    // Deleting a card takes its history along: a number issued again starts
    // with no uses to spend, a balance of what was paid, and no points.
    void cardDeletionTakesItsHistory()
    {
        // The card gets a consumption of its own, and a second one is made without a card. That
        // shows what the deletion takes and what it has to leave.
        const qint64 id = issueCard("D1", "100");
        QCOMPARE(int(consume("D1", true, "50", "40")), int(ConsumptionOps::SettleOutcome::Settled));
        QCOMPARE(int(consume("", false, "20", "20")), int(ConsumptionOps::SettleOutcome::Settled));
        QVERIFY(TopUpOps::removeCard(id));
        for (const char *t : {"XCMR007", "XCMR008", "XCMR009", "XCMR011"})
            QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE kh = 'D1'").arg(QLatin1String(t))), 0);
        // Rows of XCMR010 without an item name may stay; what must be gone are the card's
        // consumption lines.
        QCOMPARE(rows("SELECT COUNT(*) FROM XCMR010 WHERE kh = 'D1' AND xmmc <> ''"), 0);
        // the counter's money stays in the journal
        QCOMPARE(CashJournalOps::build(kToday, kToday).section("mr").sum, dec("20"));

        issueCard("D1", "10");
        // The new card starts from its own 10. Leftover records under the same number would bring
        // the old 100 and the 40 spent back into this balance.
        QCOMPARE(CardLedger::reconciledBalance("D1"), dec("10"));
        QCOMPARE(sqlDec("SELECT je FROM XCMR007 WHERE kh = 'D1'"), dec("10"));
        // Gives computePoints a row to work with, so that the zero below means "nothing consumed".
        // init does not clear XCMR006, so the row is deleted again at the end.
        Sql::exec("INSERT INTO XCMR006 (je, jf) VALUES (10, 1)");
        ConsumptionOps::computePoints({QStringLiteral("D1")});
        QCOMPARE(sqlDec("SELECT jf FROM XCMR007 WHERE kh = 'D1'"), Decimal());
        Sql::exec("DELETE FROM XCMR006");
    }

    // One payer per receipt among the orders whose chosen share is open: an
    // insurer share of 100 beside a customer share of -100 still names its
    // insurer.
    void onePayerPerReceipt()
    {
        // The bound values after the number are the insurer, the customer's share and the
        // insurer's share, in this order.
        const QString insert = QStringLiteral("INSERT INTO WXGL001 (ywdh, rk_bs, khmc, bxgs, khjs_je, bxjs_je, SOFT_ZFDMC)"
                                              " VALUES (?, '5', '李四', ?, ?, ?, ?) RETURNING id");
        const qint64 a = Sql::insertReturningId(insert, {"WX-A", "保险甲", -100, 100, kShop});
        const qint64 b = Sql::insertReturningId(insert, {"WX-B", "保险乙", 0, 50, kShop});
        const qint64 c = Sql::insertReturningId(insert, {"WX-C", "保险丙", 20, 0, kShop});
        // The two shares of WX-A cancel out, so its total open amount is zero. A selection that
        // went by this total would overlook the order.
        QCOMPARE(sqlDec("SELECT wx_sqje FROM WXGL001 WHERE id = ?", {a}), Decimal());
        // WX-A and WX-B have different insurers and both have an open insurer share, so one
        // receipt cannot cover them. Without WX-A the result would wrongly be Ready.
        QCOMPARE(int(RepairReceivablesOps::select(ReceivableShare::Insurer, {a, b}).outcome),
                 int(ReceivableSelection::Outcome::SeveralPayers));
        // an order whose insurer share is settled names no payer here
        const ReceivableSelection one = RepairReceivablesOps::select(ReceivableShare::Insurer, {b, c});
        QCOMPARE(int(one.outcome), int(ReceivableSelection::Outcome::Ready));
        // WX-C has 20 open for its customer but nothing for its insurer, so its insurer does not
        // stand in the way.
        QCOMPARE(one.payer, QString("保险乙"));
        QCOMPARE(one.due, sqlDec("SELECT SUM(bxjs_je_sq) FROM WXGL001 WHERE id IN (?, ?)", {b, c}));
    }

    // The receipt history of an order lists the receipts whose order list
    // holds the number as a whole item.
    void receiptHistoryByOrderNumber()
    {
        // The number alone, first, last and in the middle must be found. "WX10", "AWX1" and "WX1A"
        // contain the same letters within a longer number and must not be, which a plain search
        // for the text would get wrong.
        const QStringList lists = {"WX1", "WX1,WX2", "WX0,WX1", "WX0,WX1,WX2", "WX10", "WX10,WX11", "AWX1", "WX1A,WX2"};
        for (const QString &l : lists)
            Sql::exec("INSERT INTO WXGL010 (ywdh, bcjk, SOFT_ZFDMC) VALUES (?, 1, ?)", {l, kShop});
        ReceiptHistoryFilter f;
        f.orderNumber = QStringLiteral("WX1");
        QStringList found;
        // The first column of the list is the id of the receipt. The order list is read from the
        // table by that id, so the test does not depend on where the list shows it.
        for (const QVariantList &r : listRows(RepairReceivablesOps::receiptSource(f), 30))
            found << Sql::scalar("SELECT ywdh FROM WXGL010 WHERE id = ?", {r.at(0)}).toString();
        // The order of the list is not tested here, so the result is sorted to match the expected
        // text order.
        found.sort();
        QCOMPARE(found, (QStringList{"WX0,WX1", "WX0,WX1,WX2", "WX1", "WX1,WX2"}));
    }

private:
    // The version of the migration that puts labour amounts into cents. The upgrade test builds
    // its old database from the versions strictly below it, so the number must stay that of this
    // migration.
    static constexpr int kCentsMigration = 521;
    // A pointer, because the database may be created only after initEnvironment has run, which is
    // later than the construction of the test object.
    std::unique_ptr<FreshDatabase> m_db;
};

// As the class with Q_OBJECT is defined in this .cpp file, its generated .moc is included after
// it.
QTEST_MAIN(TestMoneyExact)
#include "tst_money_exact.moc"
