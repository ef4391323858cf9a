/*
 * Builds a window that lists the parts catalogue in a grid and can export it. The constructor
 * creates the buttons, the filter row and the grid and wires the actions, but loads nothing; the
 * grid is filled when search() opens the catalogue list. The texts that differ come from the
 * caller, so one class serves several windows.
 */
#include "stock/StockCatalogueWindow.h"
#include "stock/StockLists.h"

#include "core/common/ErrorBoundary.h"
#include "toolkit/Export.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

StockCatalogueWindow::StockCatalogueWindow(const QString &objectName, const QString &caption, const QString &bookCaption,
                                           const QString &historyCaption, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // The object names of the buttons are the same in each window; only the first two take their
    // caption from the caller.
    auto *book = MakeButton(this, QStringLiteral("BtnBook"), bookCaption);
    auto *history = MakeButton(this, QStringLiteral("BtnHistory"), historyCaption);
    auto *print = MakeButton(this, QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    auto *xls = MakeButton(this, QStringLiteral("BtnXls"), QStringLiteral("导出"));
    auto *exit = MakeButton(this, QStringLiteral("BtnExit"), QStringLiteral("关闭"));
    auto *query = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    auto *clear = MakeButton(this, QStringLiteral("Btn_qc"), QStringLiteral("清除(&C)"));
    auto *filters = new QHBoxLayout;
    // std::pair is spelled out because bare inner braces would give the loop's initializer list no
    // element type to deduce. The references stay valid, as that list lives for the whole loop.
    for (const auto &[name, label] : {std::pair{QStringLiteral("pjbm"), QStringLiteral("配件编码:")},
                                      std::pair{QStringLiteral("pjmc"), QStringLiteral("配件名称:")}}) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        filters->addWidget(new QLabel(label, this));
        filters->addWidget(e);
    }
    filters->addWidget(query);
    filters->addWidget(clear);
    filters->addStretch();

    m_grid = new ListGrid(QStringLiteral("GridEh_pj"), this);
    m_grid->setColumns({GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
                        GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
                        GridColumn::text(QStringLiteral("pjmc_jm"), QStringLiteral("配件简码")),
                        GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
                        GridColumn::text(QStringLiteral("tycx"), QStringLiteral("通用车型")),
                        GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地")),
                        GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位")),
                        GridColumn::text(QStringLiteral("pjfl"), QStringLiteral("配件分类")),
                        GridColumn::number(QStringLiteral("ckjj"), QStringLiteral("参考进价"), QStringLiteral("0.00")),
                        GridColumn::number(QStringLiteral("cksj"), QStringLiteral("参考售价"), QStringLiteral("0.00")),
                        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 160)});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(MakeButtonRow({book, history, print, xls, exit}));
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);
    resize(1000, 600);

    KeyNavigator::install(this, query);
    connect(query, &QPushButton::clicked, this, [this] { RunAction([this] { search(); }); });
    connect(clear, &QPushButton::clicked, this, [this] { ClearFormInputs(this); });
    connect(xls, &QPushButton::clicked, this, [this] {
        // With an empty grid the button does nothing, so no export is started without rows.
        if (m_grid->hasRows())
            RunAction([this] { ExportGridToExcel(m_grid); });
    });
    // No path here calls accept(), so this button ends the dialog with QDialog::Rejected.
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

// Public, so an opener can load the list without the button; such a call runs outside RunAction,
// and an exception from open() then reaches the caller.
void StockCatalogueWindow::search()
{
    m_grid->open(StockLists::catalogue());
}
