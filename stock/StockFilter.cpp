/*
 * Turns the typed stock filter into an SQL condition and checks its quantity boxes beforehand.
 * condition() counts on that check having passed: a box that does not parse is treated there as if
 * it were not filled.
 */
#include "stock/StockFilter.h"

#include "toolkit/SearchClause.h"

QString StockQuantityFilterMessage()
{
    return QStringLiteral("您输入的库存数量不正确,请重新输入!");
}

QString StockFilter::badQuantityBox() const
{
    if (!slFrom.isEmpty() && !Decimal::parse(slFrom))
        return QStringLiteral("sl_1");
    if (!slTo.isEmpty() && !Decimal::parse(slTo))
        return QStringLiteral("sl_2");
    return QString();
}

SqlCondition StockFilter::condition(const QString &table) const
{
    // Only the code and the name are given the table name.
    SqlCondition c = TextFilter(QStringLiteral("pjbm"), pjbm, exact, Initials::None, table)
                  && TextFilter(QStringLiteral("pjmc"), pjmc, exact, Initials::Pinyin, table)
                  && TextFilter(QStringLiteral("cx"), cx, exact) && TextFilter(QStringLiteral("cd"), cd, exact)
                  && TextFilter(QStringLiteral("ck"), ck, exact) && TextFilter(QStringLiteral("pjfl"), pjfl, exact);
    const std::optional<Decimal> from = slFrom.isEmpty() ? std::nullopt : Decimal::parse(slFrom);
    const std::optional<Decimal> to = slTo.isEmpty() ? std::nullopt : Decimal::parse(slTo);
    // Both bounds make an inclusive range, so 2 and 5 find 2 to 5. A lone first box means exactly
    // that quantity, a lone second box at most that quantity.
    if (from && to)
        c = c && SqlCondition::raw(QStringLiteral("sl >= CAST(? AS NUMERIC) AND sl <= CAST(? AS NUMERIC)"),
                                   {from->toVariant(), to->toVariant()});
    else if (from)
        c = c && SqlCondition::raw(QStringLiteral("sl = CAST(? AS NUMERIC)"), {from->toVariant()});
    else if (to)
        c = c && SqlCondition::raw(QStringLiteral("sl <= CAST(? AS NUMERIC)"), {to->toVariant()});
    return c;
}
