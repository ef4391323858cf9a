/*
 * Runs two independent searches over finished purchase documents, one for heads and one for lines,
 * each on its own tab with its own filters, source buttons and grid. A query copies the inputs
 * into a filter struct, PurchaseHistoryOps turns that into a list source, and the grid opens it.
 * Detail, reprint, printout and export then work from what the grid holds, so they do nothing
 * before a query has brought rows. Both tabs share DocumentKind, which must be set before a query,
 * and the variant, which decides columns, captions and which actions work.
 */
#include "purchasing/TForm_jhgl_rklscx.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "purchasing/PurchaseHistoryParts.h"
#include "purchasing/PurchasePrint.h"
#include "purchasing/TForm_jhgl_pjmx.h"
#include "purchasing/TForm_jhgl_rkd_jd_mx.h"
#include "report/Report.h"
#include "report/ReportPrinter.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/TForm_search_grid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");
const QString kMoney4 = QStringLiteral("￥,0.0000;-￥,0.0000");
// The footer count takes the place of %1, so twelve rows read 记录数(12).
const QString kCount = QStringLiteral("记录数(%1)");

GridColumn money(const char *field, const char *title, const QString &format = QStringLiteral("0.00"))
{
    return HistoryMoney(field, title, format);
}
GridColumn text(const char *field, const char *title, int width = 0) { return HistoryText(field, title, width); }

// Editable, so a value missing from the list can still be typed. The queries therefore read
// currentText() and never the index.
QComboBox *listBox(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    return c;
}

// "当前记录", "历史记录", "关联查询", the first chosen.
void sourceButtons(QWidget *parent, QHBoxLayout *row, QRadioButton *out[3], const QString &prefix)
{
    // The order is a contract with source(): index 0 is the current tables, 1 the archive, 2 both.
    // Captions, names and the out array must be changed together.
    const char *captions[3] = {"当前记录", "历史记录", "关联查询"};
    const char *names[3] = {"_dqjl", "_lsjl", "_glcx"};
    for (int i = 0; i < 3; ++i) {
        // The buttons of one tab share the page as parent, which is what makes Qt treat them as
        // one exclusive group; the two tabs do not disturb each other.
        out[i] = new QRadioButton(QString::fromUtf8(captions[i]), parent);
        // The prefix keeps the names of the two tabs apart: "R" gives R_dqjl and "Rmx" gives
        // Rmx_dqjl.
        out[i]->setObjectName(prefix + QString::fromLatin1(names[i]));
        row->addWidget(out[i]);
    }
    out[0]->setChecked(true);
}

} // namespace

TForm_jhgl_rklscx::TForm_jhgl_rklscx(QWidget *parent) : TForm_jhgl_rklscx(Variant::Documents, parent) {}

// The variant is set in the initializer list because orders() is asked from the first line of the
// body and again by both tab builders. It does not change afterwards, so widgets and queries agree
// on it for the life of the dialog.
TForm_jhgl_rklscx::TForm_jhgl_rklscx(Variant variant, QWidget *parent) : QDialog(parent), m_variant(variant)
{
    setObjectName(orders() ? QStringLiteral("TForm_jhgl_dhlscx") : QStringLiteral("TForm_jhgl_rklscx"));
    setWindowTitle(orders() ? QStringLiteral("己订货历史查询") : QStringLiteral("己入库历史查询"));
    // Orders have one fixed kind. For the other variant the caller chooses the kind after
    // construction, and the queries read it anew at each run.
    if (orders())
        DocumentKind = QStringLiteral("DH");
    // Must exist before the tabs are built, since both builders attach their name fields to it.
    m_pick = new TForm_search_grid(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    // The page order matters: F1 takes index 0 as the documents tab, and showLinesPage() selects
    // index 1.
    m_tabs->addTab(buildDocumentsTab(), QStringLiteral("业务单号"));
    m_tabs->addTab(buildLinesTab(), QStringLiteral("业务明细"));
    auto *root = new QVBoxLayout(this);
    root->addWidget(m_tabs);
    resize(1000, 620);

    // F1 runs the query of the tab shown.
    KeyNavigator *keys = KeyNavigator::install(this);
    // Clicking the button, rather than calling the query, keeps F1 on the same path through
    // RunAction as the mouse. The buttons are looked up when the key is pressed, not when the
    // action is set.
    keys->setMainAction([this] {
        if (m_tabs->currentIndex() == 0)
            Btn_search->click();
        else
            BtnMx_search->click();
    });
}

QWidget *TForm_jhgl_rklscx::buildDocumentsTab()
{
    auto *page = new QWidget(this);
    gysmc = MakeLineEdit(page, QStringLiteral("gysmc"));
    ywdh = MakeLineEdit(page, QStringLiteral("ywdh"));
    fkfs = listBox(page, "fkfs");
    fplx = listBox(page, "fplx");
    // One member serves both variants, but its object name, its choices and the filter field it
    // ends in differ: djzt goes to orderState, fkzt to payState.
    m_state = new QComboBox(page);
    m_state->setObjectName(orders() ? QStringLiteral("djzt") : QStringLiteral("fkzt"));
    m_state->setEditable(true);
    // An empty combo box makes its first added item current, so the blank entry must stay first
    // for the filter to start blank.
    m_state->addItems(orders() ? QStringList{QString(), QStringLiteral("全部未入"), QStringLiteral("部分转入"), QStringLiteral("全部己入")}
                               : QStringList{QString(), QStringLiteral("全部付清"), QStringLiteral("部分付款"), QStringLiteral("尚未付款")});
    ywy = listBox(page, "ywy");
    zdy = listBox(page, "zdy");
    m_dates = new DateRangeFilter(page, QStringLiteral("业务日期:"), QStringLiteral("日期至:"));
    m_mode = new MatchModeFilter(page);
    Btn_search = MakeButton(page, QStringLiteral("Btn_search"), QStringLiteral("查询[F1]"));
    Btn_1 = MakeButton(page, QStringLiteral("Btn_1"), QStringLiteral("明细"));
    Btn_2 = MakeButton(page, QStringLiteral("Btn_2"), QStringLiteral("打印"));
    Btn_3 = MakeButton(page, QStringLiteral("Btn_3"), QStringLiteral("导出"));
    Btn_clear = MakeButton(page, QStringLiteral("Btn_clear"), QStringLiteral("清除[&C]"));
    m_pick->attach(gysmc, PickSource{QStringLiteral("KHGL002"), QStringLiteral("mc")});

    auto *filters = new QGridLayout;
    AddLabelledField(filters, 0, 0, QStringLiteral("供应商名:"), gysmc);
    AddLabelledField(filters, 0, 1, QStringLiteral("业务单号:"), ywdh);
    AddLabelledField(filters, 0, 2, QStringLiteral("付款方式:"), fkfs);
    AddLabelledField(filters, 0, 3, QStringLiteral("发票类型:"), fplx);
    AddLabelledField(filters, 1, 0, orders() ? QStringLiteral("状态:") : QStringLiteral("付款状态:"), m_state);
    AddLabelledField(filters, 1, 1, QStringLiteral("业务员:"), ywy);
    AddLabelledField(filters, 1, 2, QStringLiteral("制单员:"), zdy);
    filters->addWidget(m_dates, 2, 0, 1, 4);
    filters->addWidget(m_mode, 2, 4, 1, 2);
    auto *sources = new QHBoxLayout;
    sourceButtons(page, sources, m_sources, QStringLiteral("R"));
    // Legend for the dh_bs marks of the order grid; keep it in step with the column's shownAs
    // function below.
    if (orders())
        sources->addWidget(new QLabel(QStringLiteral("○ - 整单未入   ◐ - 部分转入   ● - 全部己入"), page));
    sources->addStretch();
    for (QPushButton *b : {Btn_search, Btn_1, Btn_2, Btn_3, Btn_clear})
        sources->addWidget(b);

    GridEh_rkd = new ListGrid(QStringLiteral("GridEh_rkd"), page);
    QList<GridColumn> cols;
    if (orders()) {
        // "2" shows ●, "1" shows ◐, and any other value, null included, falls through to ○, so an
        // order without a transfer mark counts as not yet received.
        cols = {GridColumn::text(QStringLiteral("dh_bs"), QString(), 24).unsortable().shownAs([](const QVariant &v) {
                    const QString s = v.toString();
                    return s == QLatin1String("2") ? QStringLiteral("●") : s == QLatin1String("1") ? QStringLiteral("◐") : QStringLiteral("○");
                }),
                text("ywrq", "业务日期", 90).footer(GridFooter::count(kCount)), text("ywdh", "业务单号", 130),
                text("gysmc", "供应商名称", 160), text("fkfs", "付款方式"), text("fplx", "发票类型"),
                money("zjje", "总计金额").footer(GridFooter::sum(kMoney)), text("yjdhrq", "预计到货日期"),
                text("ysfs", "运输方式"), text("bzfs", "包装方式"), text("dhdd", "到货地点"), text("zdy", "制单员"),
                text("ywy", "业务员"), text("shy", "审核员"), text("shrq", "审核日期"), text("shbz", "审核摘要"),
                text("bz", "备注")};
    } else {
        // The approval columns are part of the set but start hidden; the order variant shows the
        // same three fields openly.
        cols = {text("ywrq", "业务日期", 90).footer(GridFooter::count(kCount)), text("ywdh", "业务单号", 130),
                text("gysmc", "供应商名称", 160), text("fkfs", "付款方式"), text("fplx", "发票类型"),
                money("zjje", "总计金额").footer(GridFooter::sum(kMoney)), money("yfyf", "运输费").footer(GridFooter::sum(kMoney)),
                money("yfje", "应付金额").footer(GridFooter::sum(kMoney)), money("sfje", "己付金额").footer(GridFooter::sum(kMoney)),
                money("hxje", "核销金额").footer(GridFooter::sum(kMoney)),
                money("bhsje", "不含税金额", QStringLiteral("0.0000")).footer(GridFooter::sum(kMoney4)),
                money("zzs", "税额", QStringLiteral("0.000")).footer(GridFooter::sum(kMoney4)), text("zdy", "制单员"),
                text("ywy", "业务员"), text("bz", "备注"), text("shy", "审核员").hidden(), text("shrq", "审核日期").hidden(),
                text("shbz", "审核摘要").hidden()};
    }
    GridEh_rkd->setColumns(cols);

    auto *v = new QVBoxLayout(page);
    v->addLayout(filters);
    v->addLayout(sources);
    v->addWidget(GridEh_rkd, 1);

    // The work of the buttons runs inside RunAction, so an error in a query or printout is met
    // there and not in Qt's event loop.
    connect(Btn_search, &QPushButton::clicked, this, [this] { RunAction([this] { queryDocuments(); }); });
    connect(Btn_1, &QPushButton::clicked, this, [this] { RunAction([this] { detail(); }); });
    connect(Btn_2, &QPushButton::clicked, this, [this] { RunAction([this] { reprint(); }); });
    connect(Btn_3, &QPushButton::clicked, this, [this] {
        if (GridEh_rkd->hasRows())
            ExportGridToFile(GridEh_rkd);
    });
    connect(Btn_clear, &QPushButton::clicked, this, [this] { clear(); });
    return page;
}

// Builds the second tab in the same pattern as the first. Its inputs are separate widgets, so a
// filter typed on one tab has no effect on the other.
QWidget *TForm_jhgl_rklscx::buildLinesTab()
{
    auto *page = new QWidget(this);
    pjbm = MakeLineEdit(page, QStringLiteral("pjbm"));
    pjmc = MakeLineEdit(page, QStringLiteral("pjmc"));
    cx = listBox(page, "cx");
    cd = listBox(page, "cd");
    ck = listBox(page, "ck");
    gysmc_mx = MakeLineEdit(page, QStringLiteral("gysmc_mx"));
    // The object names are given explicitly here, as for the match mode below, so that they differ
    // from those of the documents tab within the same dialog.
    m_datesMx = new DateRangeFilter(page, QStringLiteral("业务日期:"), QStringLiteral("日期至:"), QStringLiteral("rqmx_1"),
                                    QStringLiteral("rqmx_2"));
    m_modeMx = new MatchModeFilter(page, QStringLiteral("Rmx_jq"), QStringLiteral("Rmx_mh"));
    BtnMx_search = MakeButton(page, QStringLiteral("BtnMx_search"), QStringLiteral("查询[F1]"));
    Btnmx_1 = MakeButton(page, QStringLiteral("Btnmx_1"), QStringLiteral("明细"));
    Btnmx_1->setVisible(false); // does nothing
    Btnmx_2 = MakeButton(page, QStringLiteral("Btnmx_2"), QStringLiteral("打印"));
    Btnmx_3 = MakeButton(page, QStringLiteral("Btnmx_3"), QStringLiteral("导出"));
    m_pick->attach(pjmc, PickSource{QStringLiteral("KCGL001"), QStringLiteral("pjmc")});
    m_pick->attach(gysmc_mx, PickSource{QStringLiteral("KHGL002"), QStringLiteral("mc")});

    auto *filters = new QGridLayout;
    AddLabelledField(filters, 0, 0, QStringLiteral("编码:"), pjbm);
    AddLabelledField(filters, 0, 1, QStringLiteral("名称:"), pjmc);
    AddLabelledField(filters, 0, 2, QStringLiteral("车型:"), cx);
    AddLabelledField(filters, 1, 0, QStringLiteral("产地:"), cd);
    AddLabelledField(filters, 1, 1, QStringLiteral("仓库:"), ck);
    AddLabelledField(filters, 1, 2, QStringLiteral("供应商:"), gysmc_mx);
    filters->addWidget(m_datesMx, 2, 0, 1, 4);
    filters->addWidget(m_modeMx, 2, 4, 1, 2);
    auto *sources = new QHBoxLayout;
    sourceButtons(page, sources, m_sourcesMx, QStringLiteral("Rmx"));
    sources->addStretch();
    for (QPushButton *b : {BtnMx_search, Btnmx_1, Btnmx_2, Btnmx_3})
        sources->addWidget(b);

    GridEh_rkd_mx = new ListGrid(QStringLiteral("GridEh_rkd_mx"), page);
    QList<GridColumn> cols = {text("ywrq", "业务日期", 90).footer(GridFooter::count(kCount)), text("ywdh", "业务单号", 130),
                              text("gysmc", "供应商名称", 160), text("pjbm", "配件编码", 100), text("pjmc", "配件名称", 140),
                              text("cx", "车型")};
    // The column list is put together in steps because the variants differ in order as well as
    // content. For orders, origin and unit stand before the quantity; otherwise they follow the
    // amounts.
    if (orders())
        cols << text("cd", "产地") << text("dw", "单位");
    cols << money("sl", "数量", QStringLiteral("0.##")).footer(GridFooter::sum(QStringLiteral("0.##")));
    // Only order lines carry the quantity already received, placed beside the ordered quantity so
    // that the two sums can be compared in the footer.
    if (orders())
        cols << money("sl_yr", "己入库数", QStringLiteral("0.##")).footer(GridFooter::sum(QStringLiteral("0.##")));
    cols << money("jhdj", "进货单价") << money("jhje", "进货金额").footer(GridFooter::sum(kMoney)) << money("xsdj", "销售单价")
         << money("xsje", "销售金额") << money("ycdj", "原厂单价") << money("ycje", "原厂金额") << money("pfdj", "批发单价")
         << money("pfje", "批发金额") << money("dbdj", "调拨单价") << money("dbje", "调拨金额") << money("wbdj", "外币单价")
         << money("wbje", "外币金额") << money("bhsje", "不含税单价", QStringLiteral("0.0000"))
         << money("zzs", "单价税额", QStringLiteral("0.0000")) << money("se", "税额", QStringLiteral("0.0000")).footer(GridFooter::sum(kMoney4));
    if (!orders())
        cols << text("cd", "产地") << text("dw", "单位");
    cols << text("ck", "仓库") << text("hw", "货位") << text("tycx", "通用车型") << text("gg", "规格") << text("ycbm", "原厂编码")
         << text("hhm", "互换码") << text("pjbz", "备注");
    GridEh_rkd_mx->setColumns(cols);

    auto *v = new QVBoxLayout(page);
    v->addLayout(filters);
    v->addLayout(sources);
    v->addWidget(GridEh_rkd_mx, 1);

    connect(BtnMx_search, &QPushButton::clicked, this, [this] { RunAction([this] { queryLines(); }); });
    connect(Btnmx_2, &QPushButton::clicked, this, [this] { RunAction([this] { printLines(); }); });
    connect(Btnmx_3, &QPushButton::clicked, this, [this] {
        if (GridEh_rkd_mx->hasRows())
            ExportGridToFile(GridEh_rkd_mx);
    });
    return page;
}

// Fills the choice lists at the first showing only, so hiding and showing the dialog again keeps
// what the user has entered.
void TForm_jhgl_rklscx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before the lists are loaded, so a failed load is not tried again at the next showing.
    m_shown = true;
    RunAction([this] {
        FillHistoryPeople(ywy, zdy);
        FillComboFromTable(fkfs, ComboSource::valueList(QStringLiteral("付款方式")));
        FillComboFromTable(fplx, ComboSource::valueList(QStringLiteral("发票类型")));
        FillComboFromTable(cx, ComboSource::valueList(QStringLiteral("车型")));
        FillComboFromTable(cd, ComboSource::valueList(QStringLiteral("产地")));
        FillComboFromTable(ck, ComboSource::valueList(QStringLiteral("仓库")));
        // Filling a combo box can leave its first item selected, which would silently narrow the
        // first query. The text is emptied while the choices stay. ywy and zdy are left as
        // FillHistoryPeople leaves them.
        for (QComboBox *box : {fkfs, fplx, cx, cd, ck})
            box->setEditText(QString());
    });
}

void TForm_jhgl_rklscx::showLinesPage() { m_tabs->setCurrentIndex(1); }

// Reads the buttons of the tab asked for. Current is the fallback, so it also covers the case
// where no button is checked.
HistorySource TForm_jhgl_rklscx::source(bool linesTab) const
{
    QRadioButton *const *b = linesTab ? m_sourcesMx : m_sources;
    if (b[1]->isChecked())
        return HistorySource::Archive;
    if (b[2]->isChecked())
        return HistorySource::Both;
    return HistorySource::Current;
}

// Collects the filters of the documents tab and opens the result in the grid. Just one of
// orderState and payState is filled; the other keeps its default.
void TForm_jhgl_rklscx::queryDocuments()
{
    PurchaseHistoryFilter f;
    f.kind = DocumentKind;
    f.source = source(false);
    f.exact = m_mode->isExact();
    f.supplier = gysmc->text();
    f.number = ywdh->text();
    f.payMethod = fkfs->currentText();
    f.invoiceType = fplx->currentText();
    if (orders())
        f.orderState = m_state->currentText();
    else
        f.payState = m_state->currentText();
    f.salesman = ywy->currentText();
    f.clerk = zdy->currentText();
    // Fills both ends of the date range in the filter.
    m_dates->limits(f.from, f.to);
    // The field list comes from the grid's own columns, so the query knows which fields the
    // current variant displays. A column added to the grid reaches the query this way too.
    for (const GridColumn &col : GridEh_rkd->columns())
        f.columns << col.field;
    GridEh_rkd->open(PurchaseHistoryOps::documents(LoginContext().ShopCode, f));
}

// Works like queryDocuments() with the second set of inputs, but passes no column list and has no
// state filter for either variant.
void TForm_jhgl_rklscx::queryLines()
{
    PurchaseLinesFilter f;
    f.kind = DocumentKind;
    f.source = source(true);
    f.exact = m_modeMx->isExact();
    f.partCode = pjbm->text();
    f.partName = pjmc->text();
    f.model = cx->currentText();
    f.origin = cd->currentText();
    f.warehouse = ck->currentText();
    f.supplier = gysmc_mx->text();
    m_datesMx->limits(f.from, f.to);
    GridEh_rkd_mx->open(PurchaseHistoryOps::lines(LoginContext().ShopCode, f));
}

// Opens the line window for the current row's document. The number is assigned before the window
// runs, and the modal call keeps the local window alive until it is closed.
void TForm_jhgl_rklscx::detail()
{
    if (!GridEh_rkd->hasRows())
        return;
    const QString number = GridEh_rkd->text(QStringLiteral("ywdh"));
    if (orders()) {
        TForm_jhgl_rkd_jd_mx window(this);
        window.DocumentNumber = number;
        Seams::execModal(&window);
    } else {
        TForm_jhgl_pjmx window(this);
        window.DocumentNumber = number;
        Seams::execModal(&window);
    }
}

// Leaves at once for orders, whose print button is shown but has no action, and for an empty grid.
void TForm_jhgl_rklscx::reprint()
{
    if (orders() || !GridEh_rkd->hasRows())
        return;
    const QString number = GridEh_rkd->text(QStringLiteral("ywdh"));
    // A false answer means the user declined, and nothing is read or printed.
    if (!ShowMessageBox(QStringLiteral("您确认要打印单号为[") + number + QStringLiteral("]的业务单据吗?"), QStringLiteral("1"),
                        QStringLiteral("2")))
        return;
    const QString shop = LoginContext().ShopCode;
    PurchasePrint::print(PurchasePrint::reprintRequest(shop, PurchaseHistoryOps::reprintHead(shop, number, source(false))));
}

// Prints the lines of the last query, not of the inputs as they now stand: a filter changed after
// the search does not reach the paper until the search is run again.
void TForm_jhgl_rklscx::printLines()
{
    if (orders() || !GridEh_rkd_mx->hasRows())
        return;
    const ListSource &shown = GridEh_rkd_mx->listModel()->source();
    Report r(QStringLiteral("jhls_mx.grf"));
    SetCompanyParameters(r);
    // The statement and its bound values are taken together from the grid's source, because the
    // placeholders in the SQL match those values by order.
    r.setSection(QStringLiteral("detail"), ReportQuery{shown.sql(), shown.where.values()});
    ReportPrinter::output(r);
}

void TForm_jhgl_rklscx::clear()
{
    ClearFormInputs(this);
    // Comes after the general clearing, so the range ends up with its own reset values whatever
    // the clearing did to its fields.
    m_dates->reset();
}
