/*
 * Shows the beauty items in a grid, with searching, adding, changing and deleting around it.
 * FormShow opens the unfiltered list and Btn_cxClick replaces it with a filtered one. Adding and
 * changing share openDialog, where id 0 stands for a new item; the dialog's saved signal leads to
 * refresh, which renews both the grid and the name picker. Deleting works on the current row and
 * reloads the grid directly.
 */
#include "services/TForm_xcmr_mrxmdy.h"

#include "services/ServiceLists.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "services/MemberCardOps.h"
#include "services/TForm_xcmr_mrxmdy_add.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListSource.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/SearchClause.h"
#include "toolkit/TForm_search_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_xcmr_mrxmdy::TForm_xcmr_mrxmdy(QWidget *parent) : ServiceDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_mrxmdy"));
    setWindowTitle(QStringLiteral("美容项目定义"));
    xmmc = MakeLineEdit(this, QStringLiteral("xmmc"));
    xmbm = MakeLineEdit(this, QStringLiteral("xmbm"));
    m_mode = new MatchModeFilter(this);
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("新增[&N]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("修改[&E]"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("删除[&D]"));
    GridEh_wxxm = new ListGrid(QStringLiteral("GridEh_wxxm"), this);
    GridEh_wxxm->setColumns({
        GridColumn::text(QStringLiteral("xmbm"), QStringLiteral("项目编码"), 100),
        GridColumn::text(QStringLiteral("xmmc"), QStringLiteral("项目名称"), 180),
        GridColumn::text(QStringLiteral("cxfl"), QStringLiteral("车型分类"), 100).unsortable(),
        GridColumn::number(QStringLiteral("je"), QStringLiteral("金额"), QStringLiteral("0.00"), 90),
    });
    m_pick = new TForm_search_grid(this);
    // The picker draws on the names in table XCMR005, so it has to be refreshed when an item is
    // saved.
    m_pick->attach(xmmc, PickSource{QStringLiteral("XCMR005"), QStringLiteral("xmmc")});

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("项目名称:"), this));
    filters->addWidget(xmmc);
    filters->addWidget(new QLabel(QStringLiteral("项目编码:"), this));
    filters->addWidget(xmbm);
    filters->addWidget(m_mode);
    for (QPushButton *b : {Btn_cx, Btn_1, Btn_2, Btn_3})
        filters->addWidget(b);
    auto *l = new QVBoxLayout(this);
    l->addLayout(filters);
    l->addWidget(GridEh_wxxm, 1);
    resize(820, 520);
    KeyNavigator::install(this, Btn_cx);

    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(Btn_1, &QPushButton::clicked, this, [this] { Btn_1Click(); });
    connect(Btn_2, &QPushButton::clicked, this, [this] { Btn_2Click(); });
    connect(Btn_3, &QPushButton::clicked, this, [this] { Btn_3Click(); });
    connect(GridEh_wxxm, &ListGrid::rowActivated, this, [this] { Btn_2Click(); });
}

void TForm_xcmr_mrxmdy::FormShow()
{
    // The empty filter ignores the search boxes, so the result does not depend on the mode being
    // reset after it.
    RunAction([this] { GridEh_wxxm->open(ServiceLists::beautyItems({})); });
    m_mode->reset();
}

bool TForm_xcmr_mrxmdy::hasRows() const { return GridEh_wxxm->hasRows(); }

void TForm_xcmr_mrxmdy::Btn_cxClick()
{
    const ServiceLists::BeautyItemFilter f{xmmc->text(), xmbm->text(), m_mode->isExact()};
    RunAction([&] { GridEh_wxxm->open(ServiceLists::beautyItems(f)); });
}

void TForm_xcmr_mrxmdy::refresh()
{
    RunAction([this] {
        // An empty grid has no row to return to, so the full list opens instead and a newly saved
        // item can show even if the last search found nothing.
        if (hasRows())
            GridEh_wxxm->reload();
        else
            GridEh_wxxm->open(ServiceLists::beautyItems({}));
    });
    m_pick->refresh();
}

void TForm_xcmr_mrxmdy::openDialog(qint64 id)
{
    TForm_xcmr_mrxmdy_add dlg(this);
    // Loading can raise a DbError, in which case the dialog is not shown.
    if (!RunAction([&] { dlg.setItem(id); }))
        return;
    // For a new item the dialog can stay open over several saves, and each one refreshes the list
    // behind it.
    connect(&dlg, &TForm_xcmr_mrxmdy_add::saved, this, [this] { refresh(); });
    Seams::execModal(&dlg);
}

void TForm_xcmr_mrxmdy::Btn_1Click() { openDialog(0); }

void TForm_xcmr_mrxmdy::Btn_2Click()
{
    if (hasRows())
        openDialog(GridEh_wxxm->value(QStringLiteral("id")).toLongLong());
}

void TForm_xcmr_mrxmdy::Btn_3Click()
{
    if (!hasRows())
        return;
    // Reading the id before the question fixes which item is deleted.
    const qint64 id = GridEh_wxxm->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("1"), QString(), QStringLiteral("2")))
        return;
    RunAction([&] {
        // If the removal throws, the reload is skipped and the row stays on screen.
        MemberCardOps::removeItem(id);
        GridEh_wxxm->reload();
    });
}
