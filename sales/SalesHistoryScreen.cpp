/*
 * Searches past sales documents or quotations on two tabs, one listing document heads and the
 * other document lines, and opens, prints or exports what it finds. A search reads the boxes of
 * its tab into a typed filter, passes that to SalesHistoryOps and opens the returned ListSource in
 * the tab's grid; the buttons for details and reprints then take the document number from the
 * current row. The quotation flag given to the constructor decides the columns, the state choices
 * and whether the cost columns can be hidden. Reprints and the quotation lines window are
 * functions looked up in SalesCompanions, so they work only where these are installed. A kind set
 * with setDocumentKind counts from the next search on.
 */
#include "sales/SalesHistoryScreen.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "sales/SalesCompanions.h"
#include "sales/SalesPrint.h"
#include "sales/TForm_xsgl_pjmx.h"
#include "stock/CostPassword.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListPrint.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/TForm_search_grid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Titles and messages hold Chinese text as UTF-8 bytes, so they must pass through here; fromLatin1
// would garble them and is kept for the plain field names.
QString S(const char *s) { return QString::fromUtf8(s); }

const QString kMoney = QStringLiteral("0.00");
// The patterns before and after the semicolon differ only in the leading minus.
const QString kSumMoney = S("￥,0.00;-￥,0.00");
const QString kSum4 = S("￥,0.0000;-￥,0.0000");

GridColumn money(const char *field, const char *title, int width = 85)
{
    return GridColumn::number(QString::fromLatin1(field), S(title), kMoney, width);
}
GridColumn text(const char *field, const char *title, int width = 80)
{
    return GridColumn::text(QString::fromLatin1(field), S(title), width);
}
// Puts the record count in the footer under this column; the %1 in the text is the place for the
// number.
GridColumn count(const char *field, const char *title)
{
    return text(field, title).footer(GridFooter::count(S("记录数(%1)")));
}
GridColumn summed(GridColumn c, const QString &format) { return c.footer(GridFooter::sum(format)); }

// The column order here is the order on screen. A quotation gets the conversion mark in front and
// loses the paid amount, since nothing is paid on a quotation.
QList<GridColumn> headColumns(bool quotation)
{
    QList<GridColumn> c;
    // Only the display changes: "2" shows as 全入, "1" as 部分, and anything else, an empty value
    // included, as 未入.
    if (quotation)
        c << text("bj_bs", " ", 24).shownAs([](const QVariant &v) {
            const QString s = v.toString();
            return s == QLatin1String("2") ? S("全入") : s == QLatin1String("1") ? S("部分") : S("未入");
        });
    c << count("ywrq", "业务日期") << text("ywdh", "业务单号", 120) << text("khmc", "客户名称", 140)
      << text("fkfs", "付款方式", 70) << text("fplx", "发票类型", 70) << summed(money("zjje", "总计金额"), kSumMoney)
      << summed(money("yfyf", "运输费"), kSumMoney);
    // Built apart from the chain because a quotation drops the cell format of the discount. The
    // footer total keeps kSumMoney in both cases.
    GridColumn discount = summed(money("yhje", "优惠金额"), kSumMoney);
    if (quotation)
        discount.format.clear();
    c << discount << summed(money("ysje", "应收金额"), kSumMoney);
    if (!quotation)
        c << summed(money("yisje", "己付金额"), kSumMoney);
    c << summed(GridColumn::number(QStringLiteral("bhsje"), S("不含税金额"), QStringLiteral("0.0000"), 95), kSum4)
      << summed(GridColumn::number(QStringLiteral("zzs"), S("税额"), QStringLiteral("0.000"), 80), kSum4)
      << text("zdy", "制单员", 70) << text("ywy", "业务员", 70) << text("bz", quotation ? "备注" : "单据备注", 120)
      << text("shy", "审核员", 70).hidden() << text("shrq", "审核日期").hidden() << text("shbz", "审核摘要", 120).hidden();
    return c;
}

// The part as it is written on the customer's document, which may differ from the stock part.
// lineColumns picks entries of this list by position, so a column added or moved here means
// changing the indexes there.
QList<GridColumn> faceColumns()
{
    return {text("pjbm_dd", "开单编码", 100), text("pjmc_dd", "开单名称", 120), text("cx_dd", "开单车型"),
            text("cd_dd", "开单产地", 70),    text("sl_dd", "开单数量", 70),   money("xsdj_dd", "开单单价"),
            money("xsje_dd", "开单金额")};
}

// Sales and quotations show nearly the same fields in a different order. The purchase price and
// amount start hidden for sales and visible for quotations, and FormShow sets m_costShown to
// match; change one and the other must follow, or the first press of Space does nothing visible.
QList<GridColumn> lineColumns(bool quotation)
{
    const GridColumn kindMark = text("ck_dd", " ", 24).pictured(QStringLiteral("ck_dd.sales"));
    const GridColumn ywrq = count("ywrq", "业务日期");
    // Shared by both layouts. Only the last one is summed: the first two are amounts per unit, and
    // a total of unit prices would mean nothing.
    const GridColumn tax4[] = {GridColumn::number(QStringLiteral("bhsje"), S("不含税单价"), QStringLiteral("0.0000")),
                               GridColumn::number(QStringLiteral("zzs"), S("单价税额"), QStringLiteral("0.0000")),
                               summed(GridColumn::number(QStringLiteral("se"), S("税额"), QStringLiteral("0.0000")), kSum4)};
    QList<GridColumn> c;
    if (!quotation) {
        c << kindMark << ywrq << text("ywdh", "业务单号", 120) << text("khmc", "客户名称", 140)
          << text("pjbm", "配件编码", 100) << text("pjmc", "配件名称", 130) << text("cx", "车型")
          << text("sl", "数量", 60).footer(GridFooter::sum(QStringLiteral("0.##"))) << money("xsdj", "销售单价")
          << summed(money("xsje", "销售金额"), kSumMoney) << money("jhdj", "进货单价").hidden()
          << summed(money("jhje", "进货金额"), kSumMoney).hidden() << text("cd", "产地", 70) << text("dw", "单位", 50)
          << text("ck", "仓库", 70) << text("hw", "货位", 60) << tax4[0] << tax4[1] << tax4[2];
        QList<GridColumn> face = faceColumns();
        // Index 4 is sl_dd and index 6 is xsje_dd in faceColumns. Sales lines total both, while
        // quotation lines take the list as it is, without footers.
        face[4] = face[4].footer(GridFooter::sum(QStringLiteral("0.##")));
        face[6] = summed(face[6], kSumMoney);
        c << face;
    } else {
        c << ywrq << text("ywdh", "业务单号", 120) << text("khmc", "客户名称", 140) << text("pjbm", "配件编码", 100)
          << text("pjmc", "配件名称", 130) << text("cx", "车型") << text("cd", "产地", 70) << text("dw", "单位", 50)
          << text("ck", "仓库", 70) << text("hw", "货位", 60)
          << text("sl", "数量", 60).footer(GridFooter::sum(QStringLiteral("0.##"))) << money("jhdj", "进货单价")
          << summed(money("jhje", "进货金额"), kSumMoney) << money("xsdj", "销售单价") << money("xsje", "销售金额")
          << tax4[0] << tax4[1] << tax4[2] << faceColumns();
    }
    c << text("pjbz", "备注", 120);
    return c;
}


} // namespace

// Builds both tabs once for the life of the dialog. The kind starts as "XS" or "BJ"; a screen for
// another kind needs setDocumentKind before its first search.
SalesHistoryScreen::SalesHistoryScreen(const QString &objectName, bool quotation, QWidget *parent)
    : QDialog(parent), m_quotation(quotation), m_kind(quotation ? QStringLiteral("BJ") : QStringLiteral("XS"))
{
    setObjectName(objectName);
    setWindowTitle(quotation ? S("报价历史查询") : S("己销售历史查询"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("RzPageControl1"));

    // 业务单号
    auto *heads = new QWidget;
    khmc = MakeLineEdit(heads, QStringLiteral("khmc"));
    ywdh = MakeLineEdit(heads, QStringLiteral("ywdh"));
    fkfs = MakeEditableCombo(heads, QStringLiteral("fkfs"));
    fplx = MakeEditableCombo(heads, QStringLiteral("fplx"));
    zdy = MakeEditableCombo(heads, QStringLiteral("zdy"));
    ywy = MakeEditableCombo(heads, QStringLiteral("ywy"));
    const QStringList states = quotation ? QStringList{S("全部未入"), S("部分转入"), S("全部己入")}
                                         : QStringList{S("全部结清"), S("部分结款"), S("尚未结款")};
    // The empty first entry lets the user take the condition off again. The other texts must stay
    // equal to those the heads query knows, because the query compares the text and ignores one it
    // doesn't recognise.
    m_state = MakeEditableCombo(heads, quotation ? QStringLiteral("djzt") : QStringLiteral("fkzt"), QStringList{QString()} + states);
    m_dates = new DateRangeFilter(heads, S("业务日期:"), S("日 期 至:"));
    m_match = new MatchModeFilter(heads);
    m_mode = new RecordModeBox(heads, QStringLiteral("R_xsd_"));
    Btn_search = MakeButton(heads, QStringLiteral("Btn_search"), S("查询[F1]"));
    Btn_clear = MakeButton(heads, QStringLiteral("Btn_clear"), S("清除[&C]"));
    Btn_1 = MakeButton(heads, QStringLiteral("Btn_1"), S("明细"));
    Btn_2 = MakeButton(heads, QStringLiteral("Btn_2"), S("打印旧单"));
    RzBitBtn1 = MakeButton(heads, QStringLiteral("RzBitBtn1"), S("打印财务单"));
    Btn_3 = MakeButton(heads, QStringLiteral("Btn_3"), S("导出"));
    GridEh_xsd = new ListGrid(QStringLiteral("GridEh_xsd"), heads);
    GridEh_xsd->setColumns(headColumns(quotation));
    {
        auto *g = new QGridLayout;
        AddLabelledField(g, 0, 0, S("客户名称:"), khmc);
        AddLabelledField(g, 0, 1, S("业务单号:"), ywdh);
        AddLabelledField(g, 0, 2, S("付款方式:"), fkfs);
        AddLabelledField(g, 0, 3, S("发票类型:"), fplx);
        AddLabelledField(g, 1, 0, S("业务员:"), ywy);
        AddLabelledField(g, 1, 1, S("制单员:"), zdy);
        AddLabelledField(g, 1, 2, quotation ? S("单据状态:") : S("付款状态:"), m_state);
        g->addWidget(m_dates, 1, 6, 1, 2);
        QList<QWidget *> choices{m_match, m_mode};
        if (quotation)
            choices << new QLabel(S("未入 - 整单未入  部分 - 部分转入  全入 - 全部己入"), heads);
        LayOutListPage(heads, g, choices, {Btn_search, Btn_clear, Btn_1, Btn_2, RzBitBtn1, Btn_3}, GridEh_xsd);
    }
    // This page has to be added first: F1Click and Btn_clearClick address the pages by index, 0
    // for heads and 1 for lines.
    m_tabs->addTab(heads, S("业务单号"));

    // 业务明细
    auto *lines = new QWidget;
    pjbm = MakeLineEdit(lines, QStringLiteral("pjbm"));
    pjmc = MakeLineEdit(lines, QStringLiteral("pjmc"));
    cx = MakeEditableCombo(lines, QStringLiteral("cx"));
    cd = MakeEditableCombo(lines, QStringLiteral("cd"));
    ck = MakeEditableCombo(lines, QStringLiteral("ck"));
    khmc_mx = MakeLineEdit(lines, QStringLiteral("khmc_mx"));
    m_datesMx = new DateRangeFilter(lines, S("业务日期:"), S("日 期 至:"), QStringLiteral("rqmx_1"), QStringLiteral("rqmx_2"));
    m_matchMx = new MatchModeFilter(lines, QStringLiteral("Rmx_jq"), QStringLiteral("Rmx_mh"));
    m_modeMx = new RecordModeBox(lines, QStringLiteral("R_xsmx_"));
    BtnMx_search = MakeButton(lines, QStringLiteral("BtnMx_search"), S("查询[F1]"));
    Btnmx_2 = MakeButton(lines, QStringLiteral("Btnmx_2"), S("打印"));
    Btnmx_3 = MakeButton(lines, QStringLiteral("Btnmx_3"), S("导出"));
    GridEh_xsd_mx = new ListGrid(QStringLiteral("GridEh_xsd_mx"), lines);
    GridEh_xsd_mx->setColumns(lineColumns(quotation));
    if (quotation) {
        // Lines of urgent parts (ck_dd "1") are drawn in red in their first
        // eighteen columns.
        GridEh_xsd_mx->listModel()->setCellStyler([](const ListModel &m, int row, int column, CellStyle &style) {
            // The quotation grid has no ck_dd column, so the mark is read from the row by field
            // name. Columns 0 to 17 run from the date (ywrq) to the tax amount (se); the seven
            // face columns and the remark after them keep their normal colour. A column inserted
            // before se would push se out of the red part.
            if (column < 18 && m.text(row, QStringLiteral("ck_dd")) == QLatin1String("1"))
                style.foreground = Qt::red;
        });
    }
    // The filter sits on the grid itself, so eventFilter sees a key press before the grid handles
    // it.
    GridEh_xsd_mx->installEventFilter(this);
    {
        auto *g = new QGridLayout;
        AddLabelledField(g, 0, 0, S("编码:"), pjbm);
        AddLabelledField(g, 0, 1, S("名称:"), pjmc);
        AddLabelledField(g, 0, 2, S("车型:"), cx);
        AddLabelledField(g, 0, 3, S("产地:"), cd);
        AddLabelledField(g, 1, 0, S("仓  库:"), ck);
        AddLabelledField(g, 1, 1, S("客户名:"), khmc_mx);
        g->addWidget(m_datesMx, 1, 4, 1, 4);
        LayOutListPage(lines, g, {m_matchMx, m_modeMx}, {BtnMx_search, Btnmx_2, Btnmx_3}, GridEh_xsd_mx);
    }
    m_tabs->addTab(lines, S("业务明细"));

    auto *l = new QVBoxLayout(this);
    l->addWidget(m_tabs);
    resize(1100, 640);

    m_pick = new TForm_search_grid(this);
    m_pick->attach(khmc, PickSource{QStringLiteral("KHGL001"), QStringLiteral("mc")});
    m_pick->attach(pjmc, PickSource{QStringLiteral("KCGL001"), QStringLiteral("pjmc")});
    m_pick->attach(khmc_mx, PickSource{QStringLiteral("KHGL001"), QStringLiteral("mc")});

    connect(Btn_search, &QPushButton::clicked, this, [this] { Btn_searchClick(); });
    connect(BtnMx_search, &QPushButton::clicked, this, [this] { BtnMx_searchClick(); });
    connect(Btn_clear, &QPushButton::clicked, this, [this] { Btn_clearClick(); });
    connect(Btn_1, &QPushButton::clicked, this, [this] { Btn_1Click(); });
    connect(Btn_2, &QPushButton::clicked, this, [this] { Btn_2Click(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(Btn_3, &QPushButton::clicked, this, [this] { Btn_3Click(); });
    connect(Btnmx_2, &QPushButton::clicked, this, [this] { Btnmx_2Click(); });
    connect(Btnmx_3, &QPushButton::clicked, this, [this] { Btnmx_3Click(); });
    // Gives the navigator one action for the whole dialog; F1Click then chooses the search by the
    // tab in front.
    KeyNavigator::install(this)->setMainAction([this] { F1Click(); });

    // The reprints need the document prints; until they are installed the
    // buttons stay disabled.
    const bool canPrint = static_cast<bool>(SalesCompanions::installed().printOld);
    Btn_2->setEnabled(canPrint);
    RzBitBtn1->setEnabled(canPrint);
}

// Has no effect on a quotation history or with an empty kind. The prefix is put in capitals, so
// "th" becomes "TH", the form the document numbers begin with.
void SalesHistoryScreen::setDocumentKind(const QString &kind)
{
    if (!m_quotation && !kind.isEmpty())
        m_kind = kind.toUpper();
}

void SalesHistoryScreen::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. Together with m_shown this makes FormShow run on the first real show only, so
    // hiding and showing the dialog again keeps the user's filters.
    if (!e->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

void SalesHistoryScreen::FormShow()
{
    m_dates->reset();
    m_datesMx->reset();
    m_match->reset();
    m_matchMx->reset();
    m_tabs->setCurrentIndex(0);
    // Follows the columns as the constructor set them up: cost visible for quotations, hidden for
    // sales.
    m_costShown = m_quotation;
    // The choices come from outside the screen, so a failure is caught here and the dialog still
    // opens.
    RunAction([this] { FillTradeFilterBoxes({ywy, zdy, fkfs, fplx, cx, cd, ck}); });
    m_state->setEditText(QString());
}

// Takes the boxes as they stand, without checking. The combos are editable, so their text can be
// something that is not in their list.
SalesHistoryFilter SalesHistoryScreen::headFilter() const
{
    SalesHistoryFilter f;
    f.kind = m_kind;
    f.mode = m_mode->mode();
    f.exact = m_match->isExact();
    f.customer = khmc->text();
    f.number = ywdh->text();
    f.payMethod = fkfs->currentText();
    f.invoiceType = fplx->currentText();
    f.salesman = ywy->currentText();
    f.clerk = zdy->currentText();
    f.state = m_state->currentText();
    // Either end can stay unset, which leaves the period open on that side.
    m_dates->limits(f.from, f.to);
    return f;
}

SalesHistoryLineFilter SalesHistoryScreen::lineFilter() const
{
    SalesHistoryLineFilter f;
    f.kind = m_kind;
    f.mode = m_modeMx->mode();
    f.exact = m_matchMx->isExact();
    f.partCode = pjbm->text();
    f.partName = pjmc->text();
    f.model = cx->currentText();
    f.origin = cd->currentText();
    f.warehouse = ck->currentText();
    f.customer = khmc_mx->text();
    m_datesMx->limits(f.from, f.to);
    return f;
}

// The filter is read before the query starts. If the query fails the grid is closed, so the rows
// of an earlier search are not taken for the answer to the new conditions.
void SalesHistoryScreen::Btn_searchClick()
{
    const SalesHistoryFilter f = headFilter();
    if (!RunAction([&] { GridEh_xsd->open(SalesHistoryOps::heads(f)); }))
        GridEh_xsd->close();
}

void SalesHistoryScreen::BtnMx_searchClick()
{
    const SalesHistoryLineFilter f = lineFilter();
    if (!RunAction([&] { GridEh_xsd_mx->open(SalesHistoryOps::lines(f)); }))
        GridEh_xsd_mx->close();
}

void SalesHistoryScreen::F1Click()
{
    if (m_tabs->currentIndex() == 0)
        Btn_searchClick();
    else
        BtnMx_searchClick();
}

// Shows the lines of the head in the current row. For a quotation an installed quotationLines
// window comes first; without one, and for all other kinds, the general lines window is used.
void SalesHistoryScreen::Btn_1Click()
{
    if (!ListHasRows(GridEh_xsd))
        return;
    const QString number = GridEh_xsd->text(QStringLiteral("ywdh"));
    if (m_quotation) {
        if (const auto &show = SalesCompanions::installed().quotationLines) {
            show(this, number);
            return;
        }
    }
    // The window lives on the stack, which works because execModal returns only when it is closed.
    // The number must be set before load(), and a failed load means the window is never shown.
    TForm_xsgl_pjmx w(this);
    w.DocumentNumber = number;
    if (m_quotation)
        w.setWindowTitle(S("报价配件明细"));
    if (RunAction([&] { w.load(); }))
        Seams::execModal(&w);
}

// Both reprint buttons end here; financeCopy picks the question and is passed on to the print
// function.
void SalesHistoryScreen::reprint(bool financeCopy)
{
    if (!ListHasRows(GridEh_xsd))
        return;
    const auto &print = SalesCompanions::installed().printOld;
    // The buttons are disabled without a print function, but the click methods are public and can
    // be called directly, and calling an empty function would throw.
    if (!print)
        return;
    // Read once before the question, so the document printed is the one the user confirmed.
    const QString number = GridEh_xsd->text(QStringLiteral("ywdh"));
    const QString question = financeCopy ? S("您确认要打印单号为[%1]的财务单据吗?") : S("您确认要打印单号为[%1]的业务单据吗?");
    if (!ShowMessageBox(question.arg(number), MsgIcon::Question, MsgButtons::YesNo))
        return;
    RunAction([&] { print(this, number, financeCopy); });
}

void SalesHistoryScreen::Btn_2Click() { reprint(false); }
void SalesHistoryScreen::RzBitBtn1Click() { reprint(true); }

void SalesHistoryScreen::Btnmx_2Click()
{
    if (ListHasRows(GridEh_xsd_mx))
        SalesPrint::printLinesList(GridEh_xsd_mx);
}

void SalesHistoryScreen::Btn_3Click()
{
    if (ListHasRows(GridEh_xsd))
        ExportGridToFile(GridEh_xsd);
}

void SalesHistoryScreen::Btnmx_3Click()
{
    if (ListHasRows(GridEh_xsd_mx))
        ExportGridToFile(GridEh_xsd_mx);
}

// Works on both tabs, whichever is in front.
void SalesHistoryScreen::Btn_clearClick()
{
    ClearFormInputs(m_tabs->widget(0));
    ClearFormInputs(m_tabs->widget(1));
    m_dates->reset();
}

// Hiding the cost needs no password, but showing it asks every time. Both columns change together
// with m_costShown, so the flag speaks for the pair. Quotations return at once because their cost
// stays visible.
void SalesHistoryScreen::toggleCost()
{
    if (m_quotation)
        return;
    if (m_costShown) {
        GridEh_xsd_mx->setColumnVisible(QStringLiteral("jhdj"), false);
        GridEh_xsd_mx->setColumnVisible(QStringLiteral("jhje"), false);
        m_costShown = false;
        return;
    }
    if (!CostPassword::askToShow())
        return;
    GridEh_xsd_mx->setColumnVisible(QStringLiteral("jhdj"), true);
    GridEh_xsd_mx->setColumnVisible(QStringLiteral("jhje"), true);
    m_costShown = true;
}

bool SalesHistoryScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GridEh_xsd_mx && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Only a plain Space counts; with Shift or Ctrl the key goes on to the grid. The plain key
        // is swallowed even when toggleCost changes nothing, as on a quotation or after a refused
        // password.
        if (k->key() == Qt::Key_Space && k->modifiers() == Qt::NoModifier) {
            toggleCost();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
