#include "masterdata/ListPrint.h"

#include "report/Report.h"
#include "report/ReportPrinter.h"
#include "core/common/LoginContext.h"
#include "toolkit/ListGrid.h"

void PrintShownList(const ListGrid *grid, const QString &templateName, const QString &title)
{
    const CompanyInfoData &company = CompanyInfo();
    const ListSource &shown = grid->listModel()->source();
    Report r(templateName);
    if (!title.isEmpty())
        r.setParameter(QStringLiteral("printisnot"), title);
    r.setParameter(QStringLiteral("gsmc"), company.dwmc);
    r.setParameter(QStringLiteral("gsdz"), company.dwdz);
    r.setParameter(QStringLiteral("gsdh"), company.dh);
    r.setParameter(QStringLiteral("gscz"), company.cz);
    r.setParameter(QStringLiteral("zjxx"), QStringLiteral("***") + company.zjxx + QStringLiteral("***"));
    r.setSection(QStringLiteral("detail"), ReportQuery{shown.sql(), shown.where.values()});
    ReportPrinter::output(r);
}
