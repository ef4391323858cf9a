/*
 * Builds a grid column that shows a stored flag as a word; any value but "1" reads "否".
 */
#include "services/CardQuery.h"

GridColumn CountedCardColumn(int width)
{
    return GridColumn::text(QStringLiteral("kbs"), QStringLiteral("次卡"), width)
        .shownAs([](const QVariant &v) { return v.toString() == QLatin1String("1") ? QStringLiteral("是") : QStringLiteral("否"); });
}
