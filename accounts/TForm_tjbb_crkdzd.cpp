/*
 * Dialog that sets a party's sales documents above its purchase documents for a range of dates.
 * The constructor builds the filter row and both grids; a query reads the filters once and opens
 * the two lists from StatisticsOps with the same values, so both grids answer the same question.
 */
#include "accounts/TForm_tjbb_crkdzd.h"

#include "accounts/StatisticsScreen.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Seams.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/TForm_search_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_tjbb_crkdzd::TForm_tjbb_crkdzd(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_tjbb_crkdzd"));
    setWindowTitle(QStringLiteral("出入库对帐单"));
    mc = MakeLineEdit(this, QStringLiteral("mc"));
    // Customer names under the party box.
    (new TForm_search_grid(this))->attach(mc, PickSource{QStringLiteral("KHGL001"), QStringLiteral("mc")});
    m_dates = new DateRangeFilter(this, QStringLiteral("业务日期:"), QStringLiteral("至:"));
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_qc = MakeButton(this, QStringLiteral("Btn_qc"), QStringLiteral("清除[&C]"));
    // Covers the amounts of both grids; each grid sums only those it has, such as ysje in sales
    // and yfje in purchases.
    const QStringList money{QStringLiteral("ysje"), QStringLiteral("yisje"), QStringLiteral("yfje"),
                            QStringLiteral("sfje"), QStringLiteral("sqje")};
    GridEh_xs = new ListGrid(QStringLiteral("GridEh_xs"), this);
    QList<GridColumn> sales = StatisticsScreen::columns(
        QStringLiteral("ywrq ywdh khmc fkfs fplx ysje yisje sqje bz").split(QLatin1Char(' ')), money, QStringLiteral("ywrq"));
    // The shared title of yisje says paid, but on a sale the money is received. The change is made
    // on this list's copy and must come before setColumns.
    for (GridColumn &c : sales)
        if (c.field == QLatin1String("yisje"))
            c.title = QStringLiteral("己收金额");
    GridEh_xs->setColumns(sales);
    GridEh_rk = new ListGrid(QStringLiteral("GridEh_rk"), this);
    GridEh_rk->setColumns(StatisticsScreen::columns(
        QStringLiteral("ywrq ywdh gysmc fkfs fplx yfje sfje sqje bz").split(QLatin1Char(' ')), money, QStringLiteral("ywrq")));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("客户/供应商:")));
    top->addWidget(mc);
    top->addWidget(m_dates);
    top->addWidget(Btn_cx);
    top->addWidget(Btn_qc);
    top->addStretch();
    auto *l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(new QLabel(QStringLiteral("销售单据")));
    l->addWidget(GridEh_xs, 1);
    l->addWidget(new QLabel(QStringLiteral("入库单据")));
    l->addWidget(GridEh_rk, 1);
    resize(1000, 640);
    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(Btn_qc, &QPushButton::clicked, this, [this] { Btn_qcClick(); });
    KeyNavigator::install(this, Btn_cx);
}

void TForm_tjbb_crkdzd::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance after minimising. With
    // m_shown the dates are reset at the first showing only, so showing the dialog again keeps
    // what was entered.
    if (!e->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_tjbb_crkdzd::FormShow() { m_dates->reset(); }

void TForm_tjbb_crkdzd::Btn_cxClick()
{
    const DateSpan dates{m_dates->first()->limit(), m_dates->second()->limit()};
    const QString party = mc->text();
    // The lambda holds party and dates by reference, so it must run before this method returns. If
    // opening the sales list throws, the purchase list isn't opened and keeps its former rows.
    RunAction([&] {
        GridEh_xs->open(StatisticsOps::statementSales(party, dates));
        GridEh_rk->open(StatisticsOps::statementPurchases(party, dates));
    });
}

// Clears the filters only; the grids keep their rows until the next query. Both dates become
// today, so the next query covers one day.
void TForm_tjbb_crkdzd::Btn_qcClick()
{
    mc->clear();
    m_dates->first()->setDate(Clock::today());
    m_dates->second()->setDate(Clock::today());
}
