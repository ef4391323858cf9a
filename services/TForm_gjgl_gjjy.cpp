/*
 * Shows the tools lent out now in the base class's grid and, in a second grid below, the earlier
 * returned lendings of the current row's tool. The lower grid follows the upper one on two paths,
 * a change of the current row and the listLoaded() hook, and both end in showReturnedOfCurrent().
 * The button handlers test their button and row first, do their database work inside RunAction and
 * then reload through refreshList().
 */
#include "services/TForm_gjgl_gjjy.h"

#include "services/ServiceLists.h"
#include "services/TForm_gjgl_gjjy_add.h"
#include "services/ToolOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/ListGrid.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

// The braces fill the base class's settings by position, with many plain strings in a row, so two
// swapped captions or qx codes would still compile.
TForm_gjgl_gjjy::TForm_gjgl_gjjy(QWidget *parent)
    : ToolListScreen({QStringLiteral("TForm_gjgl_gjjy"), QStringLiteral("工具借用"), QStringLiteral("GridEh_gjjy"),
                      ServiceLists::ToolBook::Lendings, QStringLiteral("借用"), QStringLiteral("归还"), QStringLiteral("qx864"),
                      QStringLiteral("qx865"), QStringLiteral("qx866"), QStringLiteral("qx868"), QStringLiteral("qx867"),
                      QStringLiteral("gjgl2.grf")},
                     parent)
{
    grid()->setColumns({
        GridColumn::rowNumber(),
        GridColumn::text(QStringLiteral("bh"), QStringLiteral("编号"), 80),
        GridColumn::text(QStringLiteral("mc"), QStringLiteral("名称"), 140),
        GridColumn::text(QStringLiteral("zt"), QStringLiteral("状态"), 50),
        GridColumn::text(QStringLiteral("rq"), QStringLiteral("借用日期"), 80),
        GridColumn::text(QStringLiteral("jbr"), QStringLiteral("经办人"), 70),
        GridColumn::text(QStringLiteral("jyr"), QStringLiteral("借用人"), 70),
        GridColumn::text(QStringLiteral("jyts"), QStringLiteral("借用天数"), 60),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 160),
    });
    GridEh_jcls = new ListGrid(QStringLiteral("GridEh_jcls"), this);
    GridEh_jcls->setColumns({
        GridColumn::text(QStringLiteral("bh"), QStringLiteral("编号"), 80),
        GridColumn::text(QStringLiteral("mc"), QStringLiteral("名称"), 140),
        GridColumn::text(QStringLiteral("rq"), QStringLiteral("借用日期"), 80),
        GridColumn::text(QStringLiteral("jyr"), QStringLiteral("借用人"), 70),
        GridColumn::text(QStringLiteral("jbr"), QStringLiteral("经办人"), 70),
        GridColumn::text(QStringLiteral("jyts"), QStringLiteral("借用天数"), 60),
        GridColumn::text(QStringLiteral("ghrq"), QStringLiteral("归还日期"), 80),
        GridColumn::text(QStringLiteral("ghjbr"), QStringLiteral("归还经办人"), 80),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 160),
    });
    body()->addWidget(GridEh_jcls, 1);
    // RunAction is needed because the history query can raise DbError, and an exception must not
    // leave a Qt slot.
    connect(grid(), &ListGrid::currentRowChanged, this, [this] { RunAction([this] { showReturnedOfCurrent(); }); });
}

// Nothing is caught here: an error of the history query goes on to whoever loaded the list. The
// handlers below call refreshList() inside RunAction for that reason.
void TForm_gjgl_gjjy::listLoaded() { showReturnedOfCurrent(); }

// The earlier, returned lendings of the current lending's tool (same code
// and name); closed while no lending is current.
void TForm_gjgl_gjjy::showReturnedOfCurrent()
{
    if (!hasRows() || grid()->currentRow() < 0) {
        GridEh_jcls->close();
        return;
    }
    GridEh_jcls->open(ServiceLists::returnedLendings(grid()->text(QStringLiteral("bh")), grid()->text(QStringLiteral("mc"))));
}

void TForm_gjgl_gjjy::BtnNewClick()
{
    if (!BtnNew->isEnabled())
        return;
    // A failed prepare() returns before the dialog is shown. lent() is emitted before the dialog
    // accepts, so the list is already reloaded when execModal comes back.
    TForm_gjgl_gjjy_add dlg(this);
    if (!RunAction([&] { dlg.prepare(); }))
        return;
    connect(&dlg, &TForm_gjgl_gjjy_add::lent, this, [this] { RunAction([this] { refreshList(); }); });
    Seams::execModal(&dlg);
}

void TForm_gjgl_gjjy::BtnEditClick()
{
    if (!BtnEdit->isEnabled() || !hasRows() || currentId() == 0)
        return;
    const qint64 id = currentId();
    RunAction([&] {
        ToolOps::returnLending(id);
        refreshList();
        // No lending is current after a return, so a second click (or a
        // double click on the button) cannot return the next one unasked.
        grid()->selectionModel()->clear();
        // The current row is gone now, so this closes the lower grid instead of leaving the
        // returned tool's history on show.
        showReturnedOfCurrent();
    });
}

void TForm_gjgl_gjjy::BtnDelClick()
{
    if (!BtnDel->isEnabled() || !hasRows() || currentId() == 0)
        return;
    // Taken before the question, since the message box runs its own event loop and the deletion
    // must hit the lending the user was asked about.
    const qint64 id = currentId();
    if (!ShowMessageBox(QStringLiteral("1"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    RunAction([&] {
        // False means there was nothing left to remove, for example because another workstation
        // returned the lending first. The list is reloaded in both cases, so a stale row goes
        // away.
        if (!ToolOps::removeLending(id))
            ShowMessageBox(QStringLiteral("该借用记录己归还或己删除!"));
        refreshList();
    });
}
