/*
 * Closes a shop's stock month by copying its KCGL001 rows into KCJC001, and reads or saves the
 * settings that go with it. Numbers read from SJWH003 pass a range check, so a caller gets either
 * a usable value or none. A closing runs inside one transaction in a fixed order: take the lock,
 * look for an earlier closing of the same period, copy, commit.
 */
#include "stock/MonthEndOps.h"

#include "core/data/Transaction.h"
#include "stock/StockPosting.h"

namespace {

// The stock columns a closing copies, each from the column of the same name.
const QString kCopied = QStringLiteral(
    "glkc_id, pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, tycx, cd, dw, pjfl, gg, ycbm, hhm, ck, hw, kcsx, kcxx, sl, qcsl,"
    " jhdj, xsdj, ycdj, pfdj, dbdj, wbdj, bz, SOFT_ZFDMC, sys_Code, sys_Name");

// Turns a stored text such as " 05 " into 5. Null, blank, non-numeric and out-of-range values give
// none, so 32 against the range 1..31 is none.
std::optional<int> storedNumber(const QVariant &v, int low, int high)
{
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    if (!ok || n < low || n > high)
        return std::nullopt;
    return n;
}

} // namespace

namespace MonthEndOps {

MonthEndSettings readSettings(const QString &shop, const QString &conn)
{
    SqlQuery q(conn);
    q.run(QStringLiteral("SELECT kcjc, kcjc_scy FROM SJWH003 WHERE SOFT_ZFDMC = ? ORDER BY id DESC LIMIT 1"), {shop});
    MonthEndSettings s;
    if (q.next()) {
        s.closingDay = storedNumber(q.value(0), 1, 31);
        s.firstMonth = storedNumber(q.value(1), 1, 12);
    }
    return s;
}

int saveSettings(const QString &shop, int closingDay, int firstMonth, const QString &conn)
{
    return Sql::exec(QStringLiteral("UPDATE SJWH003 SET kcjc = ?, kcjc_scy = ? WHERE id = (SELECT MAX(id) FROM SJWH003 WHERE SOFT_ZFDMC = ?)"),
                     {MonthEndCalendar::twoDigits(closingDay), MonthEndCalendar::twoDigits(firstMonth), shop}, conn);
}

std::optional<NewestClosing> newest(const QString &shop, const QString &conn)
{
    SqlQuery q(conn);
    q.run(QStringLiteral("SELECT jcrq, nf, yf FROM KCJC001 WHERE SOFT_ZFDMC = ? ORDER BY id DESC LIMIT 1"), {shop});
    if (!q.next())
        return std::nullopt;
    NewestClosing n;
    n.closingDate = q.text(0);
    n.period.year = q.text(1).trimmed().toInt();
    n.period.month = q.text(2).trimmed().toInt();
    return n;
}

ClosingResult close(const QString &shop, const ClosingPeriod &period, int closingDay, const QString &conn)
{
    const QString year = QString::number(period.year);
    const QString month = MonthEndCalendar::twoDigits(period.month);
    ClosingResult r;
    r.closingDate = MonthEndCalendar::closingDate(period.year, period.month, closingDay).toString(QStringLiteral("yyyy-MM-dd"));
    // An invalid QDate formats to an empty string, so a bad period is refused here, before the
    // transaction and the lock are taken.
    if (r.closingDate.isEmpty())
        throw DbError(QStringLiteral("结存月份[%1-%2]不正确！").arg(year, month));
    Transaction tx(conn);
    // The stock lock keeps postings out while the copy is made and lets
    // only one workstation check and close the period.
    StockPosting::lockStock(conn);
    // nf and yf are compared as text, so month 3 has to be looked up as "03", the form the insert
    // below writes. Returning here leaves the transaction uncommitted.
    if (Sql::scalar(QStringLiteral("SELECT 1 FROM KCJC001 WHERE SOFT_ZFDMC = ? AND nf = ? AND yf = ? LIMIT 1"),
                    {shop, year, month}, conn)
            .isValid())
        return r;
    // The three stamps come before the shop in the bind list because their placeholders stand in
    // the SELECT list, ahead of the WHERE clause.
    r.rows = Sql::exec(QStringLiteral("INSERT INTO KCJC001 (") + kCopied + QStringLiteral(", jcrq, nf, yf) SELECT ") + kCopied
                           + QStringLiteral(", ?, ?, ? FROM KCGL001 WHERE SOFT_ZFDMC = ? ORDER BY id"),
                       {r.closingDate, year, month, shop}, conn);
    tx.commit();
    r.closed = true;
    return r;
}

} // namespace MonthEndOps
