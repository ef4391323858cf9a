/*
 * Carries the ticks held in a grid's model across a reload, and prepares the id condition and the
 * payment-method box for a settlement. TickedIds reads the ticks and ReloadKeepingTicks puts them
 * back by id, while IdIn turns such a list of ids into a condition.
 */
#include "toolkit/SettlementParts.h"

#include "core/common/LoginContext.h"
#include "core/data/Sql.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"

#include <QComboBox>
#include <QSet>

QList<qint64> TickedIds(const ListGrid *grid)
{
    QList<qint64> ids;
    if (!grid->isOpen())
        return ids;
    const ListModel *m = grid->listModel();
    for (int row = 0; row < m->rowCount(); ++row)
        if (m->text(row, QStringLiteral("js_bs")) == QLatin1String("1"))
            ids << m->value(row, QStringLiteral("id")).toLongLong();
    return ids;
}

void ReloadKeepingTicks(ListGrid *grid)
{
    if (!grid->isOpen())
        return;
    // The ids must be taken before the reload, because the ticks live in the model; a ticked row
    // that is gone afterwards simply loses its tick.
    const QList<qint64> ticked = TickedIds(grid);
    grid->reload();
    const QSet<qint64> keep(ticked.cbegin(), ticked.cend());
    ListModel *m = grid->listModel();
    for (int row = 0; row < m->rowCount(); ++row)
        if (keep.contains(m->value(row, QStringLiteral("id")).toLongLong()))
            m->setValue(row, QStringLiteral("js_bs"), QStringLiteral("1"));
}

SqlCondition IdIn(const QString &column, const QList<qint64> &ids)
{
    QVariantList values;
    values.reserve(ids.size());
    for (qint64 id : ids)
        values << id;
    return SqlCondition::in(column, values);
}

void FillPaymentMethods(QComboBox *box)
{
    const QString kind = QStringLiteral("付款方式");
    FillComboFromTable(box, ComboSource::valueList(kind));
    const QString def = Sql::scalar(QStringLiteral("SELECT mc FROM JCDA002 WHERE SOFT_ZFDMC = ? AND lx = ? AND mc_mr = '1' "
                                                   "ORDER BY id DESC LIMIT 1"),
                                    {LoginContext().ShopCode, kind})
                            .toString();
    const int at = box->findText(def);
    // A default that is not among the entries falls back to index 0, and an empty box gets -1, no
    // selection.
    box->setCurrentIndex(at >= 0 ? at : (box->count() ? 0 : -1));
}
