#pragma once
// Pieces shared by the settlement screens (repair receivables, sales
// receivables, purchase payables): lists whose rows the user ticks in
// memory for one payment, the chosen rows as a condition, and the
// payment-method box of the payment dialogs.

#include "toolkit/SqlCondition.h"

#include <QList>
#include <QString>

class ListGrid;
class QComboBox;

// The ids (column "id") of the rows whose tick column js_bs is "1", in the
// list's order; empty when the grid is closed.
QList<qint64> TickedIds(const ListGrid *grid);
// Reads the grid again at the same row (when it is open) and ticks again
// the rows that were ticked before. Raises DbError.
void ReloadKeepingTicks(ListGrid *grid);
// The column holds one of the ids (an empty list matches nothing).
SqlCondition IdIn(const QString &column, const QList<qint64> &ids);
// The payment methods (付款方式) of the shop with the default entry (mc_mr
// "1", the last such when several) chosen, else the first. Raises DbError.
void FillPaymentMethods(QComboBox *box);
