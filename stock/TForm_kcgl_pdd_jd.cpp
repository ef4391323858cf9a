/*
 * Finds parked stocktaking sheets and puts the chosen one back on the sheet's screen. search()
 * turns the filter fields into a StocktakeSheetFilter and opens the matching list in the grid,
 * which stays unopened until the first query. A double click leads to chooseCurrent(), which asks
 * for confirmation and leaves locking and loading to reopen() of the screen behind it.
 */
#include "stock/TForm_kcgl_pdd_jd.h"
#include "stock/StockLists.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "stock/TForm_kcgl_pdd.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TForm_kcgl_pdd_jd::TForm_kcgl_pdd_jd(TForm_kcgl_pdd *sheet) : QDialog(sheet), m_sheet(sheet)
{
    setObjectName(QStringLiteral("TForm_kcgl_pdd_jd"));
    setWindowTitle(QStringLiteral("旧单转入"));
    m_pdy = MakeLineEdit(this, QStringLiteral("pdy"));
    m_ywdh = MakeLineEdit(this, QStringLiteral("ywdh"));
    m_dates = new DateRangeFilter(this, QStringLiteral("业务日期:"), QStringLiteral("日期至:"));
    const QDate today = Clock::today();
    // The default range covers yesterday and today with both limits switched on: opened on 10
    // March, it asks for 9 to 10 March. Older sheets need an earlier first date.
    m_dates->first()->setDate(today.addDays(-1));
    m_dates->second()->setDate(today);
    m_dates->first()->setChecked(true);
    m_dates->second()->setChecked(true);
    auto *query = MakeButton(this, QStringLiteral("Btn_save"), QStringLiteral("查询[F1]"));
    m_grid = new ListGrid(QStringLiteral("GridEh_zc"), this);
    m_grid->setToolTip(QStringLiteral("双击选择转入的业务单据"));
    m_grid->setColumns({GridColumn::text(QStringLiteral("ywdh"), QStringLiteral("业务单号"), 120),
                        GridColumn::text(QStringLiteral("ywrq"), QStringLiteral("业务日期"), 85),
                        GridColumn::text(QStringLiteral("pdy"), QStringLiteral("盘点员")),
                        GridColumn::text(QStringLiteral("zdy"), QStringLiteral("制单员")),
                        GridColumn::text(QStringLiteral("zy"), QStringLiteral("摘要"), 160)});

    auto *page = new QWidget(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("盘点员:"), m_pdy);
    form->addRow(QStringLiteral("业务单号:"), m_ywdh);
    auto *filters = new QHBoxLayout;
    filters->addLayout(form);
    filters->addWidget(m_dates);
    filters->addWidget(query);
    filters->addStretch();
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(filters);
    pageLayout->addWidget(m_grid, 1);
    auto *tabs = new QTabWidget(this);
    tabs->addTab(page, QStringLiteral("暂存转入"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    resize(760, 460);

    KeyNavigator::install(this, query);
    // search() does not catch errors itself, so the click handler supplies the RunAction around
    // it.
    connect(query, &QPushButton::clicked, this, [this] { RunAction([this] { search(); }); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { chooseCurrent(); });
}

void TForm_kcgl_pdd_jd::search()
{
    StocktakeSheetFilter f;
    f.pdy = m_pdy->text();
    f.ywdh = m_ywdh->text();
    // Fills both ends of the range in the filter from the two date fields.
    m_dates->limits(f.from, f.to);
    m_grid->open(StockLists::openStocktakes(f));
}

void TForm_kcgl_pdd_jd::chooseCurrent()
{
    // A double click can arrive before any query, on an empty result or with no row selected;
    // there is no number to read then.
    if (!m_grid->isOpen() || m_grid->isEmpty() || m_grid->currentRow() < 0)
        return;
    const QString number = m_grid->text(QStringLiteral("ywdh"));
    if (!ShowMessageBox(QStringLiteral("是否确定转入盘点单号为【") + number + QStringLiteral("】的单据?"), MsgIcon::Question,
                        MsgButtons::YesNo))
        return;
    // The shop code is read from the row's data, though it is not among the grid's columns. If
    // reopen() returns false, for instance because the sheet is locked elsewhere, the list stays
    // open for another choice.
    if (m_sheet->reopen(number, m_grid->text(QStringLiteral("SOFT_ZFDMC"))))
        accept();
}
