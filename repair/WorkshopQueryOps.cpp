#include "repair/WorkshopQueryOps.h"

#include "core/common/LoginContext.h"
#include "repair/RepairOrder.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/SearchClause.h"

using namespace RepairOrder;

SqlCondition WorkshopQueryOps::groupCondition(WorkshopGroup group)
{
    const QString kind = QStringLiteral("wx_bs"), state = QStringLiteral("rk_bs");
    if (group == WorkshopGroup::Received)
        return SqlCondition::equals(state, kReceived);
    return (SqlCondition::equals(kind, kStaged) && SqlCondition::in(state, {kInWork, kPartsOut}))
        || (SqlCondition::equals(kind, kQuick) && SqlCondition::equals(state, kSaved));
}

ListSource WorkshopQueryOps::orders(WorkshopGroup group, const WorkshopFilter &f)
{
    SqlCondition c = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode) && groupCondition(group);
    c &= TextFilter(QStringLiteral("cphm"), f.cphm, f.exact, Initials::Pinyin);
    c &= TextFilter(QStringLiteral("khmc"), f.khmc, f.exact, Initials::Pinyin);
    c &= TextFilter(QStringLiteral("ywdh"), f.ywdh, f.exact);
    c &= TextFilter(QStringLiteral("sgdh"), f.sgdh, f.exact);
    c &= TextFilter(QStringLiteral("khbh"), f.khbh, f.exact);
    c &= TextFilter(QStringLiteral("jcr"), f.jcr, f.exact);
    c &= DateFilterCondition(QStringLiteral("jcrq"), f.from, f.to);
    ListSource src;
    src.from = QStringLiteral("WXGL001");
    src.where = c;
    src.orderBy = QStringLiteral("id DESC");
    return src;
}

ListSource WorkshopQueryOps::lostCustomers(const QDate &from, const QDate &to)
{
    const QString shop = LoginContext().ShopCode;
    ListSource src;
    src.from = QStringLiteral("KHGL003 v");
    src.select = QStringLiteral("v.*");
    // NOT EXISTS rather than NOT IN: a head with a NULL plate must not
    // empty the list. Current and archived heads of the shop count.
    src.where = SqlCondition::equals(QStringLiteral("v.SOFT_ZFDMC"), shop)
             && SqlCondition::raw(QStringLiteral("NOT EXISTS (SELECT 1 FROM VIEW_WXGL001_JOIN_WXGL021 h"
                                                 " WHERE h.SOFT_ZFDMC = v.SOFT_ZFDMC AND h.cphm = v.cphm"
                                                 " AND h.jsrq >= ? AND h.jsrq <= ?)"),
                                  {from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd"))});
    src.orderBy = QStringLiteral("v.id ASC");
    return src;
}
