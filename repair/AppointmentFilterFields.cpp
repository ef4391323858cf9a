/*
 * Places the plate, name and date boxes in a caller's grid and turns their contents into an
 * AppointmentFilter. build must run before filter, because the pointers are null until then.
 */
#include "repair/AppointmentFilterFields.h"

#include "toolkit/DateRangeFilter.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

void AppointmentFilterFields::build(QWidget *owner, QGridLayout *g, const QString &secondCaption)
{
    cphm = new QLineEdit(owner);
    cphm->setObjectName(QStringLiteral("cphm"));
    khmc = new QLineEdit(owner);
    khmc->setObjectName(QStringLiteral("khmc"));
    g->addWidget(new QLabel(QStringLiteral("车牌号码:"), owner), 0, 0);
    g->addWidget(cphm, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("客户名称:"), owner), 0, 2);
    g->addWidget(khmc, 0, 3);
    dates = new DateRangeFilter(owner, QStringLiteral("预约时间:"), secondCaption);
    g->addWidget(dates, 1, 0, 1, 4);
}

AppointmentFilter AppointmentFilterFields::filter(AppointmentStatus status) const
{
    AppointmentFilter f;
    f.status = status;
    // Outer blanks are dropped, so a box holding only spaces sets no condition in
    // AppointmentOps::listSource.
    f.cphm = cphm->text().trimmed();
    f.khmc = khmc->text().trimmed();
    f.from = dates->first()->limit();
    f.to = dates->second()->limit();
    return f;
}
