/*
 * Builds the ListSource descriptions behind the sales lists. Document lines go through shopTable
 * and sold parts through PartLinesOf, while the stock lists name KCGL001 directly and so must
 * carry their shop condition in where.
 */
#include "sales/SalesLists.h"

#include "core/common/LoginContext.h"

namespace SalesLists {

ListSource soldPartLines(const PartLinesFilter &f)
{
    return PartLinesOf(QStringLiteral("VIEW_XSGL001_2_ALL_XSGL006_7"), QStringLiteral("khmc"), f);
}

ListSource quotationLines(const QString &number)
{
    return ListSource::shopTable(QStringLiteral("XSGL002"), SqlCondition::equals(QStringLiteral("ywdh"), number),
                                 QStringLiteral("id ASC"));
}

ListSource salesLinesOfQuotation(const QString &number)
{
    return ListSource::shopTable(QStringLiteral("XSGL002"),
                                 SqlCondition::equals(QStringLiteral("ywdh_bj"), number)
                                     && !SqlCondition::equals(QStringLiteral("ywdh"), number),
                                 QStringLiteral("id ASC"));
}

// No shop condition is added here, so where must already hold one, or the rows of every shop are
// listed.
ListSource stockRows(const SqlCondition &where, const QString &orderBy)
{
    ListSource src;
    src.from = QStringLiteral("KCGL001");
    src.where = where;
    src.orderBy = orderBy;
    return src;
}

ListSource shopStock()
{
    return stockRows(SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode), QStringLiteral("id ASC"));
}

ListSource stockNames(const QString &typed)
{
    ListSource src;
    src.select = QStringLiteral("DISTINCT pjmc");
    src.from = QStringLiteral("KCGL001");
    // The three name matches are grouped so that the shop condition applies to each of them;
    // ungrouped, a match on the name could bring in another shop's stock.
    src.where = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode)
             && (SqlCondition::startsWith(QStringLiteral("pjmc_jm"), typed) || SqlCondition::startsWith(QStringLiteral("pjmc_wbjm"), typed)
                 || SqlCondition::startsWith(QStringLiteral("pjmc"), typed));
    src.orderBy = QStringLiteral("pjmc");
    return src;
}

} // namespace SalesLists
