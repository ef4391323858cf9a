/*
 * Lists settled repair orders and, below them, the details of the order under the cursor. A query
 * collects the boxes into a RepairOrderFilter, loads the order grid and then calls followCursor,
 * which also runs when the current row changes. m_detailOrder remembers whose details were read,
 * so repeated signals for the same order cost nothing, and clearing it forces a fresh read.
 * Widgets are found by object name in several places, so those names are part of the logic and not
 * just labels.
 */
#include "accounts/TForm_tjbb_wxtjbb.h"

#include "accounts/StatisticsScreen.h"
#include "core/common/ErrorBoundary.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/ListPrint.h"
#include "toolkit/TForm_search_grid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kPrintTemplate = QStringLiteral("wxtjbb.grf");

// A widget that is not a combo is taken for a line edit without a check. That holds for m_boxes,
// which the constructor fills with these two types only.
QString boxText(QWidget *w)
{
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return static_cast<QLineEdit *>(w)->text();
}

} // namespace

// The position in this list fixes the box name: the first label, 大灯, belongs to f1 and the last,
// 右后商标, to f34. Inserting a label in the middle would shift the names after it away from the
// stored checklist entries. The spaces at the ends of the joined literals separate labels too.
const QStringList &TForm_tjbb_wxtjbb::accessoryLabels()
{
    static const QStringList labels = QStringLiteral(
        "大灯 转向灯 刹车灯 示宽灯 牌照灯 车内灯 收音机 天线 点烟器 烟缸 电扇 摇把 空调器 反光镜 室内镜 门窗玻璃 雨刷器 "
        "喇叭 车门拉手 靠垫座套 脚垫 遮阳板 轴头亮盖 千斤顶 备胎 手工具 前车牌号 后车牌号 运营牌 徽标 前商标 左右商标 "
        "中后商标 右后商标").split(QLatin1Char(' '));
    return labels;
}

TForm_tjbb_wxtjbb::TForm_tjbb_wxtjbb(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_tjbb_wxtjbb"));
    setWindowTitle(QStringLiteral("维修统计报表"));

    // Filter boxes: name, label, combo or edit.
    const QList<std::tuple<const char *, const char *, bool>> boxes = {
        {"cphm", "车牌号码:", false}, {"khmc", "客户名称:", false}, {"ywdh", "业务单号:", false},
        {"sgdh", "手工单号:", false}, {"khbh", "客户代码:", false}, {"jcr", "接车员:", true},
        {"zdy", "制单员:", true},     {"fkfs", "付款方式:", true},  {"fplx", "发票类型:", true},
        {"skr", "收款人:", true},     {"bxgs", "保险公司:", true},  {"sbcs", "三包厂商:", true},
        {"wxlb", "类别:", true},      {"wxfs", "方式:", true},      {"cx", "车型:", true},
    };
    auto *filters = new QGridLayout;
    int i = 0;
    for (const auto &[name, label, combo] : boxes) {
        const QString n = QString::fromLatin1(name);
        QWidget *w = combo ? static_cast<QWidget *>(MakeEditableCombo(this, n)) : MakeLineEdit(this, n);
        // The names kept here travel with the texts into the filter, so they must stay the ones
        // the query knows.
        m_boxes << qMakePair(n, w);
        // Six label and box pairs fit in a row, each taking two columns. The fifteenth box has i =
        // 14 and lands in row 2, columns 4 and 5, which is why the payment state and dates below
        // are placed by hand from column 6 of that row.
        filters->addWidget(new QLabel(QString::fromUtf8(label)), i / 6, (i % 6) * 2);
        filters->addWidget(w, i / 6, (i % 6) * 2 + 1);
        ++i;
    }
    // Plates and owner names of the vehicle register under their boxes.
    auto *pick = new TForm_search_grid(this);
    // The boxes are looked up by name, so this has to come after the loop that creates them.
    pick->attach(findChild<QLineEdit *>(QStringLiteral("cphm")), PickSource{QStringLiteral("KHGL003"), QStringLiteral("cphm")});
    pick->attach(findChild<QLineEdit *>(QStringLiteral("khmc")), PickSource{QStringLiteral("KHGL003"), QStringLiteral("khmc")});
    // Kept out of m_boxes, because the filter passes it separately as payState.
    fkzt = MakeEditableCombo(this, QStringLiteral("fkzt"),
                             {QString(), QStringLiteral("全部结清"), QStringLiteral("部分结款"), QStringLiteral("尚未结款")});
    filters->addWidget(new QLabel(QStringLiteral("付款状态:")), 2, 6);
    filters->addWidget(fkzt, 2, 7);
    m_dates = new DateRangeFilter(this, QStringLiteral("结算日期:"), QStringLiteral("至:"));
    filters->addWidget(m_dates, 2, 8, 1, 4);
    m_match = new MatchModeFilter(this, QStringLiteral("R_jq"), QStringLiteral("R_mh"));
    m_mode = new RecordModeBox(this, QStringLiteral("R_"));
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("打印"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("导出"));
    Btn_clear = MakeButton(this, QStringLiteral("Btn_clear"), QStringLiteral("清除[&C]"));

    GridEh_jccl = new ListGrid(QStringLiteral("GridEh_jccl"), this);
    QList<GridColumn> cols = StatisticsScreen::columns(
        QStringLiteral("ywdh jsrq cphm khbh khmc wx_jsje_true khjs_je_true bxjs_je sbjs_je khjs_je_yh wx_lr fkfs fplx skr "
                       "jcr wxlb wxfs dh lxr cx sgdh bxgs sbcs").split(QLatin1Char(' ')),
        {QStringLiteral("wx_jsje_true"), QStringLiteral("khjs_je_true"), QStringLiteral("bxjs_je"),
         QStringLiteral("sbjs_je"), QStringLiteral("khjs_je_yh"), QStringLiteral("wx_lr")},
        QStringLiteral("ywdh"));
    // These two notes are not shown in the list but must be among its columns, as followCursor
    // reads them from the current row for the notes tab.
    cols << StatisticsScreen::column(QStringLiteral("khcs")).hidden() << StatisticsScreen::column(QStringLiteral("gzzd")).hidden();
    GridEh_jccl->setColumns(cols);

    const QString money = QStringLiteral("￥,0.00;-￥,0.00");
    // Builds the columns of a detail grid, starting with a row number. Fields named in sums get a
    // footer total and those in hidden are loaded without being shown.
    auto detailColumns = [&](const QStringList &fields, const QStringList &sums, const QStringList &hidden) {
        QList<GridColumn> out{GridColumn::rowNumber()};
        for (const QString &f : fields) {
            GridColumn c = StatisticsScreen::column(f);
            // The quantity sl is totalled as a plain number; other sums use the money format.
            if (sums.contains(f))
                c = c.footer(GridFooter::sum(f == QLatin1String("sl") ? QString() : money));
            if (hidden.contains(f))
                c = c.hidden();
            out << c;
        }
        return out;
    };
    GridEh_wxxm = new ListGrid(QStringLiteral("GridEh_wxxm"), this);
    GridEh_wxxm->setColumns(detailColumns(
        QStringLiteral("xz_bs xmbh xmmc bzgs bzdj bzje nbgs nbdj nbje splb").split(QLatin1Char(' ')),
        {QStringLiteral("bzje"), QStringLiteral("nbje")}, {}));
    GridEh_wxcl = new ListGrid(QStringLiteral("GridEh_wxcl"), this);
    GridEh_wxcl->setColumns(detailColumns(
        QStringLiteral("dd_bs pjbm pjmc cx sl xsdj xsje cd ck dw hw lly splb pjbm_dd pjmc_dd cx_dd cd_dd sl_dd xsdj_dd "
                       "xsje_dd xmjd").split(QLatin1Char(' ')),
        {QStringLiteral("sl"), QStringLiteral("xsje")}, {QStringLiteral("xmjd")}));
    GridEh_fjfy = new ListGrid(QStringLiteral("GridEh_fjfy"), this);
    GridEh_fjfy->setColumns(detailColumns({QStringLiteral("fymc"), QStringLiteral("je"), QStringLiteral("splb")},
                                          {QStringLiteral("je")}, {QStringLiteral("splb")}));

    auto *accessories = new QWidget;
    auto *ag = new QGridLayout(accessories);
    for (int k = 0; k < accessoryLabels().size(); ++k) {
        // Names count from 1 while k counts from 0: k = 6 gives f7, labelled 收音机, in row 1,
        // columns 0 and 1. followCursor finds the box by this name.
        auto *box = MakeLineEdit(accessories, QStringLiteral("f%1").arg(k + 1));
        box->setReadOnly(true);
        box->setMaximumWidth(40);
        m_accessories << box;
        ag->addWidget(box, k / 6, (k % 6) * 2);
        ag->addWidget(new QLabel(accessoryLabels().at(k)), k / 6, (k % 6) * 2 + 1);
    }
    auto *notes = new QWidget;
    khcs = new QPlainTextEdit(notes);
    khcs->setObjectName(QStringLiteral("khcs"));
    khcs->setReadOnly(true);
    gzzd = new QPlainTextEdit(notes);
    gzzd->setObjectName(QStringLiteral("gzzd"));
    gzzd->setReadOnly(true);
    auto *nl = new QHBoxLayout(notes);
    nl->addWidget(new QLabel(QStringLiteral("客户陈述:")));
    nl->addWidget(khcs);
    nl->addWidget(new QLabel(QStringLiteral("故障诊断:")));
    nl->addWidget(gzzd);

    m_details = new QTabWidget(this);
    m_details->setObjectName(QStringLiteral("RzPageControl1"));
    m_details->addTab(GridEh_wxxm, QStringLiteral("维修项目"));
    m_details->addTab(GridEh_wxcl, QStringLiteral("维修材料"));
    m_details->addTab(GridEh_fjfy, QStringLiteral("附加费用"));
    m_details->addTab(accessories, QStringLiteral("随车附件"));
    m_details->addTab(notes, QStringLiteral("接车摘要"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_match);
    buttons->addWidget(m_mode);
    buttons->addStretch();
    for (QPushButton *b : {Btn_cx, Btn_1, Btn_3, Btn_clear})
        buttons->addWidget(b);
    auto *l = new QVBoxLayout(this);
    l->addLayout(filters);
    l->addLayout(buttons);
    l->addWidget(GridEh_jccl, 3);
    l->addWidget(m_details, 2);
    resize(1100, 720);

    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(Btn_1, &QPushButton::clicked, this, [this] { Btn_1Click(); });
    connect(Btn_3, &QPushButton::clicked, this, [this] { Btn_3Click(); });
    connect(Btn_clear, &QPushButton::clicked, this, [this] { Btn_clearClick(); });
    // The details are read when the current row moves, never on a repaint.
    connect(GridEh_jccl, &ListGrid::currentRowChanged, this, [this] { followCursor(); });
    KeyNavigator::install(this, Btn_cx);
}

void TForm_tjbb_wxtjbb::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_tjbb_wxtjbb::FormShow()
{
    for (QLineEdit *box : m_accessories)
        box->setEnabled(false);
    m_dates->reset();
    m_match->reset();
    m_details->setCurrentIndex(0);
    auto combo = [this](const char *name) { return findChild<QComboBox *>(QString::fromLatin1(name)); };
    // The lists are filled in one action, so a failure part way leaves the remaining combos
    // without their entries.
    RunAction([&] {
        FillComboFromTable(combo("jcr"), ComboSource::staffWithRole(QStringLiteral("接车员")));
        FillComboFromTable(combo("skr"), ComboSource::staffWithRole(QStringLiteral("结算/出纳")));
        FillComboFromTable(combo("zdy"), ComboSource::listedUsers());
        FillComboFromTable(combo("fkfs"), ComboSource::valueList(QStringLiteral("付款方式")));
        FillComboFromTable(combo("fplx"), ComboSource::valueList(QStringLiteral("发票类型")));
        FillComboFromTable(combo("cx"), ComboSource::valueList(QStringLiteral("车型")));
        FillComboFromTable(combo("bxgs"), ComboSource::repairList(QStringLiteral("保险公司")));
        FillComboFromTable(combo("sbcs"), ComboSource::repairList(QStringLiteral("三包厂商")));
        FillComboFromTable(combo("wxlb"), ComboSource::repairList(QStringLiteral("维修类别")));
        FillComboFromTable(combo("wxfs"), ComboSource::repairList(QStringLiteral("维修方式")));
    });
    // Runs after the filling, because a combo box that receives its first entries can select one
    // by itself, and that text would then narrow the first query unasked.
    for (auto *c : findChildren<QComboBox *>())
        if (c->isEditable())
            c->setEditText(QString());
}

// Takes the texts as they stand in the boxes, with neither trimming nor checks, and changes
// nothing on the screen.
RepairOrderFilter TForm_tjbb_wxtjbb::filter() const
{
    RepairOrderFilter f;
    f.mode = m_mode->mode();
    f.exact = m_match->isExact();
    for (const auto &[name, w] : m_boxes)
        f.boxes << qMakePair(name, boxText(w));
    f.payState = fkzt->currentText();
    f.dates = {m_dates->first()->limit(), m_dates->second()->limit()};
    return f;
}

void TForm_tjbb_wxtjbb::Btn_cxClick()
{
    const RepairOrderFilter f = filter();
    // Forgetting the order makes the details load again even if the new result starts on the same
    // order, whose data may have changed since.
    m_detailOrder.clear();
    const bool ok = RunAction([&] { GridEh_jccl->open(StatisticsOps::repairOrders(f)); });
    // A failed or empty query must not leave the details of an earlier order on the tabs.
    // Otherwise followCursor is called directly, in case opening the grid sent no row change; if
    // it did, the order already matches and the call returns at once.
    if (!ok || GridEh_jccl->isEmpty())
        clearDetails();
    else
        followCursor();
}

void TForm_tjbb_wxtjbb::clearDetails()
{
    // Emptied along with the tabs, so that returning to the same order reads it again.
    m_detailOrder.clear();
    GridEh_wxxm->close();
    GridEh_wxcl->close();
    GridEh_fjfy->close();
    for (QLineEdit *box : m_accessories) {
        box->clear();
        box->setEnabled(false);
    }
    khcs->clear();
    gzzd->clear();
}

void TForm_tjbb_wxtjbb::followCursor()
{
    // Row changes can also arrive while the grid is empty or has no current row, and then there is
    // no order number to read.
    if (!ListHasRows(GridEh_jccl) || GridEh_jccl->currentRow() < 0)
        return;
    const QString order = GridEh_jccl->text(QStringLiteral("ywdh"));
    if (order == m_detailOrder)
        return;
    // Recorded before the reads, so a further signal for the same order during them stops at the
    // comparison above.
    m_detailOrder = order;
    ++m_detailReads;
    RunAction([&] {
        GridEh_wxxm->open(StatisticsOps::orderLabour(order));
        GridEh_wxcl->open(StatisticsOps::orderParts(order));
        GridEh_fjfy->open(StatisticsOps::orderFees(order));
        // The checklist fills only the boxes it names, so values of the previous order have to go
        // first.
        for (QLineEdit *box : m_accessories)
            box->clear();
        // Matches entries to boxes by object name: an entry named f7 fills the seventh box. A name
        // without a box is ignored, and if a name occurs twice the later entry wins.
        for (const auto &[mc, scfj] : StatisticsOps::orderChecklist(order))
            for (QLineEdit *box : m_accessories)
                if (box->objectName() == mc)
                    box->setText(scfj);
        // The notes come from the hidden columns of the order list and need no query of their own.
        khcs->setPlainText(GridEh_jccl->text(QStringLiteral("khcs")));
        gzzd->setPlainText(GridEh_jccl->text(QStringLiteral("gzzd")));
    });
}

// Prints the order list alone; the detail grids are not passed on.
void TForm_tjbb_wxtjbb::Btn_1Click() { PrintListThroughTemplate(GridEh_jccl, kPrintTemplate); }
void TForm_tjbb_wxtjbb::Btn_3Click() { ExportGridToFile(GridEh_jccl); }

void TForm_tjbb_wxtjbb::Btn_clearClick()
{
    ClearFormInputs(this);
    // Comes last, so the dates end at their reset values whatever the general clearing did to
    // them. No query is started here.
    m_dates->reset();
}
