#pragma once
// Prints a list grid as it is shown: the columns not hidden, in their shown
// order, scaled to fit the page width, the rows in the grid's sort order with
// the texts the grid shows, the footer line, a title on every page and the
// page number. Goes through the report layer, so the parameter printpreview
// chooses between the print preview and the default printer.
//
//   PrintGrid(m_grid, QStringLiteral("工资发放查询"));
//   PrintGrid(m_grid, QStringLiteral("固定资产"), {.subtitle = QStringLiteral("2024-01-01 至 2024-01-31")});

#include "report/Report.h"

#include <QString>

class ListGrid;

struct GridPrintOptions {
    QString subtitle;        // a line under the title (a period, a filter); none when empty
    bool landscape = false;  // turn the page; wide grids are turned anyway
};

// The report PrintGrid prints (tests render or export it). Columns keep
// their shown widths relative to each other and fill the usable width of the
// page; the page is turned when the grid is much wider than it is tall.
Report GridReport(const ListGrid *grid, const QString &title, const GridPrintOptions &options = {});

// Previews or prints the grid; any failure is shown in one message box.
// Returns true when the report went out.
bool PrintGrid(const ListGrid *grid, const QString &title, const GridPrintOptions &options = {});
