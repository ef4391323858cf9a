/*
 * Shows the recorded asset disposals in a grid and lets a user with the right delete or export
 * them. FormShow runs once, on the first showing, and fills the grid through FixedAssetOps; a
 * deletion then only reloads the same grid. There are no filters, so the list opens at once.
 */
#include "accounts/TForm_zwgl_gdzc_zcjscx.h"

#include "accounts/FixedAssetOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "toolkit/Export.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_zwgl_gdzc_zcjscx::TForm_zwgl_gdzc_zcjscx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_zwgl_gdzc_zcjscx"));
    setWindowTitle(QStringLiteral("资产减少查询"));
    BtnDelete = MakeButton(this, QStringLiteral("BtnDelete"), QStringLiteral("删除"));
    BtnXls = MakeButton(this, QStringLiteral("BtnXls"), QStringLiteral("导出"));
    BtnExit = MakeButton(this, QStringLiteral("BtnExit"), QStringLiteral("关闭"));
    GridEh_zcjs = new ListGrid(QStringLiteral("GridEh_zcjs"), this);
    // The number column takes a sum in its footer and the first column a count, so the footer
    // totals the rows on show.
    GridEh_zcjs->setColumns({
        GridColumn::text(QStringLiteral("zcbh"), QStringLiteral("资产编号"), 90).footer(GridFooter::count(QStringLiteral("记录数(%1)"))),
        GridColumn::text(QStringLiteral("zcmc"), QStringLiteral("资产名称"), 120),
        GridColumn::text(QStringLiteral("ggxh"), QStringLiteral("规格型号"), 90),
        GridColumn::text(QStringLiteral("jsrq"), QStringLiteral("减少日期"), 90),
        GridColumn::text(QStringLiteral("jsfs"), QStringLiteral("减少方式"), 70),
        GridColumn::number(QStringLiteral("sdje"), QStringLiteral("所得金额"), QStringLiteral("0.00"), 90)
            .footer(GridFooter::sum(QStringLiteral("￥,0.00;-￥,0.00"))),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 150),
    });
    auto *toolbar = new QHBoxLayout;
    for (QPushButton *b : {BtnDelete, BtnXls, BtnExit})
        toolbar->addWidget(b);
    toolbar->addStretch();
    auto *l = new QVBoxLayout(this);
    l->addLayout(toolbar);
    l->addWidget(GridEh_zcjs, 1);
    resize(820, 520);
    connect(BtnDelete, &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
    connect(BtnXls, &QPushButton::clicked, this, [this] { BtnXlsClick(); });
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_zwgl_gdzc_zcjscx::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Without this test, restoring a minimised window or showing the dialog again would run the
    // whole setup and query a second time.
    if (!e->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_zwgl_gdzc_zcjscx::FormShow()
{
    // The buttons are gated before the query, so they are set correctly even when the list cannot
    // be loaded.
    GateToolButton(BtnDelete, QStringLiteral("qx243"));
    GateToolButton(BtnXls, QStringLiteral("qx244"));
    RunAction([this] { RefreshQuery(GridEh_zcjs, FixedAssetOps::disposals()); });
}

void TForm_zwgl_gdzc_zcjscx::BtnDeleteClick()
{
    // With an empty grid, or rows but no current one, there is no id to delete, and the method
    // ends here.
    if (!RequireChosenRow(GridEh_zcjs->hasRows() && GridEh_zcjs->currentRow() >= 0, RowAction::Delete))
        return;
    // Read before the question, so the confirmed deletion concerns the row chosen at the click.
    const qint64 id = GridEh_zcjs->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("1"), QString(), QStringLiteral("2")))
        return;
    RunAction([&] {
        // Removal and reload share one RunAction: if the removal throws, the reload is skipped and
        // the row stays visible.
        FixedAssetOps::removeDisposal(id);
        GridEh_zcjs->reload();
    });
}

void TForm_zwgl_gdzc_zcjscx::BtnXlsClick() { ExportGridToFile(GridEh_zcjs); }
