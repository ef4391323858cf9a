// A second desk and a stale screen never change a document behind its back.
// Every write to a document's head or lines locks the head first, re-reads
// its state and refuses one that another workstation changed since the
// screen read it: the write is refused, the message is shown, and nothing
// of it stays. Also: the re-settlement of a quick order keeps what was
// received since its settlement, the approval takes its totals from the
// lines as they are, a sold line edited while a return posts keeps sold >=
// returned, a posted sales return cannot be voided, and every number a
// document screen holds is locked.
#include "TestSupport.h"

#include "accounts/AuditOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/data/DocumentLock.h"
#include "core/data/DocumentNumbers.h"
#include "core/data/HeadLock.h"
#include "core/data/Transaction.h"
#include "purchasing/PurchaseDocumentOps.h"
#include "repair/QuickOrderOps.h"
#include "repair/QuickOrderPrint.h"
#include "repair/RepairSettlement.h"
#include "repair/RepairLineOps.h"
#include "repair/StagedOrderOps.h"
#include "sales/SalesDocumentOps.h"
#include "stock/StockPosting.h"
#include "stock/StocktakingOps.h"
#include "toolkit/DocumentSession.h"

#include <QSqlRecord>
#include <QTest>
#include <atomic>
#include <barrier>
#include <chrono>
#include <latch>
#include <thread>

using namespace TestSupport;
using namespace RepairOrder;

namespace {

// Head rows are found by shop and number together, so the rows inserted by plain SQL must carry
// this shop. headLockRoutine uses the shop OTHER to show that the same number under another shop
// is not found.
const QString kShop = QStringLiteral("MORVIX");
const QString kDay = QStringLiteral("2024-03-15");

// Amounts are built from text so that a value such as 0.1 stays exact and never passes through a
// double.
Decimal dec(const char *s) { return Decimal::fromString(QString::fromLatin1(s)); }

// Every row of the tables a document write may touch, as text: what a
// refused write must leave exactly as it was.
QString snapshot()
{
    // TempTable and tarn_number_mark are left out on purpose of the comparison: they hold number
    // bookkeeping, not document content, and clearTables empties them separately. A table that a
    // new case writes to must be added here, or a leftover in it goes unnoticed.
    return TestSupport::tablesText({"WXGL001", "WXGL002", "WXGL003", "WXGL004", "WXGL005", "XSGL001", "XSGL002",
                                   "XSGL003", "JHGL001", "JHGL002", "KCGL001", "KCGL004", "KCGL005", "SJWH005",
                                   "KHGL001", "KHGL002", "KHGL003"});
}

QString reserve(DocumentNumbers::HeadTable table, const QString &prefix, const QString &flag = QStringLiteral("0"))
{
    // The result is optional. Without a number the helper throws, so a setup stops at once instead
    // of running on with an empty document number.
    const auto number = DocumentNumbers::reserve(DocumentNumbers::requestFromLogin(table, prefix, flag));
    if (!number)
        throw DbError(QStringLiteral("no number for ") + prefix);
    return *number;
}

qint64 addStock(const QString &part, const char *qty, const char *cost)
{
    // The sale price is fixed at 9 and the place at warehouse 配件库, shelf A1; the tests vary just
    // code, quantity and cost. The returned id is what document lines store in glkc_id.
    return Sql::insertReturningId("INSERT INTO KCGL001 (pjbm, pjmc, ck, hw, sl, jhdj, xsdj, SOFT_ZFDMC)"
                                  " VALUES (?, ?, '配件库', 'A1', ?, ?, 9, ?) RETURNING id",
                                  {part, part + QStringLiteral("名"), dec(qty).toVariant(), dec(cost).toVariant(), kShop});
}

SalesHead salesHead()
{
    SalesHead h;
    h.ywrq = kDay;
    h.khmc = QStringLiteral("李四");
    h.fkfs = QStringLiteral("现金");
    h.fkfs_bs = QStringLiteral("1");
    h.fplx = QStringLiteral("普通发票");
    // The same name as the user that initTestCase logs in.
    h.zdy = QStringLiteral("店长");
    return h;
}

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

PurchaseLine purchaseLine(const QString &code, const Decimal &qty, const Decimal &price)
{
    PurchaseLine l;
    l.pjbm = code;
    l.pjmc = code + QStringLiteral("名");
    l.ck = QStringLiteral("配件库");
    l.sl = qty;
    l.jhdj = price;
    // The sale price is twice the purchase price, so a receipt line at 5 carries a sale price of
    // 10.
    l.xsdj = price + price;
    return l;
}

SalesLine salesLine(qint64 row, const Decimal &qty, const Decimal &price)
{
    SalesLine l;
    // Some edits of an existing line pass 0 here, because the line being edited is found by its
    // own id and already names its stock row.
    l.stockRowId = row;
    l.pjbm = QStringLiteral("P1");
    l.pjmc = QStringLiteral("P1名");
    l.sl = qty;
    l.xsdj = price;
    return l;
}

// An order with a labour line, an issued part line (2 of stock row P1, which
// holds 8 after the issue), a part line not issued yet and a fee line.
struct Order {
    OrderKey key;
    qint64 labour = 0, part = 0, fee = 0, stockRow = 0;
};

// Writes the rows by plain SQL, so an order can start in whatever state a case needs without
// passing through the earlier screens. The customer's shares add up to 60 labour + 16 and 8 parts
// + 30 fee = 114, the sum the settlement tests build on.
Order addOrder(const QString &number, const QString &kind, const QString &state)
{
    Order o;
    o.key = OrderKey{kShop, number};
    // Stock already stands at 8, because the issued line below took 2 and no posting runs here to
    // deduct them.
    o.stockRow = addStock(QStringLiteral("P1"), "8", "5");
    Sql::exec("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, cphm, khmc, jcrq, SOFT_ZFDMC) VALUES (?, ?, ?, '京A12345', '张三', ?, ?)",
              {number, kind, state, kDay, kShop});
    o.labour = Sql::insertReturningId("INSERT INTO WXGL002 (ywdh, xmmc, bzgs, bzdj, splb, khjs, xmjd, SOFT_ZFDMC)"
                                      " VALUES (?, '换机油', 1, 60, '客付', 60, '未派工', ?) RETURNING id",
                                      {number, kShop});
    // Issued means rk_bs '1' with sl_1 equal to sl, here 2 and 2. The second part line has sl_1 0
    // and rk_bs '0', which leaves something for the issue cases to do.
    o.part = Sql::insertReturningId("INSERT INTO WXGL003 (ywdh, dd_bs, glkc_id, pjbm, pjmc, ck, sl, sl_1, rk_bs, jhdj, xsdj, splb, khjs,"
                                    " SOFT_ZFDMC) VALUES (?, '0', ?, 'P1', 'P1名', '配件库', 2, 2, '1', 5, 8, '客付', 16, ?) RETURNING id",
                                    {number, o.stockRow, kShop});
    // A second line of the row, not issued yet.
    Sql::exec("INSERT INTO WXGL003 (ywdh, dd_bs, glkc_id, pjbm, pjmc, ck, sl, sl_1, rk_bs, jhdj, xsdj, splb, khjs, SOFT_ZFDMC)"
              " VALUES (?, '0', ?, 'P1', 'P1名', '配件库', 1, 0, '0', 5, 8, '客付', 8, ?)",
              {number, o.stockRow, kShop});
    o.fee = Sql::insertReturningId("INSERT INTO WXGL004 (ywdh, fymc, je, splb, khjs, SOFT_ZFDMC) VALUES (?, '拖车费', 30, '客付', 30, ?)"
                                   " RETURNING id",
                                   {number, kShop});
    return o;
}

// Imitates the row the user picked in the stock list; code, warehouse, quantity 8 and cost 5
// repeat what addOrder stored, so the pick matches the row it names.
StockPick pickOf(qint64 row)
{
    StockPick p;
    p.id = row;
    p.pjbm = QStringLiteral("P1");
    p.pjmc = QStringLiteral("P1名");
    p.ck = QStringLiteral("配件库");
    p.sl = dec("8");
    p.jhdj = dec("5");
    p.xsdj = dec("8");
    return p;
}

PartLineValues partValues()
{
    PartLineValues v;
    v.sl = dec("1");
    v.xsdj = dec("8");
    v.splb = QStringLiteral("客付");
    return v;
}

// One hour unit at 20, so a line added from it is worth 20 to the customer.
LabourLineValues labourValues()
{
    LabourLineValues v;
    v.xmmc = QStringLiteral("补胎");
    v.bzgs = dec("1");
    v.bzdj = dec("20");
    v.splb = QStringLiteral("客付");
    return v;
}

RepairHead repairHead()
{
    RepairHead h;
    h.jcrq = kDay;
    h.cphm = QStringLiteral("京A12345");
    h.khmc = QStringLiteral("张三");
    return h;
}

// The quick settlement on account as its dialog computes it from the
// order's lines now, `received` of it paid now.
QuickSettlement quickSettlement(const OrderKey &key, const char *received)
{
    SettlementInputs in;
    // The totals are read at the moment of the call. The cases call this inside their write step,
    // after the other desk's change, so a refusal comes from the order's state and not from
    // outdated totals.
    in.totals = RepairOrderOps::loadTotals(key);
    QuickSettlement s = QuickOrderOps::settlementOf(in);
    s.fkfs = QStringLiteral("挂账");
    s.jsrq = kDay;
    // This is the amount paid with this settlement; the rest stays open, as the payment method is
    // on account.
    s.bcsk = dec(received);
    return s;
}

// The staged settlement in cash as its dialog computes it from the order's
// lines now, paid in full.
StagedSettlement stagedSettlement(const OrderKey &key)
{
    StagedSettlement s;
    s.fkfs = QStringLiteral("现金");
    s.jsrq = kDay;
    // The inputs have to be filled before staged() runs, since the shown amounts are worked out
    // from them, and the amount received is then copied from the due amount.
    s.inputs.totals = RepairOrderOps::loadTotals(key);
    s.shown = RepairSettlement::staged(s.inputs);
    s.receivedNow = s.shown.due;
    return s;
}

// One stale write: the document as a screen shows it (`setup`, returning
// the number and the state shown), the change another workstation makes
// meanwhile on its own connection, the write the screen then runs, and the
// message it must show.
struct StaleCase {
    const char *name;
    // The four steps run in the order of the fields. The pair that setup returns is handed on: the
    // number goes to the other three steps, the state shown goes to write alone, so write works
    // with what the screen knew before the change.
    std::function<std::pair<QString, QString>()> setup;
    std::function<void(const QString &number, const QString &conn)> elsewhere;
    std::function<void(const QString &number, const QString &shown)> write;
    std::function<QString(const QString &number)> message;
};

// What another workstation does to a document: plain statements on its
// connection where the operation has no connection of its own.
void setRepairState(const QString &number, const QString &state, const QString &conn)
{
    // The settlement date is set for whatever state is given, also for moves that are no
    // settlement. The guard under test looks at rk_bs, so the cases do not depend on the date.
    Sql::exec("UPDATE WXGL001 SET rk_bs = ?, jsrq = ? WHERE SOFT_ZFDMC = ? AND ywdh = ?", {state, kDay, kShop, number}, conn);
}

QString repairMessage(const QString &number) { return OrderChangedElsewhere::messageFor(number); }
// The number is taken and ignored so that the function fits StaleCase::message; the text for an
// approved document is the same for whatever number it concerns.
QString salesMessage(const QString &) { return SalesDocumentOps::approvedText(); }
QString purchaseMessage(const QString &) { return PurchaseDocumentOps::approvedText(); }
QString stocktakeMessage(const QString &number) { return QStringLiteral("盘点单【%1】已盘点，不能再修改！").arg(number); }

SalesDocumentRef salesRef(const QString &number, const QString &conn = Db::kConn)
{
    // Starts from the reference of the logged-in user and swaps the connection, so the same
    // operation can run as this desk or as the other one.
    SalesDocumentRef r = SalesDocumentRef::current(number);
    r.conn = conn;
    return r;
}

PurchaseDocumentRef purchaseRef(const QString &number, const QString &conn = Db::kConn)
{
    PurchaseDocumentRef r = PurchaseDocumentRef::current(number);
    r.conn = conn;
    return r;
}

StocktakeSheet sheetOf(const QString &number)
{
    // Carries no connection, unlike the sales and purchase references; StocktakingOps::complete
    // takes the other desk's connection as a separate argument.
    return StocktakeSheet{kShop, number, kDay, QStringLiteral("店长"), QStringLiteral("王五"), QString()};
}

} // namespace

// One database serves the whole class and init() empties its tables before each data row, which is
// much cheaper than creating a database for each case. The cases are built once and addressed by
// index.
class TestStaleScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<FreshDatabase> m_db;
    // Filled in initTestCase, before the data functions that read it. The indexes handed out as
    // test data stay valid because nothing changes the vector afterwards.
    std::vector<StaleCase> m_cases;

    void clearTables()
    {
        // Includes the number locks and marks, so a number reserved by one data row cannot block
        // or shift the numbers of the next.
        for (const char *t : {"WXGL001", "WXGL002", "WXGL003", "WXGL004", "WXGL005", "XSGL001", "XSGL002", "XSGL003", "JHGL001",
                              "JHGL002", "KCGL001", "KCGL004", "KCGL005", "SJWH005", "TempTable", "tarn_number_mark"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // A sales order of 2 @ 9 from a stock row of 10 (cost 5), in state "1".
    static std::pair<QString, QString> salesOrder()
    {
        // Stock of 10 leaves room for the later edits to 6 pieces, which would otherwise fail for
        // lack of goods and hide what the case is about.
        const qint64 row = addStock(QStringLiteral("P1"), "10", "5");
        const QString n = reserve(DocumentNumbers::HeadTable::XSGL001, QStringLiteral("XS"));
        QString state;
        // The freshly reserved head is in state "0". Adding the first line moves it on, and
        // addLine reports the new state through the last argument; that is the state the screen
        // would show from then on.
        SalesDocumentOps::addLine(salesRef(n), salesHead(), salesLine(row, dec("2"), dec("9")), QStringLiteral("0"), &state);
        return {n, state};
    }
    // The same, sent for approval ("3").
    static std::pair<QString, QString> salesOrderForApproval()
    {
        const auto [n, state] = salesOrder();
        SalesSettlement s;
        // 2 pieces at 9 give 18.
        s.total = dec("18");
        s.forApproval = true;
        // The state returned by settle becomes the state shown, so the cases on top of this start
        // from a document awaiting approval.
        return {n, SalesDocumentOps::settle(salesRef(n), SalesFamily::order(), salesHead(), s, state)};
    }
    static void settleSalesElsewhere(const QString &n, const QString &conn)
    {
        SalesSettlement s;
        s.total = dec("18");
        s.received = dec("18");
        // Passes "1" as the state shown, which is what salesOrder left behind. It works for a
        // document straight from that setup and would itself be refused for one that has moved on.
        SalesDocumentOps::settle(salesRef(n, conn), SalesFamily::order(), salesHead(), s, QStringLiteral("1"));
    }
    static void approveElsewhere(AuditSide side, const QString &n, const QString &conn)
    {
        // The outcome is a return value, not an exception. Without the check below, a document
        // left unapproved would let the write under test succeed and the case would fail with a
        // misleading message.
        const AuditResult r = AuditOps::approve(AuditRequest{side, n, QStringLiteral("会计"), QDate(2024, 3, 15), QString()}, conn);
        if (r.outcome != AuditResult::Outcome::Approved)
            throw DbError(QStringLiteral("the other desk could not approve ") + n);
    }
    // A goods receipt of 3 @ 5 in state "1".
    static std::pair<QString, QString> goodsReceipt(const QString &prefix = QStringLiteral("RK"))
    {
        const QString n = reserve(DocumentNumbers::HeadTable::JHGL001, prefix);
        // The posting rule comes from the parameters, as on the screen, and the flag false goes
        // with an ordinary line.
        PurchaseDocumentOps::addLine(purchaseRef(n), purchaseHead(), purchaseLine(QStringLiteral("P2"), dec("3"), dec("5")), false,
                                     PurchasePostingRules::fromParameters().rule);
        // addLine returns no state here, so it is read back from the head to have something to
        // show.
        return {n, PurchaseDocumentOps::state(purchaseRef(n))};
    }
    static void settlePurchaseElsewhere(const QString &n, const QString &conn, bool forApproval)
    {
        PurchaseSettlement s;
        // Pays the receipt in full: 3 pieces at 5 give 15. With forApproval set the document waits
        // for approval instead of being settled outright.
        s.payment = dec("15");
        s.forApproval = forApproval;
        PurchaseDocumentOps::settle(purchaseRef(n, conn), PurchaseFamily::receipt(), purchaseHead(), s,
                                    PurchasePostingRules::fromParameters());
    }
    // A stocktake sheet counting stock row P1, parked ("1").
    static std::pair<QString, QString> stocktake()
    {
        const qint64 row = addStock(QStringLiteral("P1"), "10", "5");
        const QString n = reserve(DocumentNumbers::HeadTable::KCGL004, QStringLiteral("PD"));
        // The sheet's head and its first line come from the same call; the stock row counted holds
        // 10 pieces.
        StocktakingOps::addRow(sheetOf(n), row, {});
        return {n, StocktakingOps::state(kShop, n)};
    }
    static qint64 firstLine(const char *table, const QString &number)
    {
        // MIN over no rows gives null, which turns into 0, so a missing line shows up as id 0 and
        // not as an error. Where a case deletes the head alone, the lines remain and their ids are
        // still found.
        return Sql::scalar(QStringLiteral("SELECT MIN(id) FROM %1 WHERE ywdh = ?").arg(QLatin1String(table)), {number}).toLongLong();
    }

    // Fills m_cases with functions that run much later, from the test methods. The local helpers
    // are therefore captured by value with [=]; a reference would dangle as soon as this method
    // returns.
    void buildCases()
    {
        const auto quick = [] { return std::pair{addOrder(QStringLiteral("WX-Q-1"), kQuick, kSaved).key.ywdh, kSaved}; };
        // A function that returns a function: the state is fixed here, while the order itself is
        // inserted when the case runs, after init() has emptied the tables.
        const auto staged = [](const QString &state) {
            return [state] { return std::pair{addOrder(QStringLiteral("WX-S-1"), kStaged, state).key.ywdh, state}; };
        };
        const auto settled = [](const QString &n, const QString &conn) { setRepairState(n, kSettled, conn); };
        const auto voided = [](const QString &n, const QString &conn) {
            // Removes the head and leaves the lines, so a write that looked at its line alone
            // would still find it. The missing head has to be what stops it.
            Sql::exec("DELETE FROM WXGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ?", {kShop, n}, conn);
        };
        const auto moved = [](const QString &state) {
            return [state](const QString &n, const QString &conn) { setRepairState(n, state, conn); };
        };
        const auto key = [](const QString &n) { return OrderKey{kShop, n}; };
        const auto labourOf = [](const QString &n) { return firstLine("WXGL002", n); };
        const auto partOf = [](const QString &n) { return firstLine("WXGL003", n); };
        const auto feeOf = [](const QString &n) { return firstLine("WXGL004", n); };
        const auto rowOf = [](const QString &n) {
            // The order has two part lines, but both name the same stock row, so it does not
            // matter which of them answers.
            return Sql::scalar("SELECT glkc_id FROM WXGL003 WHERE ywdh = ?", {n}).toLongLong();
        };
        const Mechanic mech{QStringLiteral("赵六"), QStringLiteral("一组"), dec("0.1")};

        // The groups follow the screens: quick order, completion, dispatch, requisition, purchase,
        // sales, stocktake. The state in setup is the one the screen shows, the next entry is
        // where the other desk moved the document. The names double as row names, and
        // writeWaitsForTheOtherDesk picks some of them by exact text.
        m_cases = {
            // The quick order, settled or voided on another desk.
            {"quick order: labour line", quick, settled,
             [=](const QString &n, const QString &s) { RepairLineOps::addLabourLine(key(n), RepairOpener::QuickOrder, s, labourValues()); },
             repairMessage},
            {"quick order: labour line edit", quick, settled,
             [=](const QString &n, const QString &s) { RepairLineOps::updateLabourLine(key(n), s, labourOf(n), labourValues()); },
             repairMessage},
            {"quick order: fee line", quick, settled,
             [=](const QString &n, const QString &s) {
                 // Line id 0 means a new fee line; the completion case below passes an existing id
                 // and edits that line instead.
                 RepairLineOps::saveFeeLine(key(n), RepairOpener::QuickOrder, s, 0, FeeLineValues{QStringLiteral("洗车"), dec("10"), QStringLiteral("客付")});
             },
             repairMessage},
            {"quick order: part line", quick, settled,
             [=](const QString &n, const QString &s) { RepairLineOps::addPartLine(key(n), s, pickOf(rowOf(n)), partValues()); },
             repairMessage},
            {"quick order: part line edit", quick, settled,
             [=](const QString &n, const QString &s) { RepairLineOps::updatePartLine(key(n), s, partOf(n), partValues()); },
             repairMessage},
            {"quick order: part line delete", quick, settled,
             [=](const QString &n, const QString &s) { RepairLineOps::deletePartLine(key(n), s, partOf(n)); }, repairMessage},
            {"quick order: issue", quick, settled,
             [=](const QString &n, const QString &s) { RepairLineOps::issueParts(key(n), s, kDay); }, repairMessage},
            {"quick order: mechanic", quick, settled,
             [=](const QString &n, const QString &s) { StagedOrderOps::assignMechanic(key(n), s, labourOf(n), mech); }, repairMessage},
            {"quick order: head save", quick, settled,
             [=](const QString &n, const QString &s) { QuickOrderOps::saveHead(key(n), s, repairHead()); }, repairMessage},
            {"quick order: settle", quick, settled,
             [=](const QString &n, const QString &s) {
                 // The settlement is computed as an argument, from the lines as they are after the
                 // other desk's change, just before settle checks the state shown.
                 QuickOrderOps::settle(key(n), s, repairHead(), quickSettlement(key(n), "0"));
             },
             repairMessage},
            {"quick order: void", quick, settled,
             [=](const QString &n, const QString &s) { RepairLineOps::voidOrder(key(n), s); }, repairMessage},
            {"quick order voided elsewhere: labour line", quick, voided,
             [=](const QString &n, const QString &s) { RepairLineOps::addLabourLine(key(n), RepairOpener::QuickOrder, s, labourValues()); },
             repairMessage},
            {"quick order voided elsewhere: fee line delete", quick, voided,
             [=](const QString &n, const QString &s) { RepairLineOps::deleteFeeLine(key(n), s, feeOf(n)); }, repairMessage},
            {"quick order voided elsewhere: checklist", quick, voided,
             [=](const QString &n, const QString &) {
                 // This call and the print ticks below receive no state shown. Here the head is
                 // gone altogether, and its absence alone must refuse them.
                 QuickOrderOps::changeChecklist(key(n), QuickOrderOps::Checklist{{QStringLiteral("f1"), QStringLiteral("1")}});
             },
             repairMessage},
            {"quick order voided elsewhere: print ticks", quick, voided,
             [=](const QString &n, const QString &) { QuickOrderPrint::storeTicks(key(n), QStringLiteral("WXGL003"), {}, {partOf(n)}); },
             repairMessage},
            // The completion screen ("4") after another desk settled the order.
            {"completion F2: labour line", staged(kPartsOut), settled,
             [=](const QString &n, const QString &s) { RepairLineOps::addLabourLine(key(n), RepairOpener::Completion, s, labourValues()); },
             repairMessage},
            {"completion F3: part line", staged(kPartsOut), settled,
             [=](const QString &n, const QString &s) { RepairLineOps::addPartLine(key(n), s, pickOf(rowOf(n)), partValues()); },
             repairMessage},
            {"completion F4: issued part line", staged(kPartsOut), settled,
             [=](const QString &n, const QString &s) { RepairLineOps::deletePartLine(key(n), s, partOf(n)); }, repairMessage},
            {"completion F4: labour line", staged(kPartsOut), settled,
             [=](const QString &n, const QString &s) { RepairLineOps::deleteLabourLine(key(n), s, labourOf(n)); }, repairMessage},
            {"completion: fee line", staged(kPartsOut), settled,
             [=](const QString &n, const QString &s) {
                 // Raises the existing towing fee from 30 to 50, so a write that slipped through
                 // would change the snapshot.
                 RepairLineOps::saveFeeLine(key(n), RepairOpener::Completion, s, feeOf(n), FeeLineValues{QStringLiteral("拖车费"), dec("50"), QStringLiteral("客付")});
             },
             repairMessage},
            {"completion: late issue", staged(kPartsOut), settled,
             [=](const QString &n, const QString &s) { RepairLineOps::issueParts(key(n), s, kDay); }, repairMessage},
            {"completion: settle", staged(kPartsOut), settled,
             [=](const QString &n, const QString &) {
                 // No state is passed on. The operation itself must know from which state a staged
                 // order may be settled and compare that with the head it locks.
                 StagedOrderOps::settle(key(n), stagedSettlement(key(n)));
             },
             repairMessage},
            // The dispatch ("2") after the order was sent back to reception.
            {"dispatch: mechanic", staged(kReceived), moved(kSaved),
             [=](const QString &n, const QString &s) { StagedOrderOps::assignMechanic(key(n), s, labourOf(n), mech); }, repairMessage},
            {"dispatch: mechanic to all", staged(kReceived), moved(kSaved),
             [=](const QString &n, const QString &s) { StagedOrderOps::assignMechanicToAll(key(n), s, mech); }, repairMessage},
            {"dispatch: labour line delete", staged(kReceived), moved(kSaved),
             [=](const QString &n, const QString &s) { RepairLineOps::deleteLabourLine(key(n), s, labourOf(n)); }, repairMessage},
            {"dispatch: start work", staged(kReceived), moved(kSaved),
             [=](const QString &n, const QString &) { StagedOrderOps::startWork(key(n)); }, repairMessage},
            // The requisition ("3") after another desk issued and passed it on.
            {"requisition: urgent part", staged(kInWork), moved(kPartsOut),
             [=](const QString &n, const QString &s) {
                 UrgentPartValues v;
                 v.pjmc = QStringLiteral("刹车片");
                 // Both quantities are set to the same single piece, in one chained assignment.
                 v.sl = v.sl_nh = dec("1");
                 v.xsdj = dec("10");
                 v.splb = QStringLiteral("客付");
                 RepairLineOps::addUrgentPart(key(n), s, v);
             },
             repairMessage},
            {"requisition: issue and pass", staged(kInWork), moved(kPartsOut),
             [=](const QString &n, const QString &) { StagedOrderOps::issueAndPass(key(n), kDay); }, repairMessage},
            {"requisition: part line delete", staged(kInWork), moved(kPartsOut),
             [=](const QString &n, const QString &s) { RepairLineOps::deletePartLine(key(n), s, partOf(n)); }, repairMessage},

            // Purchase documents, settled or approved on another desk.
            {"purchase: line after settled", [] { return goodsReceipt(); },
             [](const QString &n, const QString &c) { settlePurchaseElsewhere(n, c, false); },
             [](const QString &n, const QString &) {
                 // Purchase writes are given no state shown either, so the refusal rests on the
                 // state read under the lock.
                 PurchaseDocumentOps::addLine(purchaseRef(n), purchaseHead(), purchaseLine(QStringLiteral("P3"), dec("1"), dec("2")), false,
                                              PurchasePostingRules::fromParameters().rule);
             },
             purchaseMessage},
            {"purchase: line delete after approved", [] { return goodsReceipt(); },
             [](const QString &n, const QString &c) {
                 // Two steps on the other desk's connection: the receipt in state "1" is first
                 // sent for approval and then approved, as approval works on documents that wait
                 // for it.
                 settlePurchaseElsewhere(n, c, true);
                 approveElsewhere(AuditSide::Purchase, n, c);
             },
             [](const QString &n, const QString &) {
                 PurchaseDocumentOps::deleteLine(purchaseRef(n), firstLine("JHGL002", n), QStringLiteral("P2名"));
             },
             purchaseMessage},
            {"purchase: void after settled", [] { return goodsReceipt(); },
             [](const QString &n, const QString &c) { settlePurchaseElsewhere(n, c, false); },
             [](const QString &n, const QString &) { PurchaseDocumentOps::voidDocument(purchaseRef(n), PurchaseFamily::receipt()); },
             purchaseMessage},
            {"purchase: settle after settled", [] { return goodsReceipt(); },
             [](const QString &n, const QString &c) { settlePurchaseElsewhere(n, c, false); },
             [](const QString &n, const QString &) {
                 // An empty settlement is enough. Stale it is refused before its amounts matter,
                 // and freshWriteGoesThrough shows that it is accepted on an untouched receipt.
                 PurchaseSettlement s;
                 PurchaseDocumentOps::settle(purchaseRef(n), PurchaseFamily::receipt(), purchaseHead(), s, PurchasePostingRules::fromParameters());
             },
             purchaseMessage},
            {"purchase: park after approved", [] { return goodsReceipt(); },
             [](const QString &n, const QString &c) {
                 settlePurchaseElsewhere(n, c, true);
                 approveElsewhere(AuditSide::Purchase, n, c);
             },
             [](const QString &n, const QString &) { PurchaseDocumentOps::saveHead(purchaseRef(n), purchaseHead(), QStringLiteral("10:00:00")); },
             purchaseMessage},
            {"purchase order: settle after settled", [] { return goodsReceipt(QStringLiteral("DH")); },
             [](const QString &n, const QString &c) {
                 // Both desks run the identical call. The first succeeds and changes the state;
                 // the second, the same in everything but the connection, must be refused.
                 PurchaseDocumentOps::settleOrder(purchaseRef(n, c), purchaseHead(), OrderSettlement{});
             },
             [](const QString &n, const QString &) { PurchaseDocumentOps::settleOrder(purchaseRef(n), purchaseHead(), OrderSettlement{}); },
             purchaseMessage},
            {"purchase: line after voided", [] { return goodsReceipt(); },
             [](const QString &n, const QString &c) {
                 // Unlike the voided quick order, lines and head both go. The case then expects
                 // the text for a missing document instead of the one for an approved document.
                 Sql::exec("DELETE FROM JHGL002 WHERE ywdh = ?", {n}, c);
                 Sql::exec("DELETE FROM JHGL001 WHERE ywdh = ?", {n}, c);
             },
             [](const QString &n, const QString &) {
                 PurchaseDocumentOps::addLine(purchaseRef(n), purchaseHead(), purchaseLine(QStringLiteral("P3"), dec("1"), dec("2")), false,
                                              PurchasePostingRules::fromParameters().rule);
             },
             [](const QString &n) { return PurchaseDocumentOps::missingText(n); }},

            // Sales documents, settled or approved on another desk.
            {"sales: line after settled", salesOrder, settleSalesElsewhere,
             [](const QString &n, const QString &s) {
                 // The setup inserted a single stock row into an emptied table, so the smallest id
                 // is the row of the document.
                 SalesDocumentOps::addLine(salesRef(n), salesHead(), salesLine(Sql::scalar("SELECT MIN(id) FROM KCGL001").toLongLong(), dec("1"), dec("9")), s);
             },
             salesMessage},
            {"sales: line edit after settled", salesOrder, settleSalesElsewhere,
             [](const QString &n, const QString &s) {
                 // Raises the quantity from 2 to 6. Had the edit gone through after the
                 // settlement, the stock and the line would both differ from the snapshot.
                 SalesDocumentOps::editLine(salesRef(n), salesHead(), firstLine("XSGL002", n), salesLine(0, dec("6"), dec("9")), s);
             },
             salesMessage},
            {"sales: line delete after settled", salesOrder, settleSalesElsewhere,
             [](const QString &n, const QString &s) { SalesDocumentOps::deleteLine(salesRef(n), salesHead(), firstLine("XSGL002", n), s); },
             salesMessage},
            {"sales: void after settled", salesOrder, settleSalesElsewhere,
             [](const QString &n, const QString &s) { SalesDocumentOps::voidDocument(salesRef(n), SalesFamily::order(), s); },
             salesMessage},
            {"sales: settle after settled", salesOrder, settleSalesElsewhere,
             [](const QString &n, const QString &s) {
                 SalesSettlement st;
                 st.total = dec("18");
                 SalesDocumentOps::settle(salesRef(n), SalesFamily::order(), salesHead(), st, s);
             },
             salesMessage},
            {"sales: park after approved", salesOrderForApproval,
             [](const QString &n, const QString &c) { approveElsewhere(AuditSide::Sales, n, c); },
             [](const QString &n, const QString &s) {
                 // Parking writes just the head, yet it must be refused too: it would pull an
                 // approved document back into an open state.
                 SalesDocumentOps::saveHead(salesRef(n), salesHead(), SalesStates::Action::Park, s, QStringLiteral("10:00:00"));
             },
             salesMessage},
            {"sales: urgent line after approved", salesOrderForApproval,
             [](const QString &n, const QString &c) { approveElsewhere(AuditSide::Sales, n, c); },
             [](const QString &n, const QString &s) {
                 SalesUrgentLine l;
                 l.pjmc = QStringLiteral("刹车片");
                 // As in the urgent part of the repair order, both quantities are one piece.
                 l.sl = l.sl_nh = dec("1");
                 l.xsdj = dec("10");
                 SalesDocumentOps::addUrgentLine(salesRef(n), salesHead(), l, s);
             },
             salesMessage},

            // Stocktaking, completed on another desk.
            {"stocktake: count", stocktake,
             [](const QString &n, const QString &c) { StocktakingOps::complete(sheetOf(n), {}, StocktakeCompletion{}, c); },
             [](const QString &n, const QString &) {
                 // Records a count of 7 against a book quantity of 10, a real difference that a
                 // fresh sheet accepts.
                 StocktakingOps::writeCounts(sheetOf(n), {CountEdit{firstLine("KCGL005", n), QStringLiteral("7"), QString()}});
             },
             stocktakeMessage},
            {"stocktake: add row",
             [] {
                 // The write needs a stock row that is not on the sheet yet. It is created before
                 // the sheet, so the other desk's completion runs with it present, and it is found
                 // again by its code P9.
                 addStock(QStringLiteral("P9"), "1", "1");
                 return stocktake();
             },
             [](const QString &n, const QString &c) { StocktakingOps::complete(sheetOf(n), {}, StocktakeCompletion{}, c); },
             [](const QString &n, const QString &) {
                 StocktakingOps::addRow(sheetOf(n), Sql::scalar("SELECT id FROM KCGL001 WHERE pjbm = 'P9'").toLongLong(), {});
             },
             stocktakeMessage},
            {"stocktake: line delete", stocktake,
             [](const QString &n, const QString &c) { StocktakingOps::complete(sheetOf(n), {}, StocktakeCompletion{}, c); },
             [](const QString &n, const QString &) { StocktakingOps::deleteLine(sheetOf(n), firstLine("KCGL005", n), {}); },
             stocktakeMessage},
            {"stocktake: park", stocktake,
             [](const QString &n, const QString &c) { StocktakingOps::complete(sheetOf(n), {}, StocktakeCompletion{}, c); },
             [](const QString &n, const QString &) { StocktakingOps::park(sheetOf(n), {}); }, stocktakeMessage},
            {"stocktake: print counts", stocktake,
             [](const QString &n, const QString &c) { StocktakingOps::complete(sheetOf(n), {}, StocktakeCompletion{}, c); },
             [](const QString &n, const QString &) { StocktakingOps::fixCounts(sheetOf(n), {}); }, stocktakeMessage},
            {"stocktake: complete", stocktake,
             [](const QString &n, const QString &c) { StocktakingOps::complete(sheetOf(n), {}, StocktakeCompletion{}, c); },
             [](const QString &n, const QString &) {
                 StocktakeCompletion c;
                 // The other desk completed the sheet without this flag; here it is set, so a
                 // second completion that got through would also reach the stock.
                 c.updateStock = true;
                 StocktakingOps::complete(sheetOf(n), {}, c);
             },
             stocktakeMessage},
        };
    }

private slots:
    // The order matters: the environment comes before the database, the user must exist before the
    // login, and the parameters are set before the first number is reserved.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx1@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
        // everyNumberIsLocked passes the same "3" to layoutFor to predict the next number; change
        // both together.
        setParameter("djbhsz", "3");
        buildCases();
    }
    void cleanupTestCase() { m_db.reset(); }
    // Runs before each data row, so each case starts from empty document tables while database,
    // login and parameters stay.
    void init() { clearTables(); }

    // The table of stale writes: every one is refused with its message and
    // leaves every table as the other desk left it.
    void staleWriteIsRefused_data()
    {
        // The data column carries an index, since StaleCase holds functions and is not a type that
        // QTest can store in a column as it stands.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(m_cases.size()); ++i)
            QTest::newRow(m_cases[size_t(i)].name) << i;
    }
    void staleWriteIsRefused()
    {
        QFETCH(int, index);
        const StaleCase &c = m_cases[size_t(index)];
        const auto [number, shown] = c.setup();
        {
            // The inner block closes the other desk's connection before this desk writes, so its
            // change is finished and no lock of it can be in the way.
            Workstation other(QStringLiteral("other_desk"), m_db->locator());
            c.elsewhere(number, other.name());
        }
        // Taken after the other desk's change, so the comparison below measures this desk's write
        // alone.
        const QString before = snapshot();
        MessageSpy messages;
        // RunAction turns the exception into a shown message and returns false. The spy must be in
        // place before it, or the text would go unrecorded.
        QVERIFY(!RunAction([&] { c.write(number, shown); }));
        QCOMPARE(messages.lastText(), c.message(number));
        QCOMPARE(snapshot(), before);
        // A transaction left open by the refused write would keep the head locked and swallow the
        // next case's writes.
        QVERIFY(!Transaction::active());
    }

    // The other desk still at work: it has locked the head and written its
    // new state but not committed. A settle, void or issue on this desk
    // waits on the head row until the other commits, then reads the new
    // state and is refused; it never writes on the state it read before.
    void writeWaitsForTheOtherDesk_data()
    {
        QTest::addColumn<int>("index");
        // Matched by exact text against the names in buildCases. A case renamed there falls out of
        // this test without a failure, so keep the two in step.
        const QStringList names{"quick order: settle", "quick order: void",     "quick order: issue",
                                "completion: settle",  "completion: late issue", "requisition: issue and pass",
                                "sales: void after settled", "sales: settle after settled", "purchase: void after settled",
                                "purchase: settle after settled"};
        for (int i = 0; i < int(m_cases.size()); ++i)
            if (names.contains(QString::fromUtf8(m_cases[size_t(i)].name)))
                QTest::newRow(m_cases[size_t(i)].name) << i;
    }
    void writeWaitsForTheOtherDesk()
    {
        QFETCH(int, index);
        const StaleCase &c = m_cases[size_t(index)];
        // Runs on this thread before the other one starts, so the document is committed and
        // visible to both connections.
        const auto [number, shown] = c.setup();
        // Makes this desk wait until the other one has written its new state. Without it, this
        // desk could write first and nothing would be tested.
        std::latch holding(1);
        std::atomic<bool> committed{false};
        QString otherError;
        std::thread other([&] {
            try {
                // The connection is opened inside the thread because Qt allows a database
                // connection to be used just in the thread that created it.
                Workstation desk(QStringLiteral("other_desk"), m_db->locator());
                // Opened before the change, so the lock on the head lasts until tx.commit() below
                // and not merely to the end of the operation.
                Transaction tx(desk.name());
                c.elsewhere(number, desk.name());
                holding.count_down();
                // Gives this desk time to reach the locked head row and block there while the
                // change is still uncommitted.
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                // Set before the commit, not after it. The commit frees the waiting desk at once,
                // and with the flag set afterwards that desk could finish and read false although
                // it had waited.
                committed = true;
                tx.commit();
            } catch (const DbError &e) {
                otherError = e.text();
                // Lets the main thread go on when the other desk fails before it holds its lock;
                // otherwise holding.wait() would block for good. The error text is checked after
                // the join.
                holding.count_down();
            }
        });
        holding.wait();
        MessageSpy messages;
        const bool written = RunAction([&] { c.write(number, shown); });
        // Read directly after the write and before the join. A write that did not wait for the
        // lock would be done within the 400 ms and find false here.
        const bool waited = committed.load();
        // The join comes before the checks: a failing QVERIFY returns from the function, and
        // destroying a thread that is still joinable ends the program. It also makes otherError
        // readable without a race.
        other.join();
        QVERIFY2(otherError.isEmpty(), qPrintable(otherError));
        QVERIFY(waited);
        QVERIFY(!written);
        QCOMPARE(messages.lastText(), c.message(number));
        QVERIFY(!Transaction::active());
    }

    // The same writes without the other desk go through: the table tests
    // the guard, not a write that fails anyway.
    void freshWriteGoesThrough_data() { staleWriteIsRefused_data(); }
    // The steps are those of staleWriteIsRefused without the call to elsewhere, so the one
    // difference between success and refusal is the other desk's change.
    void freshWriteGoesThrough()
    {
        QFETCH(int, index);
        const StaleCase &c = m_cases[size_t(index)];
        const auto [number, shown] = c.setup();
        const QString before = snapshot();
        MessageSpy messages;
        QVERIFY2(RunAction([&] { c.write(number, shown); }), qPrintable(messages.lastText()));
        // A write that succeeds without changing a table would prove nothing in the stale test,
        // where an unchanged snapshot is the sign of a refusal.
        QVERIFY(snapshot() != before);
    }

    // The guard itself: it needs the caller's transaction, returns the state
    // of a head in an expected state, and refuses a missing head or another
    // state with the module's refusal or its own text.
    void headLockRoutine()
    {
        addOrder(QStringLiteral("WX-H-1"), kQuick, kSaved);
        const HeadLock::Head head{HeadLock::Table::WXGL001, kShop, QStringLiteral("WX-H-1")};
        // Called before the transaction starts. A row lock ends with its transaction, so without
        // one the lock would be gone before the caller writes, and the routine throws instead.
        QVERIFY_THROWS_EXCEPTION(DbError, HeadLock::lock(head, {kSaved}));
        Transaction tx;
        QCOMPARE(HeadLock::lock(head, {kSaved, kSettled}), kSaved);
        // An empty list accepts whatever state the head is in and just locks it.
        QCOMPARE(HeadLock::lock(head, {}), kSaved);
        // Written out as try and catch because the text is checked as well as the type; this is
        // the default text, used when no refusal function is given.
        try {
            HeadLock::lock(head, {kSettled});
            QFAIL("another state passed");
        } catch (const DocumentChangedElsewhere &e) {
            QCOMPARE(e.text(), QStringLiteral("此单据己被其他工作站修改,请重新查询!"));
        }
        // Starts as "x" so that a refusal function that was never called can be told from one
        // called with an empty state, which is what a missing head reports.
        QString found = QStringLiteral("x");
        QVERIFY_THROWS_EXCEPTION(DocumentChangedElsewhere,
                                 HeadLock::lock(HeadLock::Head{HeadLock::Table::WXGL001, QStringLiteral("OTHER"), QStringLiteral("WX-H-1")},
                                                {}, [&](const QString &f) { found = f; }));
        QCOMPARE(found, QString());
        // The repair module goes through the same guard but refuses with its own exception type,
        // so its screens can show the order number in the message.
        QVERIFY_THROWS_EXCEPTION(OrderChangedElsewhere, RepairOrderOps::lockHead(OrderKey{kShop, QStringLiteral("WX-H-1")}, {kReceived}));
    }

    // Re-settling a quick order that was settled before never lowers what
    // was received since: with a receipt since its settlement, the fee line
    // that would reopen it is refused, and so is settling it again; without
    // one, it reopens and the re-settlement goes through.
    void resettlementKeepsReceipts()
    {
        const Order o = addOrder(QStringLiteral("WX-R-1"), kQuick, kSaved);
        // 50 of the 114 is paid with this settlement, which leaves the order settled with 50
        // received.
        QuickOrderOps::settle(o.key, kSaved, repairHead(), quickSettlement(o.key, "50"));
        QCOMPARE(RepairOrderOps::headState(o.key), kSettled);
        // 30 received later through the receivables.
        Sql::exec("UPDATE WXGL001 SET khjs_je_yjk = 80 WHERE ywdh = ?", {o.key.ywdh});
        const FeeLineValues fee{QStringLiteral("洗车"), dec("10"), QStringLiteral("客付")};
        MessageSpy messages;
        QVERIFY(!RunAction([&] { RepairLineOps::saveFeeLine(o.key, RepairOpener::QuickOrder, kSettled, 0, fee); }));
        QCOMPARE(messages.lastText(), QuickOrderOps::ReceivedSinceSettlement::messageFor(o.key.ywdh));
        // Settling with "0" would put the received amount back to 0 and lose the 80, which is why
        // the repeat is refused.
        QVERIFY(!RunAction([&] { QuickOrderOps::settle(o.key, kSettled, repairHead(), quickSettlement(o.key, "0")); }));
        QCOMPARE(messages.lastText(), QuickOrderOps::ReceivedSinceSettlement::messageFor(o.key.ywdh));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT khjs_je_yjk FROM WXGL001 WHERE ywdh = ?", {o.key.ywdh})), dec("80"));
        QCOMPARE(RepairOrderOps::headState(o.key), kSettled);
        // The order came with one fee line, so a count of 1 shows that the refused second one was
        // not kept.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM WXGL004 WHERE ywdh = ?", {o.key.ywdh}).toInt(), 1);
        // Without receipts since, the fee line reopens it and the
        // re-settlement goes through.
        Sql::exec("UPDATE WXGL001 SET khjs_je_yjk = 50 WHERE ywdh = ?", {o.key.ywdh});
        // With the received amount back at the 50 of the settlement, nothing has come in since.
        // Adding the fee line is allowed, reopens the order and returns kSaved.
        const QString state = RepairLineOps::saveFeeLine(o.key, RepairOpener::QuickOrder, kSettled, 0, fee);
        QCOMPARE(state, kSaved);
        // The state just returned is passed on; kSettled would now be out of date and refused.
        QuickOrderOps::settle(o.key, state, repairHead(), quickSettlement(o.key, "60"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT khjs_je_yjk FROM WXGL001 WHERE ywdh = ?", {o.key.ywdh})), dec("60"));
        // 114 from the original lines plus the new fee of 10 gives 124.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT khjs_je FROM WXGL001 WHERE ywdh = ?", {o.key.ywdh})), dec("124"));
    }

    // The approval writes the printed total and the cost total from the
    // lines as they are when it approves: 2 @ 9 (cost 5) sent for approval,
    // edited to 6, approved.
    void approvalTakesTotalsFromTheLines_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("cost");
        // 6 pieces at 9 give 54, and at cost 5 they give 30. Totals kept from the settlement would
        // show 18 and 10 instead.
        QTest::newRow("sales order") << "XS" << "54" << "54" << "30";
        QTest::newRow("sales transfer") << "DB" << "54" << "54" << "30";
        QTest::newRow("quotation: no cost total") << "BJ" << "54" << "54" << "";
    }
    void approvalTakesTotalsFromTheLines()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, total);
        QFETCH(QString, printed);
        QFETCH(QString, cost);
        const qint64 row = addStock(QStringLiteral("P1"), "10", "5");
        const QString n = reserve(DocumentNumbers::HeadTable::XSGL001, prefix);
        // The family is derived from the prefix of the number, so one test body covers order,
        // transfer and quotation.
        const SalesFamily &family = *SalesFamily::ofNumber(n);
        QString state;
        // Returns the id of the new line, needed for the edit further down, and puts the new state
        // into the last argument.
        const qint64 line = SalesDocumentOps::addLine(salesRef(n), salesHead(), salesLine(row, dec("2"), dec("9")), QStringLiteral("0"), &state);
        SalesSettlement s;
        s.total = dec("18");
        s.forApproval = true;
        // Sent for approval with a total of 18, which the edit below makes outdated.
        state = SalesDocumentOps::settle(salesRef(n), family, salesHead(), s, state);
        QCOMPARE(state, QString("3"));
        // A document awaiting approval may still be edited and stays in "3"; this is how the
        // head's totals and the lines come apart.
        state = SalesDocumentOps::editLine(salesRef(n), salesHead(), line, salesLine(row, dec("6"), dec("9")), state);
        QCOMPARE(state, QString("3"));
        const AuditResult r = AuditOps::approve(AuditRequest{AuditSide::Sales, n, QStringLiteral("会计"), QDate(2024, 3, 15), QString()});
        QCOMPARE(int(r.outcome), int(AuditResult::Outcome::Approved));
        SqlQuery q;
        q.run("SELECT zjje, zjje_dd, jhje, rk_bs FROM XSGL001 WHERE ywdh = ?", {n});
        QVERIFY(q.next());
        QCOMPARE(q.dec(0), Decimal::fromString(total));
        QCOMPARE(q.dec(1), Decimal::fromString(printed));
        // An empty expectation stands for a cost total equal to a default Decimal, as a quotation
        // carries none.
        if (!cost.isEmpty())
            QCOMPARE(q.dec(2), Decimal::fromString(cost));
        else
            QCOMPARE(q.dec(2), Decimal());
        QCOMPARE(q.text(3), QString("4"));
    }

    // A purchase document awaiting approval that lost a line meanwhile is
    // approved with the total of the lines it still has.
    void purchaseApprovalTakesTotalsFromTheLines()
    {
        const QString n = reserve(DocumentNumbers::HeadTable::JHGL001, QStringLiteral("RK"));
        const auto rule = PurchasePostingRules::fromParameters().rule;
        PurchaseDocumentOps::addLine(purchaseRef(n), purchaseHead(), purchaseLine(QStringLiteral("P2"), dec("3"), dec("5")), false, rule);
        // Worth 2 at 4, that is 8. Its id is kept because this is the line removed before the
        // approval.
        const qint64 second =
            PurchaseDocumentOps::addLine(purchaseRef(n), purchaseHead(), purchaseLine(QStringLiteral("P3"), dec("2"), dec("4")), false, rule);
        PurchaseSettlement s;
        s.forApproval = true;
        PurchaseDocumentOps::settle(purchaseRef(n), PurchaseFamily::receipt(), purchaseHead(), s, PurchasePostingRules::fromParameters());
        // 15 + 8 = 23 while both lines exist; without the second line the approval must arrive at
        // 15.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zjje FROM JHGL001 WHERE ywdh = ?", {n})), dec("23"));
        PurchaseDocumentOps::deleteLine(purchaseRef(n), second, QStringLiteral("P3名"));
        const AuditResult r = AuditOps::approve(AuditRequest{AuditSide::Purchase, n, QStringLiteral("会计"), QDate(2024, 3, 15), QString()});
        QCOMPARE(int(r.outcome), int(AuditResult::Outcome::Approved));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zjje FROM JHGL001 WHERE ywdh = ?", {n})), dec("15"));
    }

    // A settled sales return cannot be voided: its goods are in stock and
    // the sold line's returnable quantity was lowered. An unposted return
    // still can be.
    void postedReturnIsNotVoided()
    {
        const qint64 row = addStock(QStringLiteral("P1"), "10", "5");
        // The sold line of 5 pieces with 5 still returnable in sl_kt is inserted directly, since
        // the return needs just the line to point at and not a complete sale.
        const qint64 sold = Sql::insertReturningId(
            "INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, ck_dd, pjbm, pjmc, ck, sl, sl_1, sl_kt, jhdj, xsdj, rk_bs)"
            " VALUES ('XS-1', ?, ?, '0', 'P1', 'P1名', '配件库', 5, 5, 5, 5, 9, '1') RETURNING id",
            {kShop, row});
        const QString n = reserve(DocumentNumbers::HeadTable::XSGL001, QStringLiteral("TH"));
        // glth_id ties the return line to the sold line, and it takes back 2 of the 5. Inserted by
        // SQL, it leaves the head's state untouched.
        Sql::exec("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, glth_id, ywdh_bj, ck_dd, ck_bs, ck, ck_y_th, pjbm, pjmc, hw, sl,"
                  " jhdj, xsdj, rk_bs) VALUES (?, ?, ?, ?, 'XS-1', '0', '0', '配件库', '配件库', 'P1', 'P1名', 'A1', 2, 5, 9, '0')",
                  {n, kShop, row, sold});
        // Does by hand what adding a line through SalesDocumentOps would have done: it moves the
        // head out of "0", so that settle is given a state that matches.
        Sql::exec("UPDATE XSGL001 SET rk_bs = '1' WHERE ywdh = ?", {n});
        SalesSettlement s;
        s.total = dec("18");
        const QString state = SalesDocumentOps::settle(salesRef(n), SalesFamily::returnIn(), salesHead(), s, QStringLiteral("1"));
        QCOMPARE(state, QString("2"));
        // The return puts its 2 pieces back: 10 + 2 = 12. This posting is what a void would have
        // to undo.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE id = ?", {row})), dec("12"));
        const QString before = snapshot();
        MessageSpy messages;
        QVERIFY(!RunAction([&] { SalesDocumentOps::voidDocument(salesRef(n), SalesFamily::returnIn(), state); }));
        QCOMPARE(messages.lastText(), SalesDocumentOps::postedVoidText());
        QCOMPARE(snapshot(), before);

        // The counterpart: a return whose head is still in "0" and whose goods have not been
        // posted. It shows that the refusal hangs on the posting and not on the document being a
        // return.
        const QString open = reserve(DocumentNumbers::HeadTable::XSGL001, QStringLiteral("TH"));
        Sql::exec("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, glth_id, ywdh_bj, ck_dd, pjbm, pjmc, sl, rk_bs)"
                  " VALUES (?, ?, ?, ?, 'XS-1', '0', 'P1', 'P1名', 1, '0')",
                  {open, kShop, row, sold});
        SalesDocumentOps::voidDocument(salesRef(open), SalesFamily::returnIn(), QStringLiteral("0"));
        // An empty state means that the head row is gone.
        QCOMPARE(SalesDocumentOps::state(salesRef(open)), QString());
    }

    // A sold line edited down while a return of it posts on another desk:
    // both lock the sold line before they read it, so whichever comes
    // second sees the other's result and is refused when it would leave
    // more returned than sold. Two connections, many rounds.
    void soldLineEditedWhileAReturnPosts()
    {
        constexpr int kRounds = 50;
        const qint64 row = addStock(QStringLiteral("P1"), "1000", "5");
        // One sale and one return against it, in rows of their own, so the outcome of one round
        // cannot influence the sold line of another.
        struct Round {
            QString sale, ret;
            qint64 sold = 0;
        };
        std::vector<Round> rounds(kRounds);
        // Everything is inserted before the threads start. They then compete for the rows under
        // test and do not wait on each other's inserts.
        for (int i = 0; i < kRounds; ++i) {
            Round &r = rounds[size_t(i)];
            r.sale = QStringLiteral("XS-C-%1").arg(i);
            r.ret = QStringLiteral("TH-C-%1").arg(i);
            Sql::exec("INSERT INTO XSGL001 (ywdh, rk_bs, khmc, SOFT_ZFDMC) VALUES (?, '2', '李四', ?)", {r.sale, kShop});
            // The numbers exclude each other: 5 sold, 4 to be returned, and an edit down to 2. If
            // the edit wins, 2 are returnable and 4 is too many; if the return wins, 4 are back
            // and 2 is too few.
            r.sold = Sql::insertReturningId(
                "INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, ck_dd, pjbm, pjmc, ck, sl, sl_1, sl_kt, jhdj, xsdj, rk_bs)"
                " VALUES (?, ?, ?, '0', 'P1', 'P1名', '配件库', 5, 5, 5, 5, 9, '1') RETURNING id",
                {r.sale, kShop, row});
            Sql::exec("INSERT INTO XSGL001 (ywdh, rk_bs, khmc, SOFT_ZFDMC) VALUES (?, '1', '李四', ?)", {r.ret, kShop});
            Sql::exec("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, glth_id, ywdh_bj, ck_dd, ck_bs, ck, ck_y_th, pjbm, pjmc, hw, sl,"
                      " jhdj, xsdj, rk_bs) VALUES (?, ?, ?, ?, ?, '0', '0', '配件库', '配件库', 'P1', 'P1名', 'A1', 4, 5, 9, '0')",
                      {r.ret, kShop, row, r.sold, r.sale});
        }
        // Both threads meet here before each round, so their writes start as close together as
        // possible.
        std::barrier sync(2);
        // One counter per thread, each written by its owner alone, so no lock is needed; they are
        // added up after both have finished.
        std::vector<int> refused(2, 0);
        const std::vector<QString> errors = RunOnWorkstations(m_db->locator(), 2, [&](int t, const QString &conn) {
            for (const Round &r : rounds) {
                sync.arrive_and_wait();
                // A refusal is caught inside the round. If it left the loop, the other thread
                // would wait at the barrier for a partner that no longer comes.
                try {
                    if (t == 0) {
                        SalesDocumentRef doc{kShop, r.sale, QStringLiteral("u"), QStringLiteral("店长"), conn};
                        // Edits the sold line from 5 to 2 in a settled sale, state "2". The stock
                        // row is 0, as the line already names its own.
                        SalesDocumentOps::editLine(doc, salesHead(), r.sold, salesLine(0, dec("2"), dec("9")), QStringLiteral("2"));
                    } else {
                        SalesReturnPostingRequest req;
                        req.shop = kShop;
                        req.number = r.ret;
                        // The return's stock is matched by part code alone; the other parts of the
                        // rule keep their defaults.
                        req.rule.pjbm = true;
                        StockPosting::postSalesReturn(req, conn);
                    }
                } catch (const DbError &) {
                    ++refused[size_t(t)];
                }
            }
        });
        // Errors other than the expected refusals end up in this list and must not be mistaken for
        // one of them.
        for (const QString &e : errors)
            QVERIFY2(e.isEmpty(), qPrintable(e));
        int bothRefused = 0;
        for (const Round &r : rounds) {
            SqlQuery q;
            q.run("SELECT sl, sl_kt FROM XSGL002 WHERE id = ?", {r.sold});
            QVERIFY(q.next());
            const Decimal sl = q.dec(0), left = q.dec(1);
            // The return line's own mark tells whether the return was posted, independent of what
            // the sold line says.
            const bool posted = Sql::scalar("SELECT rk_bs FROM XSGL002 WHERE ywdh = ?", {r.ret}).toString() == QLatin1String("1");
            const QString what = r.sale + QStringLiteral(": sl ") + sl.toString() + QStringLiteral(", sl_kt ") + left.toString();
            QVERIFY2(!left.isNegative(), qPrintable(what));
            // Sold minus still returnable is the quantity returned: 5 - 1 = 4 when the return went
            // through, 2 - 2 = 0 when the edit did.
            QVERIFY2(sl - left == (posted ? dec("4") : Decimal()), qPrintable(what));
            // Exactly one of the two went through.
            QVERIFY2(posted != (sl == dec("2")), qPrintable(what));
            if (!posted && sl != dec("2"))
                ++bothRefused;
        }
        QCOMPARE(bothRefused, 0);
        // One refusal in each round makes 50 over both threads, however the wins are spread
        // between them.
        QCOMPARE(refused[0] + refused[1], kRounds);
    }

    // Every number a document screen holds is locked: the first, and each
    // one reserved after 新建, settling, voiding or leaving a recall; the
    // number left behind is released. The lock belongs to this program's
    // living session, so another workstation's take is refused.
    void everyNumberIsLocked_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("quick order") << int(DocumentNumbers::HeadTable::WXGL001) << "WX" << "1" << "";
        // This screen locks under the number with JCD appended, so the lock rows have to be looked
        // up with the suffix and not by the bare number.
        QTest::newRow("reception sheet") << int(DocumentNumbers::HeadTable::WXGL001) << "WX" << "0" << "JCD";
        QTest::newRow("goods receipt") << int(DocumentNumbers::HeadTable::JHGL001) << "RK" << "0" << "";
        QTest::newRow("sales order") << int(DocumentNumbers::HeadTable::XSGL001) << "XS" << "0" << "";
    }
    void everyNumberIsLocked()
    {
        QFETCH(int, table);
        QFETCH(QString, prefix);
        QFETCH(QString, flag);
        QFETCH(QString, suffix);
        // Gives the session that holds the lock on a number, or an empty string when there is no
        // lock row.
        const auto holder = [&](const QString &n) {
            return Sql::scalar("SELECT session_id FROM TempTable WHERE ywdh = ? AND SOFT_ZFDMC = ?", {n + suffix, kShop}).toString();
        };
        MessageSpy messages;
        DocumentSession s(DocumentNumbers::HeadTable(table), prefix, flag);
        // Set before the first number is opened, since the suffix becomes part of the key under
        // which that number is locked.
        s.setLockSuffix(suffix);
        QVERIFY(s.openFirst());
        QStringList numbers{s.number()};
        QVERIFY(s.startNew());
        numbers << s.number();
        QVERIFY(s.startNew());
        numbers << s.number();
        // A set drops duplicates, so a size of 3 shows that no number was handed out twice.
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), 3);
        QVERIFY(s.locked());
        // Each startNew must release the number it leaves; otherwise abandoned numbers would stay
        // locked for as long as the program runs.
        QCOMPARE(holder(numbers[0]), QString());
        QCOMPARE(holder(numbers[1]), QString());
        QCOMPARE(holder(numbers[2]), ProgramSession::id());
        // The holder lives: its session showed a sign of life just now.
        QVERIFY(Sql::scalar("SELECT last_seen FROM tarn_session WHERE id = ?", {ProgramSession::id()}).toString() >= LivingSessionCutoff());
        // A lock held by another living program refuses this one's take and
        // tells the user.
        Sql::exec("INSERT INTO tarn_session (id, myip, last_seen) VALUES ('desk-2', '10.0.0.2', ?)",
                  {Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
        const LoginContextData &login = LoginContext();
        const auto layout = DocumentNumbers::layoutFor(QStringLiteral("3"), login.StartYearText, login.StartMonthText, login.StartDateText);
        // Works out the number that startNew will hand out next, the serial of the third number
        // plus one, so that the other session can hold its lock beforehand.
        const QString next = DocumentNumbers::format(
            prefix, layout, DocumentNumbers::serialOf(numbers[2], DocumentNumbers::seriesStart(prefix, layout)).value_or(0) + 1);
        Sql::exec("INSERT INTO TempTable (ywdh, SOFT_ZFDMC, myip, sj, session_id) VALUES (?, ?, '10.0.0.2', ?, 'desk-2')",
                  {next + suffix, kShop, Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
        // Drops what was shown so far, so that the count of 1 below refers to the refused lock
        // alone.
        messages.shown.clear();
        // A refused lock does not stop the screen: startNew succeeds and the number is shown, but
        // locked() is false and the lock row still belongs to the other session.
        QVERIFY(s.startNew());
        QCOMPARE(s.number(), next);
        QVERIFY(!s.locked());
        QCOMPARE(holder(next), QStringLiteral("desk-2"));
        QCOMPARE(messages.shown.size(), 1);
        s.release();
        // clearTables leaves tarn_session alone, so the invented session is removed here;
        // otherwise the next data row would fail to insert the same id again.
        Sql::exec("DELETE FROM tarn_session WHERE id = 'desk-2'");
    }
};

QTEST_MAIN(TestStaleScreens)
#include "tst_stale_screens.moc"
