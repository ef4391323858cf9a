/*
 * Builds a report from a list's current query and outputs it; the report receives the statement
 * and its bound values, not the rows already in the grid.
 */
#include "masterdata/ListPrint.h"

#include "report/Report.h"
#include "report/ReportPrinter.h"
#include "toolkit/ListGrid.h"

void PrintShownList(const ListGrid *grid, const QString &templateName, const QString &title, const QString &titleParameter)
{
    const ListSource &shown = grid->listModel()->source();
    Report r(templateName);
    if (!title.isEmpty())
        r.setParameter(titleParameter, title);
    SetCompanyParameters(r);
    r.setSection(QStringLiteral("detail"), ReportQuery{shown.sql(), shown.where.values()});
    ReportPrinter::output(r);
}
