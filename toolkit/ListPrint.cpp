/*
 * Hands the select behind a grid, its text and its bound values, to a report that runs it, so the
 * rows held in memory are not what gets printed. The title form and the row-checking form both end
 * in the overload that fills the Report and outputs it.
 */
#include "toolkit/ListPrint.h"

#include "core/common/ErrorBoundary.h"
#include "report/Report.h"
#include "report/ReportPrinter.h"
#include "toolkit/ListGrid.h"

bool ListHasRows(const ListGrid *grid) { return grid->hasRows(); }

void PrintShownList(const ListGrid *grid, const QString &templateName, const QList<QPair<QString, QString>> &parameters)
{
    const ListSource &shown = grid->listModel()->source();
    Report r(templateName);
    SetCompanyParameters(r);
    for (const auto &[name, value] : parameters)
        r.setParameter(name, value);
    // Text and values come from the same source, so each placeholder meets its own value. Rows
    // follow the source's orderBy, not the model's m_order.
    r.setSection(QStringLiteral("detail"), ReportQuery{shown.sql(), shown.where.values()});
    ReportPrinter::output(r);
}

void PrintShownList(const ListGrid *grid, const QString &templateName, const QString &title, const QString &titleParameter)
{
    QList<QPair<QString, QString>> parameters;
    if (!title.isEmpty())
        parameters.append({titleParameter, title});
    PrintShownList(grid, templateName, parameters);
}

void PrintListThroughTemplate(const ListGrid *grid, const QString &templateName,
                              const QList<QPair<QString, QString>> &extra)
{
    if (!ListHasRows(grid))
        return;
    RunAction([&] { PrintShownList(grid, templateName, extra); });
}
