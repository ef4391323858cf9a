/*
 * Builds the widgets of a recall page from its specification and turns the typed filters into the
 * description of a list query. RecallPage::make() creates everything under one page widget and
 * returns plain pointers, which Qt's parent tree owns. filter() reads the boxes later, and
 * RecallHeadsSource() joins those values with the fixed terms for shop, number prefix and state.
 * The result is a ListSource; the query is not run here.
 */
#include "toolkit/RecallPage.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

RecallPageSpec RecallPageSpec::named(const QString &partyLabel, const QString &partyField, const QString &suffix,
                                     const QString &gridName, const QString &stateField)
{
    // The braces fill the members in declaration order, so reordering the fields of RecallPageSpec
    // would silently mix up the names. With "gysmc" and "_dd" the boxes become gysmc_dd, ywdh_dd,
    // rq1_dd and rq2_dd, while partyField stays the bare column gysmc.
    return {partyLabel,
            partyField,
            partyField + suffix,
            QStringLiteral("ywdh") + suffix,
            QStringLiteral("rq1") + suffix,
            QStringLiteral("rq2") + suffix,
            gridName,
            stateField};
}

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
    // A filter box holds a whole number, or a name of that length.
    KeepWidthFor(p.party, BoxSample::documentNumber);
    KeepWidthFor(p.number, BoxSample::documentNumber);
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
    // chopped(1) drops the label's closing colon to make the column title, so "客户名称:" becomes
    // "客户名称". The label must therefore end in one character that can be spared.
    QList<GridColumn> cols = {GridColumn::text(spec.partyField, spec.partyLabel.chopped(1), 200),
                              GridColumn::text(QStringLiteral("ywdh"), QStringLiteral("业务单号"), 140),
                              GridColumn::text(QStringLiteral("ywrq"), QStringLiteral("业务日期"), 90),
                              GridColumn::text(QStringLiteral("zdy"), QStringLiteral("制单员"), 80)};
    // Only the text "1" shows as ◐; any other value, an empty one included, shows as ○.
    if (!spec.stateField.isEmpty())
        cols.prepend(GridColumn::text(spec.stateField, QString(), 24).shownAs([](const QVariant &s) {
            return s.toString() == QLatin1String("1") ? QStringLiteral("◐") : QStringLiteral("○");
        }));
    p.grid->setColumns(cols);
    p.layout->addWidget(p.grid, 1);

    for (const RecallControl &c : spec.choices) {
        auto *r = new QRadioButton(c.caption, p.page);
        r->setObjectName(c.name);
        // The list is still empty for the first button alone, so that one is ticked. The buttons
        // share p.page as parent, which makes them exclude one another.
        r->setChecked(p.choices.isEmpty());
        p.choices << r;
        p.filters->addWidget(r);
    }
    for (const RecallControl &c : spec.buttons) {
        QPushButton *b = MakeButton(p.page, c.name, c.caption);
        p.buttons << b;
        p.filters->addWidget(b);
        // The action is copied into the lambda because the specification may be a temporary, gone
        // long before the button is pressed. A button without an action is left for the caller to
        // connect.
        if (c.action)
            QObject::connect(b, &QPushButton::clicked, p.page, [action = c.action] { RunAction(action); });
    }
    if (!spec.hint.isEmpty())
        p.grid->setToolTip(spec.hint);
    if (spec.chosen)
        QObject::connect(p.grid, &ListGrid::rowActivated, p.page, [chosen = spec.chosen] { RunAction(chosen); });
    if (!spec.legend.isEmpty())
        p.layout->addWidget(new QLabel(spec.legend, p.page));
    return p;
}

void RecallPage::addToFilters(const QList<QWidget *> &widgets) const
{
    for (QWidget *w : widgets)
        filters->addWidget(w);
}

RecallPageFilter RecallPage::filter() const
{
    return {party->text().trimmed(), number->text().trimmed(), dates->first()->limit(), dates->second()->limit()};
}

ListSource RecallHeadsSource(const RecallHeads &heads, const RecallPageFilter &filter)
{
    const LoginContextData &c = LoginContext();
    SqlCondition cond = heads.state;
    // Both conditions are needed: the list must ask for the restriction and the login must be set
    // to its own documents.
    if (heads.ownOnly && c.OwnDocumentsFilter == LoginContextData::DocumentsFilter::OwnOnly)
        cond = cond && SqlCondition::equals(QStringLiteral("sys_Code"), c.OperatorCode);
    if (!filter.party.isEmpty())
        cond = cond && SqlCondition::contains(heads.partyColumn, filter.party);
    if (!filter.number.isEmpty())
        cond = cond && SqlCondition::contains(QStringLiteral("ywdh"), filter.number);
    ListSource src;
    // The names must match the columns make() gives the grid: partyColumn with partyField, and
    // markColumn with stateField where one is set. markColumn cannot be empty, since it follows a
    // comma.
    src.select = QStringLiteral("id, ") + heads.partyColumn + QStringLiteral(", ywdh, ywrq, zdy, ") + heads.markColumn;
    src.from = heads.table;
    // The shop and prefix terms apply whatever is typed; the state and the filters are added to
    // them.
    src.where = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), c.ShopCode)
             && SqlCondition::startsWith(QStringLiteral("ywdh"), heads.prefix)
             && (cond && DateFilterCondition(QStringLiteral("ywrq"), filter.from, filter.to));
    src.orderBy = QStringLiteral("id DESC");
    return src;
}
