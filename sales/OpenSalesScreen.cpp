/*
 * Shows unfinished sales documents in two grids: the heads found by a search above, and the lines
 * of the selected head below. A search collects the inputs into an OpenSalesFilter, opens the
 * heads and then has loadLines read the matching lines; a change of the current row leads to
 * loadLines as well. The member m_linesOf holds the number whose lines are shown, so repeated
 * calls for one document read it once. Searches and line reads run inside RunAction, and a false
 * result closes the grids concerned instead of leaving old rows up.
 */
#include "sales/OpenSalesScreen.h"

#include "core/common/ErrorBoundary.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
QString S(const char *s) { return QString::fromUtf8(s); }
// Titles are Chinese literals and have to go through UTF-8; read as Latin-1, each of their bytes
// would become a character of its own. Field names are plain ASCII.
GridColumn text(const char *field, const char *title, int width = 80)
{
    return GridColumn::text(QString::fromLatin1(field), S(title), width);
}
GridColumn num(const char *field, const char *title, const char *format = "0.00")
{
    return GridColumn::number(QString::fromLatin1(field), S(title), QString::fromLatin1(format), 85);
}
} // namespace

OpenSalesScreen::OpenSalesScreen(const QString &objectName, const QString &state, QWidget *parent)
    : QDialog(parent), m_state(state)
{
    setObjectName(objectName);
    ywdh = MakeLineEdit(this, QStringLiteral("ywdh"));
    khmc = MakeLineEdit(this, QStringLiteral("khmc"));
    zdy = MakeEditableCombo(this, QStringLiteral("zdy"));
    ywy = MakeEditableCombo(this, QStringLiteral("ywy"));
    m_dates = new DateRangeFilter(this, S("业务日期:"), S("日 期 至:"));
    m_match = new MatchModeFilter(this);
    Btn_search = MakeButton(this, QStringLiteral("Btn_search"), S("查询[F1]"));
    Btnmx_3 = MakeButton(this, QStringLiteral("Btnmx_3"), S("导出主表"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), S("导出明细"));
    Btn_clear = MakeButton(this, QStringLiteral("Btn_clear"), S("清除[&C]"));
    GridEh_xsd = new ListGrid(QStringLiteral("GridEh_xsd"), this);
    // The field names must match the columns that openHeads returns. loadLines also reads ywdh
    // from this grid, so that column ties the two grids together.
    GridEh_xsd->setColumns({text("ywrq", "业务日期"), text("ywdh", "业务单号", 120), text("khmc", "客户名称", 140),
                            text("fplx", "发票类型", 70), num("zjje", "总计金额"), num("yfyf", "运输费"),
                            num("yhje", "优惠金额"), num("ysje", "应收金额"), num("bhsje", "不含税金额", "0.0000"),
                            num("zzs", "税额", "0.0000"), text("zdy", "制单员", 70), text("ywy", "业务员", 70),
                            text("bz", "备注", 120)});
    GridEh_xsd_mx = new ListGrid(QStringLiteral("GridEh_xsd_mx"), this);
    GridEh_xsd_mx->setColumns({GridColumn::rowNumber(QStringLiteral("id")), text("pjbm", "配件编码", 100),
                               text("pjmc", "配件名称", 140), text("cx", "车型"), text("cd", "产地", 70),
                               text("dw", "单位", 50), num("sl", "数量", "0.##"), num("jhdj", "进货单价"),
                               num("jhje", "进货金额"), num("xsdj", "销售单价"), num("xsje", "销售金额"),
                               text("ck", "仓库", 70), text("hw", "货位", 60), text("pjbz", "备注", 120)});
    {
        auto *g = new QGridLayout;
        g->addWidget(new QLabel(S("单据编号:")), 0, 0);
        g->addWidget(ywdh, 0, 1);
        g->addWidget(new QLabel(S("客户名称:")), 0, 2);
        g->addWidget(khmc, 0, 3);
        g->addWidget(new QLabel(S("制单员:")), 0, 4);
        g->addWidget(zdy, 0, 5);
        g->addWidget(new QLabel(S("业务员:")), 0, 6);
        g->addWidget(ywy, 0, 7);
        g->addWidget(m_dates, 1, 0, 1, 4);
        auto *row = new QHBoxLayout;
        row->addWidget(m_match);
        row->addStretch();
        for (QPushButton *b : {Btn_search, Btnmx_3, RzBitBtn1, Btn_clear})
            row->addWidget(b);
        // The labels above are created without a parent. They become children of the dialog, which
        // then deletes them, when their layout is added to this one, installed on the dialog.
        auto *l = new QVBoxLayout(this);
        l->addLayout(g);
        l->addLayout(row);
        // Spare height is shared 3 to 2 between heads and lines, so about 500 pixels would give
        // 300 and 200.
        l->addWidget(GridEh_xsd, 3);
        l->addWidget(GridEh_xsd_mx, 2);
    }
    resize(1000, 620);

    m_pick = new TForm_search_grid(this);
    m_pick->attach(khmc, PickSource{QStringLiteral("KHGL001"), QStringLiteral("mc")});

    connect(Btn_search, &QPushButton::clicked, this, [this] { Btn_searchClick(); });
    connect(Btnmx_3, &QPushButton::clicked, this, [this] { Btnmx_3Click(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(Btn_clear, &QPushButton::clicked, this, [this] { Btn_clearClick(); });
    // Selecting another head reads its lines at once, without a further click.
    connect(GridEh_xsd, &ListGrid::currentRowChanged, this, [this] { loadLines(); });
    KeyNavigator::install(this)->setMainAction([this] { Btn_searchClick(); });
}

// An empty kind leaves the current one, initially "XS", in place; other values are stored in upper
// case, so "bj" becomes "BJ".
void OpenSalesScreen::setDocumentKind(const QString &kind)
{
    if (!kind.isEmpty())
        m_kind = kind.toUpper();
}

void OpenSalesScreen::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Together with m_shown this keeps the setup to the first real show, so filters
    // typed later survive hiding and showing the dialog.
    if (!e->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

void OpenSalesScreen::FormShow()
{
    m_dates->reset();
    m_match->reset();
    RunAction([this] {
        FillComboFromTable(ywy, ComboSource::salesmen());
        FillComboFromTable(zdy, ComboSource::allUsers());
    });
    // filter() takes the combo texts as search values, so an entry left selected by the filling
    // would narrow the first search. Clearing comes after both fills for that reason.
    zdy->setEditText(QString());
    ywy->setEditText(QString());
}

OpenSalesFilter OpenSalesScreen::filter() const
{
    OpenSalesFilter f;
    f.kind = m_kind;
    f.state = m_state;
    f.exact = m_match->isExact();
    f.number = ywdh->text();
    f.customer = khmc->text();
    // Both combos are editable, so currentText also returns a typed name that is not in the list.
    f.clerk = zdy->currentText();
    f.salesman = ywy->currentText();
    m_dates->limits(f.from, f.to);
    return f;
}

void OpenSalesScreen::Btn_searchClick()
{
    const OpenSalesFilter f = filter();
    // Forgetting the number forces a fresh read. Otherwise a search that lands on the same
    // document again would stop at the early return in loadLines and keep the old lines.
    m_linesOf.clear();
    if (!RunAction([&] { GridEh_xsd->open(SalesHistoryOps::openHeads(f)); })) {
        GridEh_xsd->close();
        GridEh_xsd_mx->close();
        return;
    }
    // Called directly so the lines do not depend on a row change being signalled. If the signal
    // has already loaded this document, the call returns early.
    loadLines();
}

void OpenSalesScreen::loadLines()
{
    if (!ListHasRows(GridEh_xsd)) {
        GridEh_xsd_mx->close();
        m_linesOf.clear();
        return;
    }
    const QString number = GridEh_xsd->text(QStringLiteral("ywdh"));
    // The number alone is not enough: the lower grid may have been closed since, and then the
    // lines must be read again.
    if (number == m_linesOf && GridEh_xsd_mx->isOpen())
        return;
    m_linesOf = number;
    if (!RunAction([&] { GridEh_xsd_mx->open(SalesHistoryOps::openLines(number)); })) {
        GridEh_xsd_mx->close();
        // With the number forgotten, selecting the same head again retries the read.
        m_linesOf.clear();
    }
}

void OpenSalesScreen::Btnmx_3Click()
{
    if (ListHasRows(GridEh_xsd))
        ExportGridToFile(GridEh_xsd);
}

// Exports the lines of the selected head only, not those of all listed documents.
void OpenSalesScreen::RzBitBtn1Click()
{
    if (ListHasRows(GridEh_xsd_mx))
        ExportGridToFile(GridEh_xsd_mx);
}

void OpenSalesScreen::Btn_clearClick()
{
    ClearFormInputs(this);
    // Runs after the general clearing, so the date range ends on its starting values whatever that
    // did to its editors. No new search is started.
    m_dates->reset();
}
