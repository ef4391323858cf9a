/*
 * Ranks either vehicles or customers in one two-column grid, depending on the ticked kind. The
 * kind and the dates are read from their widgets whenever a query runs, and the rows go straight
 * from StatisticsOps into the grid. Clicking a kind changes the column title and queries at once,
 * while a changed date waits for the next query.
 */
#include "accounts/TForm_tjbb_khphb.h"

#include "accounts/StatisticsScreen.h"
#include "core/common/ErrorBoundary.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListPrint.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
QList<GridColumn> rankingColumns(const QString &title)
{
    // Unsortable columns keep the rows in the order the ranking delivers, which is the point of
    // the list. The name column is khmc for both kinds, so only its title has to change.
    return {GridColumn::text(QStringLiteral("khmc"), title, 160).unsortable(),
            GridColumn::number(QStringLiteral("xsje"), QStringLiteral("总计金额"), QStringLiteral("0.00"), 120).unsortable()};
}
} // namespace

TForm_tjbb_khphb::TForm_tjbb_khphb(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_tjbb_khphb"));
    setWindowTitle(QStringLiteral("客户排行榜"));
    m_kind = new RadioRow(this, {QStringLiteral("R_1"), QStringLiteral("R_2")}, {QStringLiteral("维修"), QStringLiteral("销售")});
    m_dates = new DateRangeFilter(this, QStringLiteral("日期:"), QStringLiteral("至:"));
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_dc = MakeButton(this, QStringLiteral("Btn_dc"), QStringLiteral("导出[&X]"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("打印[&P]"));
    GridEh_khph = new ListGrid(QStringLiteral("GridEh_khph"), this);
    GridEh_khph->setColumns(rankingColumns(QStringLiteral("车牌号码")));
    auto *top = new QHBoxLayout;
    top->addWidget(m_kind);
    top->addWidget(m_dates);
    for (QPushButton *b : {Btn_cx, Btn_dc, RzBitBtn1})
        top->addWidget(b);
    top->addStretch();
    auto *l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(GridEh_khph, 1);
    resize(640, 560);
    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(Btn_dc, &QPushButton::clicked, this, [this] { Btn_dcClick(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(m_kind, &RadioRow::clicked, this, [this](int i) { i == 0 ? R_1Click() : R_2Click(); });
    KeyNavigator::install(this, Btn_cx);
}

void TForm_tjbb_khphb::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

// Sets the dates only; the ranking is first read when a query button or a kind is clicked.
void TForm_tjbb_khphb::FormShow() { m_dates->reset(); }

void TForm_tjbb_khphb::Btn_cxClick()
{
    // Position 0 is 维修; any other position asks for the sales ranking.
    const bool repair = m_kind->ticked() == 0;
    const DateSpan dates{m_dates->first()->limit(), m_dates->second()->limit()};
    RunAction([&] { GridEh_khph->open(StatisticsOps::customerRanking(repair, dates)); });
}

void TForm_tjbb_khphb::R_1Click()
{
    GridEh_khph->setColumns(rankingColumns(QStringLiteral("车牌号码")));
    Btn_cxClick();
}

void TForm_tjbb_khphb::R_2Click()
{
    // Sets the title but not the kind, which Btn_cxClick reads back from m_kind. The second choice
    // must therefore already be ticked, or title and rows would disagree.
    GridEh_khph->setColumns(rankingColumns(QStringLiteral("客户名称")));
    Btn_cxClick();
}

void TForm_tjbb_khphb::Btn_dcClick() { ExportGridToFile(GridEh_khph); }
void TForm_tjbb_khphb::RzBitBtn1Click() { PrintListThroughTemplate(GridEh_khph, QStringLiteral("khphb.grf")); }
