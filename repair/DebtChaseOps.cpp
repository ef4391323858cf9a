/*
 * Lists the shop's orders under chase and changes their repayment date or chase mark. Each change
 * updates one row of WXGL001 with its conditions in the WHERE clause, takes any count other than 1
 * as a refusal, and logs the plate before it commits.
 */
#include "repair/DebtChaseOps.h"

#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/data/Transaction.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/SearchClause.h"

namespace {

// The plate of order `id` of the shop; empty when there is none.
QString plateOf(qint64 id)
{
    return Sql::scalar(QStringLiteral("SELECT cphm FROM WXGL001 WHERE id = ? AND SOFT_ZFDMC = ?"),
                       {id, LoginContext().ShopCode})
        .toString();
}

} // namespace

ListSource DebtChaseOps::listSource(const DebtChaseFilter &f)
{
    SqlCondition cond = SqlCondition::raw(QStringLiteral("rk_bs = '5' AND hkrq_bs = '1' AND wx_sqje <> 0"))
                     && DateFilterCondition(QStringLiteral("jsrq"), f.from, f.to);
    if (!f.cphm.isEmpty())
        cond &= TextFilter(QStringLiteral("cphm"), f.cphm, false, Initials::Pinyin);
    ListSource s;
    s.select = QStringLiteral("id, ywdh, jsrq, cphm, khmc, wx_jsje_true, wx_jsje_yjk, wx_sqje, hkrq");
    s.from = QStringLiteral("WXGL001");
    s.where = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode) && cond;
    s.orderBy = QStringLiteral("id DESC");
    return s;
}

bool DebtChaseOps::setChaseDate(qint64 id, const QDate &date, DateSetter setter)
{
    Transaction t;
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    // Receivables sets hkrq_bs to '1' whatever it was before. ChaseList demands '1' in the WHERE
    // clause instead, so an order whose chase was stopped meanwhile matches no row and is not put
    // back under chase.
    const int n = setter == DateSetter::Receivables
                      ? Sql::exec(QStringLiteral("UPDATE WXGL001 SET hkrq = ?, hkrq_bs = '1' WHERE id = ? AND SOFT_ZFDMC = ?"),
                                  {day, id, LoginContext().ShopCode})
                      : Sql::exec(QStringLiteral("UPDATE WXGL001 SET hkrq = ? WHERE id = ? AND SOFT_ZFDMC = ? AND hkrq_bs = '1'"),
                                  {day, id, LoginContext().ShopCode});
    if (n != 1)
        return false;
    WriteSystemLog(QStringLiteral("设置车牌号码为[") + plateOf(id) + QStringLiteral("]的追款记录"), QStringLiteral("追款日期"));
    t.commit();
    return true;
}

bool DebtChaseOps::stopChase(qint64 id)
{
    Transaction t;
    // A second stop finds hkrq_bs already '0', changes no row and leaves no log entry. hkrq itself
    // keeps its date.
    if (Sql::exec(QStringLiteral("UPDATE WXGL001 SET hkrq_bs = '0' WHERE id = ? AND SOFT_ZFDMC = ? AND hkrq_bs = '1'"),
                  {id, LoginContext().ShopCode})
        != 1)
        return false;
    WriteSystemLog(QStringLiteral("停止车牌号码为[") + plateOf(id) + QStringLiteral("]的追款记录"), QStringLiteral("停止追款"));
    t.commit();
    return true;
}
