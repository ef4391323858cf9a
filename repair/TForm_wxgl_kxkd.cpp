/*
 * Runs the quick repair order, which takes labour, parts and fees through to settlement on one
 * screen. As with the reception sheet, a static family description configures the shared base
 * class, while the constructor adds two rows of buttons and some extra keys. m_state holds the
 * head's state as last written; it is passed to the saving, voiding and settling operations and
 * replaced after a successful save or settlement. m_totals feeds the three grid labels and is
 * reloaded by wx_save_je, also right before the settlement dialog opens. After a void or a
 * settlement wx_code_new starts the next order.
 */
#include "repair/TForm_wxgl_kxkd.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "repair/QuickOrderPrint.h"
#include "repair/RepairLineActions.h"
#include "repair/RepairLineOps.h"
#include "repair/TForm_wxgl_cksj.h"
#include "repair/TForm_wxgl_kxkd_jd.h"
#include "repair/TForm_wxgl_kxkd_js_jdb.h"
#include "repair/TForm_wxgl_pgd_pg.h"
#include "report/ReportFormats.h"
#include "toolkit/ListGrid.h"
#include "toolkit/WindowPlacement.h"

#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTabWidget>

using namespace RepairOrder;

namespace {

// The one format for the amounts in the grid labels, so that kind sum, total and face total look
// alike.
QString money(const Decimal &d) { return ReportFormats::formatNumber(d, QStringLiteral("￥,0.00")); }

// The grid label: "记录数:" count, the kind's sum, the total and the face total.
QString gridLabel(int count, const QString &kind, const Decimal &sum, const OrderTotals &t, const QString &gap)
{
    // The face total is added up here from the labour and parts figures LF and PF plus the fees
    // FT: with LF 300, PF 200 and FT 50 it shows 550. The fees use the same FT as their own
    // label's sum. The gap only sets the spacing and is wider on the labour label.
    return QStringLiteral("记录数:") + QString::number(count) + QStringLiteral("  ") + kind + QStringLiteral(":") + money(sum)
         + QStringLiteral("  总金额:") + money(t.total()) + gap + QStringLiteral("开单额:") + money(t.LF + t.PF + t.FT)
         + QStringLiteral(" ");
}

// What the quick order is of the order screens' family.
const RepairOrderFamily &quickOrderFamily()
{
    const QColor red(Qt::red), blue(Qt::blue);
    // The pages leave their add button empty because the toolbar does the adding: F2 labour, F5
    // parts, F8 fees. The page keys F3, F4, F6, F7, F9 and F10 fill the numbers between, and F11
    // and F12 belong to the checklist. Each page also names a label, which the reception sheet
    // does not have. Standard figures are red and internal ones blue.
    static const RepairOrderFamily family{
        .objectName = "TForm_wxgl_kxkd",
        .windowTitle = "维修单",
        .title = "维 修 单",
        .headFlag = kQuick,
        .lockSuffix = {},
        .opener = RepairOpener::QuickOrder,
        .headKind = RepairHeadBlock::Kind::QuickOrder,
        .captions = {{QStringLiteral("ywdh"), QStringLiteral("业务单号:")},   {QStringLiteral("sgdh"), QStringLiteral("手工单号:")},
                     {QStringLiteral("jcrq"), QStringLiteral("进厂日期:")},   {QStringLiteral("zdy"), QStringLiteral("制单员:")},
                     {QStringLiteral("cphm"), QStringLiteral("车牌号码:")},   {QStringLiteral("khbh"), QStringLiteral("客户代码:")},
                     {QStringLiteral("khmc"), QStringLiteral("客户名称:")},   {QStringLiteral("wxlb"), QStringLiteral("维修类别:")},
                     {QStringLiteral("wxfs"), QStringLiteral("维修方式:")},   {QStringLiteral("cxfl"), QStringLiteral("车型分类:")},
                     {QStringLiteral("jcr"), QStringLiteral("接 车 人:")},    {QStringLiteral("sxr"), QStringLiteral("送修人")},
                     {QStringLiteral("lc"), QStringLiteral("行驶里程:")},     {QStringLiteral("xcbylc"), QStringLiteral("下次保养:")},
                     {QStringLiteral("ywgr"), QStringLiteral("预完工日:")},   {QStringLiteral("ylb"), QStringLiteral("油 量 表:")},
                     {QStringLiteral("hfrq"), QStringLiteral("回访日期:")},   {QStringLiteral("hkrq"), QStringLiteral("还款日期:")},
                     {QStringLiteral("khcs"), QStringLiteral("客户陈述:")},   {QStringLiteral("cx"), QStringLiteral("车    型:")},
                     {QStringLiteral("syxz"), QStringLiteral("使用性质:")},   {QStringLiteral("fdjh"), QStringLiteral("发动机号:")},
                     {QStringLiteral("vinh"), QStringLiteral("V I N 号:")},   {QStringLiteral("dph"), QStringLiteral("底 盘 号:")},
                     {QStringLiteral("cp"), QStringLiteral("厂    牌:")},     {QStringLiteral("csyc"), QStringLiteral("颜    色:")},
                     {QStringLiteral("lxr"), QStringLiteral("联 系 人:")},    {QStringLiteral("dh"), QStringLiteral("电    话:")},
                     {QStringLiteral("dz"), QStringLiteral("地    址:")},     {QStringLiteral("yb"), QStringLiteral("邮    编:")}},
        .recallButton = "Btn_1",
        .openRecall = QStringLiteral("旧单"),
        .leaveRecall = QStringLiteral("取消"),
        .defaultButton = "Btn_js",
        .historyButton = "LbSpeedButton5",
        .vehicleButton = "LbSpeedButton1",
        .appointmentButton = "LbSpeedButton6",
        .vehicleOpener = TForm_khgl_clda_add::Opener::QuickOrder,
        .vehicleButtonAfterPages = true,
        // Voiding needs both of its rights, on the button and on its key.
        .rights = {{"Btn_1", {QStringLiteral("qx827")}},
                   {"Btn_js", {QStringLiteral("qx829")}},
                   {"LB_3", {QStringLiteral("qx902"), QStringLiteral("qx1002")}},
                   {"LB_4", {QStringLiteral("qx1003")}},
                   {"LB_10", {QStringLiteral("qx1004")}},
                   {"LB_5", {QStringLiteral("qx1005")}},
                   {"LB_11", {QStringLiteral("qx1006")}},
                   {"LB_6", {QStringLiteral("qx1007")}}},
        .pages = {{RepairLineTable::Labour,
                   "维修项目",
                   "GridEh_wxxm",
                   {GridColumn::tick("xz_dy", "选择"), GridColumn::text("xz_bs", "", 20), GridColumn::text("xmbh", "项目编号"),
                    GridColumn::text("xmmc", "项目名称", 140), GridColumn::text("gz", "工种"),
                    GridColumn::number("bzgs", "标准工时").colored(red), GridColumn::number("bzdj", "标准单价").colored(red),
                    GridColumn::number("bzje", "标准金额").colored(red), GridColumn::number("kddj", "开单单价"),
                    GridColumn::number("kdje", "开单金额"), GridColumn::text("zxr", "主修人"),
                    GridColumn::number("nbgs", "内部工时").colored(blue), GridColumn::number("nbdj", "内部单价").colored(blue),
                    GridColumn::number("nbje", "内部金额").colored(blue), GridColumn::text("splb", "索赔类别"),
                    GridColumn::text("xmjd", "进度").hidden()},
                   "L_wxxm",
                   {},
                   {"But_2", "修改项目[F3]", "F3"},
                   {"But_3", "删除项目[F4]", "F4"}},
                  {RepairLineTable::Parts,
                   "维修领料",
                   "GridEh_wxll",
                   {GridColumn::tick("xz_dy", "选择"), GridColumn::text("dd_bs", "", 20), GridColumn::text("pjbm", "配件编码"),
                    GridColumn::text("pjmc", "配件名称", 140), GridColumn::text("cx", "车型"), GridColumn::text("cd", "产地"),
                    GridColumn::text("dw", "单位"), GridColumn::number("sl", "数量"), GridColumn::number("xsdj", "销售单价"),
                    GridColumn::number("xsje", "销售金额"), GridColumn::text("ck", "仓库"), GridColumn::text("hw", "货位"),
                    GridColumn::text("lly", "领料员"), GridColumn::text("splb", "索赔类别"), GridColumn::text("cksj", "出库时间"),
                    GridColumn::text("xmjd", "状态").hidden()},
                   "L_wxll",
                   {},
                   {"But_5", "修改材料[F6]", "F6"},
                   {"But_6", "删除材料[F7]", "F7"}},
                  {RepairLineTable::Fees,
                   "附加费用",
                   "GridEh_fjfy",
                   {GridColumn::tick("xz_dy", "选择"), GridColumn::text("fymc", "费用名称", 160), GridColumn::number("je", "金额"),
                    GridColumn::text("splb", "索赔类别").hidden()},
                   "L_fjfy",
                   {},
                   {"But_8", "修改费用[F9]", "F9"},
                   {"But_9", "删除费用[F10]", "F10"}}},
        .checklistKeys = {"scfj_add", "F11", "scfj_edit", "F12"},
        .checklistBesideFees = true,
        .checklistNeedsPlate = QStringLiteral("请先输入[车牌号码]再保存随车附件!"),
        .labourNeedsPlate = QStringLiteral("请先输入[车牌号码]再添加维修项目!"),
        .partsNeedsPlate = QStringLiteral("请先输入[车牌号码]再添加维修领料!"),
        .feeNeedsPlate = QStringLiteral("请先输入[车牌号码]再添加附加费用!"),
        .appointmentByButton = QStringLiteral("请先取消旧单后才可以转入预约接车单!"),
        .appointmentByKey = QStringLiteral("请先取消旧单后才可以导入预约接车单!"),
        .toolbarStretch = true,
    };
    return family;
}

} // namespace

TForm_wxgl_kxkd::TForm_wxgl_kxkd(QWidget *parent) : RepairOrderScreen(quickOrderFamily(), parent)
{
    // Two rows of buttons, so the screen fits a 1366-pixel desktop.
    auto act = [this](void (TForm_wxgl_kxkd::*action)()) { return std::function<void()>(std::bind_front(action, this)); };
    // The names must match those in the family's rights and button fields. Shift+D is simply the
    // key of LB_3 here and runs the same voidOrder as a click, whereas the reception sheet has a
    // second way of voiding on that key.
    build({{{"Btn_1", "旧单", "Ctrl+D", act(&TForm_wxgl_kxkd::recall)},
            {"LB_1", "新建", "Ctrl+N", act(&TForm_wxgl_kxkd::newOrder)},
            {"LB_2", "暂存", "Ctrl+S", act(&TForm_wxgl_kxkd::park)},
            {"LB_3", "作废", "Shift+D", act(&TForm_wxgl_kxkd::voidOrder)},
            {"LB_4", "维修项目", "F2", act(&TForm_wxgl_kxkd::addLabour)},
            {"LB_10", "派工", "Alt+G", act(&TForm_wxgl_kxkd::dispatchLabour)},
            {"LB_5", "维修领料", "F5", act(&TForm_wxgl_kxkd::addParts)},
            {"LB_11", "急件", "Alt+J", act(&TForm_wxgl_kxkd::addUrgent)}},
           {{"LB_6", "附加费用", "F8", act(&TForm_wxgl_kxkd::addFee)},
            {"LB_7", "接车单", "Alt+1", act(&TForm_wxgl_kxkd::printReception)},
            {"LB_8", "派工单", "Alt+2", act(&TForm_wxgl_kxkd::printDispatch)},
            {"LB_9", "领料单", "Alt+3", act(&TForm_wxgl_kxkd::printRequisition)},
            {"LbSpeedButton2", "材料出库", nullptr, act(&TForm_wxgl_kxkd::issueParts)},
            {"LbSpeedButton5", "维修历史", "Ctrl+Q", act(&TForm_wxgl_kxkd::history)},
            {"LbSpeedButton6", "预约转入", nullptr, act(&TForm_wxgl_kxkd::importAppointment)},
            {"Btn_js", "结算[F1]", nullptr, act(&TForm_wxgl_kxkd::openSettlement)}}});
    for (const char *none : {"Ctrl+4", "Alt+4"})
        new QShortcut(QKeySequence(QLatin1String(none)), this); // taken so they do nothing
    connect(new QShortcut(QKeySequence(Qt::Key_Home), this), &QShortcut::activated, this,
            [this] { headBlock()->box(QStringLiteral("cphm"))->setFocus(); });
    connect(new QShortcut(QKeySequence(Qt::Key_End), this), &QShortcut::activated, this,
            [this] { headBlock()->box(QStringLiteral("khmc"))->setFocus(); });
    connect(new QShortcut(QKeySequence(Qt::Key_PageDown), this), &QShortcut::activated, this, [this] {
        // The array has to follow the order of the tabs. qBound keeps the index inside it: no
        // current tab gives -1 and becomes 0, the labour grid, and an index of 3 would become 2,
        // the fees grid.
        const RepairLineTable tables[] = {RepairLineTable::Labour, RepairLineTable::Parts, RepairLineTable::Fees};
        grid(tables[qBound(0, pageControl()->currentIndex(), 2)])->setFocus();
    });
}

TForm_wxgl_kxkd::~TForm_wxgl_kxkd() = default;

void TForm_wxgl_kxkd::sheetCleared()
{
    // The totals are emptied first because the labels take their total and face total from them;
    // otherwise a cleared sheet would still show the amounts of the former order.
    m_totals = {};
    label(RepairLineTable::Labour)->setText(gridLabel(0, QStringLiteral("工时费"), {}, m_totals, QStringLiteral("       ")));
    label(RepairLineTable::Parts)->setText(gridLabel(0, QStringLiteral("材料费"), {}, m_totals, QStringLiteral("    ")));
    label(RepairLineTable::Fees)->setText(gridLabel(0, QStringLiteral("附加费"), {}, m_totals, QStringLiteral("    ")));
}

void TForm_wxgl_kxkd::wx_save_code()
{
    // The state goes in as the one the screen last knew and comes back as the one now stored. If
    // saveHead throws, the assignment does not happen and the old state is kept.
    m_state = QuickOrderOps::saveHead(repairOrder(), m_state, head());
}

void TForm_wxgl_kxkd::closeOrder(bool content)
{
    // The content is saved before the head is closed. When the save throws, closeHead is not
    // reached, so an order is not closed with its latest entries unsaved.
    if (content)
        wx_save_code();
    RepairOrderOps::closeHead(repairOrder(), content);
}

void TForm_wxgl_kxkd::openRecallDialog()
{
    TForm_wxgl_kxkd_jd dlg(this);
    dlg.setQuickOrder(this);
    Seams::execModal(&dlg);
}

bool TForm_wxgl_kxkd::recallOrder(const QString &ywdh, const QString &recalledPlate, const QString &state)
{
    // Only the reading of the head differs from the reception sheet's recall. The state passed in
    // is the one the list showed, and the key comes from the listed number instead of the order on
    // screen.
    return takeOver(ywdh, recalledPlate, state, [&] { return QuickOrderOps::recallHead(OrderKey::ofLogin(ywdh), state); });
}

void TForm_wxgl_kxkd::wx_save_je()
{
    // Stores nothing in the database, despite the method's name: it loads the totals and rewrites
    // the labels. Loading comes first, so if it throws, the old totals and the old labels stay
    // together.
    m_totals = RepairOrderOps::loadTotals(repairOrder());
    // A grid that is not open counts as 0 lines, so its row count is not asked for.
    auto count = [this](RepairLineTable t) { return grid(t)->isOpen() ? grid(t)->rowCount() : 0; };
    // All three labels are written even when only one kind of line has changed, because each of
    // them also shows the total and face total of the whole order.
    label(RepairLineTable::Labour)
        ->setText(gridLabel(count(RepairLineTable::Labour), QStringLiteral("工时费"), m_totals.LT, m_totals, QStringLiteral("       ")));
    label(RepairLineTable::Parts)
        ->setText(gridLabel(count(RepairLineTable::Parts), QStringLiteral("材料费"), m_totals.PT, m_totals, QStringLiteral("    ")));
    label(RepairLineTable::Fees)
        ->setText(gridLabel(count(RepairLineTable::Fees), QStringLiteral("附加费"), m_totals.FT, m_totals, QStringLiteral("    ")));
}

// --- actions -----------------------------------------------------------------

void TForm_wxgl_kxkd::voidOrder()
{
    // An order without lines cannot be voided.
    if (!hasLines())
        return;
    if (!OrderScreenParts::confirmVoid(number()))
        return;
    // Voiding and the new order are one action: if the void is refused by an exception,
    // wx_code_new does not run and the order stays on screen with its state unchanged.
    RunAction([this] {
        RepairLineOps::voidOrder(repairOrder(), m_state);
        wx_code_new();
    });
}

void TForm_wxgl_kxkd::addUrgent()
{
    // An urgent part is added as a parts line, so it passes the same check as the parts table and
    // uses the wording of the family's partsNeedsPlate. Change both texts together.
    if (!readyToAdd(RepairLineTable::Parts, QStringLiteral("请先输入[车牌号码]再添加维修领料!")))
        return;
    RepairLineActions::addUrgentPart(this, this);
}

void TForm_wxgl_kxkd::issueParts()
{
    // Nothing to issue on an empty part list: the date is not asked.
    const ListGrid *parts = grid(RepairLineTable::Parts);
    if (!parts->isOpen() || parts->isEmpty())
        return;
    TForm_wxgl_cksj dlg(this);
    dlg.setOrder(this);
    Seams::execModal(&dlg);
}

void TForm_wxgl_kxkd::openSettlement()
{
    // An order without content or without lines ends silently; only the missing plate below is
    // told to the user, with the cursor put in its box.
    if (!hasContent() || !hasLines())
        return;
    if (plate().isEmpty()) {
        ShowMessageBox(QStringLiteral("[车牌号码]不能为空!"));
        headBlock()->box(QStringLiteral("cphm"))->setFocus();
        return;
    }
    // Reloads the totals so that the labels behind the dialog show the current lines. When this
    // fails, the settlement does not open.
    if (!RunAction([this] { wx_save_je(); }))
        return;
    TForm_wxgl_kxkd_js_jdb dlg(this);
    // The head is read once, so both values handed to the dialog come from the same reading of the
    // screen.
    const RepairHead h = head();
    dlg.setQuickOrder(this, h.bxgs, h.sbcs);
    Seams::execModal(&dlg);
}

bool TForm_wxgl_kxkd::settle(const QuickSettlement &s)
{
    // A refusal (money received since the first settlement, the order or
    // its lines changed elsewhere since the dialog computed) or a database
    // error is shown and nothing stays. The settlement computes what it
    // stores from the lines itself.
    return RunAction([&] {
        // The head is read from the screen at this moment, so entries made since the last save go
        // into the settlement. m_state becomes kSettled only when the operation returns; after an
        // exception it still names the earlier state, and another attempt starts from there.
        QuickOrderOps::settle(repairOrder(), m_state, head(), s);
        m_state = kSettled;
    });
}

void TForm_wxgl_kxkd::afterSettlement()
{
    // The cursor goes to the plate even when starting the new order fails, as the focus is set
    // outside the action.
    RunAction([this] { wx_code_new(); });
    headBlock()->box(QStringLiteral("cphm"))->setFocus();
}

// --- prints ------------------------------------------------------------------

void TForm_wxgl_kxkd::printReception()
{
    // An open labour grid is enough to print. With the grid closed, both plate and statement are
    // needed: a plate with an empty statement prints nothing, and no message appears. The customer
    // name is not asked for, unlike on the reception sheet.
    if (!grid(RepairLineTable::Labour)->isOpen() && (plate().isEmpty() || headBlock()->statement().isEmpty()))
        return;
    printReceptionForm();
}

void TForm_wxgl_kxkd::printDispatch()
{
    // The table, the name under which its ticks are stored and the form belong together.
    // printRequisition is the same with the parts, so a further form needs only another such set
    // of three.
    printLines(RepairLineTable::Labour, QStringLiteral("WXGL002"), &QuickOrderPrint::dispatch);
}

void TForm_wxgl_kxkd::printRequisition()
{
    printLines(RepairLineTable::Parts, QStringLiteral("WXGL003"), &QuickOrderPrint::requisition);
}

void TForm_wxgl_kxkd::printLines(RepairLineTable table, const QString &tableName,
                                 Report (*form)(const OrderKey &, const RepairHead &))
{
    ListGrid *lines = grid(table);
    if (!lines->isOpen() || lines->isEmpty())
        return;
    RunAction([&] {
        // The ticks must be stored before the form is built. The form function receives only the
        // order key and the head, not the grid, so the lines chosen on screen can reach it only
        // through what was stored.
        RepairLineActions::storeTicks(repairOrder(), lines, tableName);
        QuickOrderPrint::output(form(repairOrder(), head()));
    });
}

// --- dispatch ----------------------------------------------------------------

void TForm_wxgl_kxkd::dispatchLabour()
{
    ListGrid *labour = grid(RepairLineTable::Labour);
    if (!labour->isOpen() || labour->isEmpty())
        return;
    TForm_wxgl_pgd_pg dlg(this);
    // The dialog gets the order key, the head's state and the labour grid itself, so the grid has
    // to stay in place while the dialog is open. Opener and position are set before execModal,
    // which returns only once the dialog is closed.
    dlg.setOpener(QStringLiteral("KXKD"), repairOrder(), repairHeadState(), labour);
    PlaceBeside(&dlg, headBlock()->box(QStringLiteral("cphm")), QPoint(482, 178));
    Seams::execModal(&dlg);
}
