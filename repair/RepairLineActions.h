#pragma once
// What an order screen does with the line grids it shows: open the add
// dialogs, the labour, part or fee editor for the current row, delete the current row after the
// standard question, and store the print ticks of a grid before a print.
// The repair order screens and stations share them.

#include "repair/RepairOrderView.h"

class ListGrid;
class QWidget;

namespace RepairLineActions {

// The add dialogs of the line tables for the shown order. The labour
// dialog takes `vehicleClass` as its class when wxcxfl is "1".
void addLabour(QWidget *parent, RepairOrderView *order, const QString &vehicleClass);
void addPart(QWidget *parent, RepairOrderView *order);
void addUrgentPart(QWidget *parent, RepairOrderView *order);
void addFee(QWidget *parent, RepairOrderView *order);

// The labour editor for the grid's current row (nothing without rows).
void editLabour(QWidget *parent, RepairOrderView *order, ListGrid *grid);
// The fee dialog for the grid's current row (nothing without rows).
void editFee(QWidget *parent, RepairOrderView *order, ListGrid *grid);
// The part line editor for the grid's current row (nothing without rows,
// or when the line is gone).
void editPart(QWidget *parent, RepairOrderView *order, ListGrid *grid);
// Deletes the grid's current line of `table` after "您确定要删除此条记录吗？"
// (with its system log) and tells the order screen.
void deleteLine(RepairOrderView *order, ListGrid *grid, RepairLineTable table);
// Stores the print ticks xz_dy of the rows of `grid` (lines of `table`).
// Raises DbError.
void storeTicks(const OrderKey &key, ListGrid *grid, const QString &table);

} // namespace RepairLineActions
