/*
 * Builds a statistics window from a spec: one input per Box, a date range, two mode choices and a
 * grid. m_boxes runs parallel to m_spec.boxes, and filling, filtering and clearing all pair them
 * by index. A search gathers the inputs into a RepairLineFilter, and StatisticsOps::repairLines
 * turns that and the spec's stat into the source the grid opens. The first show prepares the
 * filters but runs no search.
 */
#include "accounts/RepairLineScreen.h"

#include "accounts/StatisticsScreen.h"
#include "core/common/ErrorBoundary.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/ListPrint.h"
#include "toolkit/TForm_search_grid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Whatever is not a combo box is cast to QLineEdit unchecked, so m_boxes may hold these two kinds
// only.
QString boxText(const QWidget *w)
{
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    return static_cast<const QLineEdit *>(w)->text();
}

void clearBox(QWidget *w)
{
    if (auto *c = qobject_cast<QComboBox *>(w))
        c->setEditText(QString());
    else
        static_cast<QLineEdit *>(w)->clear();
}

} // namespace

PickSource RepairLineScreenSpec::plates() { return PickSource{QStringLiteral("KHGL003"), QStringLiteral("cphm")}; }

// A box's name becomes the widget's object name and is what the spec's cleared list refers to,
// while column is what the filter is built on. They can differ: the box wxry filters on zxr.
QList<RepairLineScreenSpec::Box> RepairLineScreenSpec::labourBoxes()
{
    return {
        {QStringLiteral("xmmc"), QStringLiteral("xmmc"), QStringLiteral("项目名称:"), std::nullopt,
         PickSource{QStringLiteral("WXGL011"), QStringLiteral("xmmc")}},
        {QStringLiteral("cphm"), QStringLiteral("cphm"), QStringLiteral("车牌号码:"), std::nullopt, plates()},
        {QStringLiteral("xmbh"), QStringLiteral("xmbh"), QStringLiteral("项目编码:"), std::nullopt},
        {QStringLiteral("wxbz"), QStringLiteral("wxbz"), QStringLiteral("维修班组:"), ComboSource::repairList(QStringLiteral("维修班组"))},
        {QStringLiteral("wxry"), QStringLiteral("zxr"), QStringLiteral("主修人:"), ComboSource::staffWithRole(QStringLiteral("修理工"))},
        {QStringLiteral("sgdh"), QStringLiteral("sgdh"), QStringLiteral("手工单号:"), std::nullopt},
    };
}

// The spec is copied, but its stat is only a pointer: it must not be null and must outlive the
// screen, since each search reads it again.
RepairLineScreen::RepairLineScreen(const RepairLineScreenSpec &spec, QWidget *parent) : QDialog(parent), m_spec(spec)
{
    setObjectName(spec.objectName);
    setWindowTitle(spec.caption);
    auto *filters = new QGridLayout;
    auto *pick = new TForm_search_grid(this);
    int i = 0;
    for (const RepairLineScreenSpec::Box &b : spec.boxes) {
        // A box with a list becomes a combo, any other a line edit. The pick list below needs a
        // line edit, so a Box must not set both list and pick.
        QWidget *w = b.list ? static_cast<QWidget *>(MakeEditableCombo(this, b.name)) : MakeLineEdit(this, b.name);
        if (b.pick)
            pick->attach(static_cast<QLineEdit *>(w), *b.pick);
        m_boxes << w;
        // Four pairs of label and input fit in a row. The sixth box has i = 5, so it goes to row 1
        // with its label in column 2 and its input in column 3.
        filters->addWidget(new QLabel(b.label), i / 4, (i % 4) * 2);
        filters->addWidget(w, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    m_dates = new DateRangeFilter(this, spec.dateLabel, QStringLiteral("至:"));
    m_match = new MatchModeFilter(this);
    m_mode = new RecordModeBox(this, QStringLiteral("R_"));
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("打印"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("导出"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("取消[&C]"));
    m_grid = new ListGrid(QStringLiteral("GridEh_tj"), this);
    QList<GridColumn> cols = StatisticsScreen::columns(spec.stat->columns, spec.sums, spec.countField, spec.countTemplate);
    // Hidden columns are replaced in place, not removed, so the grid still knows their fields.
    for (GridColumn &c : cols)
        if (spec.hidden.contains(c.field))
            c = c.hidden();
    m_grid->setColumns(cols);

    auto *row = new QHBoxLayout;
    row->addWidget(m_dates);
    row->addWidget(m_match);
    row->addWidget(m_mode);
    row->addStretch();
    for (QPushButton *b : {Btn_cx, Btn_1, Btn_3, RzBitBtn1})
        row->addWidget(b);
    auto *l = new QVBoxLayout(this);
    l->addLayout(filters);
    l->addLayout(row);
    l->addWidget(m_grid, 1);
    resize(1000, 600);

    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(Btn_1, &QPushButton::clicked, this, [this] { Btn_1Click(); });
    connect(Btn_3, &QPushButton::clicked, this, [this] { Btn_3Click(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    KeyNavigator::install(this, Btn_cx);
}

void RepairLineScreen::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Together with m_shown this limits the preparation to the first show, so what the
    // user typed later is kept.
    if (!e->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

void RepairLineScreen::FormShow()
{
    m_dates->reset();
    m_match->reset();
    RunAction([this] {
        for (int i = 0; i < m_spec.boxes.size(); ++i)
            if (m_spec.boxes.at(i).list)
                FillComboFromTable(static_cast<QComboBox *>(m_boxes.at(i)), *m_spec.boxes.at(i).list);
    });
    // Clearing has to follow filling: a QComboBox selects the first item added to it, and that
    // text would act as a filter nobody chose.
    for (QWidget *w : m_boxes)
        clearBox(w);
}

RepairLineFilter RepairLineScreen::filter() const
{
    RepairLineFilter f;
    f.mode = m_mode->mode();
    f.exact = m_match->isExact();
    // Every box is passed on, also an empty one, in the order of the spec.
    for (int i = 0; i < m_spec.boxes.size(); ++i)
        f.boxes << qMakePair(m_spec.boxes.at(i).column, boxText(m_boxes.at(i)));
    f.dates = {m_dates->first()->limit(), m_dates->second()->limit()};
    return f;
}

void RepairLineScreen::Btn_cxClick()
{
    const RepairLineFilter f = filter();
    RunAction([&] { m_grid->open(StatisticsOps::repairLines(*m_spec.stat, f)); });
}

void RepairLineScreen::Btn_1Click() { PrintListThroughTemplate(m_grid, m_spec.templateName); }
void RepairLineScreen::Btn_3Click() { ExportGridToFile(m_grid); }

void RepairLineScreen::RzBitBtn1Click()
{
    // Without a cleared list the dates stay untouched too.
    if (m_spec.cleared.isEmpty())
        return;
    // Matches by the box's name, not its column. The match mode, the record mode and the rows
    // already in the grid stay as they are.
    for (int i = 0; i < m_spec.boxes.size(); ++i)
        if (m_spec.cleared.contains(m_spec.boxes.at(i).name))
            clearBox(m_boxes.at(i));
    m_dates->reset();
}
