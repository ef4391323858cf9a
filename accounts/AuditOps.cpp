/*
 * Turns a side (purchase or sales) into table and column names, so one set of queries serves both,
 * and works out a document's kind from letters inside its number. The label in the list and the
 * posting route of an approval draw on the same mark tables. approve keeps a fixed order: lock the
 * head, sum its lines, write state 4 with the totals, read the tax rate, post by kind, commit.
 * Nothing is remembered between calls; the shop is taken from LoginContext each time.
 */
#include "accounts/AuditOps.h"

#include "core/common/LoginContext.h"
#include "core/data/HeadLock.h"
#include "core/data/Transaction.h"
#include "stock/StockPosting.h"
#include "toolkit/DateRangeFilter.h"

namespace {

// Table and column names cannot be bound as SQL values, so they are chosen here from fixed
// literals and put into the statement text; user input goes in through bound values instead.
QString headTable(AuditSide side) { return side == AuditSide::Purchase ? QStringLiteral("JHGL001") : QStringLiteral("XSGL001"); }
QString lineTable(AuditSide side) { return side == AuditSide::Purchase ? QStringLiteral("JHGL002") : QStringLiteral("XSGL002"); }
QString partyColumn(AuditSide side) { return side == AuditSide::Purchase ? QStringLiteral("gysmc") : QStringLiteral("khmc"); }

// The number parts that tell the kinds apart, in the order they are tested.
struct KindMark {
    const char *part;
    AuditKind kind;
};
// The order decides when a number holds two marks: a purchase number with both RD and RT is a
// Transfer, because RD is tested first.
const KindMark kPurchaseMarks[] = {{"RD", AuditKind::Transfer}, {"DH", AuditKind::Order}, {"RT", AuditKind::Return}};
const KindMark kSalesMarks[] = {{"DB", AuditKind::Transfer}, {"BJ", AuditKind::Order}, {"TH", AuditKind::Return}};

// Returns a reference to an array of exactly three, so the length stays known and a range-for
// works on the result. A fourth mark on one side needs one on the other and a new size here.
// Receipt has no mark; it is what remains when none fits.
const KindMark (&marks(AuditSide side))[3] { return side == AuditSide::Purchase ? kPurchaseMarks : kSalesMarks; }

// The kind label as a CASE over the number, fixed text in code.
QString kindLabelSql(AuditSide side)
{
    QString sql = QStringLiteral("CASE");
    // In '%%1%' the first and last percent signs are LIKE wildcards around the marker %1, so RD
    // gives LIKE '%RD%'. CASE takes the first WHEN that fits, so the order of the marks counts
    // here as it does in kindOf.
    for (const KindMark &m : marks(side))
        sql += QStringLiteral(" WHEN ywdh LIKE '%%1%' THEN '%2'").arg(QLatin1String(m.part), AuditOps::kindLabel(side, m.kind));
    return sql + QStringLiteral(" ELSE '%1' END AS djlx").arg(AuditOps::kindLabel(side, AuditKind::Receipt));
}

// Marks the unposted lines of a document that moves no stock.
void markLines(AuditSide side, const QString &shop, const QString &number, const Decimal &taxRate, const QString &conn)
{
    // Only lines still at rk_bs '0' change; a line with another mark keeps both its mark and its
    // tax rate.
    Sql::exec(QStringLiteral("UPDATE %1 SET rk_bs = '1', zzsl = ? WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = '0'")
                  .arg(lineTable(side)),
              {taxRate.toVariant(), shop, number}, conn);
}

} // namespace

// Picks the text by outcome first, then by side and kind. A refusal reads the same for every kind,
// so kind matters only after an approval.
QString AuditResult::message(AuditSide side) const
{
    switch (outcome) {
    case Outcome::AlreadyApproved:
        return QStringLiteral("此单据己被审核,您不能再审核!");
    case Outcome::Approved:
        break;
    }
    // Receipt and Transfer share the default text on each side, as they also share one posting
    // call in approve.
    if (side == AuditSide::Purchase) {
        switch (kind) {
        case AuditKind::Order:
            return QStringLiteral("审核成功,订货单己通过审核!");
        case AuditKind::Return:
            return QStringLiteral("审核成功,退货单己通过审核!");
        default:
            return QStringLiteral("审核成功,配件己更新库存!");
        }
    }
    switch (kind) {
    case AuditKind::Order:
        return QStringLiteral("审核成功,配件己成功报价!");
    case AuditKind::Return:
        return QStringLiteral("审核成功,配件己成功退货!");
    default:
        return QStringLiteral("审核成功,配件己成功出库!");
    }
}

// Returns the kind of the first mark found anywhere in the number, ignoring case. The side
// matters: a number containing TH is a Return in sales but a Receipt in purchases, where TH is no
// mark. An empty number also gives Receipt.
AuditKind AuditOps::kindOf(AuditSide side, const QString &number)
{
    for (const KindMark &m : marks(side))
        if (number.contains(QLatin1String(m.part), Qt::CaseInsensitive))
            return m.kind;
    return AuditKind::Receipt;
}

// Receipt leaves the switch by break, so the last line supplies its label. kindLabelSql places
// these texts between single quotes in SQL, so a label must not contain a quote.
QString AuditOps::kindLabel(AuditSide side, AuditKind kind)
{
    const bool purchase = side == AuditSide::Purchase;
    switch (kind) {
    case AuditKind::Transfer:
        return QStringLiteral("调拨");
    case AuditKind::Order:
        return purchase ? QStringLiteral("订货") : QStringLiteral("报价");
    case AuditKind::Return:
        return purchase ? QStringLiteral("入退") : QStringLiteral("退货");
    case AuditKind::Receipt:
        break;
    }
    return purchase ? QStringLiteral("入库") : QStringLiteral("销售");
}

ListSource AuditOps::listSource(const AuditFilter &f)
{
    const bool purchase = f.side == AuditSide::Purchase;
    const QString party = partyColumn(f.side);
    QVariantList openerValues;
    // condition() fills openerValues while it builds the text, so it runs as its own statement
    // before both are handed to SqlCondition::raw. Inside one call the order of evaluating the
    // arguments would not be fixed.
    const QString openerText = f.opener.condition(openerValues);
    SqlCondition cond = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode)
                     && SqlCondition::raw(QStringLiteral("rk_bs = '3'")) && SqlCondition::raw(openerText, openerValues);
    // A field left blank or holding only spaces adds no condition, so it does not narrow the list.
    if (!f.ywdh.trimmed().isEmpty())
        cond &= SqlCondition::contains(QStringLiteral("ywdh"), f.ywdh.trimmed());
    // The name and the _jm column are joined by OR before &= adds the pair, because || binds
    // tighter than &=. The other conditions therefore apply to both alternatives.
    if (!f.party.trimmed().isEmpty())
        cond &= SqlCondition::equalsText(party, f.party.trimmed())
             || SqlCondition::equalsText(party + QStringLiteral("_jm"), f.party.trimmed());
    cond &= DateFilterCondition(QStringLiteral("ywrq"), f.from, f.to);
    ListSource s;
    // All four texts go in with one arg call, which does not search inserted text for markers
    // again; the percent signs in the CASE label stay as they are.
    s.select = QStringLiteral("id, rk_bs, ywdh, %1, ywrq, %2, fkfs, %3, %4, fplx, ywy, sl")
                   .arg(kindLabelSql(f.side), party, purchase ? QStringLiteral("yfje") : QStringLiteral("ysje"),
                        purchase ? QStringLiteral("dsfke") : QStringLiteral("dsjke"));
    s.from = headTable(f.side);
    s.where = cond;
    s.orderBy = QStringLiteral("id ASC");
    return s;
}

ListSource AuditOps::lineSource(AuditSide side, const QString &number)
{
    return ListSource::shopTable(lineTable(side), SqlCondition::equals(QStringLiteral("ywdh"), number),
                                 QStringLiteral("id ASC"));
}

AuditResult AuditOps::approve(const AuditRequest &r, const QString &conn)
{
    // The outcome starts as AlreadyApproved, so the early return below needs no assignment. The
    // kind is set before that and is filled in either way.
    AuditResult result;
    result.kind = kindOf(r.side, r.number);
    const bool purchase = r.side == AuditSide::Purchase;
    const QString shop = LoginContext().ShopCode;
    // Opened before the lock, so that the lock, the sums, the state change and the posting share
    // one transaction. Leaving by return or exception skips the commit.
    Transaction t(conn);
    // The claim: the head is locked first and only one still awaiting
    // approval moves on; its row stays locked until the posting below
    // commits with it.
    try {
        HeadLock::lock({purchase ? HeadLock::Table::JHGL001 : HeadLock::Table::XSGL001, shop, r.number, conn},
                       {QStringLiteral("3")});
    } catch (const DocumentChangedElsewhere &) {
        return result; // AlreadyApproved; nothing was written
    }
    // The totals from the lines as they are now, rounded as every stored
    // amount: the total zjje (checked against the one the screen showed: a
    // line changed or deleted while the document waited refuses), the
    // printed total zjje_dd and the cost total jhje of a sales document
    // (none on a quotation; a return prints its real amounts).
    const HeadLock::Head lines{purchase ? HeadLock::Table::JHGL001 : HeadLock::Table::XSGL001, shop, r.number, conn};
    const Decimal total = HeadLock::linesSum(lineTable(r.side), purchase ? QStringLiteral("jhje") : QStringLiteral("xsje"),
                                             lines);
    // Without a shown total there is nothing to compare. With one, 150.00 on the screen against
    // 130.00 in the lines now stops here, before the first write.
    if (r.shownTotal)
        HeadLock::requireShown(*r.shownTotal, total);
    QString totals = QStringLiteral(", zjje = ?");
    // The order of the values must follow the question marks: three for the approval, then the
    // totals in the order their text is appended, then shop and number. That makes six values for
    // a purchase, seven for a quotation and eight for other sales documents.
    QVariantList values{r.approver, r.date.toString(QStringLiteral("yyyy-MM-dd")), r.note, total.toVariant()};
    if (!purchase) {
        totals += QStringLiteral(", zjje_dd = ?");
        // With one line of xsje 100, xsje_dd 80 and ck_dd '1', and a second of xsje 50 without
        // that mark, zjje is 150 and zjje_dd is 130. On a return both are 150.
        values << HeadLock::linesSum(QStringLiteral("XSGL002"),
                                     result.kind == AuditKind::Return
                                         ? QStringLiteral("xsje")
                                         : QStringLiteral("CASE WHEN ck_dd = '1' THEN xsje_dd ELSE xsje END"),
                                     lines)
                      .toVariant();
        if (result.kind != AuditKind::Order) {
            totals += QStringLiteral(", jhje = ?");
            values << HeadLock::linesSum(QStringLiteral("XSGL002"), QStringLiteral("jhje"), lines).toVariant();
        }
    }
    values << shop << r.number;
    // The state is tested again in the WHERE, and any count but one throws, so posting is reached
    // only after exactly one head has moved from 3 to 4.
    if (Sql::exec(QStringLiteral("UPDATE %1 SET rk_bs = '4', shy = ?, shrq = ?, shbz = ?").arg(headTable(r.side)) + totals
                      + QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = '3'"),
                  values, conn)
        != 1)
        throw DocumentChangedElsewhere(HeadLock::changedText());
    // COALESCE turns a head without a rate into 0, so the posting gets a number in that case too.
    const Decimal taxRate = Decimal::fromVariant(
        Sql::scalar(QStringLiteral("SELECT COALESCE(sl, 0) FROM %1 WHERE SOFT_ZFDMC = ? AND ywdh = ?").arg(headTable(r.side)),
                    {shop, r.number}, conn));

    // From here the kind alone chooses the route. A new AuditKind needs a case in both switches,
    // otherwise its document would be committed as approved with no posting and no marked lines.
    if (purchase) {
        const CostingMode mode = CostingModeFromParameter(SystemParameters().rkjgbz);
        const StockMatchRule rule = StockMatchRule::fromParameter(SystemParameters().rkppbz);
        switch (result.kind) {
        case AuditKind::Receipt:
        case AuditKind::Transfer:
            StockPosting::postReceipt(ReceiptPostingRequest{shop, r.number, taxRate, mode, rule}, conn);
            break;
        case AuditKind::Return:
            StockPosting::postReturn(ReturnPostingRequest{shop, r.number, taxRate, mode, rule}, conn);
            break;
        case AuditKind::Order:
            markLines(r.side, shop, r.number, taxRate, conn);
            break;
        }
    } else {
        switch (result.kind) {
        case AuditKind::Receipt:
        case AuditKind::Transfer:
            StockPosting::postSalesIssue(SalesIssueRequest{shop, r.number, taxRate}, conn);
            break;
        case AuditKind::Return: {
            // An approved sales return goes back into the warehouse its lines
            // name (the warehouse term compares the target warehouse).
            SalesReturnPostingRequest back;
            back.shop = shop;
            back.number = r.number;
            back.taxRate = taxRate;
            back.mode = CostingModeFromParameter(SystemParameters().rkjgbz);
            back.rule = StockMatchRule::fromParameter(SystemParameters().rkppbz);
            back.warehouse = SalesReturnWarehouse::Target;
            StockPosting::postSalesReturn(back, conn);
            break;
        }
        case AuditKind::Order:
            markLines(r.side, shop, r.number, taxRate, conn);
            break;
        }
    }
    t.commit();
    // Set only after commit has returned, so Approved is reported only for work that was
    // committed.
    result.outcome = AuditResult::Outcome::Approved;
    return result;
}

