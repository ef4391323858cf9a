/*
 * Runs the line dialogs modally and deletes lines for the order screen. A dialog gets its order
 * first, then the line or vehicle class it works on, and only then its modal loop. The editors and
 * the deletion work on the grid's current row and do nothing when the grid is closed or has no
 * rows. Of these functions only the deletion calls repairLinesChanged itself.
 */
#include "repair/RepairLineActions.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "repair/QuickOrderPrint.h"
#include "repair/RepairLineOps.h"
#include "repair/TForm_wxgl_fjfy_add.h"
#include "repair/TForm_wxgl_lld_jj.h"
#include "repair/TForm_wxgl_wxll_add.h"
#include "repair/TForm_wxgl_wxll_edit.h"
#include "repair/TForm_wxgl_wxxm_add.h"
#include "repair/TForm_wxgl_wxxm_edit.h"
#include "toolkit/ListGrid.h"

namespace {

// An add dialog of `order`, shown modally.
template <class Dialog>
void addWith(QWidget *parent, RepairOrderView *order, const std::function<void(Dialog &)> &prepare = {})
{
    Dialog dlg(parent);
    dlg.setOrder(order);
    // An add dialog without extra settings passes no function; calling an empty std::function
    // would throw, so it is tested first.
    if (prepare)
        prepare(dlg);
    Seams::execModal(&dlg);
}

} // namespace

void RepairLineActions::addLabour(QWidget *parent, RepairOrderView *order, const QString &vehicleClass)
{
    // The lambda captures by reference, which holds because addWith calls it before returning,
    // after setOrder and before the dialog is shown.
    addWith<TForm_wxgl_wxxm_add>(parent, order, [&](TForm_wxgl_wxxm_add &dlg) {
        if (SystemParameters().wxcxfl == QLatin1String("1"))
            dlg.setVehicleClass(vehicleClass);
    });
}

void RepairLineActions::addPart(QWidget *parent, RepairOrderView *order) { addWith<TForm_wxgl_wxll_add>(parent, order); }

void RepairLineActions::addUrgentPart(QWidget *parent, RepairOrderView *order) { addWith<TForm_wxgl_lld_jj>(parent, order); }

void RepairLineActions::addFee(QWidget *parent, RepairOrderView *order) { addWith<TForm_wxgl_fjfy_add>(parent, order); }

void RepairLineActions::editLabour(QWidget *parent, RepairOrderView *order, ListGrid *grid)
{
    if (!grid->isOpen() || grid->isEmpty())
        return;
    // The editor starts from the values the grid shows for the row; only the id ties them to the
    // stored line.
    LabourLineValues v;
    v.xmbh = grid->text(QStringLiteral("xmbh")), v.xmmc = grid->text(QStringLiteral("xmmc"));
    v.gz = grid->text(QStringLiteral("gz")), v.splb = grid->text(QStringLiteral("splb"));
    v.bzgs = grid->dec(QStringLiteral("bzgs")), v.bzdj = grid->dec(QStringLiteral("bzdj"));
    v.kddj = grid->dec(QStringLiteral("kddj")), v.nbgs = grid->dec(QStringLiteral("nbgs"));
    v.nbdj = grid->dec(QStringLiteral("nbdj"));
    TForm_wxgl_wxxm_edit dlg(parent);
    dlg.setOrder(order);
    dlg.setLine(grid->value(QStringLiteral("id")).toLongLong(), v);
    Seams::execModal(&dlg);
}

void RepairLineActions::editFee(QWidget *parent, RepairOrderView *order, ListGrid *grid)
{
    if (!grid->isOpen() || grid->isEmpty())
        return;
    // The same dialog class serves adding and editing a fee; the setLine call is what gives it an
    // existing line.
    TForm_wxgl_fjfy_add dlg(parent);
    dlg.setOrder(order);
    dlg.setLine(grid->value(QStringLiteral("id")).toLongLong(),
                FeeLineValues{grid->text(QStringLiteral("fymc")), grid->dec(QStringLiteral("je")), grid->text(QStringLiteral("splb"))});
    Seams::execModal(&dlg);
}

void RepairLineActions::editPart(QWidget *parent, RepairOrderView *order, ListGrid *grid)
{
    if (!grid->isOpen() || grid->isEmpty())
        return;
    TForm_wxgl_wxll_edit dlg(parent);
    dlg.setOrder(order);
    // Two things can keep the editor closed: the action fails, or it runs and setLine reports no
    // such line. Unlike the labour and fee editors, this one is handed only the id.
    bool found = false;
    if (!RunAction([&] { found = dlg.setLine(grid->value(QStringLiteral("id")).toLongLong()); }) || !found)
        return;
    Seams::execModal(&dlg);
}

void RepairLineActions::deleteLine(RepairOrderView *order, ListGrid *grid, RepairLineTable table)
{
    // The tests run left to right, so the question appears only when there is a row to delete.
    if (!grid->isOpen() || grid->isEmpty() || !ShowMessageBox(QStringLiteral("1"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    // The id, order key and head state are taken before the deletion, while the row is still
    // current.
    const qint64 id = grid->value(QStringLiteral("id")).toLongLong();
    const OrderKey key = order->repairOrder();
    const QString state = order->repairHeadState();
    RunAction([&] {
        switch (table) {
        case RepairLineTable::Labour: RepairLineOps::deleteLabourLine(key, state, id); break;
        case RepairLineTable::Parts: RepairLineOps::deletePartLine(key, state, id); break;
        case RepairLineTable::Fees: RepairLineOps::deleteFeeLine(key, state, id); break;
        }
    });
    // The head state is asked for again instead of reusing the copy from before the deletion.
    // RunAction's result is not tested, so this call does not depend on it.
    order->repairLinesChanged(table, order->repairHeadState());
}

void RepairLineActions::storeTicks(const OrderKey &key, ListGrid *grid, const QString &table)
{
    // Only the text "1" counts as ticked. Rows with ids 4, 5 and 6 and ticks "1", empty and "0"
    // give on = 4 and off = 5, 6; both lists are handed over, even when one is empty.
    QVariantList on, off;
    for (int r = 0; r < grid->rowCount(); ++r)
        (grid->listModel()->text(r, QStringLiteral("xz_dy")) == QLatin1String("1") ? on : off)
            << grid->listModel()->value(r, QStringLiteral("id"));
    QuickOrderPrint::storeTicks(key, table, on, off);
}
