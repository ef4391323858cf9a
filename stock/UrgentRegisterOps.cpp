/*
 * Keeps the urgent-parts register XSGL003 and turns its rows into stock rows of KCGL001. add() is
 * a single insert on the caller's connection, while stockIn() runs a transaction of its own. The
 * state of a row is rk_bs: stockIn() moves it from "0" to "1", and condition() filters on the same
 * two values for list(). add() does not name rk_bs, so its starting value comes from the database.
 */
#include "stock/UrgentRegisterOps.h"

#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "core/common/ShortCodes.h"
#include "core/data/Transaction.h"
#include "stock/StockPosting.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/SearchClause.h"

namespace {

// Qt binds a null QString as SQL NULL; this turns it into empty text, so a field left unset in the
// entry is stored as ''.
QVariant t(const QString &s) { return QVariant(s.isNull() ? QStringLiteral("") : s); }

} // namespace

qint64 UrgentRegisterOps::add(const UrgentRegisterEntry &e, const QString &shop, const QString &operatorCode,
                           const QString &operatorName, const QString &conn)
{
    // The values are bound by position, so a new column needs its place in the column list, the
    // placeholders and the value list alike. The casts make the quantities and prices numeric
    // whatever type toVariant() gives.
    return Sql::insertReturningId(
        QStringLiteral("INSERT INTO XSGL003 (ywdh, nhrq, nhsj, nhr, fkfs, bz, gysmc, gysmc_jm, gysmc_wbjm, pjbm, pjmc,"
                       " pjmc_jm, pjmc_wbjm, cx, cx_jm, cd, dw, sl_nh, jhdj, sl, xsdj, SOFT_ZFDMC, sys_Code, sys_Name)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
                       " CAST(? AS NUMERIC), CAST(? AS NUMERIC), ?, ?, ?) RETURNING id"),
        {t(e.ywdh), t(e.nhrq), Clock::now().toString(QStringLiteral("hh:mm:ss")), t(e.nhr), t(e.fkfs), t(e.bz),
         t(e.gysmc), t(PinyinInitials(e.gysmc)), t(WubiInitials(e.gysmc)), t(e.pjbm), t(e.pjmc), t(PinyinInitials(e.pjmc)),
         t(WubiInitials(e.pjmc)), t(e.cx), t(PinyinInitials(e.cx)), t(e.cd), t(e.dw), e.sl_nh.toVariant(),
         e.jhdj.toVariant(), e.sl.toVariant(), e.xsdj.toVariant(), t(shop), t(operatorCode), t(operatorName)},
        conn);
}

QString UrgentRegisterOps::alreadyStockedText() { return QStringLiteral("此急件己经入库,您不能再执行入库操作!"); }

qint64 UrgentRegisterOps::stockIn(qint64 id, const QString &shop, const QString &warehouse, const QString &conn)
{
    Transaction tx(conn);
    // The stock lock comes before the register row is touched, so concurrent calls take the two in
    // the same order.
    StockPosting::lockStock(conn);
    // The claim comes first: only the workstation that moved the row from
    // "0" to "1" goes on to make the stock row.
    if (Sql::exec(QStringLiteral("UPDATE XSGL003 SET rk_bs = '1' WHERE id = ? AND SOFT_ZFDMC = ? AND rk_bs = '0'"),
                  {id, shop}, conn)
        != 1)
        throw DbError(alreadyStockedText());
    // Declared outside the block because the log text and the return value need them after the
    // query is gone.
    QString part;
    qint64 row = 0;
    {
        SqlQuery q(conn);
        // Missing numbers count as 0. With 5 fetched and 3 sold the stock row gets 2; with 2
        // fetched and 3 sold it gets -1. The shop needs no second check here, as the claim above
        // has matched it.
        q.run(QStringLiteral("INSERT INTO KCGL001 (jjkc_bs, pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, cd, dw, ck, sl, jhdj,"
                             " xsdj, SOFT_ZFDMC, sys_Code, sys_Name)"
                             " SELECT '1', pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, cd, dw, ?,"
                             " COALESCE(sl_nh, 0) - COALESCE(sl, 0), COALESCE(jhdj, 0), COALESCE(xsdj, 0), SOFT_ZFDMC, sys_Code, sys_Name"
                             " FROM XSGL003 WHERE id = ? RETURNING id, pjmc"),
              {t(warehouse), id});
        if (!q.next())
            throw DbError(alreadyStockedText());
        // The positions follow the RETURNING list: 0 is the new stock id, 1 the part name.
        row = q.integer(0);
        part = q.text(1);
    }
    WriteSystemLog(QStringLiteral("配件名称为[") + part + QStringLiteral("]的急件作入库处理"), QStringLiteral("急件入库"));
    tx.commit();
    return row;
}

bool UrgentRegisterOps::remove(qint64 id)
{
    return DeleteAndLog(QStringLiteral("XSGL003"), id, QStringLiteral("pjmc"), QStringLiteral("删除急件处理中配件名称为["),
                        QStringLiteral("]的配件"));
}

SqlCondition UrgentRegisterOps::condition(const UrgentRegisterFilter &f)
{
    // Supplier and part name are also given pinyin initials to match on; the document number and
    // part code are not.
    SqlCondition c = TextFilter(QStringLiteral("gysmc"), f.supplier.trimmed(), f.exact, Initials::Pinyin)
                  && TextFilter(QStringLiteral("ywdh"), f.number.trimmed(), f.exact)
                  && TextFilter(QStringLiteral("pjbm"), f.code.trimmed(), f.exact)
                  && TextFilter(QStringLiteral("pjmc"), f.name.trimmed(), f.exact, Initials::Pinyin);
    // State::All matches neither branch and so adds no condition on rk_bs.
    if (f.state == UrgentRegisterFilter::State::Open)
        c &= SqlCondition::equals(QStringLiteral("rk_bs"), QStringLiteral("0"));
    else if (f.state == UrgentRegisterFilter::State::Stocked)
        c &= SqlCondition::equals(QStringLiteral("rk_bs"), QStringLiteral("1"));
    return c && DateFilterCondition(QStringLiteral("nhrq"), f.from, f.to);
}

ListSource UrgentRegisterOps::list(const UrgentRegisterFilter &f)
{
    return ListSource::shopTable(QStringLiteral("XSGL003"), condition(f), QStringLiteral("id ASC"));
}
