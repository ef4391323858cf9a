#include "services/CardQuery.h"

#include "toolkit/SearchClause.h"

SqlCondition CardNumberRange(const QString &from, const QString &to)
{
    const QString a = from.trimmed(), b = to.trimmed();
    if (!a.isEmpty() && !b.isEmpty())
        return SqlCondition::raw(QStringLiteral("kh >= ? AND kh <= ?"), {from, to});
    if (!b.isEmpty())
        return SqlCondition::equals(QStringLiteral("kh"), to);
    if (!a.isEmpty())
        return SqlCondition::equals(QStringLiteral("kh"), from);
    return {};
}

SqlCondition CardSearch(const QString &from, const QString &to, const QString &plate, bool exact)
{
    return CardNumberRange(from, to) && TextFilter(QStringLiteral("cph"), plate, exact, Initials::Pinyin);
}

GridColumn CountedCardColumn(int width)
{
    return GridColumn::text(QStringLiteral("kbs"), QStringLiteral("次卡"), width)
        .shownAs([](const QVariant &v) { return v.toString() == QLatin1String("1") ? QStringLiteral("是") : QStringLiteral("否"); });
}
