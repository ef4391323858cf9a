/*
 * Writes, changes and deletes wage payment rows, and builds the conditions and list sources that
 * the wage screens query with. Input checks come first in each writing method that takes input, so
 * refused values never reach the database. Both insert methods fill a row by selecting from
 * JCDA004, which lets the database copy name, wage due and shop in one statement. The writes are
 * limited to the login's shop, and those aimed at a single row treat any affected count other than
 * one as an error.
 */
#include "accounts/WageOps.h"

#include "core/common/EntryChecks.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "core/data/Transaction.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/SearchClause.h"

namespace {

// Year-first text with fixed widths sorts and compares in date order.
const QString kDay = QStringLiteral("yyyy-MM-dd");

QVariantList monthValues(const WagePayMonth &m)
{
    // The order must match the first six columns of both INSERT statements: zfrq, zfsj, nf, yf,
    // zffs, jbr. The date is the one entered, while the time is the current clock time.
    return {m.payDate.toString(kDay), Clock::now().toString(QStringLiteral("hh:mm:ss")), m.year, m.month, m.method, m.handler};
}

// What the payment screen's boxes refuse.
void checkMonth(const WagePayMonth &m)
{
    EntryChecks::text(QStringLiteral("支付方式"), m.method);
    EntryChecks::text(QStringLiteral("经办人"), m.handler);
}

// What the amount dialog refuses, with its texts.
void checkPayment(const Decimal &amount, const QString &note)
{
    EntryChecks::notZero(QStringLiteral("支付金额"), amount);
    EntryChecks::text(QStringLiteral("备注"), note);
}

} // namespace

int WageOps::payAll(const WagePayMonth &m)
{
    checkMonth(m);
    Transaction tx;
    // Rows are inserted in name order so that their ids can follow it; monthPayments later lists
    // by id. A shop without employees inserts nothing, which is no error here: the method commits
    // and returns 0.
    const int n = Sql::exec(QStringLiteral(
        "INSERT INTO ZYGL002 (zfrq, zfsj, nf, yf, zffs, jbr, ygxm, yfje, SOFT_ZFDMC, sys_Code, sys_Name) "
        "SELECT ?, ?, ?, ?, ?, ?, ygxm, yfje, SOFT_ZFDMC, ?, ? FROM JCDA004 WHERE SOFT_ZFDMC = ? ORDER BY ygxm, id"),
        monthValues(m) + QVariantList{LoginContext().OperatorCode, LoginContext().OperatorName, LoginContext().ShopCode});
    tx.commit();
    return n;
}

void WageOps::payOne(const WagePayMonth &m, qint64 employeeId, const Decimal &amount, const QString &note)
{
    checkMonth(m);
    checkPayment(amount, note);
    Transaction tx;
    const int n = Sql::exec(QStringLiteral(
        "INSERT INTO ZYGL002 (zfrq, zfsj, nf, yf, zffs, jbr, ygxm, yfje, sfje, bz, SOFT_ZFDMC, sys_Code, sys_Name) "
        "SELECT ?, ?, ?, ?, ?, ?, ygxm, yfje, ?, ?, SOFT_ZFDMC, ?, ? FROM JCDA004 WHERE id = ? AND SOFT_ZFDMC = ?"),
        monthValues(m) + QVariantList{amount.toVariant(), note, LoginContext().OperatorCode, LoginContext().OperatorName,
                                      employeeId, LoginContext().ShopCode});
    // An INSERT fed by a SELECT that finds no employee succeeds with zero rows, so the count is
    // the only sign. Throwing before the commit leaves nothing written.
    if (n != 1)
        throw DbError(QStringLiteral("员工记录已不存在，未支付工资"));
    tx.commit();
}

// A single UPDATE is atomic by itself, so no Transaction is opened. Only sfje and bz change; the
// wage due stays as copied when the row was written.
void WageOps::changePayment(qint64 id, const Decimal &amount, const QString &note)
{
    checkPayment(amount, note);
    const int n = Sql::exec(QStringLiteral("UPDATE ZYGL002 SET sfje = ?, bz = ? WHERE id = ? AND SOFT_ZFDMC = ?"),
                            {amount.toVariant(), note, id, LoginContext().ShopCode});
    if (n != 1)
        throw DbError(QStringLiteral("工资支付记录已不存在，未修改"));
}

void WageOps::removePayment(qint64 id, bool log)
{
    Transaction tx;
    // The name has to be read before the row is deleted, because the log text needs it.
    const QVariant name = Sql::scalar(QStringLiteral("SELECT ygxm FROM ZYGL002 WHERE id = ? AND SOFT_ZFDMC = ?"),
                                      {id, LoginContext().ShopCode});
    if (!name.isValid())
        throw DbError(QStringLiteral("工资支付记录已不存在"));
    // The row can still vanish between the read and this statement, so the count is checked again.
    if (Sql::exec(QStringLiteral("DELETE FROM ZYGL002 WHERE id = ? AND SOFT_ZFDMC = ?"), {id, LoginContext().ShopCode}) != 1)
        throw DbError(QStringLiteral("工资支付记录已不存在"));
    // The log is written before the commit: if it throws, the deletion is not committed either.
    if (log)
        WriteSystemLog(QStringLiteral("删除工资支付中员工姓名为[%1]记录").arg(name.toString()), QStringLiteral("删除"));
    tx.commit();
}

SqlCondition WageOps::monthCondition(int year, int month)
{
    return SqlCondition::equals(QStringLiteral("nf"), year) && SqlCondition::equals(QStringLiteral("yf"), month);
}

// An empty box gives no restriction. Exact "2024" compares nf with 2024, while exact "20x" is no
// number and yields 1=0, which matches nothing instead of everything. Fuzzy "02" finds both 2024
// and 2002.
SqlCondition WageOps::yearCondition(const QString &typed, bool exact)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return {};
    if (exact) {
        bool ok = false;
        const int year = t.toInt(&ok);
        return ok ? SqlCondition::equals(QStringLiteral("nf"), year) : SqlCondition::raw(QStringLiteral("1=0"));
    }
    return SqlCondition::raw(QStringLiteral("CAST(nf AS TEXT) LIKE ? ESCAPE '\\'"), {SqlCondition::containsPattern(t)});
}

SqlCondition WageOps::queryCondition(const WageQuery &q)
{
    SqlCondition c = TextFilter(QStringLiteral("ygxm"), q.ygxm, q.exact) && TextFilter(QStringLiteral("jbr"), q.jbr, q.exact)
                  && TextFilter(QStringLiteral("zffs"), q.zffs, q.exact) && yearCondition(q.year, q.exact);
    // With yfje 3000, an sqje of 0 counts as paid, 1000 as partly paid and 3000 as unpaid. Any
    // other state text adds no condition.
    if (q.state == kWagePaid)
        c &= SqlCondition::raw(QStringLiteral("sqje = 0"));
    else if (q.state == kWagePartlyPaid)
        c &= SqlCondition::raw(QStringLiteral("sqje > 0 AND sqje < yfje"));
    else if (q.state == kWageUnpaid)
        c &= SqlCondition::raw(QStringLiteral("sqje = yfje"));
    // The two bounds are not symmetric: from 3 to 5 takes March to May, from 3 alone takes March
    // only, and to 3 alone takes everything up to March. The year is a separate condition, so
    // without one these months match in every year.
    if (q.monthFrom && q.monthTo)
        c &= SqlCondition::raw(QStringLiteral("yf >= ? AND yf <= ?"), {*q.monthFrom, *q.monthTo});
    else if (q.monthFrom)
        c &= SqlCondition::equals(QStringLiteral("yf"), *q.monthFrom);
    else if (q.monthTo)
        c &= SqlCondition::raw(QStringLiteral("yf <= ?"), {*q.monthTo});
    c &= DateFilterCondition(QStringLiteral("zfrq"), q.dateFrom, q.dateTo);
    // Only shops the login may query (its own always): a code outside the
    // scope matches nothing.
    QVariantList framed;
    // Codes are trimmed before the scope test and then framed, so "01" is looked up as "@01@" in
    // SOFT_ZFDMC_BS.
    for (const QString &shop : q.shops.isEmpty() ? QStringList{LoginContext().ShopCode} : q.shops) {
        const QString code = shop.trimmed();
        if (code == LoginContext().ShopCode || ShopInQueryScope(code, LoginContext().QueryScope))
            framed << QStringLiteral("@%1@").arg(code);
    }
    c &= SqlCondition::in(QStringLiteral("SOFT_ZFDMC_BS"), framed);
    return c;
}

ListSource WageOps::payments(const WageQuery &query)
{
    // The id settles the order of rows with the same name, so repeated payments to one employee
    // keep a stable sequence.
    return ListSource{.from = QStringLiteral("ZYGL002"), .where = queryCondition(query), .orderBy = QStringLiteral("ygxm, id ASC")};
}

ListSource WageOps::monthPayments(int year, int month)
{
    return ListSource::shopTable(QStringLiteral("ZYGL002"), monthCondition(year, month), QStringLiteral("id ASC"));
}
