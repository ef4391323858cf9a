/*
 * Moves a part's quantity between two shops' rows in the stock table KCGL001 and keeps the
 * movements in XSGL004. The dialog finds the partner row through otherShops and partnerRows, and
 * record checks both rows again before it writes. Lists are returned as descriptions that a grid
 * opens, not as data. The login's shop marks the own side throughout, and the writing functions do
 * their work inside a Transaction that counts only once committed.
 */
#include "sales/BorrowLendOps.h"

#include "core/common/EntryChecks.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/data/Sql.h"
#include "core/data/Transaction.h"
#include "stock/StockPosting.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/SearchClause.h"


namespace {

QString S(const char *s) { return QString::fromUtf8(s); }

// The order is fixed: readRow selects the shop first, then these ten columns, and fills Row by
// position. A column added or moved here has to be moved in Row and in readRow's indexes too.
const QString kPartColumns = QStringLiteral("pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, cd, dw, ck, jhdj");

struct Row {
    QString shop, pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, cd, dw, ck;
    Decimal jhdj;
};

// Throws when the id no longer exists, which inside record ends the transaction before anything is
// committed.
Row readRow(qint64 id)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT SOFT_ZFDMC, ") + kPartColumns + QStringLiteral(" FROM KCGL001 WHERE id = ?"), {id});
    if (!q.next())
        throw DbError(S("库存记录己被删除,请重新查询!"));
    return Row{q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5), q.text(6), q.text(7), q.text(8),
               q.text(9), q.dec(10)};
}

// The subquery compares each listed row with the own row on four columns, so a NULL in one of them
// never matches, and a deleted own row gives an empty list. It names KCGL001 directly, so the
// outer query must use that table without an alias. The own row matches itself; callers keep it
// out through their shop condition.
SqlCondition samePartAs(qint64 ownRow)
{
    return SqlCondition::raw(QStringLiteral(
                                 "EXISTS (SELECT 1 FROM KCGL001 o WHERE o.id = ? AND o.pjbm = KCGL001.pjbm AND o.pjmc = KCGL001.pjmc"
                                 " AND o.cx = KCGL001.cx AND o.cd = KCGL001.cd)"),
                             {ownRow});
}

// Used for inserting, listing and deleting alike, so records written under one code are found
// again under it.
QString kindCode(BorrowDirection d) { return d == BorrowDirection::In ? QStringLiteral("R") : QStringLiteral("C"); }

} // namespace

QStringList BorrowLendOps::otherShops()
{
    QStringList out;
    SqlQuery q;
    q.run(QStringLiteral("SELECT zfdjc FROM SJWH001 WHERE zfdjc <> ? ORDER BY id"), {LoginContext().ShopCode});
    while (q.next())
        out << q.text(0);
    return out;
}

ListSource BorrowLendOps::partnerRows(qint64 ownRow, const QString &shop)
{
    ListSource s;
    s.from = QStringLiteral("KCGL001");
    s.where = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), shop) && samePartAs(ownRow);
    s.orderBy = QStringLiteral("id ASC");
    return s;
}

ListSource BorrowLendOps::otherShopPrices(qint64 ownRow)
{
    ListSource s;
    s.from = QStringLiteral("KCGL001");
    // The negation covers only the shop comparison; the part still has to match.
    s.where = !SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode) && samePartAs(ownRow);
    s.orderBy = QStringLiteral("SOFT_ZFDMC ASC, id ASC");
    return s;
}

qint64 BorrowLendOps::record(const BorrowRequest &r)
{
    // What the dialog refuses, with its texts.
    const bool borrowing = r.direction == BorrowDirection::In;
    const QString quantityCaption = borrowing ? S("借入数量") : S("借出数量");
    EntryChecks::withinLimit(quantityCaption, r.quantity);
    EntryChecks::withinLimit(borrowing ? S("借入价格") : S("借出价格"), r.price);
    // Checked besides its factors, because two values within the limit can have a product beyond
    // it.
    EntryChecks::withinLimit(borrowing ? S("借入金额") : S("借出金额"), r.quantity * r.price);
    EntryChecks::notZero(quantityCaption, r.quantity);
    EntryChecks::text(S("操作员"), r.operatorName);
    const LoginContextData &c = LoginContext();
    Transaction tx;
    // Taken before the rows are read, so the checks and the cost price rest on the same stock
    // state that the quantity changes start from.
    StockPosting::lockStock();
    const Row own = readRow(r.ownRow);
    const Row partner = readRow(r.partnerRow);
    // The ids were picked earlier on screen, so the rows are compared afresh: one must belong to
    // the login's shop, the other to a different shop, and code, name, model and origin must
    // agree.
    if (own.shop != c.ShopCode || partner.shop == c.ShopCode || own.pjbm != partner.pjbm || own.pjmc != partner.pjmc
        || own.cx != partner.cx || own.cd != partner.cd)
        throw DbError(S("所选库存记录不是本店与其他分店的同一配件,请重新查询!"));
    const bool in = r.direction == BorrowDirection::In;
    // The price agreed, or the giving row's cost.
    const Decimal price = r.price.isZero() ? (in ? partner.jhdj : own.jhdj).rounded(2) : r.price;
    // The part's description and jhdj are copied from the partner row in both directions, while
    // jrcdj holds the price settled above: borrowing at price 0 from a row with jhdj 12.344 stores
    // 12.34 there. The list filters on these copies and does not go back to the stock table.
    const qint64 id = Sql::insertRow(
        QStringLiteral("XSGL004"),
        {QStringLiteral("glid_kc"), QStringLiteral("glid_zfd_kc"), QStringLiteral("jrc_bs"), QStringLiteral("pjbm"),
         QStringLiteral("pjmc"), QStringLiteral("pjmc_jm"), QStringLiteral("pjmc_wbjm"), QStringLiteral("cx"),
         QStringLiteral("cx_jm"), QStringLiteral("cd"), QStringLiteral("dw"), QStringLiteral("ck"), QStringLiteral("sl"),
         QStringLiteral("jhdj"), QStringLiteral("jrcdj"), QStringLiteral("rq"), QStringLiteral("czy"),
         QStringLiteral("SOFT_ZFDMC"), QStringLiteral("SOFT_ZFDMC_RC"), QStringLiteral("sys_Code"), QStringLiteral("sys_Name")},
        {r.ownRow, r.partnerRow, kindCode(r.direction), partner.pjbm, partner.pjmc, partner.pjmc_jm, partner.pjmc_wbjm,
         partner.cx, partner.cx_jm, partner.cd, partner.dw, partner.ck, r.quantity.toVariant(), partner.jhdj.toVariant(),
         price.toVariant(), r.date.toString(QStringLiteral("yyyy-MM-dd")), r.operatorName, c.ShopCode, partner.shop,
         c.OperatorCode, c.OperatorName});
    // Equal and opposite changes keep the total of both shops the same: borrowing 3 with 10 at the
    // partner and 2 here leaves 7 and 5.
    StockPosting::changeQuantity(r.partnerRow, in ? -r.quantity : r.quantity);
    StockPosting::changeQuantity(r.ownRow, in ? r.quantity : -r.quantity);
    tx.commit();
    return id;
}

ListSource BorrowLendOps::list(const BorrowListFilter &f)
{
    ListSource s;
    s.from = QStringLiteral("XSGL004");
    // Shop and direction always apply; the user's filters can only narrow the list further.
    SqlCondition w = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode)
                  && SqlCondition::equals(QStringLiteral("jrc_bs"), kindCode(f.direction));
    w &= TextFilter(QStringLiteral("pjbm"), f.partCode, f.exact);
    w &= TextFilter(QStringLiteral("pjmc"), f.partName, f.exact, Initials::Pinyin);
    w &= TextFilter(QStringLiteral("czy"), f.operatorName, f.exact);
    w &= DateFilterCondition(QStringLiteral("rq"), f.from, f.to);
    s.where = w;
    s.orderBy = QStringLiteral("id ASC");
    return s;
}

bool BorrowLendOps::remove(qint64 id, BorrowDirection direction)
{
    Transaction tx;
    // Looked up by shop and direction as well as id, so another shop's record counts as not found.
    // The name is fetched now because the log line needs it after the row is gone.
    const QVariant name = Sql::scalar(QStringLiteral("SELECT pjmc FROM XSGL004 WHERE id = ? AND SOFT_ZFDMC = ? AND jrc_bs = ?"),
                                      {id, LoginContext().ShopCode, kindCode(direction)});
    if (!name.isValid())
        return false;
    // If someone else deleted the row in the meantime, this leaves without a commit or a log line.
    if (Sql::exec(QStringLiteral("DELETE FROM XSGL004 WHERE id = ?"), {id}) != 1)
        return false;
    const QString before = direction == BorrowDirection::In ? S("删除配件借入中配件名称为[") : S("删除配件借出中配件名称为[");
    // Written before the commit, so an exception while logging keeps the deletion from being
    // committed.
    WriteSystemLog(before + name.toString() + S("]的记录"), S("删除"));
    tx.commit();
    return true;
}
