/*
 * Runs the vehicle reception sheet on the shared order screen. A static family description gives
 * the base class captions, rights, grid columns and messages, and the constructor adds a toolbar
 * whose button names tie in with it. Writes go through ReceptionOps with the order key and the
 * head as shown, and m_state is set only after a write has succeeded. Receiving keeps a fixed
 * order: check, ask, write, print, then a new sheet, because printing still needs the old one on
 * screen.
 */
#include "repair/TForm_wxgl_jcd.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "repair/QuickOrderPrint.h"
#include "repair/ReceptionOps.h"
#include "repair/TForm_wxgl_jcd_jd.h"
#include "toolkit/ListGrid.h"

#include <QLineEdit>
#include <QShortcut>

using namespace RepairOrder;

namespace {

// What the reception sheet is of the order screens' family.
const RepairOrderFamily &receptionFamily()
{
    // Built on the first call and kept until the program ends, so the reference given to the base
    // constructor stays valid. The keys run on through the pages: F2 to F4 for labour, F5 to F7
    // for fees, F8 and F9 for the checklist, so a new button has to avoid them.
    static const RepairOrderFamily family{
        .objectName = "TForm_wxgl_jcd",
        .windowTitle = "接车单",
        .title = "接 车 单",
        .headFlag = kStaged,
        .lockSuffix = kReceptionLockSuffix,
        .opener = RepairOpener::Reception,
        .headKind = RepairHeadBlock::Kind::Reception,
        .captions = {{QStringLiteral("ywdh"), QStringLiteral("业务单号:")},   {QStringLiteral("sgdh"), QStringLiteral("手工单号:")},
                     {QStringLiteral("cphm"), QStringLiteral("车牌号码:")},   {QStringLiteral("jcrq"), QStringLiteral("进厂日期:")},
                     {QStringLiteral("zdy"), QStringLiteral("制单员:")},      {QStringLiteral("cx"), QStringLiteral("车  型:")},
                     {QStringLiteral("cp"), QStringLiteral("厂 牌:")},        {QStringLiteral("syxz"), QStringLiteral("使用性质:")},
                     {QStringLiteral("fdjh"), QStringLiteral("发动机号:")},   {QStringLiteral("vinh"), QStringLiteral("VIN号:")},
                     {QStringLiteral("dph"), QStringLiteral("底 盘 号:")},    {QStringLiteral("cxfl"), QStringLiteral("车型分类:")},
                     {QStringLiteral("csyc"), QStringLiteral("颜  色:")},     {QStringLiteral("khbh"), QStringLiteral("客户代码:")},
                     {QStringLiteral("dh"), QStringLiteral("电  话:")},       {QStringLiteral("lxr"), QStringLiteral("联系人:")},
                     {QStringLiteral("dz"), QStringLiteral("地 址:")},        {QStringLiteral("yb"), QStringLiteral("邮编:")},
                     {QStringLiteral("khmc"), QStringLiteral("客户名称:")},   {QStringLiteral("khcs"), QStringLiteral("客户陈述:")},
                     {QStringLiteral("lc"), QStringLiteral("里 程:")},        {QStringLiteral("ylb"), QStringLiteral("油量表(剩余):")},
                     {QStringLiteral("ywgr"), QStringLiteral("预完工日:")},   {QStringLiteral("wxlb"), QStringLiteral("维修类别:")},
                     {QStringLiteral("wxfs"), QStringLiteral("维修方式:")},   {QStringLiteral("jcr"), QStringLiteral("接车人:")},
                     {QStringLiteral("sxr"), QStringLiteral("送 修 人:")}},
        .recallButton = "Btn_1",
        .openRecall = QStringLiteral("打开旧单"),
        .leaveRecall = QStringLiteral("取消旧单"),
        .defaultButton = "Btn_jc",
        .historyButton = "RzBitBtn4",
        .vehicleButton = "LbSpeedButton11",
        .appointmentButton = "LbSpeedButton6",
        .vehicleOpener = TForm_khgl_clda_add::Opener::ReceptionSheet,
        .vehicleButtonAfterPages = false,
        .rights = {{"Btn_1", {QStringLiteral("qx801")}}, {"Btn_2", {QStringLiteral("qx802")}}, {"Btn_jc", {QStringLiteral("qx803")}}},
        .pages = {{RepairLineTable::Labour,
                   "维修项目",
                   "GridEh_wxxm",
                   {GridColumn::tick("xz_dy", "选择"), GridColumn::text("xz_bs", "", 20),
                    GridColumn::text("xmbh", "项目编号").footer(GridFooter::count()), GridColumn::text("xmmc", "项目名称", 140),
                    GridColumn::text("gz", "工种"), GridColumn::number("bzgs", "标准工时"), GridColumn::number("bzdj", "标准单价"),
                    GridColumn::number("bzje", "标准金额").footer(GridFooter::sum()), GridColumn::number("kddj", "开单单价"),
                    GridColumn::number("kdje", "开单金额").footer(GridFooter::sum()), GridColumn::number("nbgs", "内部工时"),
                    GridColumn::number("nbdj", "内部单价"), GridColumn::number("nbje", "内部金额").footer(GridFooter::sum()),
                    GridColumn::text("splb", "索赔类别"), GridColumn::text("xmjd", "进度").hidden()},
                   nullptr,
                   {"But_1", "添加项目[F2]", "F2"},
                   {"But_2", "修改项目[F3]", "F3"},
                   {"But_3", "删除项目[F4]", "F4"}},
                  {RepairLineTable::Fees,
                   "附加费用",
                   "GridEh_fjfy",
                   {GridColumn::tick("xz_dy", "选择").footer(GridFooter::count()), GridColumn::text("fymc", "费用名称", 160),
                    GridColumn::number("je", "金额").footer(GridFooter::sum()), GridColumn::text("splb", "索赔类别").hidden()},
                   nullptr,
                   {"But_4", "添加费用[F5]", "F5"},
                   {"But_5", "修改费用[F6]", "F6"},
                   {"But_6", "删除费用[F7]", "F7"}}},
        .checklistKeys = {"But_7", "F8", "But_8", "F9"},
        .checklistBesideFees = false,
        .checklistNeedsPlate = {},
        // The sheet asks for the plate with the labour words for every line.
        .labourNeedsPlate = QStringLiteral("请先输入[车牌号码]再添加维修项目!"),
        .partsNeedsPlate = QStringLiteral("请先输入[车牌号码]再添加维修项目!"),
        .feeNeedsPlate = QStringLiteral("请先输入[车牌号码]再添加维修项目!"),
        .appointmentByButton = QStringLiteral("请先取消旧单后才可以导入预约接车单!"),
        .appointmentByKey = QStringLiteral("请先取消旧单后才可以导入预约接车单!"),
        .toolbarStretch = false,
    };
    return family;
}

} // namespace

TForm_wxgl_jcd::TForm_wxgl_jcd(QWidget *parent) : RepairOrderScreen(receptionFamily(), parent)
{
    // Toolbar; the & keys are the buttons' own.
    auto act = [this](void (TForm_wxgl_jcd::*action)()) { return std::function<void()>(std::bind_front(action, this)); };
    // The button names are the strings the family uses for rights, recall, default, history and
    // appointment, so renaming one here means renaming it there too. voidSheet needs lambdas
    // because it takes an argument, which act does not bind.
    build({{{"Btn_jc", "接车[F1]", nullptr, act(&TForm_wxgl_jcd::receive)},
            {"Btn_2", "打印接车单", nullptr, act(&TForm_wxgl_jcd::print)},
            {"Btn_1", "打开旧单", nullptr, act(&TForm_wxgl_jcd::recall)},
            {"RzBitBtn1", "新建[&N]", nullptr, act(&TForm_wxgl_jcd::newOrder)},
            {"RzBitBtn2", "暂存[&S]", nullptr, act(&TForm_wxgl_jcd::park)},
            {"RzBitBtn3", "作废[&Z]", nullptr, [this] { voidSheet(false); }},
            {"RzBitBtn4", "维修历史", nullptr, act(&TForm_wxgl_jcd::history)},
            {"LbSpeedButton6", "预约转入", nullptr, act(&TForm_wxgl_jcd::importAppointment)}}});
    // Shift+D: the second void, which asks whatever the sheet holds.
    connect(new QShortcut(QKeySequence(QStringLiteral("Shift+D")), this), &QShortcut::activated, this,
            [this] { voidSheet(true); });
}

TForm_wxgl_jcd::~TForm_wxgl_jcd() = default;

void TForm_wxgl_jcd::wx_save_code()
{
    // An exception from saveSheet leaves the method before the assignment, so m_state then keeps
    // its former value.
    ReceptionOps::saveSheet(repairOrder(), head());
    m_state = kSaved;
}

// The content flag and the head go to one operation together; the quick order instead saves
// through wx_save_code first and closes the head afterwards.
void TForm_wxgl_jcd::closeOrder(bool content) { ReceptionOps::closeSheet(repairOrder(), content, head()); }

void TForm_wxgl_jcd::openRecallDialog()
{
    TForm_wxgl_jcd_jd dlg(this);
    dlg.setReception(this);
    Seams::execModal(&dlg);
}

bool TForm_wxgl_jcd::recallSheet(const QString &ywdh, const QString &recalledPlate, const QString &state)
{
    // The key is built from the listed number, since repairOrder() still names the sheet on screen
    // at this point. The lambda captures by reference, so it may only run before takeOver returns.
    return takeOver(ywdh, recalledPlate, state, [&] { return ReceptionOps::recallSheet(OrderKey::ofLogin(ywdh), state); });
}

// --- actions -------------------------------------------------------------------

bool TForm_wxgl_jcd::needPlateAndName()
{
    // Stops at the first missing value and puts the cursor there: with both boxes empty only the
    // plate is reported, and the name follows on the next try. Both receive and print depend on
    // this check.
    if (plate().isEmpty()) {
        ShowMessageBox(QStringLiteral("[车牌号码]不能为空!"));
        headBlock()->box(QStringLiteral("cphm"))->setFocus();
        return false;
    }
    if (headBlock()->customerName().isEmpty()) {
        ShowMessageBox(QStringLiteral("[客户名称]不能为空!"));
        headBlock()->box(QStringLiteral("khmc"))->setFocus();
        return false;
    }
    return true;
}

void TForm_wxgl_jcd::receive()
{
    // The number is tested first, so a screen without one ends silently instead of complaining
    // about plate or name.
    if (!m_session.hasNumber() || !needPlateAndName())
        return;
    const Seams::Answer answer = Seams::askYesNoCancel(
        Seams::MessageRequest{LoginContext().MessageCaption,
                              QStringLiteral("您是否确认接车？\n\n\n是－接车并打印  否－接车不打印  取消－不接车"),
                              Seams::MessageIcon::Question});
    // Only Cancel stops here. Yes and No both go on to the write; Yes is looked at again
    // afterwards to decide on the print.
    if (answer == Seams::Answer::Cancel)
        return;
    // The head and the vehicle registration together; a failure (or a sheet
    // received elsewhere meanwhile) ends here with nothing printed.
    if (!RunAction([this] {
            // The state moves in the same action but after the write: if receive throws, m_state
            // stays as it was and the sheet remains on screen.
            ReceptionOps::receive(repairOrder(), head());
            m_state = kReceived;
        }))
        return;
    // Has to come before wx_code_new, because print works from the number, grid and head of the
    // sheet just received. The reception is already stored, whatever becomes of the print.
    if (answer == Seams::Answer::Yes)
        print();
    RunAction([this] { wx_code_new(); });
}

void TForm_wxgl_jcd::print()
{
    if (!m_session.hasNumber() || !needPlateAndName())
        return;
    // The form needs an open labour grid or a customer statement. A sheet with fee lines only, no
    // statement and the labour grid closed prints nothing and shows no message.
    if (!grid(RepairLineTable::Labour)->isOpen() && headBlock()->statement().isEmpty())
        return;
    printReceptionForm();
}

void TForm_wxgl_jcd::voidSheet(bool secondForm)
{
    if (!m_session.hasNumber())
        return;
    // "作废[&Z]" needs a line; Shift+D asks whatever the sheet holds.
    if (!secondForm && !hasLines())
        return;
    if (!OrderScreenParts::confirmVoid(number()))
        return;
    // Void and new sheet share one action, so a void that throws never reaches wx_code_new and the
    // sheet stays on screen.
    RunAction([&] {
        ReceptionOps::voidSheet(repairOrder(), m_state, secondForm);
        wx_code_new();
    });
}
