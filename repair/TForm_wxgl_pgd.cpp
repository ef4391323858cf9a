/*
 * Runs the dispatch step on top of RepairStationScreen: the station holds the current order, and
 * this screen adds that order's labour grid, a row count and the tools. A change of order arrives
 * through the orderChanged signal and reopens the grid, while edits to the lines come back through
 * repairLinesChanged and only reload it. The tools take the order and the shown head state from
 * the station and pass them to the operation classes. Starting work is the step that ends with the
 * station's own afterLeave, since the order then no longer belongs to this list.
 */
#include "repair/TForm_wxgl_pgd.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "repair/QuickOrderPrint.h"
#include "repair/RepairLineActions.h"
#include "repair/RepairLineOps.h"
#include "repair/RepairOrderReads.h"
#include "repair/RepairStation.h"
#include "repair/StagedOrderOps.h"
#include "repair/TForm_wxgl_pgd_pg.h"
#include "toolkit/ButtonRoute.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"
#include "toolkit/WindowPlacement.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace RepairOrder;

namespace {

// Built on the first call and kept for the life of the program, so the reference given to the base
// class stays valid. The button names in rights and historyButton have to match the names passed
// to addTools in the constructor; renaming a tool means changing both places.
const RepairStationFamily &dispatchFamily()
{
    static const RepairStationFamily family{
        .objectName = "TForm_wxgl_pgd",
        .windowTitle = "派工单",
        .state = kReceived,
        .opener = RepairOpener::Dispatch,
        .fields = RepairStation::workshopFields(),
        .rights = {{"Btn_2", {QStringLiteral("qx805")}}, {"Btn_3", {QStringLiteral("qx806")}}, {"Btn_0", {QStringLiteral("qx807")}}},
        .historyButton = "Btn_2",
    };
    return family;
}

} // namespace

TForm_wxgl_pgd::TForm_wxgl_pgd(QWidget *parent) : RepairStationScreen(dispatchFamily(), parent)
{
    GridEh_wxxm = new ListGrid(QStringLiteral("GridEh_wxxm"), this);
    GridEh_wxxm->setColumns(
        {GridColumn::tick("xz_dy", "选择"), GridColumn::text("xz_bs", "", 20), GridColumn::text("xmmc", "项目名称", 140),
         GridColumn::text("xmbh", "项目编号"), GridColumn::text("gz", "工种"), GridColumn::number("bzgs", "标准工时"),
         GridColumn::number("bzdj", "标准单价"), GridColumn::number("bzje", "标准金额"), GridColumn::text("zxr", "主修人"),
         GridColumn::number("kddj", "开单单价"), GridColumn::number("kdje", "开单金额"), GridColumn::number("nbgs", "内部工时"),
         GridColumn::number("nbdj", "内部单价"), GridColumn::number("nbje", "内部金额"), GridColumn::text("wxbz", "维修班组"),
         GridColumn::number("tcbl", "提成率"), GridColumn::text("splb", "索赔类别"), GridColumn::text("xmjd", "进度").hidden()});
    // The grid and its count label are created before the tools and the signal connection, because
    // the handlers reached from those use both without a null check.
    root()->addWidget(GridEh_wxxm, 1);
    L_pg = new QLabel(QStringLiteral("记录数: 0 条"), this);
    L_pg->setObjectName(QStringLiteral("L_pg"));
    root()->addWidget(L_pg);

    addTools<TForm_wxgl_pgd>(this, {
        {"Btn_0", "施工[F1]", "F1", &TForm_wxgl_pgd::startWork},
        {"Btn_2", "维修历史", nullptr, &TForm_wxgl_pgd::history},
        {"Btn_3", "打印派工单", "F9", &TForm_wxgl_pgd::printSheet},
        {"Btn_5", "增加项目", "F2", &TForm_wxgl_pgd::addLabour},
        {"Btn_6", "修改项目", "F3", &TForm_wxgl_pgd::editLabour},
        {"Btn_7", "删除项目", "F4", &TForm_wxgl_pgd::deleteLabour},
        {"Btn_8", "派工", nullptr, &TForm_wxgl_pgd::dispatch},
        {"RzBitBtn1", "返回接车", nullptr, &TForm_wxgl_pgd::backToReception},
    });
    // The button is looked up by its object name, so this has to come after addTools has created
    // Btn_6.
    RouteToButton(GridEh_wxxm, findChild<QPushButton *>(QStringLiteral("Btn_6")));
    GridEh_wxxm->installEventFilter(m_station); // Ctrl+Delete does nothing here either
    connect(m_station, &RepairStation::orderChanged, this, &TForm_wxgl_pgd::showLabour);
}

// Both arguments are ignored: whatever table changed, the labour grid is reloaded if open. The
// count is set outside RunAction, so the label is brought into line with the grid whether or not
// the reload succeeded.
void TForm_wxgl_pgd::repairLinesChanged(RepairLineTable, const QString &)
{
    RunAction([this] {
        if (GridEh_wxxm->isOpen())
            GridEh_wxxm->reload();
    });
    L_pg->setText(QStringLiteral("记录数: %1 条").arg(GridEh_wxxm->isOpen() ? GridEh_wxxm->rowCount() : 0));
}

// Opens the grid anew instead of reloading it, since the source is tied to one order key. Without
// an order the grid is closed, and the other methods take a closed grid as having no line to act
// on.
void TForm_wxgl_pgd::showLabour()
{
    if (!m_station->hasOrder()) {
        GridEh_wxxm->close();
        L_pg->setText(QStringLiteral("记录数: 0 条"));
        return;
    }
    RunAction([this] {
        GridEh_wxxm->open(RepairOrderReads::lines(m_station->order(), RepairLineTable::Labour, false));
    });
    L_pg->setText(QStringLiteral("记录数: %1 条").arg(GridEh_wxxm->isOpen() ? GridEh_wxxm->rowCount() : 0));
}

void TForm_wxgl_pgd::afterLeave()
{
    RunAction([this] { m_station->afterLeave(); });
}

void TForm_wxgl_pgd::startWork()
{
    const QString number = m_station->number();
    const Seams::Answer a = Seams::askYesNoCancel(
        {LoginContext().MessageCaption, QStringLiteral("您确定要将业务单号为 [") + number
                                            + QStringLiteral("] 的派工单据做施工处理吗?\n\n\n是－施工并打印  否－施工不打印  取消－不施工"),
         Seams::MessageIcon::Question});
    // Past this test an order is certain to be current, which the calls to m_station->order()
    // below rely on. Yes and No both start the work; they differ only in printing.
    if (a == Seams::Answer::Cancel || !m_station->hasOrder())
        return;
    const bool print = a == Seams::Answer::Yes;
    // The sheet is printed for the stored ticks, so those set in the grid are written first, while
    // the order and its lines are still the current ones.
    if (print)
        RunAction([this] { storeTicks(); });
    // The key and the head texts are copied before the state changes, so the printing further down
    // does not depend on what the station shows after the start. jcrq joins the date and the time
    // fields with one space.
    const OrderKey key = m_station->order();
    RepairHead h;
    h.jcrq = m_station->field(QStringLiteral("jcrq")) + QStringLiteral(" ") + m_station->field(QStringLiteral("jcsj"));
    h.cphm = m_station->field(QStringLiteral("cphm")), h.khmc = m_station->field(QStringLiteral("khmc"));
    h.cx = m_station->field(QStringLiteral("cx")), h.sgdh = m_station->field(QStringLiteral("sgdh"));
    h.jcr = m_station->field(QStringLiteral("jcr"));
    const bool done = RunAction([&] { StagedOrderOps::startWork(key); });
    // Printing waits for a successful start, so no sheet goes out for an order that was refused.
    // It has its own RunAction because the start already stands by then, and a printing failure
    // must not keep afterLeave from running.
    if (done && print)
        RunAction([&] { QuickOrderPrint::output(QuickOrderPrint::dispatch(key, h)); });
    afterLeave();
}

void TForm_wxgl_pgd::storeTicks() { RepairLineActions::storeTicks(m_station->order(), GridEh_wxxm, QStringLiteral("WXGL002")); }

void TForm_wxgl_pgd::printSheet()
{
    if (!GridEh_wxxm->isOpen() || GridEh_wxxm->isEmpty())
        return;
    // Storing and printing share one RunAction, so a failure to store the ticks also stops the
    // sheet. The order's state is left alone here, unlike in startWork.
    RunAction([this] {
        storeTicks();
        RepairHead h;
        h.jcrq = m_station->field(QStringLiteral("jcrq")) + QStringLiteral(" ") + m_station->field(QStringLiteral("jcsj"));
        h.cphm = m_station->field(QStringLiteral("cphm")), h.khmc = m_station->field(QStringLiteral("khmc"));
        h.cx = m_station->field(QStringLiteral("cx")), h.sgdh = m_station->field(QStringLiteral("sgdh"));
        h.jcr = m_station->field(QStringLiteral("jcr"));
        QuickOrderPrint::output(QuickOrderPrint::dispatch(m_station->order(), h));
    });
}

void TForm_wxgl_pgd::addLabour()
{
    if (!m_station->hasOrder())
        return;
    RepairLineActions::addLabour(this, this, m_station->field(QStringLiteral("cxfl")));
}

void TForm_wxgl_pgd::editLabour() { RepairLineActions::editLabour(this, this, GridEh_wxxm); }

void TForm_wxgl_pgd::deleteLabour()
{
    if (!GridEh_wxxm->isOpen() || GridEh_wxxm->isEmpty())
        return;
    if (!ShowMessageBox(QStringLiteral("您确定要删除此条维修项目吗?"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    // The line is named by the id of the grid's current row, and the head state goes along with it
    // so that the operation can compare it with the stored order.
    RunAction([this] { RepairLineOps::deleteLabourLine(m_station->order(), repairHeadState(), GridEh_wxxm->value(QStringLiteral("id")).toLongLong()); });
    // Runs after a failed delete too, so the grid then shows the lines as they are stored now.
    repairLinesChanged(RepairLineTable::Labour, kReceived);
}

void TForm_wxgl_pgd::dispatch()
{
    if (!GridEh_wxxm->isOpen() || GridEh_wxxm->isEmpty())
        return;
    TForm_wxgl_pgd_pg dlg(this);
    // The dialog receives the grid itself, not a copy: its previous and next buttons move the
    // current row here, and it reloads this grid after assigning. That is why nothing is refreshed
    // once it closes.
    dlg.setOpener(QStringLiteral("PGD"), m_station->order(), repairHeadState(), GridEh_wxxm);
    PlaceBeside(&dlg, m_station->findChild<QLineEdit *>(QStringLiteral("cphm")), QPoint(236, 174));
    Seams::execModal(&dlg);
}
