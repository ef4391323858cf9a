/*
 * Keeps the register of fixed assets on screen and opens the dialogs that change it. FormShow
 * gates the buttons and loads the grid through refresh(); adding and changing share
 * TForm_zwgl_zcadd, while a disposal uses TForm_zwgl_zcjs. Each dialog reports back through its
 * saved signal, on which the grid is brought up to date while the dialog may still be open.
 * Deleting needs no dialog of its own and reloads the grid directly.
 */
#include "accounts/TForm_zwgl_gdzc_zclb.h"
#include "toolkit/ButtonRoute.h"

#include "accounts/FixedAssetOps.h"
#include "accounts/TForm_zwgl_zcadd.h"
#include "accounts/TForm_zwgl_zcjs.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "toolkit/Export.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/GridPrinter.h"
#include "toolkit/ListGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
const QString kSum = QStringLiteral("￥,0.00;-￥,0.00");
} // namespace

TForm_zwgl_gdzc_zclb::TForm_zwgl_gdzc_zclb(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_zwgl_gdzc_zclb"));
    setWindowTitle(QStringLiteral("资产列表"));
    BtnNew = MakeButton(this, QStringLiteral("BtnNew"), QStringLiteral("新增"));
    BtnEdit = MakeButton(this, QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDelete = MakeButton(this, QStringLiteral("BtnDelete"), QStringLiteral("删除"));
    Btn_Js = MakeButton(this, QStringLiteral("Btn_Js"), QStringLiteral("资产减少"));
    BtnPrint = MakeButton(this, QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    BtnXls = MakeButton(this, QStringLiteral("BtnXls"), QStringLiteral("导出"));
    BtnExit = MakeButton(this, QStringLiteral("BtnExit"), QStringLiteral("关闭"));

    GridEh_zclb = new ListGrid(QStringLiteral("GridEh_zclb"), this);
    // Only the purchase amount is summed in the footer; the first column counts the rows. The id
    // used by the edit, delete and disposal buttons is not a column here but is still read from
    // the current row by name.
    GridEh_zclb->setColumns({
        GridColumn::text(QStringLiteral("rzrq"), QStringLiteral("入帐日期"), 90).footer(GridFooter::count(QStringLiteral("记录数(%1)"))),
        GridColumn::text(QStringLiteral("zcbh"), QStringLiteral("资产编号"), 80),
        GridColumn::text(QStringLiteral("zcmc"), QStringLiteral("资产名称"), 120),
        GridColumn::text(QStringLiteral("ggxh"), QStringLiteral("规格型号"), 90),
        GridColumn::number(QStringLiteral("gjje"), QStringLiteral("购进金额"), QStringLiteral("0.00"), 90).footer(GridFooter::sum(kSum)),
        GridColumn::text(QStringLiteral("ssbm"), QStringLiteral("所属部门"), 80),
        GridColumn::text(QStringLiteral("dqzk"), QStringLiteral("使用状况"), 70),
        GridColumn::text(QStringLiteral("cfwz"), QStringLiteral("存放位置"), 90),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 150),
    });

    auto *toolbar = new QHBoxLayout;
    for (QPushButton *b : {BtnNew, BtnEdit, BtnDelete, Btn_Js, BtnPrint, BtnXls, BtnExit})
        toolbar->addWidget(b);
    toolbar->addStretch();
    auto *l = new QVBoxLayout(this);
    l->addLayout(toolbar);
    l->addWidget(GridEh_zclb, 1);
    resize(900, 560);

    connect(BtnNew, &QPushButton::clicked, this, [this] { BtnNewClick(); });
    connect(BtnEdit, &QPushButton::clicked, this, [this] { BtnEditClick(); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
    connect(Btn_Js, &QPushButton::clicked, this, [this] { Btn_JsClick(); });
    connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
    connect(BtnXls, &QPushButton::clicked, this, [this] { BtnXlsClick(); });
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    // A double click or Enter changes the asset for those who may change it.
    RouteToButton(GridEh_zclb, BtnEdit);
}

void TForm_zwgl_gdzc_zclb::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The setup belongs to the first showing. Show events from the window system, such as
    // restoring a minimised window, must not query the register again.
    if (!e->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_zwgl_gdzc_zclb::FormShow()
{
    GateToolButton(BtnNew, QStringLiteral("qx236"));
    GateToolButton(BtnEdit, QStringLiteral("qx237"));
    GateToolButton(BtnDelete, QStringLiteral("qx238"));
    GateToolButton(Btn_Js, QStringLiteral("qx239"));
    GateToolButton(BtnPrint, QStringLiteral("qx240"));
    GateToolButton(BtnXls, QStringLiteral("qx241"));
    // Comes after the gating, so a failed query still leaves the buttons matching the user's
    // rights.
    refresh();
}

bool TForm_zwgl_gdzc_zclb::hasRows() const { return GridEh_zclb->hasRows(); }

// Runs the asset query anew, for the first showing and after a save in the add or change dialog.
// It has its own RunAction because it is also called from a signal handler, and Qt does not
// support exceptions leaving a slot.
void TForm_zwgl_gdzc_zclb::refresh()
{
    RunAction([this] { RefreshQuery(GridEh_zclb, FixedAssetOps::assets()); });
}

void TForm_zwgl_gdzc_zclb::BtnNewClick()
{
    // The dialog lives on the stack and has this window as parent. It is destroyed on leaving the
    // method, which also takes it off the parent's child list, so the parent does not delete it
    // again.
    TForm_zwgl_zcadd dlg(this);
    // Id 0 stands for a new asset. If the preparation fails, the dialog is not shown at all.
    if (!RunAction([&] { dlg.setAsset(0); }))
        return;
    // The lambda captures this window, not the dialog, and the connection ends when the dialog is
    // destroyed.
    connect(&dlg, &TForm_zwgl_zcadd::saved, this, [this] { refresh(); });
    Seams::execModal(&dlg);
}

void TForm_zwgl_gdzc_zclb::BtnEditClick()
{
    // The row test comes before the dialog is built, so a refused click costs nothing and no id is
    // read from a missing row.
    if (!RequireChosenRow(hasRows() && GridEh_zclb->currentRow() >= 0, RowAction::Edit))
        return;
    TForm_zwgl_zcadd dlg(this);
    // Reading the asset may fail, and then the method returns instead of showing boxes that do not
    // hold the stored values.
    if (!RunAction([&] { dlg.setAsset(GridEh_zclb->value(QStringLiteral("id")).toLongLong()); }))
        return;
    connect(&dlg, &TForm_zwgl_zcadd::saved, this, [this] { refresh(); });
    Seams::execModal(&dlg);
}

void TForm_zwgl_gdzc_zclb::BtnDeleteClick()
{
    if (!RequireChosenRow(hasRows() && GridEh_zclb->currentRow() >= 0, RowAction::Delete))
        return;
    // The id is fixed before the question appears; the deletion uses this value and does not look
    // at the grid again.
    const qint64 id = GridEh_zclb->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("1"), QString(), QStringLiteral("2")))
        return;
    RunAction([&] {
        // If this throws, the reload below is not reached and the grid goes on showing the asset.
        FixedAssetOps::remove(id);
        GridEh_zclb->reload();
    });
}

void TForm_zwgl_gdzc_zclb::Btn_JsClick()
{
    if (!hasRows())
        return;
    TForm_zwgl_zcjs dlg(this);
    // The id, number, name and specification come from the grid row itself, so what the dialog is
    // given is what the user sees in the list.
    dlg.setAsset(GridEh_zclb->value(QStringLiteral("id")).toLongLong(), GridEh_zclb->text(QStringLiteral("zcbh")),
                 GridEh_zclb->text(QStringLiteral("zcmc")), GridEh_zclb->text(QStringLiteral("ggxh")));
    // The slot runs while the modal dialog is open, so the reload is wrapped on its own to keep a
    // database error from leaving the slot.
    connect(&dlg, &TForm_zwgl_zcjs::saved, this, [this] { RunAction([this] { GridEh_zclb->reload(); }); });
    Seams::execModal(&dlg);
}

void TForm_zwgl_gdzc_zclb::BtnPrintClick()
{
    // An empty register is not printed; the click then does nothing.
    if (hasRows())
        PrintGrid(GridEh_zclb, QStringLiteral("资产列表"));
}

void TForm_zwgl_gdzc_zclb::BtnXlsClick() { ExportGridToFile(GridEh_zclb); }
