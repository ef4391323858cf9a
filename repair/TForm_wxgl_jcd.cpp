#include "repair/TForm_wxgl_jcd.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "masterdata/TForm_khgl_clda_add.h"
#include "repair/OrderScreenParts.h"
#include "repair/PlateHistory.h"
#include "repair/QuickOrderPrint.h"
#include "repair/ReceptionOps.h"
#include "repair/RepairChecklistBox.h"
#include "repair/RepairHeadBlock.h"
#include "repair/RepairLineActions.h"
#include "repair/TForm_wxgl_fjfy_add.h"
#include "repair/TForm_wxgl_jcd_jd.h"
#include "repair/TForm_wxgl_wxxm_add.h"
#include "repair/TForm_wxgl_yydj_dr.h"
#include "toolkit/ButtonRoute.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace RepairOrder;

namespace {

const QString kOpenRecall = QStringLiteral("打开旧单");
const QString kCancelRecall = QStringLiteral("取消旧单");
const QString kPlateLabel = QStringLiteral("车牌号码为:");

} // namespace

// The captions of the sheet's head block.
const RepairHeadBlock::Captions kHeadCaptions{
    {QStringLiteral("ywdh"), QStringLiteral("业务单号:")},   {QStringLiteral("sgdh"), QStringLiteral("手工单号:")},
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
    {QStringLiteral("sxr"), QStringLiteral("送 修 人:")}};

TForm_wxgl_jcd::TForm_wxgl_jcd(QWidget *parent)
    : QDialog(parent), m_session(DocumentNumbers::HeadTable::WXGL001, QStringLiteral("WX"), kStaged)
{
    setObjectName(QStringLiteral("TForm_wxgl_jcd"));
    setWindowTitle(QStringLiteral("接车单"));
    m_session.setLockSuffix(kReceptionLockSuffix);
    build();
    if (m_session.openFirst(kPlateLabel))
        m_state = kReserved;
    m_head->setNumber(m_session.number());
}

TForm_wxgl_jcd::~TForm_wxgl_jcd() = default;

void TForm_wxgl_jcd::build()
{
    auto *root = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("接 车 单"), this);
    title->setObjectName(QStringLiteral("L_title"));
    root->addWidget(title);

    // Toolbar; the & keys are the buttons' own.
    auto *bar = new QHBoxLayout;
    root->addLayout(bar);
    auto act = [this](void (TForm_wxgl_jcd::*action)()) { return std::function<void()>(std::bind_front(action, this)); };
    OrderScreenParts::addButtons(this, bar,
                                 {{"Btn_jc", "接车[F1]", nullptr, act(&TForm_wxgl_jcd::receive)},
                                  {"Btn_2", "打印接车单", nullptr, act(&TForm_wxgl_jcd::print)},
                                  {"Btn_1", "打开旧单", nullptr, act(&TForm_wxgl_jcd::recall)},
                                  {"RzBitBtn1", "新建[&N]", nullptr, act(&TForm_wxgl_jcd::newSheet)},
                                  {"RzBitBtn2", "暂存[&S]", nullptr, act(&TForm_wxgl_jcd::park)},
                                  {"RzBitBtn3", "作废[&Z]", nullptr, [this] { voidSheet(false); }},
                                  {"RzBitBtn4", "维修历史", nullptr, act(&TForm_wxgl_jcd::history)},
                                  {"LbSpeedButton6", "预约转入", "Ctrl+R", act(&TForm_wxgl_jcd::importAppointment)}});
    Btn_jc = findChild<QPushButton *>(QStringLiteral("Btn_jc"));
    Btn_1 = findChild<QPushButton *>(QStringLiteral("Btn_1"));
    Btn_2 = findChild<QPushButton *>(QStringLiteral("Btn_2"));
    RzBitBtn4 = findChild<QPushButton *>(QStringLiteral("RzBitBtn4"));
    // Shift+D: the second void, which asks whatever the sheet holds.
    connect(new QShortcut(QKeySequence(QStringLiteral("Shift+D")), this), &QShortcut::activated, this,
            [this] { voidSheet(true); });

    m_head = new RepairHeadBlock(RepairHeadBlock::Kind::Reception, kHeadCaptions, this);
    root->addWidget(m_head);
    auto *vehicleButton = MakeButton(this, QStringLiteral("LbSpeedButton11"), QStringLiteral("+"));
    m_head->placeBesidePlate(vehicleButton);

    // Pages: labour, fees, checklist.
    m_ctrlDelete = OrderScreenParts::ctrlDeleteBlocker(this);
    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    root->addWidget(RzPageControl1, 1);
    GridEh_wxxm = OrderScreenParts::addLinePage(
                      RzPageControl1, QStringLiteral("维修项目"), "GridEh_wxxm",
                      {GridColumn::tick("xz_dy", "选择"), GridColumn::text("xz_bs", "", 20),
                       GridColumn::text("xmbh", "项目编号").footer(GridFooter::count()), GridColumn::text("xmmc", "项目名称", 140),
                       GridColumn::text("gz", "工种"), GridColumn::number("bzgs", "标准工时"), GridColumn::number("bzdj", "标准单价"),
                       GridColumn::number("bzje", "标准金额").footer(GridFooter::sum()), GridColumn::number("kddj", "开单单价"),
                       GridColumn::number("kdje", "开单金额").footer(GridFooter::sum()), GridColumn::number("nbgs", "内部工时"),
                       GridColumn::number("nbdj", "内部单价"), GridColumn::number("nbje", "内部金额").footer(GridFooter::sum()),
                       GridColumn::text("splb", "索赔类别"), GridColumn::text("xmjd", "进度").hidden()},
                      m_ctrlDelete, nullptr, {{"But_1", "添加项目[F2]"}, {"But_2", "修改项目[F3]"}, {"But_3", "删除项目[F4]"}})
                      .grid;
    GridEh_fjfy = OrderScreenParts::addLinePage(
                      RzPageControl1, QStringLiteral("附加费用"), "GridEh_fjfy",
                      {GridColumn::tick("xz_dy", "选择").footer(GridFooter::count()), GridColumn::text("fymc", "费用名称", 160),
                       GridColumn::number("je", "金额").footer(GridFooter::sum()), GridColumn::text("splb", "索赔类别").hidden()},
                      m_ctrlDelete, nullptr, {{"But_4", "添加费用[F5]"}, {"But_5", "修改费用[F6]"}, {"But_6", "删除费用[F7]"}})
                      .grid;
    m_checklist = new RepairChecklistBox({"But_7", "F8", "But_8", "F9"}, this);
    m_checklist->setOrder([this] { return repairOrder(); });
    RzPageControl1->addTab(m_checklist, QStringLiteral("随车附件"));
    m_checklist->installKeys(this);

    OrderScreenParts::connectButtons(
        this, {{"But_1", nullptr, "F2", act(&TForm_wxgl_jcd::addLabour)},
               {"But_2", nullptr, "F3", [this] { RepairLineActions::editLabour(this, this, GridEh_wxxm); }},
               {"But_3", nullptr, "F4", [this] { RepairLineActions::deleteLine(this, GridEh_wxxm, RepairLineTable::Labour); }},
               {"But_4", nullptr, "F5", act(&TForm_wxgl_jcd::addFee)},
               {"But_5", nullptr, "F6", [this] { RepairLineActions::editFee(this, this, GridEh_fjfy); }},
               {"But_6", nullptr, "F7", [this] { RepairLineActions::deleteLine(this, GridEh_fjfy, RepairLineTable::Fees); }},
               {"LbSpeedButton11", nullptr, "Ctrl+A", act(&TForm_wxgl_jcd::addVehicle)}});
    vehicleButton->setToolTip(QStringLiteral("新增车辆档案[Ctrl+A]"));
    RouteToButton(GridEh_wxxm, findChild<QPushButton *>(QStringLiteral("But_2")));
    RouteToButton(GridEh_fjfy, findChild<QPushButton *>(QStringLiteral("But_5")));
    OrderScreenParts::addPageKeys(this, RzPageControl1, 3);
    auto *nav = KeyNavigator::install(this, Btn_jc);
    nav->setCloseOnEscape(false);
    clearSheet();
}

void TForm_wxgl_jcd::gate()
{
    GateButton(Btn_1, QStringLiteral("qx801"));
    GateButton(Btn_2, QStringLiteral("qx802"));
    GateButton(Btn_jc, QStringLiteral("qx803"));
    // The settled-order history, once its screen is registered.
    RzBitBtn4->setEnabled(PlateHistory::available());
}

void TForm_wxgl_jcd::disableAll()
{
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setEnabled(false);
}

void TForm_wxgl_jcd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_firstShow)
        return;
    m_firstShow = false;
    gate();
    if (!m_session.hasNumber()) {
        disableAll(); // no number, no work
        return;
    }
    RunAction([this] { m_head->fillLists(); });
    RzPageControl1->setCurrentIndex(0);
    m_head->focusFirst();
}

QString TForm_wxgl_jcd::plate() const { return m_head->plate(); }

bool TForm_wxgl_jcd::recalled() const { return Btn_1->text() == kCancelRecall; }

RepairHead TForm_wxgl_jcd::head() const { return m_head->head(); }

void TForm_wxgl_jcd::clearSheet()
{
    m_head->clear();
    m_checklist->reset();
    Btn_1->setText(kOpenRecall);
    RzPageControl1->setCurrentIndex(0);
    closeGrids();
    m_head->box(QStringLiteral("cphm"))->setFocus();
}

void TForm_wxgl_jcd::openGrids()
{
    const SqlCondition c = SqlCondition::equals(QStringLiteral("ywdh"), m_session.number());
    GridEh_wxxm->open(ListSource::shopTable(QStringLiteral("WXGL002"), c));
    GridEh_fjfy->open(ListSource::shopTable(QStringLiteral("WXGL004"), c));
}

void TForm_wxgl_jcd::closeGrids()
{
    GridEh_wxxm->close();
    GridEh_fjfy->close();
}

bool TForm_wxgl_jcd::hasLines() const
{
    return (GridEh_wxxm->isOpen() && !GridEh_wxxm->isEmpty()) || (GridEh_fjfy->isOpen() && !GridEh_fjfy->isEmpty());
}

bool TForm_wxgl_jcd::hasContent() const { return ReceptionOps::hasContent(hasLines(), head()); }

void TForm_wxgl_jcd::wx_save_code()
{
    ReceptionOps::saveSheet(repairOrder(), head());
    m_state = kSaved;
}

void TForm_wxgl_jcd::wx_temptable_del() { m_session.release(); }

void TForm_wxgl_jcd::wx_RzEdit() { m_checklist->load(); }

void TForm_wxgl_jcd::wx_code_new()
{
    // The shown sheet was saved, received or voided by the caller.
    if (!m_session.startNew(kPlateLabel)) {
        m_head->setNumber(QString());
        disableAll();
        return;
    }
    m_state = kReserved;
    m_head->setNumber(m_session.number());
    clearSheet();
}

void TForm_wxgl_jcd::repairLinesChanged(RepairLineTable table, const QString &headState)
{
    m_state = headState;
    RunAction([&] {
        ListGrid *g = table == RepairLineTable::Labour ? GridEh_wxxm : GridEh_fjfy;
        if (g->isOpen())
            g->reload();
        else
            openGrids();
    });
}

void TForm_wxgl_jcd::receiveVehicle(const VehicleRow &vehicle) { m_head->receiveVehicle(vehicle); }

void TForm_wxgl_jcd::receiveAppointment(const AppointmentTake &booking) { m_head->receiveAppointment(booking); }

// --- keys ----------------------------------------------------------------------

void TForm_wxgl_jcd::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (!m_head->hidePickLists())
            close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- actions -------------------------------------------------------------------

bool TForm_wxgl_jcd::needPlateAndName()
{
    if (plate().isEmpty()) {
        ShowMessageBox(QStringLiteral("[车牌号码]不能为空!"));
        m_head->box(QStringLiteral("cphm"))->setFocus();
        return false;
    }
    if (m_head->customerName().isEmpty()) {
        ShowMessageBox(QStringLiteral("[客户名称]不能为空!"));
        m_head->box(QStringLiteral("khmc"))->setFocus();
        return false;
    }
    return true;
}

bool TForm_wxgl_jcd::needPlate()
{
    if (!plate().isEmpty())
        return true;
    ShowMessageBox(QStringLiteral("请先输入[车牌号码]再添加维修项目!"));
    m_head->box(QStringLiteral("cphm"))->setFocus();
    return false;
}

void TForm_wxgl_jcd::receive()
{
    if (!m_session.hasNumber() || !needPlateAndName())
        return;
    const Seams::Answer answer = Seams::askYesNoCancel(
        Seams::MessageRequest{LoginContext().MessageCaption,
                              QStringLiteral("您是否确认接车？\n\n\n是－接车并打印  否－接车不打印  取消－不接车"),
                              Seams::MessageIcon::Question});
    if (answer == Seams::Answer::Cancel)
        return;
    // The head and the vehicle registration together; a failure (or a sheet
    // received elsewhere meanwhile) ends here with nothing printed.
    if (!RunAction([this] {
            ReceptionOps::receive(repairOrder(), head());
            m_state = kReceived;
        }))
        return;
    if (answer == Seams::Answer::Yes)
        print();
    RunAction([this] {
        wx_temptable_del();
        wx_code_new();
    });
}

void TForm_wxgl_jcd::print()
{
    if (!m_session.hasNumber() || !needPlateAndName())
        return;
    const bool open = GridEh_wxxm->isOpen();
    if (!open && m_head->statement().isEmpty())
        return;
    RunAction([&] {
        if (open && !GridEh_wxxm->isEmpty())
            RepairLineActions::storeTicks(repairOrder(), GridEh_wxxm, QStringLiteral("WXGL002"));
        QuickOrderPrint::output(QuickOrderPrint::reception(repairOrder(), head(), m_checklist->shown()));
    });
}

void TForm_wxgl_jcd::recall()
{
    if (recalled()) {
        // Leaving the recalled sheet without saving it.
        RunAction([this] { wx_code_new(); });
        return;
    }
    TForm_wxgl_jcd_jd dlg(this);
    dlg.setReception(this);
    Seams::execModal(&dlg);
}

bool TForm_wxgl_jcd::recallSheet(const QString &ywdh, const QString &recalledPlate)
{
    bool ok = false;
    RunAction([&] {
        RepairHead h;
        ok = m_session.takeOver(ywdh, kPlateLabel, recalledPlate, [&] {
            h = ReceptionOps::recallSheet(OrderKey::ofLogin(ywdh));
            // The shown sheet goes when it never got content.
            if (m_state == kReserved)
                RepairOrderOps::closeHead(repairOrder(), false);
        });
        if (!ok)
            return;
        clearSheet();
        m_head->setNumber(ywdh);
        m_state = kSaved;
        m_head->showHead(h);
        openGrids();
        wx_RzEdit();
        m_head->hidePickLists();
        Btn_1->setText(kCancelRecall);
    });
    return ok;
}

void TForm_wxgl_jcd::newSheet()
{
    if (!OrderScreenParts::confirmNew(number()))
        return;
    RunAction([this] {
        wx_save_code();
        wx_temptable_del();
        wx_code_new();
    });
}

void TForm_wxgl_jcd::park()
{
    OrderScreenParts::park(number(), hasContent(), [this] { wx_save_code(); });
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
    RunAction([&] {
        ReceptionOps::voidSheet(repairOrder(), m_state, secondForm);
        wx_temptable_del();
        wx_code_new();
    });
}

void TForm_wxgl_jcd::history()
{
    if (!plate().isEmpty())
        PlateHistory::open(plate());
}

void TForm_wxgl_jcd::addLabour()
{
    if (!needPlate())
        return;
    RzPageControl1->setCurrentIndex(0);
    TForm_wxgl_wxxm_add dlg(this);
    dlg.setOrder(this);
    if (SystemParameters().wxcxfl == QLatin1String("1"))
        dlg.setVehicleClass(m_head->choice(QStringLiteral("cxfl"))->currentText());
    Seams::execModal(&dlg);
}

void TForm_wxgl_jcd::addFee()
{
    if (!needPlate())
        return;
    RzPageControl1->setCurrentIndex(1);
    TForm_wxgl_fjfy_add dlg(this);
    dlg.setOrder(this);
    Seams::execModal(&dlg);
}

void TForm_wxgl_jcd::addVehicle()
{
    TForm_khgl_clda_add dlg(this);
    if (!RunAction([&] { dlg.setRecordId(0); }))
        return;
    dlg.setOpener(TForm_khgl_clda_add::Opener::ReceptionSheet, this);
    dlg.setPlate(plate()); // the plate typed before "+"
    m_head->hidePickLists();
    Seams::execModal(&dlg);
}

void TForm_wxgl_jcd::importAppointment()
{
    if (Btn_1->text() != kOpenRecall) {
        ShowMessageBox(QStringLiteral("请先取消旧单后才可以导入预约接车单!"));
        return;
    }
    TForm_wxgl_yydj_dr dlg(this, this);
    Seams::execModal(&dlg);
}

// --- closing -------------------------------------------------------------------

void TForm_wxgl_jcd::done(int result)
{
    finish();
    QDialog::done(result);
}

void TForm_wxgl_jcd::closeEvent(QCloseEvent *event)
{
    finish();
    QDialog::closeEvent(event);
}

// However the screen goes: a sheet with content saved as a temporary sheet,
// a reserved head without content removed with its checklist, then the lock
// released.
void TForm_wxgl_jcd::finish()
{
    if (!m_closed && m_session.hasNumber()) {
        m_closed = true;
        const bool content = hasContent();
        const RepairHead h = head();
        RunAction([&] { ReceptionOps::closeSheet(repairOrder(), content, h); });
        m_session.release();
    }
}
