/*
 * Runs the screen where parts are issued to the orders in work, on top of RepairStationScreen.
 * m_station holds the current order; its orderChanged signal leads to showParts, which opens or
 * closes the part grid and refreshes the count line. Changes to the lines go through
 * RepairLineActions, and repairLinesChanged then reads the grid again. Issuing passes the order
 * on, so whatever needs the current order, printing above all, has to happen before the station
 * leaves it.
 */
#include "repair/TForm_wxgl_lld.h"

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
#include "repair/TForm_wxgl_cksj_1.h"
#include "repair/TForm_wxgl_lld_pgcx.h"
#include "toolkit/ButtonRoute.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

using namespace RepairOrder;

namespace {

// Built on the first call and kept until the program ends, so the reference stays valid; the
// constructor passes it to the base class before this class's own members are set. The button
// names in the rights and in historyButton must match those given to addTools.
const RepairStationFamily &requisitionFamily()
{
    static const RepairStationFamily family{
        .objectName = "TForm_wxgl_lld",
        .windowTitle = "领料单",
        .state = kInWork,
        .opener = RepairOpener::Requisition,
        .fields = RepairStation::workshopFields(),
        .rights = {{"Btn_2", {QStringLiteral("qx809")}},
                   {"Btn_3", {QStringLiteral("qx810")}},
                   {"Btn_4", {QStringLiteral("qx811")}},
                   {"Btn_0", {QStringLiteral("qx812")}},
                   {"Btn_5", {QStringLiteral("qx813")}}},
        .historyButton = "Btn_2",
    };
    return family;
}

} // namespace

TForm_wxgl_lld::TForm_wxgl_lld(QWidget *parent) : RepairStationScreen(requisitionFamily(), parent)
{
    const QColor red(Qt::red), blue(Qt::blue);
    GridEh_wxll = new ListGrid(QStringLiteral("GridEh_wxll"), this);
    // The field names matter beyond the display: updateCount reads "sl" and "dw" from the loaded
    // rows.
    GridEh_wxll->setColumns(
        {GridColumn::tick("xz_dy", "选择"), GridColumn::text("dd_bs", "", 20), GridColumn::text("pjbm", "配件编码"),
         GridColumn::text("pjmc", "配件名称", 140), GridColumn::text("cx", "车型"), GridColumn::number("sl", "数量", {}).colored(red, true),
         GridColumn::number("xsdj", "销售单价").colored(blue, true), GridColumn::number("xsje", "销售金额").colored(blue, true),
         GridColumn::text("cd", "产地"), GridColumn::text("ck", "仓库"), GridColumn::text("dw", "单位"), GridColumn::text("hw", "货位"),
         GridColumn::text("lly", "领料员"), GridColumn::text("splb", "索赔类别"), GridColumn::text("xmjd", "状态").hidden(),
         GridColumn::text("cksj", "出库时间")});
    root()->addWidget(GridEh_wxll, 1);
    L_ll = new QLabel(this);
    L_ll->setObjectName(QStringLiteral("L_ll"));
    root()->addWidget(L_ll);

    addTools<TForm_wxgl_lld>(this, {
        {"Btn_0", "领料[F1]", "F1", &TForm_wxgl_lld::issue},
        {"Btn_3", "派工查询", nullptr, &TForm_wxgl_lld::labourView},
        {"Btn_2", "维修历史", nullptr, &TForm_wxgl_lld::history},
        {"Btn_4", "打印领料单", "F9", &TForm_wxgl_lld::printSheet},
        {"Btn_6", "增加配件", "F2", &TForm_wxgl_lld::addPart},
        {"Btn_7", "修改配件", "F3", &TForm_wxgl_lld::editPart},
        {"Btn_8", "删除配件", "F4", &TForm_wxgl_lld::deletePart},
        {"Btn_5", "急件", "F6", &TForm_wxgl_lld::urgentPart},
        {"RzBitBtn1", "返回接车", nullptr, &TForm_wxgl_lld::backToReception},
        {"RzBitBtn2", "返回派工", nullptr, &TForm_wxgl_lld::backToDispatch},
        {"LbSpeedButton2", "材料出库", nullptr, &TForm_wxgl_lld::issueWithDate},
    });
    // Looks the button up by its name, so this has to come after addTools has created it.
    RouteToButton(GridEh_wxll, findChild<QPushButton *>(QStringLiteral("Btn_7")));
    // Lets the station see the grid's events before the grid handles them.
    GridEh_wxll->installEventFilter(m_station);
    connect(m_station, &RepairStation::orderChanged, this, &TForm_wxgl_lld::showParts);
    // No order has been reported yet, so this gives the label its text for a closed grid: no lines
    // and a total of zero.
    updateCount();
}

// The arguments are not needed, since the grid shows part lines only and reads them again whatever
// changed. A grid that is not open has nothing to reload and goes through showParts instead. The
// count is renewed outside RunAction, so it follows the grid's state even when reading fails.
void TForm_wxgl_lld::repairLinesChanged(RepairLineTable, const QString &)
{
    RunAction([this] {
        if (GridEh_wxll->isOpen())
            GridEh_wxll->reload();
        else
            showParts();
    });
    updateCount();
}

// Without an order the grid is closed, so the lines of the previous order do not stay on the
// screen.
void TForm_wxgl_lld::showParts()
{
    if (!m_station->hasOrder())
        GridEh_wxll->close();
    else
        RunAction([this] {
            GridEh_wxll->open(RepairOrderReads::lines(m_station->order(), RepairLineTable::Parts, false));
        });
    updateCount();
}

void TForm_wxgl_lld::updateCount()
{
    // The total quantity is counted in "个" while the lines share one unit;
    // litres and pieces do not add up to either, so lines of several units
    // show the total without a unit.
    int count = 0;
    Decimal total;
    QSet<QString> units;
    if (GridEh_wxll->isOpen())
        for (int r = 0; r < GridEh_wxll->rowCount(); ++r, ++count) {
            total = total + GridEh_wxll->listModel()->dec(r, QStringLiteral("sl"));
            // Trimmed so that "个" with and without trailing blanks is one unit. A line with a
            // blank unit adds the empty text as a unit of its own.
            units.insert(GridEh_wxll->listModel()->text(r, QStringLiteral("dw")).trimmed());
        }
    // Two lines of 2 and 3 "个" give one unit and a total of 5 with " 个"; 4 "升" and 1 "个" give two
    // units and a bare 5. With no lines the set is empty and " 个" is shown.
    const QString unit = units.size() > 1 ? QString() : QStringLiteral(" 个");
    L_ll->setText(QStringLiteral("记录数: %1 条    总数量: %2%3").arg(count).arg(total.toString(), unit));
}

// Stores the grid's tick marks first, so they are saved before the requisition is put together.
// Plate and manual number are the only head values filled in. Callers make sure there are rows and
// wrap the call in RunAction.
void TForm_wxgl_lld::print()
{
    RepairLineActions::storeTicks(m_station->order(), GridEh_wxll, QStringLiteral("WXGL003"));
    RepairHead h;
    h.cphm = m_station->field(QStringLiteral("cphm"));
    h.sgdh = m_station->field(QStringLiteral("sgdh"));
    QuickOrderPrint::output(QuickOrderPrint::requisition(m_station->order(), h));
}

void TForm_wxgl_lld::issue()
{
    const QString number = m_station->number();
    const Seams::Answer a = Seams::askYesNoCancel(
        {LoginContext().MessageCaption,
         QStringLiteral("您确定要将业务单号为 [") + number
             + QStringLiteral("] 的领料单据做出库处理吗?\n\n\n是－领料并打印  否－领料不打印  取消－不领料"),
         Seams::MessageIcon::Question});
    // The order is tested again after the question, because the station may have none selected.
    if (a == Seams::Answer::Cancel || !m_station->hasOrder())
        return;
    // A copy of the key, so the work does not depend on the station's current order.
    const OrderKey key = m_station->order();
    const bool done = RunAction([&] { StagedOrderOps::issueAndPass(key, Clock::today().toString(QStringLiteral("yyyy-MM-dd"))); });
    // Prints only after a successful issue answered with yes. It must come before afterLeave, as
    // print() takes the order and its fields from the station and the ticks from the grid.
    if (done && a == Seams::Answer::Yes && GridEh_wxll->hasRows())
        RunAction([this] { print(); });
    // Runs whether or not the issue succeeded.
    RunAction([this] { m_station->afterLeave(); });
}

void TForm_wxgl_lld::addPart()
{
    if (!m_station->hasOrder())
        return;
    RepairLineActions::addPart(this, this);
}

void TForm_wxgl_lld::editPart() { RepairLineActions::editPart(this, this, GridEh_wxll); }

void TForm_wxgl_lld::deletePart() { RepairLineActions::deleteLine(this, GridEh_wxll, RepairLineTable::Parts); }

void TForm_wxgl_lld::urgentPart()
{
    if (!m_station->hasOrder())
        return;
    RepairLineActions::addUrgentPart(this, this);
}

void TForm_wxgl_lld::printSheet()
{
    if (GridEh_wxll->hasRows())
        RunAction([this] { print(); });
}

void TForm_wxgl_lld::labourView()
{
    if (!m_station->hasOrder())
        return;
    TForm_wxgl_lld_pgcx dlg(this);
    // Set before the dialog runs, because it reads the number when it is shown.
    dlg.OrderNumber = m_station->number();
    Seams::execModal(&dlg);
}

void TForm_wxgl_lld::issueWithDate()
{
    // A late issue needs lines to work on, so a closed or empty grid opens no dialog.
    if (!GridEh_wxll->isOpen() || GridEh_wxll->isEmpty())
        return;
    TForm_wxgl_cksj_1 dlg(this);
    dlg.setOrder(this);
    Seams::execModal(&dlg);
}
