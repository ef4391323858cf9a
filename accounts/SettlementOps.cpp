/*
 * Builds the list and history queries and books one payment over several documents. The usual path
 * is listSource for the grid, select for the ticked ids, then pay with the due amount that select
 * returned; pay reads the documents again and refuses if that amount no longer holds. Both go
 * through readDocs, which turns stored amounts into signed ones, and pay turns them back before
 * writing. Table and column names come from the SettlementSide row, so the same statements serve
 * sales and purchases. Within pay, prepayment, documents and receipt share one transaction.
 */
#include "accounts/SettlementOps.h"

#include "core/common/EntryChecks.h"
#include "core/common/LoginContext.h"
#include "core/common/ShortCodes.h"
#include "core/data/Dialect.h"
#include "core/data/SignedAmount.h"
#include "core/data/Transaction.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/SettlementParts.h"
#include "toolkit/SearchClause.h"

#include <QSet>

namespace {

// Used by the list and by readDocs alike, so a document that leaves these states after it was
// listed also drops out of the payment's second reading.
const QString kDoneStates = QStringLiteral("rk_bs IN ('2', '4')");

// One chosen document as read for a payment; `open` is signed (returns
// negative), `sign` is -1 for a return.
struct DocRow {
    qint64 id = 0;
    QString ywdh, party;
    int sign = 1;
    Decimal open;
};

// Ids that belong to another shop, have left the done states or no longer exist are simply missing
// from the result; callers notice this by the changed sum or the empty list. Rows come in
// ascending id whatever order the ids had, and the allocation receives them in that order.
QList<DocRow> readDocs(const SettlementSide &side, const QList<qint64> &ids, const QString &conn, bool lock)
{
    QList<DocRow> rows;
    if (ids.isEmpty())
        return rows;
    const SqlCondition cond = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode)
                           && SqlCondition::raw(kDoneStates) && IdIn(QStringLiteral("id"), ids);
    QString sql = QStringLiteral("SELECT id, ywdh, %1, COALESCE(sqje, 0) FROM %2 WHERE %3 ORDER BY id")
                      .arg(side.party, side.heads, cond.text());
    // The row locks last until the transaction ends, so two workstations paying the same document
    // on PostgreSQL take turns, and the second reads what the first left. Locking in id order also
    // keeps overlapping payments from waiting on each other in a circle.
    if (lock && Dialect::of(Db::database(conn)).isPostgres())
        sql += QStringLiteral(" FOR UPDATE");
    SqlQuery q(conn);
    q.run(sql, cond.values());
    while (q.next()) {
        DocRow r;
        r.id = q.integer(0);
        r.ywdh = q.text(1);
        r.party = q.text(2);
        r.sign = SignedAmount::sign(r.ywdh);
        // Returns are stored as positive amounts: a return with 50.00 open is stored as 50.00 and
        // becomes -50.00 here. Null counts as zero through the COALESCE in the query.
        r.open = r.sign < 0 ? -q.dec(3) : q.dec(3);
        rows << r;
    }
    return rows;
}

// The documents that still owe anything (the others take no part).
QList<DocRow> owing(const QList<DocRow> &rows)
{
    QList<DocRow> out;
    // Tests for zero and not for above zero, because an open return is negative and must stay in.
    for (const DocRow &r : rows)
        if (!r.open.isZero())
            out << r;
    return out;
}

// Compares party names as stored, so two spellings of one customer count as two parties, and a
// blank name counts as one.
QSet<QString> parties(const QList<DocRow> &rows)
{
    QSet<QString> out;
    for (const DocRow &r : rows)
        out.insert(r.party);
    return out;
}

// Returns reduce the sum: a sale owing 300.00 and a return of 50.00 give 250.00. The result is
// negative when returns outweigh the rest.
Decimal dueOf(const QList<DocRow> &rows)
{
    Decimal due;
    for (const DocRow &r : rows)
        due += r.open;
    return due;
}

} // namespace

const SettlementSide &SettlementSide::sales()
{
    // The values fill the struct by position, so they must follow the order of its fields; a new
    // field needs a value at the same place in both sides. The object is built once, which lets
    // callers keep the reference.
    static const SettlementSide s{Kind::Sales,
                                  QStringLiteral("XSGL001"),
                                  QStringLiteral("khmc"),
                                  QStringLiteral("ysje"),
                                  QStringLiteral("yisje"),
                                  QStringLiteral("XSGL005"),
                                  QStringLiteral("skr"),
                                  QStringLiteral("skrq"),
                                  QStringLiteral("jkbz"),
                                  {QStringLiteral("XS"), QStringLiteral("DB"), QStringLiteral("TH")},
                                  QStringLiteral("不同客户不能在一起结款，请重新选择！")};
    return s;
}

const SettlementSide &SettlementSide::purchase()
{
    // Same positions as in sales(), with the purchase table and column names. The prefixes again
    // follow the order of the kind boxes.
    static const SettlementSide s{Kind::Purchase,
                                  QStringLiteral("JHGL001"),
                                  QStringLiteral("gysmc"),
                                  QStringLiteral("yfje"),
                                  QStringLiteral("sfje"),
                                  QStringLiteral("JHGL003"),
                                  QStringLiteral("fkr"),
                                  QStringLiteral("fkrq"),
                                  QStringLiteral("fkbz"),
                                  {QStringLiteral("RK"), QStringLiteral("RD"), QStringLiteral("RT")},
                                  QStringLiteral("不同供应商不能在一起付款，请重新选择！")};
    return s;
}

const SettlementSide &SettlementSide::of(Kind kind) { return kind == Kind::Sales ? sales() : purchase(); }

// Paid leaves the switch and yields an empty text. For a refused allocation the wording comes from
// the allocation itself.
QString SettlementResult::message() const
{
    switch (outcome) {
    case Outcome::NothingFound:
        return QStringLiteral("没有找到可以结款的单据，请重新查询！");
    case Outcome::DueChanged:
        return QStringLiteral("所选单据的尚欠金额已经改变（可能已在其它电脑上结款），请重新查询后再结款！");
    case Outcome::SeveralParties:
        return QStringLiteral("所选单据的往来单位已经改变，请重新查询后再结款！");
    case Outcome::Refused:
        return allocation.refusalText();
    case Outcome::PrepaymentShort:
        return QStringLiteral("此客户的预存款不足，不能结款！");
    case Outcome::Paid:
        break;
    }
    return {};
}

QString SettlementOps::noKindText(SettlementSide::Kind side)
{
    return side == SettlementSide::Kind::Sales ? QStringLiteral("[销售] [调拨] [退货] 必须选择一项才能查询!")
                                               : QStringLiteral("[入库] [调拨] [退货] 必须选择一项才能查询!");
}

ListSource SettlementOps::listSource(const SettlementFilter &f)
{
    const SettlementSide &side = SettlementSide::of(f.side);
    SqlCondition kinds;
    // Keeps the empty starting condition out of the OR. With the first and third sales boxes
    // ticked, the result is a number starting with XS or with TH.
    bool first = true;
    for (int i = 0; i < 3; ++i) {
        if (!f.kinds[i])
            continue;
        const SqlCondition k = SqlCondition::startsWith(QStringLiteral("ywdh"), side.prefixes.at(i));
        kinds = first ? k : (kinds || k);
        first = false;
    }
    // With no kind chosen the condition is always false, so the list comes out empty instead of
    // unrestricted.
    if (first)
        kinds = SqlCondition::raw(QStringLiteral("1 = 0"));
    ListSource s;
    s.select = QStringLiteral("id, 0 AS js_bs, ywrq, ywdh, %1, %2, %3, %4, fkfs, fplx, ywy, bz")
                   .arg(side.party, SignedAmount::column(side.due), SignedAmount::column(side.received),
                        SignedAmount::column(QStringLiteral("sqje")));
    // The columns the statistics templates print besides the list's own.
    if (f.side == SettlementSide::Kind::Sales)
        s.select += QStringLiteral(", hkrq, zdy, zjje, jhje,"
                                   " ROUND(COALESCE(zjje, 0) - COALESCE(yhje, 0) - COALESCE(jhje, 0), 4) AS pjlr");
    else
        s.select += QStringLiteral(", zdy, zjje, yfyf, hxje");
    s.from = side.heads;
    // A null sqje fails the test against zero as well, which agrees with readDocs, where null
    // becomes zero and owing() drops the row.
    s.where = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode) && SqlCondition::raw(kDoneStates)
           && SqlCondition::raw(QStringLiteral("sqje <> 0")) && kinds
           && TextFilter(QStringLiteral("ywdh"), f.ywdh, f.exact)
           && TextFilter(side.party, f.party, f.exact, Initials::Pinyin)
           && TextFilter(QStringLiteral("fkfs"), f.fkfs, f.exact) && TextFilter(QStringLiteral("fplx"), f.fplx, f.exact)
           && DateFilterCondition(QStringLiteral("ywrq"), f.from, f.to);
    s.orderBy = QStringLiteral("id ASC");
    return s;
}

// Reads without locks, since the user may leave the payment dialog open for long; pay repeats the
// checks under lock. A result without owing documents keeps the default outcome Nothing.
SettlementSelection SettlementOps::select(SettlementSide::Kind sideKind, const QList<qint64> &ids, const QString &conn)
{
    SettlementSelection sel;
    sel.side = sideKind;
    const QList<DocRow> rows = owing(readDocs(SettlementSide::of(sideKind), ids, conn, false));
    // Checked on the owing documents only, so a settled document of another party among the ticks
    // does not block the payment.
    if (parties(rows).size() > 1) {
        sel.outcome = SettlementSelection::Outcome::SeveralParties;
        return sel;
    }
    if (rows.isEmpty())
        return sel;
    // May hold fewer ids than were handed in; the due amount below covers exactly these.
    for (const DocRow &r : rows)
        sel.ids << r.id;
    sel.due = dueOf(rows);
    sel.party = rows.first().party;
    sel.outcome = SettlementSelection::Outcome::Ready;
    return sel;
}

// The name must match exactly. Without a match the id stays 0, which pay treats as having no
// customer row to charge or credit.
PrepaymentAccount SettlementOps::prepayment(const QString &name, const QString &conn)
{
    PrepaymentAccount a;
    SqlQuery q(conn);
    q.run(QStringLiteral("SELECT id, COALESCE(yck, 0) FROM KHGL001 WHERE mc = ? ORDER BY id LIMIT 1"), {name});
    if (q.next()) {
        a.id = q.integer(0);
        a.amount = q.dec(1);
    }
    return a;
}

// Checks, allocates, then writes prepayment, documents and receipt in that order. Business
// refusals come back as an outcome, database failures as DbError. Each return before the commit
// leaves the database as it was.
SettlementResult SettlementOps::pay(const SettlementPayment &p, const QString &conn)
{
    const SettlementSide &side = SettlementSide::of(p.side);
    const bool sales = p.side == SettlementSide::Kind::Sales;
    // Runs before the transaction begins, so an entry rejected here never holds document locks.
    EntryChecks::settlementEntry(p.method, sales ? QStringLiteral("收款人") : QStringLiteral("付款人"), p.person, p.discount,
                                 sales ? QStringLiteral("本次收款") : QStringLiteral("本次付款"), p.payment);
    // The payment's remark is a one-line box; the receipt's is a memo.
    if (!sales)
        EntryChecks::text(QStringLiteral("付款备注"), p.remark);
    SettlementResult result;
    Transaction t(conn);
    const QList<DocRow> all = readDocs(side, p.ids, conn, true);
    const QList<DocRow> rows = owing(all);
    // Tells two cases apart: documents that are there but owe nothing any more report DueChanged,
    // while none found at all reports NothingFound.
    if (rows.isEmpty()) {
        if (!all.isEmpty())
            result.outcome = SettlementResult::Outcome::DueChanged;
        return result; // NothingFound
    }
    if (parties(rows).size() > 1) {
        result.outcome = SettlementResult::Outcome::SeveralParties;
        return result;
    }
    // Compares with what the user saw. If 250.00 was shown and another workstation has since
    // received 100.00, the sum is now 150.00 and the payment is refused instead of being spread
    // over outdated amounts.
    if (dueOf(rows) != p.due) {
        result.outcome = SettlementResult::Outcome::DueChanged;
        return result;
    }

    // A payment from the prepayment uses no more than the net due amount.
    Decimal payment = p.payment;
    const Decimal net = NetDue(p.due, p.discount);
    const bool fromPrepayment = sales && p.fromPrepayment;
    // With a net amount of 240.00, a typed 300.00 is cut to 240.00. Comparing magnitudes makes the
    // rule hold for negative amounts too.
    if (fromPrepayment && Magnitude(payment) > Magnitude(net))
        payment = net;

    QList<Decimal> open;
    for (const DocRow &r : rows)
        open << r.open;
    // Receives the capped payment, not the typed one. Its results are read back by index, so
    // `open` must keep the order of `rows`.
    result.allocation = AllocateReceivable(open, p.discount, payment);
    if (result.allocation.refused()) {
        result.outcome = SettlementResult::Outcome::Refused;
        return result;
    }

    // What the receipt records and what the prepayment gains or loses.
    result.recorded = payment;
    // A payment from the prepayment was capped above, so this can be true only for other payments.
    const bool over = Magnitude(payment) > Magnitude(net);
    if (fromPrepayment) {
        // Money going back to the customer cannot be drawn from a prepayment, and a draw needs a
        // customer row to take it from.
        if (payment.isNegative() || p.customerId <= 0) {
            result.outcome = SettlementResult::Outcome::PrepaymentShort;
            return result;
        }
        result.prepaymentChange = -payment;
    } else if (sales && over) {
        // With a net amount of 240.00 and 300.00 received, the receipt records 300.00 and the
        // prepayment gains 60.00. When change is given, or the net amount is negative, the receipt
        // records the net amount and the prepayment stays. Purchases enter neither branch and
        // record the payment as typed.
        if (p.overpayment == Overpayment::Prepay && !net.isNegative()) {
            if (p.customerId <= 0)
                throw DbError(QStringLiteral("客户档案中没有[") + p.party + QStringLiteral("]，不能保存为预存款！"));
            result.prepaymentChange = Magnitude(payment) - Magnitude(net);
        } else {
            result.recorded = net; // the change went back: the amount kept
        }
    }
    if (!result.prepaymentChange.isZero()) {
        // Relative to the stored value, and never below zero.
        const int n = Sql::exec(QStringLiteral("UPDATE KHGL001 SET yck = ROUND(COALESCE(yck, 0) + CAST(? AS NUMERIC), 4)"
                                               " WHERE id = ? AND COALESCE(yck, 0) + CAST(? AS NUMERIC) >= 0"),
                                {result.prepaymentChange.toVariant(), p.customerId, result.prepaymentChange.toVariant()},
                                conn);
        // No row is updated when the customer is missing or the balance is too small: 200.00 with
        // a change of -240.00 fails the condition. As test and change are one statement, no other
        // payment can slip in between.
        if (n != 1) {
            result.outcome = SettlementResult::Outcome::PrepaymentShort;
            return result; // the guard rolls back
        }
    }

    // Each document's money and write-off, in the document's own sign.
    QString moneyCases, offCases;
    // For each changed document both CASE lists gain one branch and their value lists an id and an
    // amount, so texts and values must grow together.
    QVariantList moneyValues, offValues, changed;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Decimal received = result.allocation.received.at(i);
        const Decimal off = result.allocation.writtenOff.at(i);
        // A document that gets nothing has no branch and must stay out of `changed`: a CASE
        // without a matching branch gives null and would wipe the stored amounts.
        if (received.isZero() && off.isZero())
            continue;
        const int sign = rows.at(i).sign;
        // The allocated amount includes the write-off. With 100.00 allocated, of which 10.00 is
        // written off, the received column gains 90.00 and hxje gains 10.00.
        const Decimal money = received - off;
        moneyCases += QStringLiteral(" WHEN ? THEN CAST(? AS NUMERIC)");
        moneyValues << rows.at(i).id << (sign < 0 ? -money : money).toVariant();
        offCases += QStringLiteral(" WHEN ? THEN CAST(? AS NUMERIC)");
        offValues << rows.at(i).id << (sign < 0 ? -off : off).toVariant();
        changed << rows.at(i).id;
    }
    // Without any branch the CASE would not be valid SQL, so the update is left out altogether.
    if (!changed.isEmpty()) {
        const SqlCondition where = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode)
                                && SqlCondition::in(QStringLiteral("id"), changed);
        // The values must follow the placeholders in the statement: money branches, write-off
        // branches, then the WHERE condition.
        QVariantList values = moneyValues;
        values << offValues << where.values();
        const int n = Sql::exec(
            QStringLiteral("UPDATE %1 SET %2 = ROUND(COALESCE(%2, 0) + CASE id%3 END, 4),"
                           " hxje = ROUND(COALESCE(hxje, 0) + CASE id%4 END, 4) WHERE %5")
                .arg(side.heads, side.received, moneyCases, offCases, where.text()),
            values, conn);
        // Fewer updated rows than expected means that a document vanished or changed shop.
        // Throwing before the commit also undoes the prepayment change made above.
        if (n != changed.size())
            throw DbError(QStringLiteral("结款时有%1张单据未能更新（应更新%2张）。").arg(changed.size() - n).arg(changed.size()));
    }

    // Lists every owing document of the choice, even one that got no money, joined by commas.
    // historySource searches this text to find the receipts of a document.
    QStringList numbers;
    for (const DocRow &r : rows)
        numbers << r.ywdh;
    const QString party = rows.first().party;
    const LoginContextData &login = LoginContext();
    // Names and values are matched by position, so a column added to one list needs its value at
    // the same place in the other. The amount stored is `recorded`, which can differ from what was
    // typed.
    result.receiptId = Sql::insertRow(
        side.receipts,
        {QStringLiteral("ywdh"), side.party, side.party + QStringLiteral("_jm"), side.party + QStringLiteral("_wbjm"),
         side.due, QStringLiteral("yhje"), QStringLiteral("bcjk"), QStringLiteral("jsfs"), side.receiptPerson,
         side.receiptDate, side.receiptRemark, QStringLiteral("SOFT_ZFDMC"), QStringLiteral("sys_Code"),
         QStringLiteral("sys_Name")},
        {numbers.join(QLatin1Char(',')), party, PinyinInitials(party), WubiInitials(party),
         result.allocation.due.toVariant(), p.discount.toVariant(), result.recorded.toVariant(),
         fromPrepayment ? QStringLiteral("预存款") : p.method, p.person, p.date.toString(QStringLiteral("yyyy-MM-dd")),
         p.remark, login.ShopCode, login.OperatorCode, login.OperatorName},
        conn);
    t.commit();
    // Set only once the commit has gone through, so a caller never sees Paid for a payment that
    // failed to commit.
    result.outcome = SettlementResult::Outcome::Paid;
    return result;
}

ListSource SettlementOps::historySource(const SettlementHistoryFilter &f)
{
    const SettlementSide &side = SettlementSide::of(f.side);
    SqlCondition cond;
    // The receipt holds a joined list of numbers, so the handed-over number is searched inside the
    // text and not compared with the whole. It narrows the result together with the user's own
    // filters.
    if (!f.documentNumber.isEmpty())
        cond = SqlCondition::contains(QStringLiteral("ywdh"), f.documentNumber);
    cond &= TextFilter(side.party, f.party, f.exact, Initials::Pinyin) && TextFilter(QStringLiteral("ywdh"), f.ywdh, f.exact)
         && TextFilter(side.receiptPerson, f.person, f.exact) && DateFilterCondition(side.receiptDate, f.from, f.to);
    return ListSource::shopTable(side.receipts, cond, QStringLiteral("id DESC"));
}

// Returns false when no row was deleted, either because the receipt is already gone or because it
// belongs to another shop.
bool SettlementOps::removeReceipt(SettlementSide::Kind sideKind, qint64 id, const QString &conn)
{
    return Sql::exec(QStringLiteral("DELETE FROM %1 WHERE id = ? AND SOFT_ZFDMC = ?").arg(SettlementSide::of(sideKind).receipts),
                     {id, LoginContext().ShopCode}, conn)
           == 1;
}
