#include "repair/TForm_wxgl_kxkd.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "masterdata/TForm_khgl_clda_add.h"
#include "repair/PlateHistory.h"
#include "repair/QuickOrderPrint.h"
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

using namespace RepairOrder;

namespace {

const char *const kFuel[] = {"0", "1/4", "2/4", "3/4", "1"};
const QString kRecall = QStringLiteral("旧单");
const QString kLeave = QStringLiteral("取消");
const QString kEditChecklist = QStringLiteral("修改附件[F12]");
const QString kSaveChecklistChange = QStringLiteral("保存修改[F12]");

QString money(const Decimal &d) { return ReportFormats::formatNumber(d, QStringLiteral("￥,0.00")); }

// The grid label: "记录数:" count, the kind's sum, the total and the face total.
QString gridLabel(int count, const QString &kind, const Decimal &sum, const OrderTotals &t, const QString &gap)
{
    return QStringLiteral("记录数:") + QString::number(count) + QStringLiteral("  ") + kind + QStringLiteral(":") + money(sum)
         + QStringLiteral("  总金额:") + money(t.total()) + gap + QStringLiteral("开单额:") + money(t.LF + t.PF + t.FT)
         + QStringLiteral(" ");
}

} // namespace

TForm_wxgl_kxkd::TForm_wxgl_kxkd(QWidget *parent)
    : QDialog(parent), m_session(DocumentNumbers::HeadTable::WXGL001, QStringLiteral("WX"), kQuick)
{
    setObjectName(QStringLiteral("TForm_wxgl_kxkd"));
    setWindowTitle(QStringLiteral("维修单"));
    build();
    if (m_session.openFirst(QStringLiteral("车牌号码为:")))
        m_state = kReserved;
    m_edits[QStringLiteral("ywdh")]->setText(m_session.number());
}

TForm_wxgl_kxkd::~TForm_wxgl_kxkd() = default;

void TForm_wxgl_kxkd::build()
{
    auto *root = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("维 修 单"), this);
    title->setObjectName(QStringLiteral("L_title"));
    root->addWidget(title);

    // Toolbar.
    auto *bar = new QHBoxLayout;
    root->addLayout(bar);
    struct Tool {
        const char *name, *caption, *key;
        void (TForm_wxgl_kxkd::*action)();
    };
    const Tool tools[] = {
        {"Btn_1", "旧单", "Ctrl+D", &TForm_wxgl_kxkd::recall},
        {"LB_1", "新建", "Ctrl+N", &TForm_wxgl_kxkd::newOrder},
        {"LB_2", "暂存", "Ctrl+S", &TForm_wxgl_kxkd::park},
        {"LB_3", "作废", "Shift+D", &TForm_wxgl_kxkd::voidOrder},
        {"LB_4", "维修项目", "F2", &TForm_wxgl_kxkd::addLabour},
        {"LB_10", "派工", "Alt+G", &TForm_wxgl_kxkd::dispatchLabour},
        {"LB_5", "维修领料", "F5", &TForm_wxgl_kxkd::addParts},
        {"LB_11", "急件", "Alt+J", &TForm_wxgl_kxkd::addUrgent},
        {"LB_6", "附加费用", "F8", &TForm_wxgl_kxkd::addFee},
        {"LB_7", "接车单", "Alt+1", &TForm_wxgl_kxkd::printReception},
        {"LB_8", "派工单", "Alt+2", &TForm_wxgl_kxkd::printDispatch},
        {"LB_9", "领料单", "Alt+3", &TForm_wxgl_kxkd::printRequisition},
        {"LbSpeedButton2", "材料出库", nullptr, &TForm_wxgl_kxkd::issueParts},
        {"LbSpeedButton5", "维修历史", "Ctrl+Q", &TForm_wxgl_kxkd::history},
        {"LbSpeedButton6", "预约转入", "Ctrl+R", &TForm_wxgl_kxkd::importAppointment},
        {"Btn_js", "结算[F1]", nullptr, &TForm_wxgl_kxkd::openSettlement},
    };
    for (const Tool &t : tools) {
        QPushButton *b = MakeButton(this, QLatin1String(t.name), QString::fromUtf8(t.caption));
        bar->addWidget(b);
        if (t.key) {
            b->setToolTip(QStringLiteral("快捷键:") + QLatin1String(t.key));
            RouteToButton(new QShortcut(QKeySequence(QLatin1String(t.key)), this), b);
        }
        if (t.action)
            connect(b, &QPushButton::clicked, this, t.action);
        else
            b->setEnabled(false); // the dispatch and history screens are registered later
    }
    Btn_1 = findChild<QPushButton *>(QStringLiteral("Btn_1"));
    Btn_js = findChild<QPushButton *>(QStringLiteral("Btn_js"));

    // Head block.
    auto *grid = new QGridLayout;
    root->addLayout(grid);
    int row = 0, col = 0;
    auto place = [&](const QString &caption, QWidget *w) {
        grid->addWidget(new QLabel(caption, this), row, col * 2);
        grid->addWidget(w, row, col * 2 + 1);
        if (++col == 4) {
            col = 0;
            ++row;
        }
    };
    auto edit = [&](const char *name, const char *caption, bool readOnly = false) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(readOnly);
        m_edits.insert(QLatin1String(name), e);
        place(QString::fromUtf8(caption), e);
        return e;
    };
    auto list = [&](const char *name, const char *caption) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        m_lists.insert(QLatin1String(name), c);
        place(QString::fromUtf8(caption), c);
        return c;
    };
    edit("ywdh", "业务单号:", true);
    edit("sgdh", "手工单号:");
    jcrq = new QDateEdit(this);
    jcrq->setObjectName(QStringLiteral("jcrq"));
    jcrq->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    place(QStringLiteral("进厂日期:"), jcrq);
    edit("zdy", "制单员:")->setEnabled(false);
    edit("cphm", "车牌号码:");
    edit("khbh", "客户代码:");
    edit("khmc", "客户名称:");
    list("wxlb", "维修类别:");
    list("wxfs", "维修方式:");
    list("cxfl", "车型分类:");
    list("jcr", "接 车 人:");
    edit("sxr", "送修人");
    edit("lc", "行驶里程:");
    edit("xcbylc", "下次保养:");
    ywgr = new QDateEdit(this);
    ywgr->setObjectName(QStringLiteral("ywgr"));
    ywgr->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    place(QStringLiteral("预完工日:"), ywgr);
    ywsj = new QTimeEdit(this);
    ywsj->setObjectName(QStringLiteral("ywsj"));
    ywsj->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    place(QString(), ywsj);
    auto *fuel = new QWidget(this);
    auto *fuelRow = new QHBoxLayout(fuel);
    fuelRow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        auto *r = new QRadioButton(QLatin1String(kFuel[i]), fuel);
        r->setObjectName(QStringLiteral("ylb%1").arg(i));
        fuelRow->addWidget(r);
        m_fuel << r;
    }
    place(QStringLiteral("油 量 表:"), fuel);
    hfrq = new DateCheckEdit(QStringLiteral("hfrq"), this);
    place(QStringLiteral("回访日期:"), hfrq);
    hkrq = new DateCheckEdit(QStringLiteral("hkrq"), this);
    place(QStringLiteral("还款日期:"), hkrq);
    const std::pair<const char *, const char *> vehicleBoxes[] = {
        {"cx", "车    型:"},  {"syxz", "使用性质:"}, {"fdjh", "发动机号:"}, {"vinh", "V I N 号:"},
        {"dph", "底 盘 号:"}, {"cp", "厂    牌:"},  {"csyc", "颜    色:"}, {"lxr", "联 系 人:"},
        {"dh", "电    话:"},  {"dz", "地    址:"},  {"yb", "邮    编:"}};
    for (auto [name, caption] : vehicleBoxes)
        edit(name, caption, true);
    L_sqzje = new QLabel(this);
    L_sqzje->setObjectName(QStringLiteral("L_sqzje"));
    L_sqzje->setToolTip(QStringLiteral("欠款总金额"));
    place(QString(), L_sqzje);
    L_lc = new QLabel(this);
    L_lc->setObjectName(QStringLiteral("L_lc"));
    place(QString(), L_lc);
    khcs = new QPlainTextEdit(this);
    khcs->setObjectName(QStringLiteral("khcs"));
    khcs->setTabChangesFocus(true);
    gzzd = new QPlainTextEdit(this);
    gzzd->setObjectName(QStringLiteral("gzzd"));
    auto *texts = new QHBoxLayout;
    texts->addWidget(new QLabel(QStringLiteral("客户陈述:"), this));
    texts->addWidget(khcs);
    texts->addWidget(new QLabel(QStringLiteral("故\n障\n诊\n断"), this));
    texts->addWidget(gzzd);
    root->addLayout(texts);

    // Vehicle pick lists under their boxes.
    auto pickList = [&](const char *name, QList<GridColumn> cols) {
        auto *g = new ListGrid(QLatin1String(name), this);
        g->setColumns(cols);
        g->setFixedHeight(120);
        g->hide();
        g->installEventFilter(this);
        connect(g, &ListGrid::rowActivated, this, [this, g] { pickVehicle(g); });
        return g;
    };
    GridEh_cphm = pickList("GridEh_cphm", {GridColumn::text("cphm", "车牌号码", 90), GridColumn::text("khmc", "客户名称", 120),
                                           GridColumn::text("khbm", "客户编号", 80)});
    GridEh_khbh = pickList("GridEh_khbh", {GridColumn::text("khbm", "客户编号", 80), GridColumn::text("khmc", "客户名称", 120),
                                           GridColumn::text("cphm", "车牌号码", 90)});
    GridEh_khmc = pickList("GridEh_khmc", {GridColumn::text("khmc", "客户名称", 120), GridColumn::text("khbm", "客户编号", 80),
                                           GridColumn::text("cphm", "车牌号码", 90)});
    const std::pair<const char *, ListGrid *> lookups[] = {{"cphm", GridEh_cphm}, {"khbh", GridEh_khbh}, {"khmc", GridEh_khmc}};
    for (auto [box, list] : lookups) {
        QLineEdit *e = m_edits.value(QLatin1String(box));
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [this, e] { searchVehicles(e); });
        root->addWidget(list);
    }
    m_edits.value(QStringLiteral("xcbylc"))->installEventFilter(this);

    // Pages.
    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    root->addWidget(RzPageControl1, 1);
    const QColor red(Qt::red), blue(Qt::blue);
    auto page = [&](const QString &caption, ListGrid *&g, const char *name, const QList<GridColumn> &cols, QLabel *&label,
                    const char *labelName, std::initializer_list<std::pair<const char *, const char *>> buttons) {
        auto *w = new QWidget;
        auto *l = new QVBoxLayout(w);
        g = new ListGrid(QLatin1String(name), w);
        g->setColumns(cols);
        g->installEventFilter(this);
        l->addWidget(g, 1);
        label = new QLabel(w);
        label->setObjectName(QLatin1String(labelName));
        l->addWidget(label);
        auto *bl = new QHBoxLayout;
        for (auto [bn, bc] : buttons)
            bl->addWidget(MakeButton(w, QLatin1String(bn), QString::fromUtf8(bc)));
        l->addLayout(bl);
        RzPageControl1->addTab(w, caption);
        return w;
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
    auto *partsPage = page(QStringLiteral("维修领料"), GridEh_wxll, "GridEh_wxll",
         {GridColumn::tick("xz_dy", "选择"), GridColumn::text("dd_bs", "", 20), GridColumn::text("pjbm", "配件编码"),
          GridColumn::text("pjmc", "配件名称", 140), GridColumn::text("cx", "车型"), GridColumn::text("cd", "产地"),
          GridColumn::text("dw", "单位"), GridColumn::number("sl", "数量"), GridColumn::number("xsdj", "销售单价"),
          GridColumn::number("xsje", "销售金额"), GridColumn::text("ck", "仓库"), GridColumn::text("hw", "货位"),
          GridColumn::text("lly", "领料员"), GridColumn::text("splb", "索赔类别"), GridColumn::text("cksj", "出库时间"),
          GridColumn::text("xmjd", "状态").hidden()},
         L_wxll, "L_wxll", {{"But_5", "修改材料[F6]"}, {"But_6", "删除材料[F7]"}});
    Q_UNUSED(partsPage);
    auto *feePage = page(QStringLiteral("附加费用"), GridEh_fjfy, "GridEh_fjfy",
         {GridColumn::tick("xz_dy", "选择"), GridColumn::text("fymc", "费用名称", 160), GridColumn::number("je", "金额"),
          GridColumn::text("splb", "索赔类别").hidden()},
         L_fjfy, "L_fjfy", {{"But_8", "修改费用[F9]"}, {"But_9", "删除费用[F10]"}});
    auto *box = new QGroupBox(QStringLiteral("随车附件"), feePage);
    auto *bg = new QGridLayout(box);
    for (int i = 0; i < 34; ++i) {
        auto *e = new QLineEdit(box);
        e->setObjectName(QLatin1String(kChecklistItems[i].key));
        e->setReadOnly(true);
        e->setMaxLength(1);
        e->setFixedWidth(24);
        e->installEventFilter(this);
        bg->addWidget(new QLabel(QString::fromUtf8(kChecklistItems[i].label), box), i / 6, (i % 6) * 2);
        bg->addWidget(e, i / 6, (i % 6) * 2 + 1);
        m_checks << e;
    }
    bg->addWidget(new QLabel(QStringLiteral("鼠标左键单击文本框: √ - 有   × - 无   ○ - 损"), box), 6, 0, 1, 12);
    scfj_add = MakeButton(box, QStringLiteral("scfj_add"), QStringLiteral("保存附件[F11]"));
    scfj_edit = MakeButton(box, QStringLiteral("scfj_edit"), kEditChecklist);
    bg->addWidget(scfj_add, 7, 0, 1, 6);
    bg->addWidget(scfj_edit, 7, 6, 1, 6);
    feePage->layout()->addWidget(box);
    auto *vehicleButton = MakeButton(this, QStringLiteral("LbSpeedButton1"), QStringLiteral("+"));
    vehicleButton->setToolTip(QStringLiteral("新增车辆档案[Ctrl+A]"));
    grid->addWidget(vehicleButton, 1, 8);

    const std::pair<const char *, void (TForm_wxgl_kxkd::*)()> lineButtons[] = {
        {"But_2", &TForm_wxgl_kxkd::editLabour}, {"But_3", &TForm_wxgl_kxkd::deleteLabour},
        {"But_5", &TForm_wxgl_kxkd::editPart},   {"But_6", &TForm_wxgl_kxkd::deletePart},
        {"But_8", &TForm_wxgl_kxkd::editFee},    {"But_9", &TForm_wxgl_kxkd::deleteFee},
        {"scfj_add", &TForm_wxgl_kxkd::saveChecklist}, {"scfj_edit", &TForm_wxgl_kxkd::editChecklist},
        {"LbSpeedButton1", &TForm_wxgl_kxkd::addVehicle}};
    const char *const keys[] = {"F3", "F4", "F6", "F7", "F9", "F10", "F11", "F12", "Ctrl+A"};
    int k = 0;
    for (auto [name, action] : lineButtons) {
        auto *b = findChild<QPushButton *>(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, action);
        RouteToButton(new QShortcut(QKeySequence(QLatin1String(keys[k++])), this), b);
    }
    RouteToButton(GridEh_wxxm, findChild<QPushButton *>(QStringLiteral("But_2")));
    RouteToButton(GridEh_wxll, findChild<QPushButton *>(QStringLiteral("But_5")));
    RouteToButton(GridEh_fjfy, findChild<QPushButton *>(QStringLiteral("But_8")));
    for (int i = 0; i < 3; ++i)
        connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(i + 1)), this), &QShortcut::activated, this,
                [this, i] { RzPageControl1->setCurrentIndex(i); });
    for (const char *none : {"Ctrl+4", "Alt+4"})
        new QShortcut(QKeySequence(QLatin1String(none)), this); // taken so they do nothing
    connect(new QShortcut(QKeySequence(Qt::Key_Home), this), &QShortcut::activated, this,
            [this] { m_edits.value(QStringLiteral("cphm"))->setFocus(); });
    connect(new QShortcut(QKeySequence(Qt::Key_End), this), &QShortcut::activated, this,
            [this] { m_edits.value(QStringLiteral("khmc"))->setFocus(); });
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
    RunAction([this] {
        FillComboFromTable(m_lists.value(QStringLiteral("wxlb")), ComboSource::repairList(QStringLiteral("维修类别")));
        FillComboFromTable(m_lists.value(QStringLiteral("wxfs")), ComboSource::repairList(QStringLiteral("维修方式")));
        FillComboFromTable(m_lists.value(QStringLiteral("cxfl")), ComboSource::repairList(QStringLiteral("车型分类")));
        FillComboFromTable(m_lists.value(QStringLiteral("jcr")), ComboSource::staffWithRole(QStringLiteral("接车员")));
    });
    for (QComboBox *c : m_lists)
        c->setCurrentIndex(-1), c->setEditText(QString());
    const QString first = SystemParameters().wxjdsz;
    m_edits.value(first == QLatin1String("MC") ? QStringLiteral("khmc")
                  : first == QLatin1String("DM") ? QStringLiteral("khbh")
                                                 : QStringLiteral("cphm"))
        ->setFocus();
}

QString TForm_wxgl_kxkd::plate() const { return m_edits.value(QStringLiteral("cphm"))->text().trimmed(); }

bool TForm_wxgl_kxkd::recalled() const { return Btn_1->text() == kLeave; }

void TForm_wxgl_kxkd::clearHead()
{
    for (const char *n : {"sgdh", "cphm", "cx", "cp", "syxz", "csyc", "fdjh", "vinh", "dph", "khbh", "khmc", "dh", "lxr", "dz",
                          "yb", "sxr", "lc", "xcbylc"})
        m_edits.value(QLatin1String(n))->clear();
    m_edits.value(QStringLiteral("zdy"))->setText(LoginContext().OperatorName);
    for (QComboBox *c : m_lists)
        c->setCurrentIndex(-1), c->setEditText(QString());
    m_cphmJm.clear(), m_khmcJm.clear(), m_bxgs.clear(), m_sbcs.clear();
    for (QRadioButton *r : m_fuel) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    khcs->clear();
    gzzd->clear();
    L_sqzje->clear();
    L_lc->clear();
    const QDate today = Clock::today();
    jcrq->setDate(today);
    ywgr->setDate(today);
    ywsj->setTime(Clock::now().time());
    hfrq->setDate(today.addMonths(1));
    hfrq->setChecked(false);
    hkrq->setDate(today.addDays(3));
    hkrq->setChecked(false);
    Btn_1->setText(kRecall);
    m_totals = {};
    L_wxxm->setText(gridLabel(0, QStringLiteral("工时费"), {}, m_totals, QStringLiteral("       ")));
    L_wxll->setText(gridLabel(0, QStringLiteral("材料费"), {}, m_totals, QStringLiteral("    ")));
    L_fjfy->setText(gridLabel(0, QStringLiteral("附加费"), {}, m_totals, QStringLiteral("    ")));
    RzPageControl1->setCurrentIndex(0);
    for (QLineEdit *e : m_checks)
        e->clear();
    setChecklistEnabled(true);
    scfj_edit->setText(kEditChecklist);
    closeGrids();
    m_edits.value(QStringLiteral("cphm"))->setFocus();
}

RepairHead TForm_wxgl_kxkd::head() const
{
    RepairHead h;
    auto t = [this](const char *n) { return m_edits.value(QLatin1String(n))->text(); };
    auto l = [this](const char *n) { return m_lists.value(QLatin1String(n))->currentText(); };
    h.sgdh = t("sgdh");
    h.jcrq = jcrq->date().toString(QStringLiteral("yyyy-MM-dd"));
    h.zdy = t("zdy");
    h.cphm = t("cphm"), h.cphm_jm = m_cphmJm, h.khbh = t("khbh"), h.khmc = t("khmc"), h.khmc_jm = m_khmcJm;
    h.cx = t("cx"), h.cxfl = l("cxfl"), h.cp = t("cp"), h.fdjh = t("fdjh"), h.vinh = t("vinh"), h.dph = t("dph");
    h.syxz = t("syxz"), h.csyc = t("csyc"), h.dh = t("dh"), h.lxr = t("lxr"), h.dz = t("dz"), h.yb = t("yb");
    h.wxlb = l("wxlb"), h.wxfs = l("wxfs"), h.jcr = l("jcr"), h.sxr = t("sxr");
    for (QRadioButton *r : m_fuel)
        if (r->isChecked())
            h.ylb = r->text();
    h.lc = t("lc"), h.xcbylc = t("xcbylc");
    h.ywgrDate = ywgr->date().toString(QStringLiteral("yyyy-MM-dd"));
    h.ywgrTime = ywsj->time().toString(QStringLiteral("hh:mm:ss"));
    h.khcs = khcs->toPlainText(), h.gzzd = gzzd->toPlainText();
    h.hfrq = hfrq->isChecked() ? hfrq->dateText() : QString();
    h.hkrq = hkrq->isChecked() ? hkrq->dateText() : QString();
    h.bxgs = m_bxgs, h.sbcs = m_sbcs;
    return h;
}

void TForm_wxgl_kxkd::showHead(const RepairHead &h)
{
    auto set = [this](const char *n, const QString &v) { m_edits.value(QLatin1String(n))->setText(v); };
    auto setL = [this](const char *n, const QString &v) { m_lists.value(QLatin1String(n))->setEditText(v); };
    set("sgdh", h.sgdh), set("zdy", h.zdy), set("cphm", h.cphm), set("khbh", h.khbh), set("khmc", h.khmc);
    set("cx", h.cx), setL("cxfl", h.cxfl), set("cp", h.cp), set("fdjh", h.fdjh), set("vinh", h.vinh), set("dph", h.dph);
    set("syxz", h.syxz), set("csyc", h.csyc), set("dh", h.dh), set("lxr", h.lxr), set("dz", h.dz), set("yb", h.yb);
    setL("wxlb", h.wxlb), setL("wxfs", h.wxfs), setL("jcr", h.jcr), set("sxr", h.sxr), set("lc", h.lc);
    set("xcbylc", h.xcbylc);
    jcrq->setDate(QDate::fromString(h.jcrq, QStringLiteral("yyyy-MM-dd")));
    m_cphmJm = h.cphm_jm, m_khmcJm = h.khmc_jm, m_bxgs = h.bxgs, m_sbcs = h.sbcs;
    for (QRadioButton *r : m_fuel)
        if (r->text() == h.ylb)
            r->setChecked(true);
    if (!h.ywgrDate.isEmpty())
        ywgr->setDate(QDate::fromString(h.ywgrDate, QStringLiteral("yyyy-MM-dd")));
    if (!h.ywgrTime.isEmpty())
        ywsj->setTime(QTime::fromString(h.ywgrTime, QStringLiteral("hh:mm:ss")));
    khcs->setPlainText(h.khcs);
    gzzd->setPlainText(h.gzzd);
    if (!h.hfrq.isEmpty())
        hfrq->setDate(QDate::fromString(h.hfrq, QStringLiteral("yyyy-MM-dd"))), hfrq->setChecked(true);
    if (!h.hkrq.isEmpty())
        hkrq->setDate(QDate::fromString(h.hkrq, QStringLiteral("yyyy-MM-dd"))), hkrq->setChecked(true);
}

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
    return !plate().isEmpty() && !khcs->toPlainText().trimmed().isEmpty();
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
    if (!m_session.startNew()) {
        for (QPushButton *b : findChildren<QPushButton *>())
            b->setEnabled(false);
        return;
    }
    m_state = kReserved;
    m_edits.value(QStringLiteral("ywdh"))->setText(m_session.number());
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
    WriteVehicleIntoControls(this, vehicle);
    m_cphmJm = vehicle.cphm_jm;
    m_khmcJm = vehicle.khmc_jm;
    m_bxgs = vehicle.bxgs;
    m_sbcs = vehicle.sbcs;
}

void TForm_wxgl_kxkd::importAppointment()
{
    if (recalled()) {
        ShowMessageBox(QStringLiteral("请先取消旧单后才可以导入预约接车单!"));
        return;
    }
    TForm_wxgl_yydj_dr dlg(this, this);
    Seams::execModal(&dlg);
}

void TForm_wxgl_kxkd::receiveAppointment(const AppointmentTake &b)
{
    m_edits.value(QStringLiteral("cphm"))->setText(b.cphm);
    m_edits.value(QStringLiteral("khmc"))->setText(b.khmc);
    m_edits.value(QStringLiteral("dh"))->setText(b.dh);
    m_edits.value(QStringLiteral("lxr"))->setText(b.lxr);
    khcs->setPlainText(b.khcs);
    m_cphmJm = b.cphm_jm;
    m_khmcJm = b.khmc_jm;
    GridEh_cphm->hide();
    GridEh_khmc->hide();
}

// --- vehicle look-ups -------------------------------------------------------

void TForm_wxgl_kxkd::searchVehicles(QLineEdit *box)
{
    if (!box->hasFocus())
        return;
    ListGrid *list = box->objectName() == QLatin1String("cphm")   ? GridEh_cphm
                   : box->objectName() == QLatin1String("khbh") ? GridEh_khbh
                                                                  : GridEh_khmc;
    const VehicleLookup by = list == GridEh_cphm   ? VehicleLookup::Plate
                           : list == GridEh_khbh ? VehicleLookup::CustomerCode
                                                 : VehicleLookup::CustomerName;
    const ListSource src = QuickOrderOps::vehicleSource(by, box->text());
    if (!src.isValid()) {
        list->hide();
        return;
    }
    RunAction([&] { list->open(src); });
    list->setVisible(list->isOpen() && !list->isEmpty());
}

void TForm_wxgl_kxkd::pickVehicle(ListGrid *list)
{
    if (list->isEmpty())
        return;
    const VehiclePick v = QuickOrderOps::vehicleAt(*list->listModel(), list->currentRow());
    RunAction([&] {
        L_sqzje->setText(money(QuickOrderOps::openDebt(v.cphm)));
        L_lc->setText(QuickOrderOps::lastVisitText(v.cphm));
    });
    auto set = [this](const char *n, const QString &t) { m_edits.value(QLatin1String(n))->setText(t); };
    set("cphm", v.cphm), set("cx", v.cx), set("cp", v.cp), set("syxz", v.syxz), set("csyc", v.yc);
    m_lists.value(QStringLiteral("cxfl"))->setEditText(v.cxfl);
    set("fdjh", v.fdjh), set("vinh", v.vinh), set("dph", v.dph), set("khbh", v.khbm), set("khmc", v.khmc), set("dh", v.dh);
    set("lxr", v.lxr), set("dz", v.dz), set("yb", v.yb);
    m_cphmJm = v.cphm_jm, m_khmcJm = v.khmc_jm, m_bxgs = v.bxgs, m_sbcs = v.sbcs;
    list->hide();
    m_edits.value(list == GridEh_cphm ? QStringLiteral("cphm") : list == GridEh_khbh ? QStringLiteral("khbh") : QStringLiteral("khmc"))
        ->setFocus();
}

bool TForm_wxgl_kxkd::hidePickLists()
{
    const std::pair<ListGrid *, const char *> lists[] = {{GridEh_cphm, "cphm"}, {GridEh_khbh, "khbh"}, {GridEh_khmc, "khmc"}};
    for (auto [list, box] : lists)
        if (list->isVisible()) {
            list->hide();
            m_edits.value(QLatin1String(box))->setFocus();
            return true;
        }
    return false;
}

void TForm_wxgl_kxkd::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (!hidePickLists())
            close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TForm_wxgl_kxkd::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (auto *e = qobject_cast<QLineEdit *>(watched)) {
        if (m_checks.contains(e) && type == QEvent::MouseButtonPress && e->isEnabled()) {
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                const QString t = e->text();
                e->setText(t.isEmpty() ? kMarkPresent : t == kMarkPresent ? kMarkAbsent : t == kMarkAbsent ? kMarkDamaged : QString());
                return true;
            }
        }
        if (e->objectName() == QLatin1String("xcbylc") && type == QEvent::MouseButtonDblClick) {
            nextService();
            return true;
        }
        ListGrid *list = e->objectName() == QLatin1String("cphm")   ? GridEh_cphm
                       : e->objectName() == QLatin1String("khbh") ? GridEh_khbh
                       : e->objectName() == QLatin1String("khmc") ? GridEh_khmc
                                                                    : nullptr;
        if (list && type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && list->isVisible()) {
            list->setFocus();
            list->setCurrentRow(0);
            return true;
        }
        if (list && type == QEvent::FocusOut && !list->hasFocus())
            list->hide();
    }
    if (auto *g = qobject_cast<ListGrid *>(watched)) {
        if (type == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier))
                return true; // rows are deleted by the delete buttons only
            if (k->key() == Qt::Key_Escape && (g == GridEh_cphm || g == GridEh_khbh || g == GridEh_khmc)) {
                hidePickLists();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_wxgl_kxkd::nextService()
{
    const QString lc = m_edits.value(QStringLiteral("lc"))->text().trimmed();
    if (lc.isEmpty())
        return;
    const std::optional<Decimal> n = Decimal::parse(lc);
    if (!n) {
        Seams::showMessage(Seams::MessageRequest{LoginContext().MessageCaption, QStringLiteral("行驶里程只能为数字，请重新输入！")});
        m_edits.value(QStringLiteral("lc"))->setFocus();
        return;
    }
    const Decimal next = *n + Decimal::fromString(QStringLiteral("5000"));
    m_edits.value(QStringLiteral("xcbylc"))->setText(next.toString());
}

// --- actions -----------------------------------------------------------------

bool TForm_wxgl_kxkd::needPlate(const QString &message)
{
    if (!plate().isEmpty())
        return true;
    ShowMessageBox(message);
    m_edits.value(QStringLiteral("cphm"))->setFocus();
    return false;
}

void TForm_wxgl_kxkd::newOrder()
{
    if (!ShowMessageBox(QStringLiteral("业务单号为【") + number()
                            + QStringLiteral("】将被暂存,您可以在[旧单]中调出继续编辑,确认要新建一个单据吗?"),
                        QStringLiteral("4"), QStringLiteral("2")))
        return;
    RunAction([this] {
        wx_save_code();
        wx_code_new();
    });
}

void TForm_wxgl_kxkd::park()
{
    if (!hasContent())
        return;
    if (RunAction([this] { wx_save_code(); }))
        ShowMessageBox(QStringLiteral("业务单据【") + number() + QStringLiteral("】暂存成功!"));
}

void TForm_wxgl_kxkd::voidOrder()
{
    // An order without lines cannot be voided.
    if (GridEh_wxxm->rowCount() + GridEh_wxll->rowCount() + GridEh_fjfy->rowCount() == 0)
        return;
    if (!ShowMessageBox(QStringLiteral("是否作废业务单号为【") + number() + QStringLiteral("】的单据?"), QStringLiteral("4"),
                        QStringLiteral("2")))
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
        m_edits.value(QStringLiteral("ywdh"))->setText(ywdh);
        m_state = state;
        showHead(h);
        openGrids();
        wx_RzEdit();
        wx_save_je();
        hidePickLists();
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
        dlg.setVehicleClass(m_lists.value(QStringLiteral("cxfl"))->currentText());
    Seams::execModal(&dlg);
}

void TForm_wxgl_kxkd::editLabour()
{
    if (!GridEh_wxxm->isOpen() || GridEh_wxxm->isEmpty())
        return;
    LabourLineValues v;
    v.xmbh = GridEh_wxxm->text(QStringLiteral("xmbh")), v.xmmc = GridEh_wxxm->text(QStringLiteral("xmmc"));
    v.gz = GridEh_wxxm->text(QStringLiteral("gz")), v.splb = GridEh_wxxm->text(QStringLiteral("splb"));
    v.bzgs = GridEh_wxxm->dec(QStringLiteral("bzgs")), v.bzdj = GridEh_wxxm->dec(QStringLiteral("bzdj"));
    v.kddj = GridEh_wxxm->dec(QStringLiteral("kddj")), v.nbgs = GridEh_wxxm->dec(QStringLiteral("nbgs"));
    v.nbdj = GridEh_wxxm->dec(QStringLiteral("nbdj"));
    TForm_wxgl_wxxm_edit dlg(this);
    dlg.setOrder(this);
    dlg.setLine(GridEh_wxxm->value(QStringLiteral("id")).toLongLong(), v);
    Seams::execModal(&dlg);
}

namespace {
// Only with rows; the standard question "您确定要删除此条记录吗？".
bool confirmDelete(ListGrid *g)
{
    return g->isOpen() && !g->isEmpty() && ShowMessageBox(QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("2"));
}
} // namespace

void TForm_wxgl_kxkd::deleteLabour()
{
    if (!confirmDelete(GridEh_wxxm))
        return;
    RunAction([this] { RepairLineOps::deleteLabourLine(repairOrder(), GridEh_wxxm->value(QStringLiteral("id")).toLongLong()); });
    repairLinesChanged(RepairLineTable::Labour, m_state);
}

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

void TForm_wxgl_kxkd::deletePart()
{
    if (!confirmDelete(GridEh_wxll))
        return;
    RunAction([this] { RepairLineOps::deletePartLine(repairOrder(), GridEh_wxll->value(QStringLiteral("id")).toLongLong()); });
    repairLinesChanged(RepairLineTable::Parts, m_state);
}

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

void TForm_wxgl_kxkd::editFee()
{
    if (!GridEh_fjfy->isOpen() || GridEh_fjfy->isEmpty())
        return;
    TForm_wxgl_fjfy_add dlg(this);
    dlg.setOrder(this);
    dlg.setLine(GridEh_fjfy->value(QStringLiteral("id")).toLongLong(),
                FeeLineValues{GridEh_fjfy->text(QStringLiteral("fymc")), GridEh_fjfy->dec(QStringLiteral("je")),
                              GridEh_fjfy->text(QStringLiteral("splb"))});
    Seams::execModal(&dlg);
}

void TForm_wxgl_kxkd::deleteFee()
{
    if (!confirmDelete(GridEh_fjfy))
        return;
    RunAction([this] { RepairLineOps::deleteFeeLine(repairOrder(), GridEh_fjfy->value(QStringLiteral("id")).toLongLong()); });
    repairLinesChanged(RepairLineTable::Fees, m_state);
}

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
        m_edits.value(QStringLiteral("cphm"))->setFocus();
        return;
    }
    if (!RunAction([this] { wx_save_je(); }))
        return;
    TForm_wxgl_kxkd_js_jdb dlg(this);
    dlg.setQuickOrder(this, m_bxgs, m_sbcs);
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
    m_edits.value(QStringLiteral("cphm"))->setFocus();
}

// --- checklist ---------------------------------------------------------------

QuickOrderOps::Checklist TForm_wxgl_kxkd::marks() const
{
    QuickOrderOps::Checklist m;
    for (QLineEdit *e : m_checks)
        if (!e->text().isEmpty())
            m.insert(e->objectName(), e->text());
    return m;
}

void TForm_wxgl_kxkd::setChecklistEnabled(bool on)
{
    for (QLineEdit *e : m_checks)
        e->setEnabled(on);
    scfj_add->setEnabled(on);
}

void TForm_wxgl_kxkd::saveChecklist()
{
    if (!needPlate(QStringLiteral("请先输入[车牌号码]再保存随车附件!")))
        return;
    const auto m = marks();
    if (m.isEmpty()) {
        ShowMessageBox(QStringLiteral("您没有选择任何随车附件,不能保存!"));
        return;
    }
    if (RunAction([&] { QuickOrderOps::saveChecklist(repairOrder(), m); }))
        setChecklistEnabled(false);
}

void TForm_wxgl_kxkd::editChecklist()
{
    if (scfj_edit->text() == kSaveChecklistChange) {
        if (RunAction([this] { QuickOrderOps::changeChecklist(repairOrder(), marks()); })) {
            for (QLineEdit *e : m_checks)
                e->setEnabled(false);
            scfj_edit->setText(kEditChecklist);
        }
    } else if (!m_checks.first()->isEnabled()) {
        for (QLineEdit *e : m_checks)
            e->setEnabled(true);
        scfj_edit->setText(kSaveChecklistChange);
    }
}

void TForm_wxgl_kxkd::wx_RzEdit()
{
    for (QLineEdit *e : m_checks)
        e->clear();
    setChecklistEnabled(true);
    scfj_edit->setText(kEditChecklist);
    const auto m = QuickOrderOps::loadChecklist(repairOrder());
    for (QLineEdit *e : m_checks)
        e->setText(m.value(e->objectName()));
    if (!m.isEmpty())
        setChecklistEnabled(false);
}

void TForm_wxgl_kxkd::addVehicle()
{
    TForm_khgl_clda_add dlg(this);
    if (!RunAction([&] { dlg.setRecordId(0); }))
        return;
    dlg.setOpener(TForm_khgl_clda_add::Opener::QuickOrder, this);
    Seams::execModal(&dlg);
}

// --- prints ------------------------------------------------------------------

void TForm_wxgl_kxkd::writeBackTicks(ListGrid *grid, const QString &table)
{
    QVariantList on, off;
    for (int r = 0; r < grid->rowCount(); ++r)
        (grid->listModel()->text(r, QStringLiteral("xz_dy")) == QLatin1String("1") ? on : off)
            << grid->listModel()->value(r, QStringLiteral("id"));
    QuickOrderPrint::storeTicks(repairOrder(), table, on, off);
}

void TForm_wxgl_kxkd::printReception()
{
    const bool open = GridEh_wxxm->isOpen();
    if (!open && (plate().isEmpty() || khcs->toPlainText().trimmed().isEmpty()))
        return;
    RunAction([&] {
        if (open && !GridEh_wxxm->isEmpty())
            writeBackTicks(GridEh_wxxm, QStringLiteral("WXGL002"));
        QuickOrderOps::Checklist m;
        for (QLineEdit *e : m_checks)
            m.insert(e->objectName(), e->text());
        QuickOrderPrint::output(QuickOrderPrint::reception(repairOrder(), head(), m));
    });
}

void TForm_wxgl_kxkd::printDispatch()
{
    if (!GridEh_wxxm->isOpen() || GridEh_wxxm->isEmpty())
        return;
    RunAction([&] {
        writeBackTicks(GridEh_wxxm, QStringLiteral("WXGL002"));
        QuickOrderPrint::output(QuickOrderPrint::dispatch(repairOrder(), head()));
    });
}

void TForm_wxgl_kxkd::printRequisition()
{
    if (!GridEh_wxll->isOpen() || GridEh_wxll->isEmpty())
        return;
    RunAction([&] {
        writeBackTicks(GridEh_wxll, QStringLiteral("WXGL003"));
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
    dlg.setOpener(QStringLiteral("KXKD"), repairOrder(), GridEh_wxxm);
    Seams::execModal(&dlg);
}

void TForm_wxgl_kxkd::history()
{
    if (!plate().isEmpty())
        PlateHistory::open(plate());
}
