/*
 * Searches, deletes, prints and exports the borrow or lend records of the login's shop; one class
 * serves both directions, chosen in the constructor. The first showing sets up the filters without
 * searching, and Btn_searchClick turns them into a BorrowListFilter and opens the grid on the
 * resulting list. Deleting, printing and exporting then work on what the grid holds, not on filter
 * values typed since.
 */
#include "sales/BorrowListScreen.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/GridPrinter.h"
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
} // namespace

// The object name comes from the caller, since the borrowing and the lending screen are instances
// of this same class.
BorrowListScreen::BorrowListScreen(const QString &objectName, BorrowDirection direction, QWidget *parent)
    : QDialog(parent), m_direction(direction)
{
    const bool in = direction == BorrowDirection::In;
    setObjectName(objectName);
    setWindowTitle(in ? S("配件借入查询") : S("配件借出查询"));
    pjbm = MakeLineEdit(this, QStringLiteral("pjbm"));
    pjmc = MakeLineEdit(this, QStringLiteral("pjmc"));
    czy = MakeEditableCombo(this, QStringLiteral("czy"));
    m_dates = new DateRangeFilter(this, in ? S("借入日期:") : S("借出日期:"), S("日期至:"));
    m_match = new MatchModeFilter(this);
    Btn_search = MakeButton(this, QStringLiteral("Btn_search"), S("查询[F1]"));
    Btn_delete = MakeButton(this, QStringLiteral("Btn_delete"), S("删除"));
    Btn_print = MakeButton(this, QStringLiteral("Btn_print"), S("打印"));
    Btn_export = MakeButton(this, QStringLiteral("Btn_export"), S("导出"));
    Btn_clear = MakeButton(this, QStringLiteral("Btn_clear"), S("清除[&C]"));
    // Each direction has its own permission codes for deleting, printing and exporting; searching
    // and clearing are not gated.
    GateButton(Btn_delete, in ? QStringLiteral("qx156") : QStringLiteral("qx160"));
    GateButton(Btn_print, in ? QStringLiteral("qx157") : QStringLiteral("qx161"));
    GateButton(Btn_export, in ? QStringLiteral("qx158") : QStringLiteral("qx162"));
    GridEh_pjjr = new ListGrid(QStringLiteral("GridEh_pjjr"), this);
    // SOFT_ZFDMC holds the shop that made the record and SOFT_ZFDMC_RC its partner, whichever way
    // the part went. The two headings therefore swap: the recording shop is the borrower on the
    // borrowing screen and the lender on the other.
    GridEh_pjjr->setColumns(
        {GridColumn::text(QStringLiteral("rq"), S("日期"), 85).footer(GridFooter::count(S("记录数(%1)"))),
         GridColumn::text(QStringLiteral("SOFT_ZFDMC"), in ? S("借入分店名") : S("借出分店名"), 90),
         GridColumn::text(QStringLiteral("SOFT_ZFDMC_RC"), in ? S("借出分店名") : S("借入分店名"), 90),
         GridColumn::text(QStringLiteral("pjbm"), S("配件编码"), 100), GridColumn::text(QStringLiteral("pjmc"), S("配件名称"), 130),
         GridColumn::text(QStringLiteral("cx"), S("车型"), 80), GridColumn::text(QStringLiteral("cd"), S("产地"), 70),
         GridColumn::number(QStringLiteral("sl"), S("数量"), QStringLiteral("0.##"), 60).footer(GridFooter::sum(QStringLiteral("0.##"))),
         GridColumn::number(QStringLiteral("jrcdj"), S("借入单价"), QStringLiteral("0.00"), 80),
         GridColumn::number(QStringLiteral("jrcje"), S("借入金额"), QStringLiteral("0.00"), 90).footer(GridFooter::sum(S("￥,0.00;-￥,0.00"))),
         GridColumn::text(QStringLiteral("dw"), S("单位"), 50), GridColumn::text(QStringLiteral("ck"), S("仓库"), 70),
         GridColumn::text(QStringLiteral("czy"), S("操作员"), 70)});
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(S("配件编码:")), 0, 0);
    g->addWidget(pjbm, 0, 1);
    g->addWidget(new QLabel(S("配件名称:")), 0, 2);
    g->addWidget(pjmc, 0, 3);
    g->addWidget(new QLabel(S("操作员:")), 0, 4);
    g->addWidget(czy, 0, 5);
    g->addWidget(m_dates, 1, 0, 1, 4);
    g->addWidget(m_match, 1, 4, 1, 2);
    auto *l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(MakeButtonRow({Btn_search, Btn_delete, Btn_print, Btn_export, Btn_clear}));
    l->addWidget(GridEh_pjjr, 1);
    resize(1000, 560);

    m_pick = new TForm_search_grid(this);
    // The names offered come from the stock table, while the search runs over the recorded
    // movements, so a name picked here may find no records.
    m_pick->attach(pjmc, PickSource{QStringLiteral("KCGL001"), QStringLiteral("pjmc")});
    connect(Btn_search, &QPushButton::clicked, this, [this] { Btn_searchClick(); });
    connect(Btn_delete, &QPushButton::clicked, this, [this] { Btn_deleteClick(); });
    connect(Btn_print, &QPushButton::clicked, this, [this] { Btn_printClick(); });
    connect(Btn_export, &QPushButton::clicked, this, [this] { Btn_exportClick(); });
    connect(Btn_clear, &QPushButton::clicked, this, [this] { Btn_clearClick(); });
    KeyNavigator::install(this)->setMainAction([this] { Btn_searchClick(); });
}

void BorrowListScreen::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Together with m_shown this limits the setup to the first real showing, so filters
    // survive hiding and showing the screen again.
    if (!e->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

void BorrowListScreen::FormShow()
{
    m_dates->reset();
    m_match->reset();
    RunAction([this] { FillComboFromTable(czy, ComboSource::activeUsers()); });
    // Comes after the filling, so that no user left selected in the box narrows the first search.
    czy->setEditText(QString());
}

void BorrowListScreen::Btn_searchClick()
{
    BorrowListFilter f;
    f.direction = m_direction;
    f.exact = m_match->isExact();
    f.partCode = pjbm->text();
    f.partName = pjmc->text();
    f.operatorName = czy->currentText();
    // Both limits are optional values that start out empty and are filled in by reference.
    m_dates->limits(f.from, f.to);
    // When the search fails, the grid is closed, so rows from an earlier search do not stand under
    // the new filter values.
    if (!RunAction([&] { GridEh_pjjr->open(BorrowLendOps::list(f)); }))
        GridEh_pjjr->close();
}

void BorrowListScreen::Btn_deleteClick()
{
    // The row is checked before the question is asked, so the user is not asked to confirm a
    // deletion with nothing chosen.
    if (!RequireChosenRow(ListHasRows(GridEh_pjjr), RowAction::Delete))
        return;
    if (!ShowMessageBox(S("您确定要删除此记录吗?"), MsgIcon::Information, MsgButtons::YesNo))
        return;
    const qint64 id = GridEh_pjjr->value(QStringLiteral("id")).toLongLong();
    // Separates two outcomes that RunAction's result alone would merge: an error ends the method
    // at once, while a run that leaves this false means the record was already gone.
    bool removed = false;
    if (!RunAction([&] { removed = BorrowLendOps::remove(id, m_direction); }))
        return;
    if (!removed)
        ShowMessageBox(S("此记录己被删除,请重新查询!"), MsgIcon::Warning);
    // Runs in both cases, so a record that someone else deleted also disappears from the list.
    RunAction([this] { GridEh_pjjr->reload(); });
}

void BorrowListScreen::Btn_printClick()
{
    // An empty list is passed over without a message; otherwise the window title, which names the
    // direction, goes along to the printout.
    if (ListHasRows(GridEh_pjjr))
        PrintGrid(GridEh_pjjr, windowTitle());
}

void BorrowListScreen::Btn_exportClick()
{
    if (ListHasRows(GridEh_pjjr))
        ExportGridToFile(GridEh_pjjr);
}

void BorrowListScreen::Btn_clearClick()
{
    ClearFormInputs(this);
    // Follows the general clearing, so the date filter ends in the same state FormShow gives it.
    // No search is run here; new rows come with the next Btn_searchClick.
    m_dates->reset();
}
