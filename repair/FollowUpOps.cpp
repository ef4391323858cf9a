/*
 * Lists settled orders with a planned visit, keeps their call records in WXGL026 and sets the
 * visited mark. Calls belong to an order through glid_wx, while the mark hfbs sits on the order
 * row itself. addCall and clearCalls leave that mark alone, so a caller that records a call and
 * wants the order shown as visited must also call markVisited.
 */
#include "repair/FollowUpOps.h"

#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "core/data/Sql.h"
#include "repair/RepairOrder.h"
#include "repair/RepairOrderOps.h"
#include "toolkit/DateRangeFilter.h"

using namespace RepairOrder;

ListSource FollowUpOps::listSource(const FollowUpFilter &f)
{
    SqlCondition c = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode)
                  && SqlCondition::equals(QStringLiteral("hfrq_bs"), QStringLiteral("1"))
                  && SqlCondition::equals(QStringLiteral("rk_bs"), kSettled);
    // For All neither branch applies and hfbs is not tested at all.
    if (f.status == FollowUpStatus::Visited)
        c &= SqlCondition::equals(QStringLiteral("hfbs"), QStringLiteral("1"));
    else if (f.status == FollowUpStatus::Open)
        c &= SqlCondition::equals(QStringLiteral("hfbs"), QStringLiteral("0"));
    if (!f.cphm.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("cphm"), f.cphm) || SqlCondition::contains(QStringLiteral("cphm_jm"), f.cphm);
    c &= DateFilterCondition(QStringLiteral("hfrq"), f.from, f.to);
    ListSource src;
    src.select = QStringLiteral("id, hfbs, hfrq, cphm, cphm_jm, khbh, khmc, dh, lxr, dz, yb, jsrq, ywdh");
    src.from = QStringLiteral("WXGL001");
    src.where = c;
    src.orderBy = QStringLiteral("id DESC");
    return src;
}

void FollowUpOps::addCall(const FollowUpCall &call)
{
    const LoginContextData &l = LoginContext();
    // The date comes from the caller but the time from the clock, so a call entered today for an
    // earlier day pairs that day with the present time.
    Sql::exec(QStringLiteral("INSERT INTO WXGL026 (glid_wx, cphm, cphm_jm, hfrq, hfsj, hfy, hfnr, SOFT_ZFDMC, sys_Code, sys_Name)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {call.orderId, call.cphm, call.cphm_jm, call.hfrq, Clock::now().time().toString(QStringLiteral("H:mm:ss")),
               call.hfy, call.hfnr, l.ShopCode, l.OperatorCode, l.OperatorName});
}

QString FollowUpOps::callsText(qint64 orderId)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT hfrq, hfy, hfnr FROM WXGL026 WHERE glid_wx = ? ORDER BY id"), {orderId});
    QStringList lines;
    int n = 0;
    while (q.next()) {
        // The number is counted here and not taken from the row id, so the text runs 1, 2, 3
        // without gaps even when the ids do not.
        lines << QStringLiteral(" ") + QString::number(++n) + QStringLiteral("、[回访日期]：") + q.value(0).toString()
                     + QStringLiteral("   [回访员]：") + q.value(1).toString()
              << QStringLiteral("    [回访内容]：") + q.value(2).toString() << QStringLiteral(" ") << QStringLiteral(" ");
    }
    return lines.join(QLatin1Char('\n'));
}

int FollowUpOps::clearCalls(qint64 orderId)
{
    return Sql::exec(QStringLiteral("DELETE FROM WXGL026 WHERE glid_wx = ?"), {orderId});
}

void FollowUpOps::markVisited(qint64 orderId, const QString &ywdh)
{
    // Because of hfbs <> '1', marking an order a second time changes no row and ends in the
    // exception below instead of passing silently.
    const int n = Sql::exec(QStringLiteral("UPDATE WXGL001 SET hfbs = '1' WHERE id = ? AND SOFT_ZFDMC = ? AND rk_bs = ?"
                                           " AND hfrq_bs = '1' AND hfbs <> '1'"),
                            {orderId, LoginContext().ShopCode, kSettled});
    if (n != 1)
        throw OrderChangedElsewhere(ywdh);
}
