/*
 * Reads and writes the rows of JCDA002 and decides by kind which columns a write touches. add and
 * update work in a transaction: where the kind has a default mark, the mark is reduced to "0" or
 * "1", a new default clears the others, and then the row itself is written. remove reads the row
 * before deleting it, so that it can refuse a built-in warehouse. The remaining functions are
 * plain tests on kinds and texts, or lists in id order.
 */
#include "masterdata/ValueListOps.h"

#include "core/common/Decimal.h"
#include "core/common/LoginContext.h"
#include "core/data/Dialect.h"
#include "core/data/Transaction.h"

#include <QRegularExpression>

namespace {

// Advisory lock under which a default mark is set, so that two workstations
// marking defaults of one kind at the same moment take turns and the second
// sees (and clears) the first one's default.
constexpr int kDefaultMarkLock = 727010;

// Clears every default of the kind and shop other than `exceptId`, inside
// the caller's transaction and after taking the lock.
void clearOtherDefaults(const QString &kind, qint64 exceptId, const QString &conn)
{
    // An empty statement from the dialect means there is no lock to run; the clearing then goes on
    // without one.
    const QString lock = Dialect::of(Db::database(conn)).transactionLock(kDefaultMarkLock);
    if (!lock.isEmpty())
        SqlQuery(conn).run(lock);
    // Rows already at '0' are left alone. With exceptId 0, as add passes, no stored row is spared.
    Sql::exec(QStringLiteral("UPDATE JCDA002 SET mc_mr = '0' WHERE SOFT_ZFDMC = ? AND lx = ? AND mc_mr = '1' AND id <> ?"),
              {LoginContext().ShopCode, kind, exceptId}, conn);
}

// Any text but exactly "1" becomes "0", an empty mark or "1 " included, so the searches for mc_mr
// = '1' and the stored marks agree.
QString markOf(const ValueListOps::Entry &e)
{
    return e.mark == QStringLiteral("1") ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

namespace ValueListOps {

const QStringList &allKinds()
{
    static const QStringList kinds = {
        QStringLiteral("车型"), QStringLiteral("产地"), QStringLiteral("单位"), kPayment, kInvoice,
        QStringLiteral("配件分类"), kWarehouse, QStringLiteral("货位"), QStringLiteral("运输方式"),
        QStringLiteral("包装方式"), QStringLiteral("退货原因"), QStringLiteral("部门"), QStringLiteral("职务"),
        QStringLiteral("员工类别"), QStringLiteral("用工性质"), QStringLiteral("岗位状态"), QStringLiteral("学历"),
        QStringLiteral("客户类别"), QStringLiteral("区域"),
    };
    return kinds;
}

bool hasDefaultMark(const QString &kind)
{
    return kind == kPayment || kind == kInvoice || kind == kWarehouse;
}

// A kind listed here must be in hasDefaultMark too: add and update ask for the flag only inside
// that branch, so the flag of any other kind would not be written.
bool hasFlag(const QString &kind)
{
    return kind == kPayment || kind == kInvoice;
}

bool isZeroOrOne(const QString &text)
{
    return text == QStringLiteral("0") || text == QStringLiteral("1");
}

bool isRate(const QString &text)
{
    if (text.isEmpty())
        return true;
    // A digit is needed on at least one side of the point: "13", "13.", ".5" and "-3" pass, while
    // ".", "-" and "1.2.3" fail.
    static const QRegularExpression rate(QStringLiteral("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return rate.match(text).hasMatch();
}

bool isBuiltInWarehouse(const QString &bs, const QString &ckBs)
{
    // Text that is no number falls through to the class test, where letter case and outer blanks
    // do not count, so " sbk" is built in.
    const auto n = Decimal::parse(bs);
    if (n && !n->isZero())
        return true;
    const QString cls = ckBs.trimmed().toUpper();
    return cls == QStringLiteral("SBK") || cls == QStringLiteral("CCK");
}

bool hasDefault(const QString &kind, qint64 exceptId, const QString &conn)
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM JCDA002 WHERE SOFT_ZFDMC = ? AND lx = ? AND mc_mr = '1' AND id <> ?"),
                       {LoginContext().ShopCode, kind, exceptId}, conn)
               .toLongLong()
        > 0;
}

qint64 add(const Entry &e, const QString &conn)
{
    const LoginContextData &c = LoginContext();
    Transaction tx(conn);
    qint64 id = 0;
    if (hasDefaultMark(e.kind)) {
        const QString mark = markOf(e);
        // Clears before the insert, with id 0 because the new row has none yet; after the insert
        // the same call would clear the new default as well.
        if (mark == QStringLiteral("1"))
            clearOtherDefaults(e.kind, 0, conn);
        if (hasFlag(e.kind)) {
            id = Sql::insertReturningId(
                QStringLiteral("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, SOFT_ZFDMC, sys_Code, sys_Name) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING id"),
                {e.kind, e.name, e.flag, mark, c.ShopCode, c.OperatorCode, c.OperatorName}, conn);
        } else {
            id = Sql::insertReturningId(
                QStringLiteral("INSERT INTO JCDA002 (lx, mc, mc_mr, SOFT_ZFDMC, sys_Code, sys_Name) "
                               "VALUES (?, ?, ?, ?, ?, ?) RETURNING id"),
                {e.kind, e.name, mark, c.ShopCode, c.OperatorCode, c.OperatorName}, conn);
        }
    } else {
        id = Sql::insertReturningId(QStringLiteral("INSERT INTO JCDA002 (lx, mc, SOFT_ZFDMC, sys_Code, sys_Name) "
                                                   "VALUES (?, ?, ?, ?, ?) RETURNING id"),
                                    {e.kind, e.name, c.ShopCode, c.OperatorCode, c.OperatorName}, conn);
    }
    tx.commit();
    return id;
}

bool update(qint64 id, const Entry &e, const QString &conn)
{
    Transaction tx(conn);
    int changed = 0;
    if (hasDefaultMark(e.kind)) {
        const QString mark = markOf(e);
        if (mark == QStringLiteral("1"))
            clearOtherDefaults(e.kind, id, conn);
        if (hasFlag(e.kind)) {
            // The test on lx keeps an entry of one kind from overwriting a row of another; such a
            // call changes no row here and returns false.
            changed = Sql::exec(QStringLiteral("UPDATE JCDA002 SET mc = ?, bs = ?, mc_mr = ? WHERE id = ? AND lx = ?"),
                                {e.name, e.flag, mark, id, e.kind}, conn);
        } else {
            changed = Sql::exec(QStringLiteral("UPDATE JCDA002 SET mc = ?, mc_mr = ? WHERE id = ? AND lx = ?"),
                                {e.name, mark, id, e.kind}, conn);
        }
    } else {
        changed = Sql::exec(QStringLiteral("UPDATE JCDA002 SET mc = ? WHERE id = ? AND lx = ?"), {e.name, id, e.kind}, conn);
    }
    tx.commit();
    return changed > 0;
}

RemoveResult remove(qint64 id, const QString &conn)
{
    Transaction tx(conn);
    SqlQuery q(conn);
    q.run(QStringLiteral("SELECT lx, bs, ck_bs FROM JCDA002 WHERE id = ?"), {id});
    if (!q.next())
        return RemoveResult::Missing;
    // The kind is tested first because bs has another meaning elsewhere: a payment method with
    // flag "1" would otherwise count as built in.
    if (q.text(0) == kWarehouse && isBuiltInWarehouse(q.text(1), q.text(2)))
        return RemoveResult::BuiltInWarehouse;
    const int n = Sql::exec(QStringLiteral("DELETE FROM JCDA002 WHERE id = ?"), {id}, conn);
    tx.commit();
    return n > 0 ? RemoveResult::Removed : RemoveResult::Missing;
}

} // namespace ValueListOps

QList<ValueListOps::Warehouse> ValueListOps::warehouses(const QString &conn)
{
    SqlQuery q(conn);
    q.run(QStringLiteral("SELECT mc, ck_bs FROM JCDA002 WHERE SOFT_ZFDMC = ? AND lx = ? ORDER BY id"),
          {LoginContext().ShopCode, kWarehouse});
    QList<Warehouse> out;
    while (q.next())
        out << Warehouse{q.text(0), q.text(1)};
    return out;
}

QList<ValueListOps::Entry> ValueListOps::entries(const QString &kind, bool ordinaryOnly, const QString &conn)
{
    SqlQuery q(conn);
    // Only the fixed class filter is joined to the text; shop and kind are bound. A row whose
    // ck_bs is NULL fails the test for '0' and is left out when ordinaryOnly is set.
    q.run(QStringLiteral("SELECT mc, bs, mc_mr FROM JCDA002 WHERE SOFT_ZFDMC = ? AND lx = ?")
              + (ordinaryOnly ? QStringLiteral(" AND ck_bs = '0'") : QString()) + QStringLiteral(" ORDER BY id"),
          {LoginContext().ShopCode, kind});
    QList<Entry> out;
    while (q.next())
        out << Entry{kind, q.text(0), q.text(1), q.text(2)};
    return out;
}
