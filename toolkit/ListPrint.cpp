#include "toolkit/ListPrint.h"

#include "core/common/ErrorBoundary.h"
#include "report/Report.h"
#include "report/ReportPrinter.h"
#include "toolkit/ListGrid.h"

bool ListHasRows(const ListGrid *grid) { return grid->isOpen() && !grid->isEmpty(); }

void PrintListThroughTemplate(const ListGrid *grid, const QString &templateName,
                              const QList<QPair<QString, QString>> &extra)
{
    if (!ListHasRows(grid))
        return;
    const ListSource &shown = grid->listModel()->source();
    RunAction([&] {
        Report r(templateName);
        SetCompanyParameters(r);
        for (const auto &[name, value] : extra)
            r.setParameter(name, value);
        r.setSection(QStringLiteral("detail"), ReportQuery{shown.sql(), shown.where.values()});
        ReportPrinter::output(r);
    });
}
