/*
 * Describes the rows that the repair pickers and lists show, as ListSource values holding a table,
 * a condition and a sort order. Typed text passes through a condition builder, and the private
 * helpers stockRows and items join the result to its table. Stock sources add the shop of the
 * current login, while those built by items cover the labour catalogue without a shop condition.
 * The remaining lists go through ListSource::shopTable.
 */
#include "repair/RepairLists.h"

#include "core/common/LoginContext.h"
#include "repair/RepairDataOps.h"
#include "toolkit/SearchClause.h"

namespace {

const QString kStock = QStringLiteral("KCGL001");
const QString kItems = QStringLiteral("WXGL011");
// The id breaks ties between equal names, so rows keep a fixed order from one read to the next.
const QString kByName = QStringLiteral("pjmc, id");
const QString kItemsByName = QStringLiteral("xmmc, id");

// Read at each call, so a source carries the shop logged in when it is built; a namespace constant
// would be fixed at program start.
SqlCondition shop() { return SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode); }

ListSource stockRows(const SqlCondition &where, const QString &orderBy)
{
    return ListSource{.from = kStock, .where = shop() && where, .orderBy = orderBy};
}

ListSource items(const SqlCondition &where, const QString &orderBy)
{
    return ListSource{.from = kItems, .where = where, .orderBy = orderBy};
}

} // namespace

namespace RepairLists {

ListSource firstStockRows()
{
    // The inner ORDER BY decides which 1000 rows are kept, and the outer one sorts them again,
    // since IN preserves no order. The shop is also bound inside: otherwise other shops' rows
    // could use up the limit before the outer condition removes them.
    return stockRows(SqlCondition::raw(QStringLiteral("id IN (SELECT id FROM KCGL001 WHERE SOFT_ZFDMC = ?"
                                                      " ORDER BY pjmc, id LIMIT 1000)"),
                                       {LoginContext().ShopCode}),
                     kByName);
}

ListSource stockTyped(StockBox box, const QString &typed, const QString &ck)
{
    // An empty warehouse leaves the condition empty, so every warehouse of the shop is searched.
    const SqlCondition inWarehouse = ck.isEmpty() ? SqlCondition() : SqlCondition::equals(QStringLiteral("ck"), ck);
    SqlCondition match;
    // Code order serves the code, model and origin boxes; only the name box replaces it.
    QString order = QStringLiteral("pjbm, id");
    if (box == StockBox::Name) {
        match = BuildSearchClause(SearchKind::PartName, typed, SearchSettings::current(), {}, kStock);
        order = kByName;
    } else if (box == StockBox::Code) {
        match = BuildSearchClause(SearchKind::PartCode, typed, SearchSettings::current(), {}, kStock);
    } else {
        // Whatever is not Name, Code or Model searches `cd`.
        match = SqlCondition::contains(box == StockBox::Model ? QStringLiteral("cx") : QStringLiteral("cd"), typed);
    }
    return stockRows(match && inWarehouse, order);
}

ListSource stockOfWarehouse(const QString &ck)
{
    // The warehouse has to match exactly here, whereas stockSearch accepts a part of its name.
    return stockRows(SqlCondition::equals(QStringLiteral("ck"), ck), QStringLiteral("ck, id"));
}

ListSource stockSearch(const StockPickFilter &f)
{
    SqlCondition c;
    // The name may match as text or by its initials. This OR is built before the other conditions
    // are added, giving (name or initials) and code and so on.
    if (!f.pjmc.isEmpty())
        c = SqlCondition::contains(QStringLiteral("pjmc"), f.pjmc, kStock)
            || SqlCondition::contains(QStringLiteral("pjmc_jm"), f.pjmc, kStock);
    const std::pair<QString, QString> contains[] = {{QStringLiteral("pjbm"), f.pjbm},
                                                    {QStringLiteral("cx"), f.cx},
                                                    {QStringLiteral("cd"), f.cd},
                                                    {QStringLiteral("ck"), f.ck}};
    // Empty boxes add nothing: with pjbm "A1" and the rest blank, the code is the sole filter
    // besides the shop.
    for (const auto &[column, text] : contains)
        if (!text.isEmpty())
            c &= SqlCondition::contains(column, text, kStock);
    return stockRows(c, kByName);
}

ListSource firstLabourItems(const QString &cls)
{
    // The class is tested inside the limited subquery; outside it, the first 1000 names of all
    // classes would be cut first and could leave few of this class.
    if (!cls.isEmpty())
        return items(SqlCondition::raw(QStringLiteral("id IN (SELECT id FROM WXGL011 WHERE wxcxfl = ?"
                                                      " ORDER BY xmmc, id LIMIT 1000)"),
                                       {cls}),
                     kItemsByName);
    return items(SqlCondition::raw(QStringLiteral("id IN (SELECT id FROM WXGL011 ORDER BY xmmc, id LIMIT 1000)")), kItemsByName);
}

ListSource labourItemsByName(const QString &typed)
{
    return items(BuildSearchClause(SearchKind::ItemName, typed), kItemsByName);
}

ListSource labourItemsByCode(const QString &typed)
{
    return items(BuildSearchClause(SearchKind::ItemCode, typed), QStringLiteral("xmbh, id"));
}

ListSource labourItemSearch(const LabourItemPickFilter &f)
{
    // With all three boxes empty the condition stays empty and the whole catalogue is listed.
    SqlCondition c;
    if (!f.xmmc.isEmpty())
        c = SqlCondition::contains(QStringLiteral("xmmc"), f.xmmc) || SqlCondition::contains(QStringLiteral("xmmc_jm"), f.xmmc);
    if (!f.xmbh.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("xmbh"), f.xmbh);
    if (!f.wxcxfl.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("wxcxfl"), f.wxcxfl);
    return items(c, kItemsByName);
}

ListSource labourCatalogue(const LabourCatalogueFilter &f)
{
    // Initials are accepted for the name but not for the number. Sorting by descending id puts the
    // latest entries first.
    return items(TextFilter(QStringLiteral("xmmc"), f.xmmc, f.exact, Initials::Pinyin)
                     && TextFilter(QStringLiteral("xmbh"), f.xmbh, f.exact),
                 QStringLiteral("id DESC"));
}

ListSource shopLabourItems() { return ListSource::shopTable(kItems, {}, QStringLiteral("id DESC")); }

ListSource dataEntries(const QString &list)
{
    return ListSource::shopTable(QStringLiteral("WXGL006"), SqlCondition::equals(QStringLiteral("lb"), list));
}

ListSource modelsOfClass(qint64 classId)
{
    // WXGL006 holds several lists told apart by `lb`, so the parent id alone is not enough to
    // select models.
    return ListSource::shopTable(QStringLiteral("WXGL006"), SqlCondition::equals(QStringLiteral("lb"), RepairDataOps::kModels)
                                                                && SqlCondition::equals(QStringLiteral("glid"), classId));
}

ListSource staff(const StaffFilter &f)
{
    // The three filters are combined with AND and share one `exact` switch.
    return ListSource::shopTable(QStringLiteral("WXGL009"), TextFilter(QStringLiteral("xm"), f.xm, f.exact)
                                                                && TextFilter(QStringLiteral("gh"), f.gh, f.exact)
                                                                && TextFilter(QStringLiteral("wxbz"), f.wxbz, f.exact));
}

ListSource shopStaff() { return ListSource::shopTable(QStringLiteral("WXGL009")); }

ListSource shopOrders() { return ListSource::shopTable(QStringLiteral("WXGL001"), {}, QStringLiteral("id DESC")); }

} // namespace RepairLists
