#pragma once
// The grid columns of the statistics by field name.

#include "accounts/StatisticsOps.h"
#include "toolkit/GridColumn.h"
#include "toolkit/RecordModeBox.h"

#include <QWidget>

class ListGrid;

namespace StatisticsScreen {

// The grid column of a statistics field: its title, width and format.
GridColumn column(const QString &field);
// Columns for the fields; `sums` get a money sum footer ("￥,0.00;-￥,0.00",
// 4 decimals for the tax columns, none for quantities), `countField` the
// "记录数(n)" footer.
QList<GridColumn> columns(const QStringList &fields, const QStringList &sums, const QString &countField,
                          const QString &countTemplate = QStringLiteral("记录数(%1)"));

} // namespace StatisticsScreen
