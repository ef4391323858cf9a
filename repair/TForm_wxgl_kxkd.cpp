#include "repair/TForm_wxgl_kxkd.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "masterdata/TForm_khgl_clda_add.h"
#include "repair/OrderScreenParts.h"
#include "repair/PlateHistory.h"
#include "repair/QuickOrderPrint.h"
#include "repair/RepairChecklistBox.h"
#include "repair/RepairHeadBlock.h"
#include "repair/RepairLineActions.h"
#include "repair/RepairLineOps.h"
#include "repair/TForm_wxgl_cksj.h"
#include "repair/TForm_wxgl_fjfy_add.h"
#include "repair/TForm_wxgl_kxkd_jd.h"
#include "repair/TForm_wxgl_kxkd_js_jdb.h"
#include "repair/TForm_wxgl_lld_jj.h"
#include "repair/TForm_wxgl_pgd_pg.h"
#include "repair/TForm_wxgl_wxll_add.h"
#include "repair/TForm_wxgl_wxll_edit.h"
#include "repair/TForm_wxgl_wxxm_add.h"
#include "repair/TForm_wxgl_wxxm_edit.h"
#include "repair/TForm_wxgl_yydj_dr.h"
#include "report/ReportFormats.h"
#include "toolkit/ButtonRoute.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/WindowPlacement.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <memory>

using namespace RepairOrder;

namespace {

const QString kRecall = QStringLiteral("旧单");
const QString kLeave = QStringLiteral("取消");

QString money(const Decimal &d) { return ReportFormats::formatNumber(d, QStringLiteral("￥,0.00")); }

// The grid label: "记录数:" count, the kind's sum, the total and the face total.
QString gridLabel(int count, const QString &kind, const Decimal &sum, const OrderTotals &t, const QString &gap)
{
    return QStringLiteral("记录数:") + QString::number(count) + QStringLiteral("  ") + kind + QStringLiteral(":") + money(sum)
         + QStringLiteral("  总金额:") + money(t.total()) + gap + QStringLiteral("开单额:") + money(t.LF + t.PF + t.FT)
         + QStringLiteral(" ");
}

} // namespace

// The captions of the order's head block.
const RepairHeadBlock::Captions kHeadCaptions{
    {QStringLiteral("ywdh"), QStringLiteral("业务单号:")},   {QStringLiteral("sgdh"), QStringLiteral("手工单号:")},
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
    {QStringLiteral("dz"), QStringLiteral("地    址:")},     {QStringLiteral("yb"), QStringLiteral("邮    编:")}};

TForm_wxgl_kxkd::TForm_wxgl_kxkd(QWidget *parent)
    : QDialog(parent), m_session(DocumentNumbers::HeadTable::WXGL001, QStringLiteral("WX"), kQuick)
{
    setObjectName(QStringLiteral("TForm_wxgl_kxkd"));
    setWindowTitle(QStringLiteral("维修单"));
    build();
    if (m_session.openFirst(QStringLiteral("车牌号码为:")))
        m_state = kReserved;
    m_head->setNumber(m_session.number());
}

TForm_wxgl_kxkd::~TForm_wxgl_kxkd() = default;

void TForm_wxgl_kxkd::build()
{
    auto *root = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("维 修 单"), this);
    title->setObjectName(QStringLiteral("L_title"));
    root->addWidget(title);

    // Toolbar.
    // Two rows of buttons, so the screen fits a 1366-pixel desktop.
    auto *bar = new QHBoxLayout;
    root->addLayout(bar);
    auto *bar2 = new QHBoxLayout;
    root->addLayout(bar2);
    auto act = [this](void (TForm_wxgl_kxkd::*action)()) { return std::function<void()>(std::bind_front(action, this)); };
    // 预约转入 words its refusal after the way in: the button or Ctrl+R.
    auto appointmentByKey = std::make_shared<bool>(false);
    OrderScreenParts::addButtons(
        this, bar,
        {{"Btn_1", "旧单", "Ctrl+D", act(&TForm_wxgl_kxkd::recall)},
         {"LB_1", "新建", "Ctrl+N", act(&TForm_wxgl_kxkd::newOrder)},
         {"LB_2", "暂存", "Ctrl+S", act(&TForm_wxgl_kxkd::park)},
         {"LB_3", "作废", "Shift+D", act(&TForm_wxgl_kxkd::voidOrder)},
         {"LB_4", "维修项目", "F2", act(&TForm_wxgl_kxkd::addLabour)},
         {"LB_10", "派工", "Alt+G", act(&TForm_wxgl_kxkd::dispatchLabour)},
         {"LB_5", "维修领料", "F5", act(&TForm_wxgl_kxkd::addParts)},
         {"LB_11", "急件", "Alt+J", act(&TForm_wxgl_kxkd::addUrgent)}});
    bar->addStretch();
    OrderScreenParts::addButtons(
        this, bar2,
        {{"LB_6", "附加费用", "F8", act(&TForm_wxgl_kxkd::addFee)},
         {"LB_7", "接车单", "Alt+1", act(&TForm_wxgl_kxkd::printReception)},
         {"LB_8", "派工单", "Alt+2", act(&TForm_wxgl_kxkd::printDispatch)},
         {"LB_9", "领料单", "Alt+3", act(&TForm_wxgl_kxkd::printRequisition)},
         {"LbSpeedButton2", "材料出库", nullptr, act(&TForm_wxgl_kxkd::issueParts)},
         {"LbSpeedButton5", "维修历史", "Ctrl+Q", act(&TForm_wxgl_kxkd::history)},
         {"LbSpeedButton6", "预约转入", nullptr, [this, appointmentByKey] { importAppointment(*appointmentByKey); }},
         {"Btn_js", "结算[F1]", nullptr, act(&TForm_wxgl_kxkd::openSettlement)}});
    bar2->addStretch();
    Btn_1 = findChild<QPushButton *>(QStringLiteral("Btn_1"));
    Btn_js = findChild<QPushButton *>(QStringLiteral("Btn_js"));
    {
        QPushButton *appointments = findChild<QPushButton *>(QStringLiteral("LbSpeedButton6"));
        appointments->setToolTip(QStringLiteral("快捷键:Ctrl+R"));
        connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+R")), this), &QShortcut::activated, appointments,
                [appointments, appointmentByKey] {
                    *appointmentByKey = true;
                    PressThrough(appointments);
                    *appointmentByKey = false;
                });
    }

    m_head = new RepairHeadBlock(RepairHeadBlock::Kind::QuickOrder, kHeadCaptions, this);
    root->addWidget(m_head);

    // Pages.
    m_ctrlDelete = OrderScreenParts::ctrlDeleteBlocker(this);
    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    root->addWidget(RzPageControl1, 1);
    const QColor red(Qt::red), blue(Qt::blue);
    auto page = [&](const QString &caption, ListGrid *&g, const char *name, const QList<GridColumn> &cols, QLabel *&label,
                    const char *labelName, std::initializer_list<std::pair<const char *, const char *>> buttons) {
        const OrderScreenParts::LinePage p =
            OrderScreenParts::addLinePage(RzPageControl1, caption, name, cols, m_ctrlDelete, labelName, buttons);
        g = p.grid;
        label = p.label;
        return p.page;
    };
    page(QStringLiteral("维修项目"), GridEh_wxxm, "GridEh_wxxm",
         {GridColumn::tick("xz_dy", "选择"), GridColumn::text("xz_bs", "", 20), GridColumn::text("xmbh", "项目编号"),
          GridColumn::text("xmmc", "项目名称", 140), GridColumn::text("gz", "工种"),
          GridColumn::number("bzgs", "标准工时").colored(red), GridColumn::number("bzdj", "标准单价").colored(red),
          GridColumn::number("bzje", "标准金额").colored(red), GridColumn::number("kddj", "开单单价"),
          GridColumn::number("kdje", "开单金额"), GridColumn::text("zxr", "主修人"),
          GridColumn::number("nbgs", "内部工时").colored(blue), GridColumn::number("nbdj", "内部单价").colored(blue),
          GridColumn::number("nbje", "内部金额").colored(blue), GridColumn::text("splb", "索赔类别"),
          GridColumn::text("xmjd", "进度").hidden()},
         L_wxxm, "L_wxxm", {{"But_2", "修改项目[F3]"}, {"But_3", "删除项目[F4]"}});
    page(QStringLiteral("维修领料"), GridEh_wxll, "GridEh_wxll",
         {GridColumn::tick("xz_dy", "选择"), GridColumn::text("dd_bs", "", 20), GridColumn::text("pjbm", "配件编码"),
          GridColumn::text("pjmc", "配件名称", 140), GridColumn::text("cx", "车型"), GridColumn::text("cd", "产地"),
          GridColumn::text("dw", "单位"), GridColumn::number("sl", "数量"), GridColumn::number("xsdj", "销售单价"),
          GridColumn::number("xsje", "销售金额"), GridColumn::text("ck", "仓库"), GridColumn::text("hw", "货位"),
          GridColumn::text("lly", "领料员"), GridColumn::text("splb", "索赔类别"), GridColumn::text("cksj", "出库时间"),
          GridColumn::text("xmjd", "状态").hidden()},
         L_wxll, "L_wxll", {{"But_5", "修改材料[F6]"}, {"But_6", "删除材料[F7]"}});
    auto *feePage = page(QStringLiteral("附加费用"), GridEh_fjfy, "GridEh_fjfy",
         {GridColumn::tick("xz_dy", "选择"), GridColumn::text("fymc", "费用名称", 160), GridColumn::number("je", "金额"),
          GridColumn::text("splb", "索赔类别").hidden()},
         L_fjfy, "L_fjfy", {{"But_8", "修改费用[F9]"}, {"But_9", "删除费用[F10]"}});
    m_checklist = new RepairChecklistBox({"scfj_add", "F11", "scfj_edit", "F12"}, feePage);
    m_checklist->setOrder([this] { return repairOrder(); },
                          [this] { return needPlate(QStringLiteral("请先输入[车牌号码]再保存随车附件!")); });
    // The checklist stands beside the fee lines (the fee grid is narrow), so
    // the pages need no more height than the other two.
    {
        QLayout *column = feePage->layout();
        auto *left = new QVBoxLayout;
        while (QLayoutItem *item = column->takeAt(0)) {
            if (QWidget *w = item->widget()) {
                left->addWidget(w, w == GridEh_fjfy ? 1 : 0);
                delete item;
            } else if (QLayout *sub = item->layout()) {
                sub->setParent(nullptr);
                left->addLayout(sub);
            } else {
                delete item;
            }
        }
        delete column;
        auto *row = new QHBoxLayout(feePage);
        row->addLayout(left, 1);
        row->addWidget(m_checklist);
    }
    auto *vehicleButton = MakeButton(this, QStringLiteral("LbSpeedButton1"), QStringLiteral("+"));
    m_head->placeBesidePlate(vehicleButton);
    OrderScreenParts::connectButtons(this, {{"But_2", nullptr, "F3", act(&TForm_wxgl_kxkd::editLabour)},
                                            {"But_3", nullptr, "F4", act(&TForm_wxgl_kxkd::deleteLabour)},
                                            {"But_5", nullptr, "F6", act(&TForm_wxgl_kxkd::editPart)},
                                            {"But_6", nullptr, "F7", act(&TForm_wxgl_kxkd::deletePart)},
                                            {"But_8", nullptr, "F9", act(&TForm_wxgl_kxkd::editFee)},
                                            {"But_9", nullptr, "F10", act(&TForm_wxgl_kxkd::deleteFee)},
                                            {"LbSpeedButton1", nullptr, "Ctrl+A", act(&TForm_wxgl_kxkd::addVehicle)}});
    vehicleButton->setToolTip(QStringLiteral("新增车辆档案[Ctrl+A]"));
    m_checklist->installKeys(this);
    RouteToButton(GridEh_wxxm, findChild<QPushButton *>(QStringLiteral("But_2")));
    RouteToButton(GridEh_wxll, findChild<QPushButton *>(QStringLiteral("But_5")));
    RouteToButton(GridEh_fjfy, findChild<QPushButton *>(QStringLiteral("But_8")));
    OrderScreenParts::addPageKeys(this, RzPageControl1, 3);
    for (const char *none : {"Ctrl+4", "Alt+4"})
        new QShortcut(QKeySequence(QLatin1String(none)), this); // taken so they do nothing
    connect(new QShortcut(QKeySequence(Qt::Key_Home), this), &QShortcut::activated, this,
            [this] { m_head->box(QStringLiteral("cphm"))->setFocus(); });
    connect(new QShortcut(QKeySequence(Qt::Key_End), this), &QShortcut::activated, this,
            [this] { m_head->box(QStringLiteral("khmc"))->setFocus(); });
    connect(new QShortcut(QKeySequence(Qt::Key_PageDown), this), &QShortcut::activated, this, [this] {
        ListGrid *grids[] = {GridEh_wxxm, GridEh_wxll, GridEh_fjfy};
        grids[qBound(0, RzPageControl1->currentIndex(), 2)]->setFocus();
    });
    auto *nav = KeyNavigator::install(this, Btn_js);
    nav->setCloseOnEscape(false);
    clearHead();
}

void TForm_wxgl_kxkd::gate()
{
    auto b = [this](const char *n) { return findChild<QPushButton *>(QLatin1String(n)); };
    GateButton(Btn_1, QStringLiteral("qx827"));
    GateButton(Btn_js, QStringLiteral("qx829"));
    // Voiding needs both rights, on the button and on its key.
    GateButton(b("LB_3"), QStringLiteral("qx902"));
    GateButton(b("LB_3"), QStringLiteral("qx1002"));
    GateButton(b("LB_4"), QStringLiteral("qx1003"));
    GateButton(b("LB_10"), QStringLiteral("qx1004"));
    GateButton(b("LB_5"), QStringLiteral("qx1005"));
    GateButton(b("LB_11"), QStringLiteral("qx1006"));
    if (!PlateHistory::available())
        b("LbSpeedButton5")->setEnabled(false); // no settled-order query registered
    GateButton(b("LB_6"), QStringLiteral("qx1007"));
}

void TForm_wxgl_kxkd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_firstShow)
        return;
    m_firstShow = false;
    gate();
    if (!m_session.hasNumber()) {
        for (QPushButton *b : findChildren<QPushButton *>())
            b->setEnabled(false); // no number, no work
        return;
    }
    RunAction([this] { m_head->fillLists(); });
    m_head->focusFirst();
}

QString TForm_wxgl_kxkd::plate() const { return m_head->plate(); }

bool TForm_wxgl_kxkd::recalled() const { return Btn_1->text() == kLeave; }

void TForm_wxgl_kxkd::clearHead()
{
    m_head->clear();
    Btn_1->setText(kRecall);
    m_totals = {};
    L_wxxm->setText(gridLabel(0, QStringLiteral("工时费"), {}, m_totals, QStringLiteral("       ")));
    L_wxll->setText(gridLabel(0, QStringLiteral("材料费"), {}, m_totals, QStringLiteral("    ")));
    L_fjfy->setText(gridLabel(0, QStringLiteral("附加费"), {}, m_totals, QStringLiteral("    ")));
    RzPageControl1->setCurrentIndex(0);
    m_checklist->reset();
    closeGrids();
    m_head->box(QStringLiteral("cphm"))->setFocus();
}

RepairHead TForm_wxgl_kxkd::head() const { return m_head->head(); }

void TForm_wxgl_kxkd::openGrids()
{
    const SqlCondition c = SqlCondition::equals(QStringLiteral("ywdh"), m_session.number());
    GridEh_wxxm->open(ListSource::shopTable(QStringLiteral("WXGL002"), c));
    GridEh_wxll->open(ListSource::shopTable(QStringLiteral("WXGL003"), c));
    GridEh_fjfy->open(ListSource::shopTable(QStringLiteral("WXGL004"), c));
}

void TForm_wxgl_kxkd::closeGrids()
{
    GridEh_wxxm->close();
    GridEh_wxll->close();
    GridEh_fjfy->close();
}

bool TForm_wxgl_kxkd::hasContent() const
{
    for (ListGrid *g : {GridEh_wxxm, GridEh_wxll, GridEh_fjfy})
        if (g->isOpen() && !g->isEmpty())
            return true;
    return !plate().isEmpty() && !m_head->statement().isEmpty();
}

void TForm_wxgl_kxkd::wx_save_code()
{
    m_state = QuickOrderOps::saveHead(repairOrder(), m_state, head());
}

void TForm_wxgl_kxkd::wx_temptable_del() { m_session.release(); }

void TForm_wxgl_kxkd::wx_save_je()
{
    m_totals = RepairOrderOps::loadTotals(repairOrder());
    auto count = [](ListGrid *g) { return g->isOpen() ? g->rowCount() : 0; };
    L_wxxm->setText(gridLabel(count(GridEh_wxxm), QStringLiteral("工时费"), m_totals.LT, m_totals, QStringLiteral("       ")));
    L_wxll->setText(gridLabel(count(GridEh_wxll), QStringLiteral("材料费"), m_totals.PT, m_totals, QStringLiteral("    ")));
    L_fjfy->setText(gridLabel(count(GridEh_fjfy), QStringLiteral("附加费"), m_totals.FT, m_totals, QStringLiteral("    ")));
}

void TForm_wxgl_kxkd::wx_code_new()
{
    // The shown order was saved or closed by the caller; the next number.
    if (!m_session.startNew(QStringLiteral("车牌号码为:"))) {
        for (QPushButton *b : findChildren<QPushButton *>())
            b->setEnabled(false);
        return;
    }
    m_state = kReserved;
    m_head->setNumber(m_session.number());
    clearHead();
}

void TForm_wxgl_kxkd::repairLinesChanged(RepairLineTable table, const QString &headState)
{
    m_state = headState;
    RunAction([&] {
        ListGrid *g = table == RepairLineTable::Labour ? GridEh_wxxm : table == RepairLineTable::Parts ? GridEh_wxll : GridEh_fjfy;
        if (g->isOpen())
            g->reload();
        else
            openGrids();
        wx_save_je();
    });
}

void TForm_wxgl_kxkd::receiveVehicle(const VehicleRow &vehicle)
{
    m_head->receiveVehicle(vehicle);
}

void TForm_wxgl_kxkd::importAppointment(bool byKey)
{
    if (recalled()) {
        ShowMessageBox(byKey ? QStringLiteral("请先取消旧单后才可以导入预约接车单!")
                             : QStringLiteral("请先取消旧单后才可以转入预约接车单!"));
        return;
    }
    TForm_wxgl_yydj_dr dlg(this, this);
    Seams::execModal(&dlg);
}

void TForm_wxgl_kxkd::receiveAppointment(const AppointmentTake &b)
{
    m_head->receiveAppointment(b);
}

void TForm_wxgl_kxkd::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (!m_head->hidePickLists())
            close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- actions -----------------------------------------------------------------

bool TForm_wxgl_kxkd::needPlate(const QString &message)
{
    if (!plate().isEmpty())
        return true;
    ShowMessageBox(message);
    m_head->box(QStringLiteral("cphm"))->setFocus();
    return false;
}

void TForm_wxgl_kxkd::newOrder()
{
    if (!OrderScreenParts::confirmNew(number()))
        return;
    RunAction([this] {
        wx_save_code();
        wx_code_new();
    });
}

void TForm_wxgl_kxkd::park()
{
    OrderScreenParts::park(number(), hasContent(), [this] { wx_save_code(); });
}

void TForm_wxgl_kxkd::voidOrder()
{
    // An order without lines cannot be voided.
    if (GridEh_wxxm->rowCount() + GridEh_wxll->rowCount() + GridEh_fjfy->rowCount() == 0)
        return;
    if (!OrderScreenParts::confirmVoid(number()))
        return;
    RunAction([this] {
        RepairLineOps::voidOrder(repairOrder(), m_state);
        wx_code_new();
    });
}

void TForm_wxgl_kxkd::recall()
{
    if (recalled()) {
        // Leaving the recalled order without saving it.
        RunAction([this] { wx_code_new(); });
        return;
    }
    TForm_wxgl_kxkd_jd dlg(this);
    dlg.setQuickOrder(this);
    Seams::execModal(&dlg);
}

bool TForm_wxgl_kxkd::recallOrder(const QString &ywdh, const QString &recalledPlate, const QString &state)
{
    bool ok = false;
    RunAction([&] {
        RepairHead h;
        ok = m_session.takeOver(ywdh, QStringLiteral("车牌号码为:"), recalledPlate, [&] {
            h = QuickOrderOps::recallHead(OrderKey::ofLogin(ywdh), state);
            if (m_state == kReserved)
                RepairOrderOps::closeHead(repairOrder(), false);
        });
        if (!ok)
            return;
        clearHead();
        m_head->setNumber(ywdh);
        m_state = state;
        m_head->showHead(h);
        openGrids();
        wx_RzEdit();
        wx_save_je();
        m_head->hidePickLists();
        Btn_1->setText(kLeave);
    });
    return ok;
}

void TForm_wxgl_kxkd::addLabour()
{
    if (!needPlate(QStringLiteral("请先输入[车牌号码]再添加维修项目!")))
        return;
    RzPageControl1->setCurrentIndex(0);
    TForm_wxgl_wxxm_add dlg(this);
    dlg.setOrder(this);
    if (SystemParameters().wxcxfl == QLatin1String("1"))
        dlg.setVehicleClass(m_head->choice(QStringLiteral("cxfl"))->currentText());
    Seams::execModal(&dlg);
}

void TForm_wxgl_kxkd::editLabour() { RepairLineActions::editLabour(this, this, GridEh_wxxm); }

void TForm_wxgl_kxkd::deleteLabour() { RepairLineActions::deleteLine(this, GridEh_wxxm, RepairLineTable::Labour); }

void TForm_wxgl_kxkd::addParts()
{
    if (!needPlate(QStringLiteral("请先输入[车牌号码]再添加维修领料!")))
        return;
    RzPageControl1->setCurrentIndex(1);
    TForm_wxgl_wxll_add dlg(this);
    dlg.setOrder(this);
    Seams::execModal(&dlg);
}

void TForm_wxgl_kxkd::editPart()
{
    if (!GridEh_wxll->isOpen() || GridEh_wxll->isEmpty())
        return;
    TForm_wxgl_wxll_edit dlg(this);
    dlg.setOrder(this);
    bool found = false;
    if (!RunAction([&] { found = dlg.setLine(GridEh_wxll->value(QStringLiteral("id")).toLongLong()); }) || !found)
        return;
    Seams::execModal(&dlg);
}

void TForm_wxgl_kxkd::deletePart() { RepairLineActions::deleteLine(this, GridEh_wxll, RepairLineTable::Parts); }

void TForm_wxgl_kxkd::addUrgent()
{
    if (!needPlate(QStringLiteral("请先输入[车牌号码]再添加维修领料!")))
        return;
    RzPageControl1->setCurrentIndex(1);
    TForm_wxgl_lld_jj dlg(this);
    dlg.setOrder(this);
    Seams::execModal(&dlg);
}

void TForm_wxgl_kxkd::addFee()
{
    if (!needPlate(QStringLiteral("请先输入[车牌号码]再添加附加费用!")))
        return;
    RzPageControl1->setCurrentIndex(2);
    TForm_wxgl_fjfy_add dlg(this);
    dlg.setOrder(this);
    Seams::execModal(&dlg);
}

void TForm_wxgl_kxkd::editFee() { RepairLineActions::editFee(this, this, GridEh_fjfy); }

void TForm_wxgl_kxkd::deleteFee() { RepairLineActions::deleteLine(this, GridEh_fjfy, RepairLineTable::Fees); }

void TForm_wxgl_kxkd::issueParts()
{
    TForm_wxgl_cksj dlg(this);
    dlg.setOrder(this);
    Seams::execModal(&dlg);
}

void TForm_wxgl_kxkd::openSettlement()
{
    if (!hasContent() || !(GridEh_wxxm->rowCount() + GridEh_wxll->rowCount() + GridEh_fjfy->rowCount()))
        return;
    if (plate().isEmpty()) {
        ShowMessageBox(QStringLiteral("[车牌号码]不能为空!"));
        m_head->box(QStringLiteral("cphm"))->setFocus();
        return;
    }
    if (!RunAction([this] { wx_save_je(); }))
        return;
    TForm_wxgl_kxkd_js_jdb dlg(this);
    const RepairHead h = head();
    dlg.setQuickOrder(this, h.bxgs, h.sbcs);
    Seams::execModal(&dlg);
}

bool TForm_wxgl_kxkd::settle(const QuickSettlement &s)
{
    // A refusal (money received since the first settlement, the order
    // changed elsewhere) or a database error is shown and nothing stays.
    return RunAction([&] {
        m_totals = RepairOrderOps::loadTotals(repairOrder());
        QuickOrderOps::settle(repairOrder(), m_state, head(), s, m_totals);
        m_state = kSettled;
    });
}

void TForm_wxgl_kxkd::afterSettlement()
{
    RunAction([this] { wx_code_new(); });
    m_head->box(QStringLiteral("cphm"))->setFocus();
}

// --- checklist ---------------------------------------------------------------

void TForm_wxgl_kxkd::wx_RzEdit() { m_checklist->load(); }

void TForm_wxgl_kxkd::addVehicle()
{
    TForm_khgl_clda_add dlg(this);
    if (!RunAction([&] { dlg.setRecordId(0); }))
        return;
    dlg.setOpener(TForm_khgl_clda_add::Opener::QuickOrder, this);
    dlg.setPlate(plate()); // the plate typed before "+"
    m_head->hidePickLists();
    Seams::execModal(&dlg);
}

// --- prints ------------------------------------------------------------------

void TForm_wxgl_kxkd::printReception()
{
    const bool open = GridEh_wxxm->isOpen();
    if (!open && (plate().isEmpty() || m_head->statement().isEmpty()))
        return;
    RunAction([&] {
        if (open && !GridEh_wxxm->isEmpty())
            RepairLineActions::storeTicks(repairOrder(), GridEh_wxxm, QStringLiteral("WXGL002"));
        QuickOrderPrint::output(QuickOrderPrint::reception(repairOrder(), head(), m_checklist->shown()));
    });
}

void TForm_wxgl_kxkd::printDispatch()
{
    if (!GridEh_wxxm->isOpen() || GridEh_wxxm->isEmpty())
        return;
    RunAction([&] {
        RepairLineActions::storeTicks(repairOrder(), GridEh_wxxm, QStringLiteral("WXGL002"));
        QuickOrderPrint::output(QuickOrderPrint::dispatch(repairOrder(), head()));
    });
}

void TForm_wxgl_kxkd::printRequisition()
{
    if (!GridEh_wxll->isOpen() || GridEh_wxll->isEmpty())
        return;
    RunAction([&] {
        RepairLineActions::storeTicks(repairOrder(), GridEh_wxll, QStringLiteral("WXGL003"));
        QuickOrderPrint::output(QuickOrderPrint::requisition(repairOrder(), head()));
    });
}

// --- closing -----------------------------------------------------------------

void TForm_wxgl_kxkd::done(int result)
{
    finish();
    QDialog::done(result);
}

void TForm_wxgl_kxkd::closeEvent(QCloseEvent *event)
{
    finish();
    QDialog::closeEvent(event);
}

// However the screen goes: the shown order saved when it has content, a
// head without content removed, then the lock released.
void TForm_wxgl_kxkd::finish()
{
    if (!m_closed && m_session.hasNumber()) {
        m_closed = true;
        const bool content = hasContent();
        RunAction([&] {
            if (content)
                wx_save_code();
            RepairOrderOps::closeHead(repairOrder(), content);
        });
        m_session.release();
    }
}

// --- dispatch and history ----------------------------------------------------

void TForm_wxgl_kxkd::dispatchLabour()
{
    if (!GridEh_wxxm->isOpen() || GridEh_wxxm->isEmpty())
        return;
    TForm_wxgl_pgd_pg dlg(this);
    dlg.setOpener(QStringLiteral("KXKD"), repairOrder(), repairHeadState(), GridEh_wxxm);
    PlaceBeside(&dlg, m_head->box(QStringLiteral("cphm")), QPoint(482, 178));
    Seams::execModal(&dlg);
}

void TForm_wxgl_kxkd::history()
{
    if (!plate().isEmpty())
        PlateHistory::open(plate());
}
