/*
 * Lists the tools and starts adding, editing and deleting them on top of ToolListScreen, which
 * receives its names and settings from the constructor. Adding and editing share openDialog, where
 * id 0 means a new tool; deletion goes straight to ToolOps. A change is followed by refreshList
 * instead of patching the grid in place.
 */
#include "services/TForm_gjgl_gjdj.h"

#include "services/TForm_gjgl_gjdj_add.h"
#include "services/ToolOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/ListGrid.h"

#include <QPushButton>

// The settings are matched by position, and the right codes do not run in numeric order (qx862
// comes before qx861), so sorting them would change what each one applies to.
TForm_gjgl_gjdj::TForm_gjgl_gjdj(QWidget *parent)
    : ToolListScreen({QStringLiteral("TForm_gjgl_gjdj"), QStringLiteral("工具登记"), QStringLiteral("GridEh_gjdj"),
                      ServiceLists::ToolBook::Register, QStringLiteral("新增"), QStringLiteral("修改"), QStringLiteral("qx858"),
                      QStringLiteral("qx859"), QStringLiteral("qx860"), QStringLiteral("qx862"), QStringLiteral("qx861"),
                      QStringLiteral("gjgl1.grf")},
                     parent)
{
    grid()->setColumns({
        GridColumn::rowNumber(),
        GridColumn::text(QStringLiteral("bh"), QStringLiteral("编号"), 80).footer(GridFooter::count()),
        GridColumn::text(QStringLiteral("mc"), QStringLiteral("名称"), 140),
        GridColumn::text(QStringLiteral("zt"), QStringLiteral("状态"), 50),
        GridColumn::text(QStringLiteral("zjjyr"), QStringLiteral("最近借用人"), 80),
        GridColumn::text(QStringLiteral("zjjyrq"), QStringLiteral("最近借用日期"), 90),
        GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("0.00"), 60)
            .footer(GridFooter::sum(QStringLiteral("0.00"))),
        GridColumn::number(QStringLiteral("jz"), QStringLiteral("总价值"), QStringLiteral("0.00"), 80)
            .footer(GridFooter::sum(QStringLiteral("0.00"))),
        GridColumn::text(QStringLiteral("gzrq"), QStringLiteral("购置日期"), 80),
        GridColumn::text(QStringLiteral("bxq"), QStringLiteral("保修期"), 50),
        GridColumn::text(QStringLiteral("ghs"), QStringLiteral("供货商"), 100),
        GridColumn::text(QStringLiteral("bgy"), QStringLiteral("保管员"), 60),
        GridColumn::text(QStringLiteral("zjjc"), QStringLiteral("最近检测"), 80),
        GridColumn::text(QStringLiteral("jczq"), QStringLiteral("检测周期"), 60),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 140),
    });
}

void TForm_gjgl_gjdj::openDialog(qint64 id)
{
    TForm_gjgl_gjdj_add dlg(this);
    // An error here, such as a tool deleted meanwhile, ends the method before the dialog appears.
    if (!RunAction([&] { dlg.setToolId(id); }))
        return;
    // Connected before the modal run, and able to fire several times: the dialog stays open after
    // a new tool, so each save refreshes the list.
    connect(&dlg, &TForm_gjgl_gjdj_add::saved, this, [this] { RunAction([this] { refreshList(); }); });
    Seams::execModal(&dlg);
}

void TForm_gjgl_gjdj::BtnNewClick()
{
    if (BtnNew->isEnabled())
        openDialog(0);
}

void TForm_gjgl_gjdj::BtnEditClick()
{
    if (!BtnEdit->isEnabled() || !hasRows() || currentId() == 0)
        return;
    // The tool current now, by its key: the list may move while the dialog is open.
    openDialog(currentId());
}

void TForm_gjgl_gjdj::BtnDelClick()
{
    if (!BtnDel->isEnabled() || !hasRows() || currentId() == 0)
        return;
    const qint64 id = currentId();
    if (!ShowMessageBox(QStringLiteral("1"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    // The refresh is reached only if removeTool raises nothing.
    RunAction([&] {
        ToolOps::removeTool(id);
        refreshList();
    });
}
