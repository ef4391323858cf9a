/*
 * Shows one of two stock lists, shortage or overstock, chosen by m_shortage, which also picks the
 * print title. The constructor builds the grid and buttons but reads no rows; the first show event
 * loads them. Space reaches toggleCost() through the event filter, and m_costShown carries the
 * visibility of the cost columns from one press to the next.
 */
#include "stock/StockLimitList.h"
#include "stock/StockLists.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "stock/StockFilterPanel.h"
#include "toolkit/Export.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

StockLimitList::StockLimitList(const QString &objectName, const QString &caption, const QString &gridName, bool shortage,
                               QWidget *parent)
    : QDialog(parent), m_shortage(shortage)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *xls = MakeButton(this, QStringLiteral("BtnXls"), QStringLiteral("导出"));
    auto *print = MakeButton(this, QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    auto *exit = MakeButton(this, QStringLiteral("BtnExit"), QStringLiteral("关闭"));
    m_grid = new ListGrid(gridName, this);
    // The stock columns without 通用车型 and 配件简码, 仓库 and 货位 after 规格.
    QList<GridColumn> columns;
    QList<GridColumn> place;
    for (const GridColumn &c : StockGridColumns(false, false)) {
        if (c.field == QLatin1String("pjmc_jm"))
            continue;
        // ck and hw come before gg in the shared list, so they are held back here and appended
        // once gg has been added. Without a gg column they would be dropped from the grid.
        if (c.field == QLatin1String("ck") || c.field == QLatin1String("hw")) {
            place << c;
            continue;
        }
        columns << c;
        if (c.field == QLatin1String("gg"))
            columns << place;
    }
    m_grid->setColumns(columns);
    m_grid->installEventFilter(this);
    auto *tools = new QHBoxLayout;
    tools->addWidget(xls);
    tools->addWidget(print);
    tools->addWidget(exit);
    tools->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_grid, 1);
    resize(1000, 600);
    connect(xls, &QPushButton::clicked, this, [this] { ExportGridToFile(m_grid); });
    connect(print, &QPushButton::clicked, this, [this] {
        if (m_grid->hasRows())
            RunAction([this] { PrintStockList(m_grid, m_shortage ? QStringLiteral("库存缺货清单") : QStringLiteral("库存积压清单")); });
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void StockLimitList::showEvent(QShowEvent *event)
{
    // The flag is set before load() runs, so a show event raised while loading does not start a
    // second load. Hiding and showing the window again does not reload the rows.
    if (!m_loaded) {
        m_loaded = true;
        RunAction([this] { load(); });
    }
    QDialog::showEvent(event);
}

bool StockLimitList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && StockGridKey(event, [this] { toggleCost(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

// A refused password returns false, which equals the state before the press, so the flag stays in
// step with the grid.
void StockLimitList::toggleCost()
{
    m_costShown = ToggleStockCostColumns(m_grid, m_costShown);
}

void StockLimitList::load()
{
    m_grid->open(StockLists::limits(m_shortage));
}
