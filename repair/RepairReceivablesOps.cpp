/*
 * Lists repair orders with an open share, checks a chosen group of them and records one payment
 * over the group with its receipt. A caller first runs select(), which reads without locking and
 * reports due amount and payer; pay() then reads the same ids again under lock and goes on only if
 * the due amount still matches. Both go through readOrders(), and its ascending-id row order ties
 * together the allocation's parts, the column update and the joined texts of the receipt. The
 * share picks its columns through columns(), so one code path serves customer, insurer and
 * warranty.
 */
#include "repair/RepairReceivablesOps.h"

#include "core/common/EntryChecks.h"
#include "core/common/LoginContext.h"
#include "core/common/ShortCodes.h"
#include "core/data/Dialect.h"
#include "core/data/Transaction.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/SettlementParts.h"
#include "toolkit/SearchClause.h"

#include <QSet>

namespace {

// Used by both the list and readOrders(), so an order that can be listed can also be paid. An
// order that leaves these states after it was ticked drops out of the later read.
const QString kSettledStates = QStringLiteral("rk_bs IN ('5', '6')");

// One chosen order as read for a payment.
struct OrderRow {
    qint64 id = 0;
    // payer holds the name from the share's own payer column; for the customer share that is khmc
    // again. sgdh may be empty, which the receipt handles separately.
    QString ywdh, sgdh, cphm, khmc, payer;
    Decimal received, open;
};

// The chosen orders of the shop in state "5" or "6", ascending id; locked
// until the transaction ends when `lock` (SQLite's write transaction holds
// the whole database already).
QList<OrderRow> readOrders(ReceivableShare share, const QList<qint64> &ids, const QString &conn, bool lock)
{
    QList<OrderRow> rows;
    // Returning early avoids building a condition over an empty id list; pay() reports this as
    // NothingFound and select() as Nothing.
    if (ids.isEmpty())
        return rows;
    const ReceivableShareColumns c = RepairReceivablesOps::columns(share);
    // Ids of another shop, or of orders in another state, simply yield no row. The callers get no
    // error for them; in pay() a missing order with an open amount shows up as a changed due
    // amount.
    const SqlCondition cond = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode)
                           && SqlCondition::raw(kSettledStates)
                           && IdIn(QStringLiteral("id"), ids);
    // Column names come from the fixed literals of columns(), while the condition's values are
    // bound. The fixed ORDER BY also makes PostgreSQL lock the rows in id order, so two payments
    // over overlapping orders wait for each other instead of deadlocking.
    QString sql = QStringLiteral("SELECT id, ywdh, sgdh, cphm, khmc, %1, %2, %3 FROM WXGL001 WHERE %4 ORDER BY id")
                      .arg(c.payer, c.received, c.open, cond.text());
    if (lock && Dialect::of(Db::database(conn)).isPostgres())
        sql += QStringLiteral(" FOR UPDATE");
    SqlQuery q(conn);
    q.run(sql, cond.values());
    while (q.next()) {
        OrderRow r;
        r.id = q.integer(0);
        r.ywdh = q.text(1);
        r.sgdh = q.text(2);
        r.cphm = q.text(3);
        r.khmc = q.text(4);
        r.payer = q.text(5);
        r.received = q.dec(6);
        r.open = q.dec(7);
        rows << r;
    }
    return rows;
}

// The distinct payers of the orders whose chosen share is still open (an
// order whose other shares are open but this one settled pays nothing here).
QSet<QString> payersOwing(const QList<OrderRow> &rows)
{
    QSet<QString> payers;
    // Payers are compared by exact name. With open amounts 100 for A, 0 for B and 50 for A the set
    // is {A}, so the group counts as having one payer although B is among the rows.
    for (const OrderRow &r : rows)
        if (!r.open.isZero())
            payers.insert(r.payer);
    return payers;
}

// The due amount of the share and its payer: the orders whose share is open.
Decimal dueOf(const QList<OrderRow> &rows, QString *payer)
{
    Decimal due;
    // Open amounts are summed with their sign. The payer left behind is that of the last open row,
    // so it is meaningful only after payersOwing() has found at most one; with no open row *payer
    // keeps the caller's value.
    for (const OrderRow &r : rows) {
        if (r.open.isZero())
            continue;
        due += r.open;
        if (payer)
            *payer = r.payer;
    }
    return due;
}

// Needed beside dueOf(), because a zero sum does not mean that nothing is open: orders with 80 and
// -80 open sum to 0 but can still be settled against each other.
bool anyOpen(const QList<OrderRow> &rows)
{
    for (const OrderRow &r : rows)
        if (!r.open.isZero())
            return true;
    return false;
}

// The receipts whose order list (numbers joined by ",") holds `number` as
// one whole item: "WX1" finds "WX1" and "WX0,WX1,WX2" but not "WX10".
SqlCondition holdsOrder(const QString &number)
{
    const QString like = QStringLiteral(" LIKE ? ESCAPE '\\'");
    // The plain contains test narrows the rows, and the bracketed part then demands a whole item:
    // alone, first, last or in the middle. "WX2" matches "WX1,WX2" through the ends-with pattern
    // ",WX2", while "WX20,WX3" passes the contains test but none of the four. The bound values
    // must keep the order of the four placeholders.
    return SqlCondition::contains(QStringLiteral("ywdh"), number, QStringLiteral("WXGL010"))
           && SqlCondition::raw(QStringLiteral("(ywdh = ? OR ywdh") + like + QStringLiteral(" OR ywdh") + like
                                    + QStringLiteral(" OR ywdh") + like + QLatin1Char(')'),
                                {number, SqlCondition::startsWithPattern(number + QLatin1Char(',')),
                                 SqlCondition::endsWithPattern(QLatin1Char(',') + number),
                                 SqlCondition::containsPattern(QLatin1Char(',') + number + QLatin1Char(','))});
}

// Adds one item per row, keeping duplicates and empty texts, so the n-th item of each joined list
// belongs to the same order. holdsOrder() relies on the bare comma, without a space, between order
// numbers.
QString joined(const QList<OrderRow> &rows, QString OrderRow::*field)
{
    QStringList parts;
    for (const OrderRow &r : rows)
        parts << r.*field;
    return parts.join(QLatin1Char(','));
}

} // namespace

// The Refused text comes from the allocation, so pay() must store its allocation in the result
// before it returns that outcome. Paid gives an empty text.
QString ReceivablePaymentResult::message() const
{
    switch (outcome) {
    case Outcome::NothingFound:
        return QStringLiteral("没有找到可以结款的单据，请重新查询！");
    case Outcome::DueChanged:
        return QStringLiteral("所选单据的尚欠金额已经改变（可能已在其它电脑上结款），请重新查询后再结款！");
    case Outcome::SeveralPayers:
        return QStringLiteral("所选单据的付款单位已经改变，请重新查询后再结款！");
    case Outcome::Refused:
        return allocation.refusalText();
    case Outcome::Paid:
        break;
    }
    return {};
}

// The strings fill ReceivableShareColumns by position: amount, received, open, payer. Swapping two
// would still compile, but pay() would then write into the wrong column. Customer leaves the
// switch and takes the final return.
ReceivableShareColumns RepairReceivablesOps::columns(ReceivableShare share)
{
    switch (share) {
    case ReceivableShare::Insurer:
        return {QStringLiteral("bxjs_je"), QStringLiteral("bxjs_je_yjk"), QStringLiteral("bxjs_je_sq"), QStringLiteral("bxgs")};
    case ReceivableShare::Warranty:
        return {QStringLiteral("sbjs_je"), QStringLiteral("sbjs_je_yjk"), QStringLiteral("sbjs_je_sq"), QStringLiteral("sbcs")};
    case ReceivableShare::Customer:
        break;
    }
    return {QStringLiteral("khjs_je_true"), QStringLiteral("khjs_je_yjk"), QStringLiteral("khjs_je_sq"), QStringLiteral("khmc")};
}

QString RepairReceivablesOps::severalPayersText(ReceivableShare share)
{
    return share == ReceivableShare::Customer ? QStringLiteral("不同客户不能在一起结款，请重新选择！")
                                              : QStringLiteral("不同索赔单位不能在一起结款，请重新选择！");
}

ListSource RepairReceivablesOps::listSource(const ReceivableFilter &f)
{
    const ReceivableShareColumns c = columns(f.share);
    // The test is "not zero" rather than "greater than zero", so orders with a negative open
    // amount are listed as well and can be settled together with positive ones.
    SqlCondition cond = SqlCondition::raw(kSettledStates) && SqlCondition::raw(c.open + QStringLiteral(" <> 0"))
                     && TextFilter(QStringLiteral("cphm"), f.cphm, f.exact, Initials::Pinyin)
                     && TextFilter(QStringLiteral("khbh"), f.khbh, f.exact)
                     && TextFilter(QStringLiteral("khmc"), f.khmc, f.exact, Initials::Pinyin)
                     && TextFilter(QStringLiteral("ywdh"), f.ywdh, f.exact)
                     && TextFilter(QStringLiteral("sgdh"), f.sgdh, f.exact)
                     && DateFilterCondition(QStringLiteral("jsrq"), f.from, f.to);
    ListSource s;
    // Each list applies its own extra filters: fkfs and fplx count only for the customer share,
    // bxgs and sbcs only for the other two. The insurer and warranty lists share one column set
    // showing both amounts, but the open test above looks at the chosen share alone.
    if (f.share == ReceivableShare::Customer) {
        cond &= TextFilter(QStringLiteral("fkfs"), f.fkfs, f.exact) && TextFilter(QStringLiteral("fplx"), f.fplx, f.exact);
        s.select = QStringLiteral(
            "id, 0 AS js_bs, jsrq, ywdh, sgdh, cphm, khmc, khjs_je_true, khjs_je_yjk, khjs_je_yh, khjs_je_sq, "
            "fkfs, fplx, jcr, zdy, hkrq, bz, khcs, gzzd");
    } else {
        cond &= TextFilter(QStringLiteral("bxgs"), f.bxgs, f.exact) && TextFilter(QStringLiteral("sbcs"), f.sbcs, f.exact);
        s.select = QStringLiteral(
            "id, 0 AS js_bs, jsrq, ywdh, sgdh, cphm, khmc, bxgs, bxjs_je, bxjs_je_yjk, bxjs_je_sq, "
            "sbjs_je, sbjs_je_yjk, sbjs_je_sq, sbcs, jcr, zdy, hkrq, bz, khcs, gzzd");
    }
    s.from = QStringLiteral("WXGL001");
    s.where = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode) && cond;
    s.orderBy = QStringLiteral("id ASC");
    return s;
}

// Works without a lock, so the result is a snapshot for the dialog that pay() checks again. When
// no chosen order has anything open, the outcome stays at its default, Nothing.
ReceivableSelection RepairReceivablesOps::select(ReceivableShare share, const QList<qint64> &orderIds, const QString &conn)
{
    ReceivableSelection sel;
    sel.share = share;
    const QList<OrderRow> rows = readOrders(share, orderIds, conn, false);
    if (payersOwing(rows).size() > 1) {
        sel.outcome = ReceivableSelection::Outcome::SeveralPayers;
        return sel;
    }
    if (!anyOpen(rows))
        return sel;
    // Takes over all rows found, including those whose share is already settled; these add nothing
    // to the due amount but still appear on the receipt.
    for (const OrderRow &r : rows)
        sel.orderIds << r.id;
    sel.due = dueOf(rows, &sel.payer);
    sel.outcome = ReceivableSelection::Outcome::Ready;
    return sel;
}

// The refusals all return before the first write, so leaving without commit changes no data. After
// them come the order update, the receipt and the parts, and an exception in any of these leaves
// before commit().
ReceivablePaymentResult RepairReceivablesOps::pay(const ReceivablePayment &p, const QString &conn)
{
    // Runs before the transaction opens, so no order is locked while the typed values are checked.
    EntryChecks::settlementEntry(p.method, QStringLiteral("收款人"), p.payee, p.discount, QStringLiteral("本次收款"), p.payment);
    ReceivablePaymentResult result;
    Transaction t(conn);
    // The lock must be held from this read to the commit: the new received amounts are computed
    // here from the values read and stored as absolute numbers, so a payment slipping in between
    // would be overwritten.
    const QList<OrderRow> rows = readOrders(p.share, p.orderIds, conn, true);
    if (rows.isEmpty())
        return result; // NothingFound
    if (payersOwing(rows).size() > 1) {
        result.outcome = ReceivablePaymentResult::Outcome::SeveralPayers;
        return result;
    }
    QString payer = p.payer;
    // The second test catches what the sum cannot: if the user saw a due amount of 0 from 80 and
    // -80 and both were settled meanwhile, dueOf() still gives 0, but nothing is open any more.
    // Past this point payer is the name just read, not the one passed in.
    if (dueOf(rows, &payer) != p.due || !anyOpen(rows)) {
        result.outcome = ReceivablePaymentResult::Outcome::DueChanged;
        return result;
    }
    // Settled orders stay in the list with 0, so that received.at(i) below belongs to rows.at(i).
    QList<Decimal> open;
    for (const OrderRow &r : rows)
        open << r.open;
    result.allocation = AllocateReceivable(open, p.discount, p.payment);
    if (result.allocation.refused()) {
        result.outcome = ReceivablePaymentResult::Outcome::Refused;
        return result;
    }

    // The orders that receive anything, in one statement.
    const ReceivableShareColumns c = columns(p.share);
    QString cases;
    QVariantList values;
    QVariantList changed;
    QStringList partTuples;
    QVariantList partValues; // ywdh, part of each order that receives anything
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Decimal part = result.allocation.received.at(i);
        if (part.isZero())
            continue;
        // Each order gets its own branch with its new total: 200 received and a part of 300 bind
        // its id and 500. Orders with a zero part get neither a branch nor a part row.
        cases += QStringLiteral(" WHEN ? THEN CAST(? AS NUMERIC)");
        values << rows.at(i).id << (rows.at(i).received + part).toVariant();
        changed << rows.at(i).id;
        partTuples << QStringLiteral("(?, ?, ?, ?, CAST(? AS NUMERIC))");
        partValues << rows.at(i).ywdh << part.toVariant();
    }
    if (!changed.isEmpty()) {
        const SqlCondition where = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode)
                                && SqlCondition::in(QStringLiteral("id"), changed);
        // The CASE pairs come first in the SQL text, so the WHERE values must be appended after
        // them. The WHERE holds just the ids that have a branch; another row would match no WHEN
        // and have its received amount set to NULL.
        values << where.values();
        const int n = Sql::exec(QStringLiteral("UPDATE WXGL001 SET %1 = CASE id%2 END WHERE %3")
                                    .arg(c.received, cases, where.text()),
                                values, conn);
        // A smaller count means some order was not reached. Throwing here keeps the receipt from
        // claiming money that no order recorded: with 3 changed and 2 updated, the text names 1
        // missing of 3.
        if (n != changed.size())
            throw DbError(QStringLiteral("收款时有%1张单据未能更新（应更新%2张）。").arg(changed.size() - n).arg(changed.size()));
    }

    // The receipt.
    const bool customer = p.share == ReceivableShare::Customer;
    QStringList manual;
    bool anyManual = false;
    // If no order has an sgdh, the receipt stores an empty text instead of bare commas. If at
    // least one has, the empty items stay, as in ",A7", so positions still match the order
    // numbers.
    for (const OrderRow &r : rows) {
        manual << r.sgdh;
        anyManual = anyManual || !r.sgdh.isEmpty();
    }
    // For the customer share the single payer is the name. For the others khmc lists the customers
    // of the orders, so the insurer or maker who paid is kept in brackets after the remark.
    const QString names = customer ? payer : joined(rows, &OrderRow::khmc);
    const QString plates = joined(rows, &OrderRow::cphm);
    const QString remark = customer ? p.remark : p.remark + QStringLiteral("(") + payer + QStringLiteral(")");
    const LoginContextData &login = LoginContext();
    // The part rows need this id, which is why their values were collected earlier but are
    // inserted afterwards. A receipt is written even when no order takes a part.
    result.receiptId = Sql::insertRow(
        QStringLiteral("WXGL010"),
        {QStringLiteral("ywdh"), QStringLiteral("sgdh"), QStringLiteral("khmc"), QStringLiteral("khmc_jm"),
         QStringLiteral("cphm"), QStringLiteral("cphm_jm"), QStringLiteral("cphm_wbjm"), QStringLiteral("ysje"),
         QStringLiteral("yhje"), QStringLiteral("bcjk"), QStringLiteral("jsfs"), QStringLiteral("skr"),
         QStringLiteral("skrq"), QStringLiteral("jkbz"), QStringLiteral("SOFT_ZFDMC"), QStringLiteral("sys_Code"),
         QStringLiteral("sys_Name")},
        {joined(rows, &OrderRow::ywdh), anyManual ? manual.join(QLatin1Char(',')) : QString(), names,
         PinyinInitials(names), plates, PinyinInitials(plates), WubiInitials(plates),
         result.allocation.due.toVariant(), p.discount.toVariant(), result.allocation.receiptAmount.toVariant(),
         p.method, p.payee, p.date.toString(QStringLiteral("yyyy-MM-dd")), remark, login.ShopCode,
         login.OperatorCode, login.OperatorName},
        conn);
    // What each order took of the receipt, by share: the cash journal counts
    // a staged order's settlement as what its customer paid less these.
    if (!changed.isEmpty()) {
        const QString shareCode = p.share == ReceivableShare::Insurer    ? QStringLiteral("BX")
                                  : p.share == ReceivableShare::Warranty ? QStringLiteral("SB")
                                                                         : QStringLiteral("KH");
        QVariantList v;
        // partValues holds pairs, hence the step of 2: number at i, amount at i + 1. Each pair
        // expands to five bound values in the column order of the INSERT, matching one tuple of
        // partTuples.
        for (qsizetype i = 0; i < partValues.size(); i += 2)
            v << result.receiptId << login.ShopCode << partValues.at(i) << shareCode << partValues.at(i + 1);
        Sql::exec(QStringLiteral("INSERT INTO tarn_receipt_part (receipt_id, SOFT_ZFDMC, ywdh, share, je) VALUES ")
                      + partTuples.join(QStringLiteral(", ")),
                  v, conn);
    }
    t.commit();
    result.outcome = ReceivablePaymentResult::Outcome::Paid;
    return result;
}

ListSource RepairReceivablesOps::receiptSource(const ReceiptHistoryFilter &f)
{
    // Without an order number the condition starts empty and the other filters alone decide. The
    // handed-over number always matches whole items, whatever f.exact says.
    SqlCondition cond;
    if (!f.orderNumber.isEmpty())
        cond = holdsOrder(f.orderNumber);
    cond &= TextFilter(QStringLiteral("cphm"), f.cphm, f.exact, Initials::Pinyin)
         && TextFilter(QStringLiteral("khmc"), f.khmc, f.exact, Initials::Pinyin)
         && TextFilter(QStringLiteral("sgdh"), f.sgdh, f.exact)
         && TextFilter(QStringLiteral("ywdh"), f.ywdh, f.exact)
         && TextFilter(QStringLiteral("skr"), f.skr, f.exact)
         && DateFilterCondition(QStringLiteral("skrq"), f.from, f.to);
    return ListSource::shopTable(QStringLiteral("WXGL010"), cond, QStringLiteral("id DESC"));
}

// The shop is part of the condition, so an id belonging to another shop deletes nothing and gives
// false.
bool RepairReceivablesOps::removeReceipt(qint64 id)
{
    return Sql::exec(QStringLiteral("DELETE FROM WXGL010 WHERE id = ? AND SOFT_ZFDMC = ?"),
                     {id, LoginContext().ShopCode})
           == 1;
}
