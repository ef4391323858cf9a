/*
 * Assembles a list's SELECT clause by clause and refuses groupings and orderings that are not
 * plain column lists. sql() goes through sqlOrderedBy(), so both meet the same checks. Bound
 * values stay outside the text, in where.values().
 */
#include "toolkit/ListSource.h"

#include "core/common/LoginContext.h"

#include <QRegularExpression>

ListSource ListSource::shopTable(const QString &table, const SqlCondition &condition, const QString &orderBy)
{
    ListSource s;
    s.from = SqlCondition::checkedColumn(table);
    // Joined with &&, so `condition` can only narrow the shop's rows.
    s.where = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode) && condition;
    s.orderBy = orderBy;
    return s;
}

bool ListSource::isOrderList(const QString &orderText)
{
    // Anchored at both ends: "pjmc, id ASC" passes, "sum(x)" and "id;" do not. An empty text fails
    // too, so callers test for that first.
    static const QRegularExpression re(QStringLiteral(
        "^\\s*[A-Za-z_][A-Za-z0-9_.]*(\\s+(?i:asc|desc))?(\\s*,\\s*[A-Za-z_][A-Za-z0-9_.]*(\\s+(?i:asc|desc))?)*\\s*$"));
    return re.match(orderText).hasMatch();
}

QString ListSource::sqlOrderedBy(const QString &orderText) const
{
    if (!isValid())
        throw DbError(QStringLiteral("列表没有数据来源"));
    QString sql = QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + from;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.text();
    if (!groupBy.trimmed().isEmpty()) {
        if (!isOrderList(groupBy))
            throw DbError(QStringLiteral("无效的分组: %1").arg(groupBy));
        sql += QStringLiteral(" GROUP BY ") + groupBy;
        // Written only along with a GROUP BY; without groupBy, `having` is ignored.
        if (!having.trimmed().isEmpty())
            sql += QStringLiteral(" HAVING ") + having;
    }
    if (!orderText.trimmed().isEmpty()) {
        if (!isOrderList(orderText))
            throw DbError(QStringLiteral("无效的排序: %1").arg(orderText));
        sql += QStringLiteral(" ORDER BY ") + orderText;
    }
    if (limit > 0)
        sql += QStringLiteral(" LIMIT ") + QString::number(limit);
    return sql;
}

QString ListSource::sql() const { return sqlOrderedBy(orderBy); }
