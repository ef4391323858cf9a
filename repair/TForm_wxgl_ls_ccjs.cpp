/*
 * Searches settled repair orders, shows them in a grid with the pages of the highlighted order
 * below, and exports or reprints them. runQuery has listSource turn the controls into a
 * SettledOrderFilter, opens the grid with the result and calls showOrder, which also runs when the
 * current row changes. m_loadedArchive is set at query time, so the pages and prints do not follow
 * a record button switched afterwards. The first show fills the lists and queries today's orders,
 * unless queryPlate has already put in a plate.
 */
#include "repair/TForm_wxgl_ls_ccjs.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "repair/RepairOrderPages.h"
#include "repair/SettledOrderPrint.h"
#include "repair/WorkshopQueryOps.h"
#include "toolkit/DateCheckEdit.h"
#include "report/ReportPrinter.h"
#include "toolkit/ButtonRoute.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/TForm_search_grid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace RepairOrder;

namespace {

// These texts are both the entries of the state list and what listSource compares its text with,
// so the two cannot drift apart.
const QString kAllPaid = QStringLiteral("全部结清");
const QString kPartPaid = QStringLiteral("部分结款");
const QString kUnpaid = QStringLiteral("尚未结款");

} // namespace

TForm_wxgl_ls_ccjs::TForm_wxgl_ls_ccjs(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_ls_ccjs"));
    setWindowTitle(QStringLiteral("出厂结算查询"));
    auto *root = new QVBoxLayout(this);

    auto *panel2 = new QGroupBox(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto *sourceRow = new QHBoxLayout(panel2);
    R_xsd_1 = new QRadioButton(QStringLiteral("当前记录"), panel2);
    R_xsd_1->setObjectName(QStringLiteral("R_xsd_1"));
    R_xsd_2 = new QRadioButton(QStringLiteral("历史记录"), panel2);
    R_xsd_2->setObjectName(QStringLiteral("R_xsd_2"));
    R_xsd_3 = new QRadioButton(QStringLiteral("关联查询"), panel2);
    R_xsd_3->setObjectName(QStringLiteral("R_xsd_3"));
    R_xsd_1->setChecked(true);
    for (QRadioButton *r : {R_xsd_1, R_xsd_2, R_xsd_3})
        sourceRow->addWidget(r);
    m_match = new MatchModeFilter(this);
    sourceRow->addWidget(m_match);
    root->addWidget(panel2);

    auto *filters = new QGridLayout;
    root->addLayout(filters);
    int n = 0;
    // Lays the filters out five to a row, each taking two grid columns for its label and its box.
    // The eighth filter has n = 7 and lands in row 1 with its label in column 4 and its box in
    // column 5.
    auto place = [&](const char *caption, QWidget *w) {
        filters->addWidget(new QLabel(QString::fromUtf8(caption), this), n / 5, (n % 5) * 2);
        filters->addWidget(w, n / 5, (n % 5) * 2 + 1);
        ++n;
    };
    // The boxes are kept in m_edits under these names, and listSource, queryPlate and the picker
    // fetch them by the same names. A name changed here must be changed there too, because value()
    // returns null for an unknown key.
    for (auto [name, caption] : {std::pair{"cphm", "车牌号码:"}, std::pair{"khmc", "客户名称:"}, std::pair{"khbh", "客户代码:"},
                                 std::pair{"ywdh", "业务单号:"}, std::pair{"sgdh", "手工单号:"}}) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        m_edits.insert(QLatin1String(name), e);
        place(caption, e);
    }
    // The lists are editable, so a text that is not among the entries can be used as a filter.
    // "fkzt" sits in the same map, but listSource handles it apart from the others.
    for (auto [name, caption] : {std::pair{"jcr", "接车员:"}, std::pair{"fkfs", "付款方式:"}, std::pair{"zdy", "制单员:"},
                                 std::pair{"fkzt", "状态:"}, std::pair{"fplx", "发票类型:"}, std::pair{"skr", "收款人:"},
                                 std::pair{"bxgs", "保险公司:"}, std::pair{"sbcs", "三包厂商:"}, std::pair{"wxlb", "类别:"},
                                 std::pair{"wxfs", "方式:"}, std::pair{"cx", "车型:"}}) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        m_lists.insert(QLatin1String(name), c);
        place(caption, c);
    }
    QComboBox *state = m_lists.value(QStringLiteral("fkzt"));
    state->addItems({kAllPaid, kPartPaid, kUnpaid});
    // Adding entries to an empty combo box selects the first one. Clearing the selection and the
    // text leaves the payment state open, so it does not narrow the first query.
    state->setCurrentIndex(-1);
    state->setEditText(QString());
    m_dates = new DateRangeFilter(this, QStringLiteral("结算日期:"), QStringLiteral("日 期 至:"));
    // Goes one row below the last filter: after 16 filters, rows 0 to 3 are in use and 16 / 5 + 1
    // gives row 4.
    filters->addWidget(m_dates, n / 5 + 1, 0, 1, 6);
    m_pick = new TForm_search_grid(this);
    m_pick->attach(m_edits.value(QStringLiteral("cphm")), PickSource{QStringLiteral("KHGL003"), QStringLiteral("cphm")});
    m_pick->attach(m_edits.value(QStringLiteral("khmc")), PickSource{QStringLiteral("KHGL003"), QStringLiteral("khmc")});

    QPushButton *query = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    QPushButton *clear = MakeButton(this, QStringLiteral("Btn_clear"), QStringLiteral("清除[&C]"));
    QPushButton *exportButton = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("导出"));
    QPushButton *face = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("打印大单"));
    QPushButton *real = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("打印财务单"));
    QPushButton *requisition = MakeButton(this, QStringLiteral("Btn_4"), QStringLiteral("财务领料单"));
    root->addLayout(MakeButtonRow({query, clear, exportButton, face, real, requisition}));
    connect(query, &QPushButton::clicked, this, &TForm_wxgl_ls_ccjs::runQuery);
    connect(clear, &QPushButton::clicked, this, &TForm_wxgl_ls_ccjs::clearFilters);
    connect(exportButton, &QPushButton::clicked, this, &TForm_wxgl_ls_ccjs::exportList);
    connect(face, &QPushButton::clicked, this, &TForm_wxgl_ls_ccjs::printFace);
    connect(real, &QPushButton::clicked, this, &TForm_wxgl_ls_ccjs::printReal);
    connect(requisition, &QPushButton::clicked, this, &TForm_wxgl_ls_ccjs::printRequisition);

    const QString sum = QStringLiteral("0.00");
    GridEh_jccl = new ListGrid(QStringLiteral("GridEh_jccl"), this);
    // Makes a number column whose footer shows its sum with two decimals.
    auto money = [&](const char *field, const char *title) { return GridColumn::number(field, title).footer(GridFooter::sum(sum)); };
    // listSource collects the field names from these columns for the query, so a column added here
    // is requested from the data as well.
    GridEh_jccl->setColumns(
        {GridColumn::rowNumber().footer(GridFooter::words(QStringLiteral("合计"))),
         GridColumn::text("jsrq", "结算日期", 80).footer(GridFooter::count()), GridColumn::text("cphm", "车牌号码", 80),
         GridColumn::text("khbh", "客户代码"), GridColumn::text("khmc", "客户名称", 120), GridColumn::text("ywdh", "业务单号", 110),
         GridColumn::text("sgdh", "手工单号"), money("wx_jsje_true", "总金额"), GridColumn::text("fkfs", "付款方式"),
         money("khjs_je_true", "客户结算"), money("bxjs_je", "保险结算"), money("sbjs_je", "三包结算"),
         money("wx_jsje_dd_true", "开单金额"), money("wxxm_bzje", "工时费"), money("wxll_xsje", "材料费"), money("wx_se", "税额"),
         money("khjs_je_yh", "优惠"), GridColumn::text("fplx", "发票类型"), GridColumn::text("jcr", "接车员"),
         GridColumn::text("wxlb", "维修类别"), GridColumn::text("wxfs", "维修方式"), GridColumn::text("dh", "电话"),
         GridColumn::text("lxr", "联系人"), GridColumn::text("cx", "车型"), GridColumn::text("lc", "里程"),
         GridColumn::text("xcbylc", "下次保养里程"), GridColumn::text("bxgs", "保险公司"), GridColumn::text("sbcs", "三包厂商"),
         GridColumn::text("jcrq", "进厂日期"), GridColumn::text("ywgr", "预完工日期")});
    root->addWidget(GridEh_jccl, 1);
    m_pages = new RepairOrderPages(this);
    root->addWidget(m_pages, 1);
    // Moving to another row loads that order's pages.
    connect(GridEh_jccl, &ListGrid::currentRowChanged, this, &TForm_wxgl_ls_ccjs::showOrder);
    KeyNavigator::install(this, query);
}

// The current records are what remains when neither of the other two buttons is checked.
TForm_wxgl_ls_ccjs::Source TForm_wxgl_ls_ccjs::source() const
{
    return R_xsd_2->isChecked() ? Source::Archive : R_xsd_3->isChecked() ? Source::Both : Source::Current;
}

void TForm_wxgl_ls_ccjs::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Filling and the opening query belong to the first show, so showing the dialog again keeps
    // the filters and the list.
    if (m_shown)
        return;
    m_shown = true;
    RunAction([this] {
        // Fills a list and then clears its selection and text, since an entry left selected would
        // go into the query as a filter.
        auto fill = [this](const char *name, const ComboSource &src) {
            QComboBox *c = m_lists.value(QLatin1String(name));
            FillComboFromTable(c, src);
            c->setCurrentIndex(-1);
            c->setEditText(QString());
        };
        fill("jcr", ComboSource::staffWithRole(QStringLiteral("接车员")));
        fill("fkfs", ComboSource::valueList(QStringLiteral("付款方式")));
        fill("zdy", ComboSource::listedUsers());
        fill("fplx", ComboSource::valueList(QStringLiteral("发票类型")));
        fill("skr", ComboSource::staffWithRole(QStringLiteral("结算/出纳")));
        fill("bxgs", ComboSource::repairList(QStringLiteral("保险公司")));
        fill("sbcs", ComboSource::repairList(QStringLiteral("三包厂商")));
        fill("wxlb", ComboSource::repairList(QStringLiteral("维修类别")));
        fill("wxfs", ComboSource::repairList(QStringLiteral("维修方式")));
        fill("cx", ComboSource::valueList(QStringLiteral("车型")));
    });
    m_pages->setCurrentIndex(0);
    // Opened from the menu: the orders settled today. A history opener has
    // queried its plate already and keeps that list.
    if (m_edits.value(QStringLiteral("cphm"))->text().isEmpty()) {
        m_match->reset();
        // Both ends are today, and the first date is ticked before the query because listSource
        // takes the limits from m_dates as they stand.
        m_dates->reset(Clock::today(), Clock::today());
        m_dates->first()->setChecked(true);
        runQuery();
    }
}

// Puts in the plate and queries at once, with inexact matching and among the current records. When
// called before the dialog is shown, the filled plate box also keeps showEvent from replacing this
// list with today's orders. The other text and list filters stay as they are.
void TForm_wxgl_ls_ccjs::queryPlate(const QString &plate)
{
    m_edits.value(QStringLiteral("cphm"))->setText(plate);
    m_match->setExact(false);
    m_dates->reset(Clock::today(), Clock::today());
    R_xsd_1->setChecked(true);
    runQuery();
}

// Turns the controls into a filter. Reading them changes nothing on the screen, so the list stays
// as loaded until runQuery opens the new source.
ListSource TForm_wxgl_ls_ccjs::listSource() const
{
    SettledOrderFilter f;
    f.source = source() == Source::Archive ? SettledOrderFilter::Source::Archive
             : source() == Source::Both    ? SettledOrderFilter::Source::Both
                                           : SettledOrderFilter::Source::Current;
    f.exact = m_match->isExact();
    // Blank boxes go into the filter too, as empty texts.
    for (const char *n : {"cphm", "khmc", "khbh", "ywdh", "sgdh"})
        f.typed.insert(QLatin1String(n), m_edits.value(QLatin1String(n))->text().trimmed());
    for (const char *n : {"jcr", "fkfs", "zdy", "fplx", "skr", "bxgs", "sbcs", "wxlb", "wxfs", "cx"})
        f.chosen.insert(QLatin1String(n), m_lists.value(QLatin1String(n))->currentText().trimmed());
    const QString state = m_lists.value(QStringLiteral("fkzt"))->currentText().trimmed();
    // The text must equal one of the three states in full. Anything else, an empty text or a part
    // such as "结清", does not limit the payment state.
    f.payment = state == kAllPaid    ? SettledOrderFilter::Payment::AllPaid
              : state == kPartPaid   ? SettledOrderFilter::Payment::PartPaid
              : state == kUnpaid     ? SettledOrderFilter::Payment::Unpaid
                                     : SettledOrderFilter::Payment::Any;
    m_dates->limits(f.from, f.to);
    // The row number comes from the grid and not from the data, so it is left out of the requested
    // columns.
    for (const GridColumn &col : GridEh_jccl->columns())
        if (!col.isRowNumber)
            f.columns << col.field;
    return WorkshopQueryOps::settledOrders(f);
}

void TForm_wxgl_ls_ccjs::runQuery()
{
    const ListSource src = listSource();
    // True for the archive and for both sources together. It is set before the grid opens, because
    // opening may change the current row and so call showOrder, which passes the flag on.
    m_loadedArchive = source() != Source::Current;
    // If the list cannot be opened, the pages are left alone.
    if (!RunAction([&] { GridEh_jccl->open(src); }))
        return;
    // Called directly as well, because an empty result need not raise a row change, and the pages
    // would then go on showing an order from the earlier list.
    showOrder();
}

// Without a row there is no order to load, so the pages are cleared.
void TForm_wxgl_ls_ccjs::showOrder()
{
    if (!GridEh_jccl->isOpen() || GridEh_jccl->isEmpty()) {
        m_pages->clear();
        return;
    }
    RunAction([this] { m_pages->load(highlighted(), m_loadedArchive); });
}

// Joins the shop of the login with the order number in the current row. It needs a row, so
// showOrder and print test the grid before they call it.
OrderKey TForm_wxgl_ls_ccjs::highlighted() const
{
    return {LoginContext().ShopCode, GridEh_jccl->text(QStringLiteral("ywdh"))};
}

// The dates are set after the general clearing, which covers the form's inputs, so that they end
// up with a range from one month ago to today. From 31 March, addMonths(-1) goes to the last day
// of February. No query is run, so the grid keeps its list until the next one.
void TForm_wxgl_ls_ccjs::clearFilters()
{
    ClearFormInputs(this);
    m_dates->reset(Clock::today().addMonths(-1), Clock::today());
}

// An open list without rows is exported too; only a list that was never opened is skipped.
void TForm_wxgl_ls_ccjs::exportList()
{
    if (GridEh_jccl->isOpen())
        RunAction([this] { ExportGridToFile(GridEh_jccl); });
}

// Reprints the highlighted order: 0 is the settlement with the face amounts, 1 the settlement with
// the real ones, 2 the financial requisition. The head is loaded first with m_loadedArchive, so it
// is sought among the records the list came from, and both kinds of sheet are built from it.
void TForm_wxgl_ls_ccjs::print(int which)
{
    if (!GridEh_jccl->isOpen() || GridEh_jccl->isEmpty())
        return;
    RunAction([&] {
        const OrderKey key = highlighted();
        const SettledOrderPrint::HeadValues head = SettledOrderPrint::loadHead(key, m_loadedArchive);
        ReportPrinter::output(which == 2 ? SettledOrderPrint::financialRequisition(key, head)
                                         : SettledOrderPrint::settlement(key, head, which == 0, SettledOrderPrint::Use::Reprint));
    });
}

void TForm_wxgl_ls_ccjs::printFace() { print(0); }
void TForm_wxgl_ls_ccjs::printReal() { print(1); }
void TForm_wxgl_ls_ccjs::printRequisition() { print(2); }

// The first Escape closes an open pick list and leaves the dialog as it is. With no such list
// visible the key goes to QDialog, where Escape rejects the dialog.
void TForm_wxgl_ls_ccjs::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && TForm_search_grid::hideVisibleOf(this))
        return;
    QDialog::keyPressEvent(event);
}
