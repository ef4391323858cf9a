#include "toolkit/RecallPage.h"

#include "core/common/Seams.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/ListGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

RecallPage RecallPage::make(QWidget *parent, const RecallPageSpec &spec)
{
    RecallPage p;
    p.page = new QWidget(parent);
    p.layout = new QVBoxLayout(p.page);
    p.filters = new QHBoxLayout;
    p.party = new QLineEdit(p.page);
    p.party->setObjectName(spec.partyName);
    p.number = new QLineEdit(p.page);
    p.number->setObjectName(spec.numberName);
    p.dates = new DateRangeFilter(p.page, QStringLiteral("业务日期:"), QStringLiteral("日 期 至:"), spec.date1Name, spec.date2Name);
    p.dates->reset(Clock::today().addDays(-1), Clock::today());
    p.dates->first()->setChecked(true);
    p.dates->second()->setChecked(true);
    p.filters->addWidget(new QLabel(spec.partyLabel, p.page));
    p.filters->addWidget(p.party);
    p.filters->addWidget(new QLabel(QStringLiteral("业务单号:"), p.page));
    p.filters->addWidget(p.number);
    p.filters->addWidget(p.dates);
    p.layout->addLayout(p.filters);
    p.grid = new ListGrid(spec.gridName, p.page);
    QList<GridColumn> cols = {GridColumn::text(spec.partyField, spec.partyLabel.chopped(1), 200),
                              GridColumn::text(QStringLiteral("ywdh"), QStringLiteral("业务单号"), 140),
                              GridColumn::text(QStringLiteral("ywrq"), QStringLiteral("业务日期"), 90),
                              GridColumn::text(QStringLiteral("zdy"), QStringLiteral("制单员"), 80)};
    if (!spec.stateField.isEmpty())
        cols.prepend(GridColumn::text(spec.stateField, QString(), 24).shownAs([](const QVariant &s) {
            return s.toString() == QLatin1String("1") ? QStringLiteral("◐") : QStringLiteral("○");
        }));
    p.grid->setColumns(cols);
    p.layout->addWidget(p.grid, 1);
    return p;
}

void RecallPage::addToFilters(const QList<QWidget *> &widgets) const
{
    for (QWidget *w : widgets)
        filters->addWidget(w);
}
