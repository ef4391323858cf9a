/*
 * Shows stock rows in one grid that several queries take turns filling: the filter panel, the
 * shortage and overstock lists and the duplicate list each reopen it. These queries are given the
 * fields of the grid's own columns, so the columns must be set before the first search. From the
 * current row the user can go on to the receipt or sales history, which is opened with that part's
 * details. The rights for printing, export and merging are applied when the dialog is first shown.
 */
#include "stock/TForm_kcgl_kccx.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Permissions.h"
#include "core/common/ScreenOpener.h"
#include "core/common/Seams.h"
#include "stock/StockLists.h"
#include "stock/TForm_kcgl_kccx_hbpj.h"
#include "toolkit/Export.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListSource.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// InstantPopup opens the menu on a plain click, so the button needs no click handler of its own.
// QToolButton::setMenu does not take ownership, so the menu needs another owner; the constructor
// gives each one the dialog as parent.
QToolButton *dropDown(QWidget *parent, const QString &name, const QString &text, QMenu *menu)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setMenu(menu);
    return b;
}

QAction *item(QMenu *menu, const QString &name, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}
} // namespace

TForm_kcgl_kccx::TForm_kcgl_kccx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_kcgl_kccx"));
    setWindowTitle(QStringLiteral("库存查询"));
    m_filters = new StockFilterPanel(this);
    auto *query = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    auto *clear = MakeButton(this, QStringLiteral("Btn_qc"), QStringLiteral("清除[&C]"));

    auto *same = new QMenu(this);
    QAction *findSame = item(same, QStringLiteral("NH_1"), QStringLiteral("- 查询相同配件"));
    m_merge = item(same, QStringLiteral("NH_2"), QStringLiteral("- 合并相同配件"));
    QToolButton *sameButton = dropDown(this, QStringLiteral("BtnNew"), QStringLiteral("相同配件"), same);
    // An explicitly hidden child stays hidden when the dialog is shown. Its menu is built all the
    // same, and showEvent needs the m_merge action from it.
    sameButton->hide();
    m_ctrlH = new QAction(this);
    m_ctrlH->setObjectName(QStringLiteral("CtrlH1"));
    m_ctrlH->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    // A shortcut works only once its action belongs to a widget; this one sits in no menu, so the
    // dialog takes it.
    addAction(m_ctrlH);
    auto *history = new QMenu(this);
    QAction *receipts = item(history, QStringLiteral("MenuItem1"), QStringLiteral("- 入库历史"));
    QAction *sales = item(history, QStringLiteral("MenuItem2"), QStringLiteral("- 销售历史"));
    QToolButton *historyButton = dropDown(this, QStringLiteral("BtnJumptoLine"), QStringLiteral("历史查询"), history);
    auto *limits = new QMenu(this);
    QAction *shortage = item(limits, QStringLiteral("MenuItem3"), QStringLiteral("- 配件缺货"));
    QAction *overstock = item(limits, QStringLiteral("MenuItem4"), QStringLiteral("- 配件积压"));
    QToolButton *limitsButton = dropDown(this, QStringLiteral("BtnDelete"), QStringLiteral("缺货积压"), limits);
    m_xls = MakeButton(this, QStringLiteral("BtnXls"), QStringLiteral("导出"));
    m_print = MakeButton(this, QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    auto *exit = MakeButton(this, QStringLiteral("BtnExit"), QStringLiteral("关闭"));

    m_grid = new ListGrid(QStringLiteral("GridEh_kc"), this);
    m_grid->setColumns(StockGridColumns(true, true));
    m_grid->installEventFilter(this);

    auto *tools = new QHBoxLayout;
    tools->addWidget(sameButton);
    tools->addWidget(historyButton);
    tools->addWidget(limitsButton);
    tools->addWidget(m_xls);
    tools->addWidget(m_print);
    tools->addWidget(exit);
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
    connect(findSame, &QAction::triggered, this, [this] { RunAction([this] { showDuplicates(); }); });
    connect(m_merge, &QAction::triggered, this, [this] {
        TForm_kcgl_kccx_hbpj dialog(this);
        Seams::execModal(&dialog);
    });
    connect(shortage, &QAction::triggered, this, [this] { RunAction([this] { showLimits(true); }); });
    connect(overstock, &QAction::triggered, this, [this] { RunAction([this] { showLimits(false); }); });
    connect(m_xls, &QPushButton::clicked, this, [this] { ExportGridToFile(m_grid); });
    connect(m_print, &QPushButton::clicked, this, [this] {
        if (m_grid->hasRows())
            RunAction([this] { PrintStockList(m_grid, QStringLiteral("库存清单")); });
    });
    connect(receipts, &QAction::triggered, this, [this] { RunAction([this] { showHistory(false); }); });
    connect(sales, &QAction::triggered, this, [this] { RunAction([this] { showHistory(true); }); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_kcgl_kccx::showEvent(QShowEvent *event)
{
    // Keeps the rights from being applied again when the dialog is hidden and shown once more.
    if (!m_gated) {
        m_gated = true;
        GateToolButton(m_xls, QStringLiteral("qx170"));
        GateToolButton(m_print, QStringLiteral("qx171"));
        GateMenuItemPair(m_ctrlH, m_merge, QStringLiteral("qx169"));
    }
    QDialog::showEvent(event);
}

bool TForm_kcgl_kccx::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the event, so a key that StockGridKey accepts never reaches the
    // grid; everything else goes on to QDialog.
    if (watched == m_grid && StockGridKey(event, [this] { toggleCost(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TForm_kcgl_kccx::toggleCost()
{
    // The returned value replaces the state that was passed in, so the next toggle starts from it.
    m_costShown = ToggleStockCostColumns(m_grid, m_costShown);
}

QStringList TForm_kcgl_kccx::shownFields() const
{
    QStringList fields;
    // Reading the fields from the grid keeps query and columns in step: a column added to the grid
    // is also asked for in the next query.
    for (const GridColumn &col : m_grid->columns())
        fields << col.field;
    return fields;
}

void TForm_kcgl_kccx::search()
{
    // An empty optional from the panel leaves the grid as it was, with the rows of the earlier
    // query.
    if (const std::optional<StockFilter> f = m_filters->filter())
        m_grid->open(StockLists::stockQuery(*f, shownFields()));
}

void TForm_kcgl_kccx::showLimits(bool shortage)
{
    // Takes nothing from the filter panel, so conditions typed there do not narrow this list.
    m_grid->open(StockLists::stockQueryLimits(shortage, shownFields()));
}

void TForm_kcgl_kccx::showDuplicates()
{
    m_grid->open(StockLists::stockQueryDuplicates(LoginContext().ShopCode, shownFields()));
}

void TForm_kcgl_kccx::showHistory(bool sales)
{
    // Without an open grid and a row in it there is no part to look up, so the menu item does
    // nothing.
    if (!m_grid->isOpen() || m_grid->isEmpty())
        return;
    // The warehouse narrows the history only when the row is not flagged as
    // kept apart from it (ck_bs for receipts, jjkc_bs for sales).
    PartQuery part;
    part.code = m_grid->text(QStringLiteral("pjbm"));
    part.name = m_grid->text(QStringLiteral("pjmc"));
    part.model = m_grid->text(QStringLiteral("cx"));
    part.origin = m_grid->text(QStringLiteral("cd"));
    // The flag's text must be exactly 0. For sales, a row with jjkc_bs 0 and ck A1 passes A1 as
    // the warehouse, while a flag of 1 or an empty text leaves part.warehouse at its default.
    if (m_grid->text(sales ? QStringLiteral("jjkc_bs") : QStringLiteral("ck_bs")) == QLatin1String("0"))
        part.warehouse = m_grid->text(QStringLiteral("ck"));
    ScreenSettings s;
    s.part = part;
    s.runQuery = true;
    Screens::open(sales ? QStringLiteral("TForm_xsgl_xsd_lscx") : QStringLiteral("TForm_jhgl_rkd_lscx"), s, this);
}
