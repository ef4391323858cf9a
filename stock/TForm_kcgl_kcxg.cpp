/*
 * Lists stock rows by filter and starts the corrections on them: six kinds of edit, deletion, bulk
 * repricing, moving and write-off. search() fills the grid, and the actions take their row data
 * from that grid rather than from the filters. Each change is made by a dialog or by
 * StockMaintenanceOps, after which the grid is reloaded to show the stored state. Buttons and menu
 * items are tied to permissions on the first show. Actions that may throw run inside RunAction.
 */
#include "stock/TForm_kcgl_kcxg.h"
#include "stock/StockLists.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "stock/StockMaintenanceOps.h"
#include "stock/TForm_kcgl_kcxg_bs.h"
#include "stock/TForm_kcgl_kcxg_edit.h"
#include "stock/TForm_kcgl_kcxg_tc.h"
#include "stock/TForm_kcgl_kcxg_tj.h"
#include "toolkit/Export.h"
#include "toolkit/GridColumn.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/GridPrinter.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/TForm_search_grid.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Both arrays are indexed by the menu position, which is also cast to StockEditMode in edit() and
// added to 173 for the permission in showEvent(). Reordering entries here alone would pair a
// caption with the wrong mode and permission.
const char *const kEditCaptions[] = {"- 修改全部", "- 修改数量", "- 修改价格", "- 修改车型", "- 修改产地", "- 修改货位"};
const char *const kEditSuffix[] = {"", "[修改数量]", "[修改价格]", "[修改车型]", "[修改产地]", "[修改货位]"};

} // namespace

TForm_kcgl_kcxg::TForm_kcgl_kcxg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_kcgl_kcxg"));
    setWindowTitle(QStringLiteral("库存修改"));
    m_filters = new StockFilterPanel(this);
    auto *query = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    auto *clear = MakeButton(this, QStringLiteral("Btn_qc"), QStringLiteral("清除[&C]"));

    m_edit = new QToolButton(this);
    m_edit->setObjectName(QStringLiteral("BtnEdit"));
    m_edit->setText(QStringLiteral("修改"));
    m_edit->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_edit);
    for (int i = 0; i < 6; ++i) {
        QAction *a = menu->addAction(QString::fromUtf8(kEditCaptions[i]));
        a->setObjectName(QStringLiteral("N_%1").arg(i + 1));
        m_editItems << a;
        // Uses the window title, so the title must be set before this loop. Item 1 gives
        // "库存修改[修改数量]", while item 0 has no suffix.
        const QString caption = i == 0 ? QStringLiteral("库存修改") : windowTitle() + QString::fromUtf8(kEditSuffix[i]);
        // Captures i and caption by value, since both are gone by the time the action is
        // triggered.
        connect(a, &QAction::triggered, this, [this, i, caption] { RunAction([this, i, caption] { edit(i, caption); }); });
    }
    m_edit->setMenu(menu);
    m_delete = MakeButton(this, QStringLiteral("BtnDelete"), QStringLiteral("删除"));
    m_tj = MakeButton(this, QStringLiteral("BtnTj"), QStringLiteral("整批调价"));
    m_tc = MakeButton(this, QStringLiteral("BtnTc"), QStringLiteral("配件调仓"));
    m_bs = MakeButton(this, QStringLiteral("BtnBs"), QStringLiteral("配件报损"));
    m_xls = MakeButton(this, QStringLiteral("BtnXls"), QStringLiteral("导出"));
    m_print = MakeButton(this, QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    auto *exit = MakeButton(this, QStringLiteral("BtnExit"), QStringLiteral("关闭"));

    m_grid = new ListGrid(QStringLiteral("GridEh_kc"), this);
    QList<GridColumn> columns = StockGridColumns(false, false);
    m_grid->setColumns(columns);
    m_grid->installEventFilter(this);

    auto *tools = new QHBoxLayout;
    tools->addWidget(m_edit);
    for (QPushButton *b : {m_delete, m_tj, m_tc, m_bs, m_xls, m_print, exit})
        tools->addWidget(b);
    tools->addStretch();
    QHBoxLayout *filterRow = StockFilterRow(m_filters, query, clear);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(filterRow);
    layout->addWidget(m_grid, 1);
    resize(1100, 650);

    KeyNavigator::install(this, query);
    connect(query, &QPushButton::clicked, this, [this] { RunAction([this] { search(); }); });
    connect(clear, &QPushButton::clicked, this, [this] { ClearFormInputs(this); });
    connect(m_delete, &QPushButton::clicked, this, [this] { RunAction([this] { deleteCurrent(); }); });
    connect(m_tj, &QPushButton::clicked, this, [this] { RunAction([this] { bulkPrice(); }); });
    connect(m_tc, &QPushButton::clicked, this, [this] { RunAction([this] { book(true); }); });
    connect(m_bs, &QPushButton::clicked, this, [this] { RunAction([this] { book(false); }); });
    connect(m_xls, &QPushButton::clicked, this, [this] { ExportGridToFile(m_grid); });
    connect(m_print, &QPushButton::clicked, this, [this] {
        if (hasRows())
            RunAction([this] { PrintGrid(m_grid, QStringLiteral("库存清单")); });
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a row is a shortcut for the full edit and must respect the same permission, hence
    // the check on the first menu item.
    connect(m_grid, &ListGrid::rowActivated, this, [this] {
        if (m_editItems.first()->isEnabled())
            m_editItems.first()->trigger();
    });
}

// Permissions are applied once, on the first show, and not looked up again while the dialog lives.
void TForm_kcgl_kcxg::showEvent(QShowEvent *event)
{
    if (!m_gated) {
        m_gated = true;
        // The six items take consecutive codes: item 0 uses qx173 and item 5 uses qx178, just
        // before qx179 of the delete button.
        for (int i = 0; i < m_editItems.size(); ++i)
            m_editItems[i]->setEnabled(HasPermission(QStringLiteral("qx%1").arg(173 + i)));
        GateButton(m_delete, QStringLiteral("qx179"));
        GateButton(m_tj, QStringLiteral("qx180"));
        GateButton(m_tc, QStringLiteral("qx181"));
        GateButton(m_bs, QStringLiteral("qx182"));
        GateButton(m_xls, QStringLiteral("qx183"));
        GateButton(m_print, QStringLiteral("qx184"));
    }
    QDialog::showEvent(event);
}

// A key that StockGridKey reports as handled stops here; everything else goes on to the dialog and
// the grid.
bool TForm_kcgl_kcxg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && StockGridKey(event, [this] { toggleCost(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TForm_kcgl_kcxg::toggleCost()
{
    // The helper receives the present state and its result becomes the new one, so m_costShown
    // follows what the helper reports instead of being flipped blindly.
    m_costShown = ToggleStockCostColumns(m_grid, m_costShown);
}

bool TForm_kcgl_kcxg::hasRows() const
{
    return m_grid->hasRows();
}

// Without a filter from the panel nothing is queried and the rows on screen stay.
void TForm_kcgl_kcxg::search()
{
    const std::optional<StockFilter> f = m_filters->filter();
    if (!f)
        return;
    m_grid->open(StockLists::maintenance(*f));
}

// Repeats the grid's own list without reading the filter panel, so filters changed since the last
// search have no effect until search() runs again.
void TForm_kcgl_kcxg::reloadAtRow()
{
    m_grid->reload();
}

// Mode is the menu position from 0 to 5. The dialog reads the grid's current row in its
// constructor, so an empty grid must be turned away first.
void TForm_kcgl_kcxg::edit(int mode, const QString &caption)
{
    if (!hasRows())
        return;
    TForm_kcgl_kcxg_edit dialog(static_cast<StockEditMode>(mode), caption, m_grid, this);
    Seams::execModal(&dialog);
    // Reloads whatever the dialog's result, because a save that failed in the database also closes
    // the dialog as rejected and the row on screen may then be out of date.
    reloadAtRow();
}

// Deletes the current row by its id; an empty grid or a declined prompt changes nothing.
void TForm_kcgl_kcxg::deleteCurrent()
{
    if (!hasRows())
        return;
    if (!ShowMessageBox(QStringLiteral("1"), QString(), QStringLiteral("2")))
        return;
    StockMaintenanceOps::deleteRow(m_grid->value(QStringLiteral("id")).toLongLong());
    reloadAtRow();
}

// Works on every row in the grid, not just the current one: a search that lists 40 rows hands 40
// ids to the dialog. The filters therefore decide what is repriced.
void TForm_kcgl_kcxg::bulkPrice()
{
    if (!hasRows())
        return;
    QList<qint64> ids;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        ids << m_grid->listModel()->value(r, QStringLiteral("id")).toLongLong();
    TForm_kcgl_kcxg_tj dialog(ids, this);
    if (Seams::execModal(&dialog) == QDialog::Accepted) {
        m_grid->reload();
        // The row count is read after the reload, so this selects the last row of the fresh list.
        m_grid->setCurrentRow(m_grid->rowCount() - 1);
    }
}

// Serves both the move (true) and the write-off (false), which take the same row data and differ
// only in the dialog opened.
void TForm_kcgl_kcxg::book(bool move)
{
    if (!hasRows())
        return;
    // Copies the current row's values, so the dialog works from a snapshot and does not depend on
    // the grid while it is open.
    StockRowInfo row;
    row.id = m_grid->value(QStringLiteral("id")).toLongLong();
    row.pjbm = m_grid->text(QStringLiteral("pjbm"));
    row.pjmc = m_grid->text(QStringLiteral("pjmc"));
    row.pjmc_jm = m_grid->text(QStringLiteral("pjmc_jm"));
    row.pjmc_wbjm = m_grid->text(QStringLiteral("pjmc_wbjm"));
    row.cx = m_grid->text(QStringLiteral("cx"));
    row.cd = m_grid->text(QStringLiteral("cd"));
    row.ck = m_grid->text(QStringLiteral("ck"));
    row.dw = m_grid->text(QStringLiteral("dw"));
    row.jhdj = m_grid->dec(QStringLiteral("jhdj"));
    row.sl = m_grid->dec(QStringLiteral("sl"));
    int result;
    if (move) {
        TForm_kcgl_kcxg_tc dialog(row, this);
        result = Seams::execModal(&dialog);
    } else {
        TForm_kcgl_kcxg_bs dialog(row, this);
        result = Seams::execModal(&dialog);
    }
    // Unlike edit(), a cancelled booking leaves the grid as it is, without a new query.
    if (result == QDialog::Accepted)
        reloadAtRow();
}
