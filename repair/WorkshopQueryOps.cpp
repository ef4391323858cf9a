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

ListSource WorkshopQueryOps::settledOrders(const SettledOrderFilter &f)
{
    // The state is written out, not bound: the settled orders' own index
    // (ix_wxgl001_settled_id, their ids in order) serves only a statement
    // that names the state.
    SqlCondition c = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode)
                  && SqlCondition::raw(QStringLiteral("rk_bs = '%1'").arg(RepairOrder::kSettled));
    c &= TextFilter(QStringLiteral("cphm"), f.typed.value(QStringLiteral("cphm")), f.exact, Initials::Pinyin);
    c &= TextFilter(QStringLiteral("khmc"), f.typed.value(QStringLiteral("khmc")), f.exact, Initials::Pinyin);
    for (const char *n : {"khbh", "ywdh", "sgdh"})
        c &= TextFilter(QLatin1String(n), f.typed.value(QLatin1String(n)), f.exact);
    for (const char *n : {"jcr", "fkfs", "zdy", "fplx", "skr", "bxgs", "sbcs", "wxlb", "wxfs", "cx"})
        c &= TextFilter(QLatin1String(n), f.chosen.value(QLatin1String(n)), f.exact);
    switch (f.payment) {
    case SettledOrderFilter::Payment::AllPaid:
        c &= SqlCondition::raw(QStringLiteral("wx_sqje = 0"));
        break;
    case SettledOrderFilter::Payment::PartPaid:
        c &= SqlCondition::raw(QStringLiteral("wx_sqje > 0 AND wx_sqje < wx_jsje_true"));
        break;
    case SettledOrderFilter::Payment::Unpaid:
        c &= SqlCondition::raw(QStringLiteral("wx_sqje = wx_jsje_true"));
        break;
    case SettledOrderFilter::Payment::Any:
        break;
    }
    c &= DateFilterCondition(QStringLiteral("jsrq"), f.from, f.to);
    ListSource src;
    // The grid's columns and the key only: a head has about ninety columns,
    // and reading all of them was most of the query's time over a year.
    QStringList columns{QStringLiteral("id")};
    for (const QString &col : f.columns)
        if (!col.isEmpty() && !columns.contains(col))
            columns << col;
    src.select = columns.join(QStringLiteral(", "));
    src.from = f.source == SettledOrderFilter::Source::Archive ? QStringLiteral("WXGL021")
             : f.source == SettledOrderFilter::Source::Both    ? QStringLiteral("VIEW_WXGL001_JOIN_WXGL021")
                                                               : QStringLiteral("WXGL001");
    src.where = c;
    src.orderBy = QStringLiteral("id DESC");
    // A settlement date from which at most kFewSettledDays are ticked (the
    // menu opens the query on today's orders) bounds the list to a few
    // days of a shop's settlements: read with one statement rather than a
    // cursor, whose four more round trips cost more than the rows.
    src.fewRows = f.from && (!f.to || f.from->daysTo(*f.to) < kFewSettledDays);
    src.byPage = true; // otherwise possibly years of orders
    return src;
}
