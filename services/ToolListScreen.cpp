/*
 * Runs the common part of a tool list screen, while a derived class supplies the Setup and the
 * new, edit and delete actions. The first showing gates the buttons by the rights in Setup and
 * loads the list. From then on a search reopens the grid with the typed filter, and export and
 * print work on what the grid holds. Both ways of loading end in listLoaded, the hook where a
 * derived class reacts to new rows.
 */
#include "services/ToolListScreen.h"

#include "services/ServiceLists.h"
#include "toolkit/ListPrint.h"
#include "services/TForm_gjgl_gjjy_ghls.h"
#include "services/ToolOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "toolkit/ButtonRoute.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/TForm_search_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
}

ToolListScreen::ToolListScreen(const Setup &setup, QWidget *parent) : QDialog(parent), m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);

    BtnNew = MakeButton(this, QStringLiteral("BtnNew"), setup.newCaption);
    BtnEdit = MakeButton(this, QStringLiteral("BtnEdit"), setup.editCaption);
    BtnDel = MakeButton(this, QStringLiteral("BtnDel"), QStringLiteral("删除"));
    RzToolButton1 = MakeButton(this, QStringLiteral("RzToolButton1"), QStringLiteral("归还历史"));
    BtnXls = MakeButton(this, QStringLiteral("BtnXls"), QStringLiteral("导出"));
    BtnPr = MakeButton(this, QStringLiteral("BtnPr"), QStringLiteral("打印"));
    BtnE = MakeButton(this, QStringLiteral("BtnE"), QStringLiteral("关闭"));
    auto *toolbar = new QHBoxLayout;
    for (QPushButton *b : {BtnNew, BtnEdit, BtnDel, RzToolButton1, BtnXls, BtnPr, BtnE})
        toolbar->addWidget(b);
    toolbar->addStretch();

    mc = MakeLineEdit(this, QStringLiteral("mc"));
    bh = MakeLineEdit(this, QStringLiteral("bh"));
    m_mode = new MatchModeFilter(this);
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_qc = MakeButton(this, QStringLiteral("Btn_qc"), QStringLiteral("清除[&C]"));
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("工具名称:"), this));
    filters->addWidget(mc);
    filters->addWidget(new QLabel(QStringLiteral("工具编号:"), this));
    filters->addWidget(bh);
    filters->addWidget(m_mode);
    filters->addWidget(Btn_cx);
    filters->addWidget(Btn_qc);
    filters->addStretch();

    m_grid = new ListGrid(setup.gridName, this);

    m_body = new QVBoxLayout(this);
    m_body->addLayout(toolbar);
    m_body->addLayout(filters);
    m_body->addWidget(m_grid, 1);
    resize(1000, 600);

    // The name box offers the registered tool names; Down moves into the list.
    m_pick = new TForm_search_grid(this);
    m_pick->attach(mc, PickSource{QStringLiteral("GJGL001"), QStringLiteral("mc")});

    // The slots are lambdas that call the methods at click time. BtnNewClick, BtnEditClick and
    // BtnDelClick are pure virtual here, so they must not be called while this constructor runs,
    // but a later click reaches the derived class.
    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(Btn_qc, &QPushButton::clicked, this, [this] { Btn_qcClick(); });
    connect(BtnNew, &QPushButton::clicked, this, [this] { BtnNewClick(); });
    connect(BtnEdit, &QPushButton::clicked, this, [this] { BtnEditClick(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
    connect(RzToolButton1, &QPushButton::clicked, this, [this] { RzToolButton1Click(); });
    connect(BtnXls, &QPushButton::clicked, this, [this] { BtnXlsClick(); });
    connect(BtnPr, &QPushButton::clicked, this, [this] { BtnPrClick(); });
    connect(BtnE, &QPushButton::clicked, this, &QDialog::reject);
    // A double click (or Enter) on a row presses 修改 / 归还, under its right.
    RouteToButton(m_grid, BtnEdit);
    KeyNavigator::install(this, Btn_cx);
}

void ToolListScreen::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A dialog gets a show event each time it is shown again; the flag keeps the filter and the
    // rows the user left.
    if (!m_prepared)
        FormShow();
}

void ToolListScreen::FormShow()
{
    // Set before the load, so a load that fails is not repeated at the next showing, and a direct
    // call to FormShow before showing is not doubled by showEvent.
    m_prepared = true;
    // The return history, search, clear and close buttons are not gated by a right.
    GateToolButton(BtnNew, m_setup.newRight);
    GateToolButton(BtnEdit, m_setup.editRight);
    GateToolButton(BtnDel, m_setup.deleteRight);
    GateToolButton(BtnXls, m_setup.exportRight);
    GateToolButton(BtnPr, m_setup.printRight);
    m_mode->reset();
    RunAction([this] { refreshList(); });
}

void ToolListScreen::refreshList()
{
    // Errors pass through to the caller, so a derived class should call this inside RunAction as
    // FormShow does. listLoaded is not reached when the query throws.
    RefreshQuery(m_grid, ServiceLists::toolBook(m_setup.book));
    listLoaded();
}

bool ToolListScreen::hasRows() const { return m_grid->hasRows(); }

qint64 ToolListScreen::currentId() const
{
    // 0 stands for no current row, so callers must test for it before using the id.
    return m_grid->currentRow() < 0 ? 0 : m_grid->value(QStringLiteral("id")).toLongLong();
}

void ToolListScreen::Btn_cxClick()
{
    // The boxes are read once, before the query; the filter is applied within the screen's own
    // book.
    const ServiceLists::ToolFilter f{mc->text(), bh->text(), m_mode->isExact()};
    RunAction([&] {
        m_grid->open(ServiceLists::tools(m_setup.book, f));
        listLoaded();
    });
}

// Clears the inputs without running a query here; the next search uses the emptied boxes.
void ToolListScreen::Btn_qcClick() { ClearFormInputs(this); }

void ToolListScreen::RzToolButton1Click()
{
    if (!hasRows())
        return;
    TForm_gjgl_gjjy_ghls history(this);
    // The history is loaded before the dialog opens, so a failed query leaves the user on this
    // list. It is looked up by the tool's name, not by its id.
    if (!RunAction([&] { history.showReturnsOf(m_grid->text(QStringLiteral("mc"))); }))
        return;
    Seams::execModal(&history);
}

void ToolListScreen::BtnXlsClick()
{
    // The method is public and can be called without a click, so the right is tested again through
    // the button's state.
    if (BtnXls->isEnabled())
        ExportGridToFile(m_grid);
}

void ToolListScreen::BtnPrClick()
{
    if (!BtnPr->isEnabled() || !hasRows())
        return;
    // The rows of the list as it was last read, with the user's filter.
    RunAction([this] { PrintShownList(m_grid, m_setup.reportTemplate); });
}
