/*
 * Builds the settlement list window for either side and carries the user's choices from its
 * widgets to SettlementOps and the dialogs. The constructor picks captions, columns, print
 * templates and permission codes by side, so one class serves both. A query runs from filter()
 * through SettlementOps::listSource into the grid. A payment starts from the ticked rows: their
 * ids go to SettlementOps::select, which reads the documents afresh, and only a ready selection
 * reaches the subclass's openPayment. The detail, history and chasing actions leave the ticks
 * aside and take their document from the grid directly.
 */
#include "accounts/SettlementListScreen.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/ScreenOpener.h"
#include "core/common/Seams.h"
#include "sales/TForm_xsgl_xszkcx_rq.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListPrint.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/SettlementParts.h"
#include "toolkit/TForm_search_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Two patterns parted by a semicolon, the second for negative sums: returns count negative, so a
// footer can fall below zero and then shows its minus before the currency sign.
const QString kMoneySum = QStringLiteral("￥,0.00;-￥,0.00");

// The footer sums are written in the colours of their kind of amount.
const QColor kDueColour(255, 0, 0), kPaidColour(0, 128, 0), kOwedColour(128, 0, 0);

// The field must be one that SettlementOps::listSource selects. Amounts arrive already signed, so
// the footer is a plain sum that nets returns against the other documents.
GridColumn money(const QString &field, const QString &title, const QColor &footerColour)
{
    return GridColumn::number(field, title).footer(GridFooter::sum(kMoneySum).colored(footerColour));
}

// The title is decoded as UTF-8 because it holds Chinese text. The field is read as Latin-1, so
// only plain ASCII column names may be passed.
GridColumn text(const char *field, const char *title, int width = 0)
{
    return GridColumn::text(QLatin1String(field), QString::fromUtf8(title), width);
}

// Editable, so that part of a value can be typed as a filter. NoInsert keeps Enter from adding the
// typed text to the list of choices.
QComboBox *filterCombo(QWidget *parent, const QString &name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

// The order matters: the grid must exist before the buttons are connected to it, and Btn_2 stays
// null on the purchase side, so each later use of it is tested.
SettlementListScreen::SettlementListScreen(SettlementSide::Kind side, QWidget *parent) : QDialog(parent), m_side(side)
{
    const bool sales = side == SettlementSide::Kind::Sales;
    const SettlementSide &s = SettlementSide::of(side);
    setObjectName(sales ? QStringLiteral("TForm_zwgl_yskjs") : QStringLiteral("TForm_zwgl_yfkjs"));
    setWindowTitle(sales ? QStringLiteral("应收款结算") : QStringLiteral("应付款结算"));
    ywdh = new QLineEdit(this);
    ywdh->setObjectName(QStringLiteral("ywdh"));
    party = new QLineEdit(this);
    party->setObjectName(s.party);
    fkfs = filterCombo(this, QStringLiteral("fkfs"));
    fplx = filterCombo(this, QStringLiteral("fplx"));
    m_dates = new DateRangeFilter(this, QStringLiteral("业务日期:"), QStringLiteral("日 期 至:"));
    // Starts with the past month: opened on 15 March, it covers 15 February to 15 March. From 31
    // March the start falls on the last day of February, as addMonths shortens to a valid date.
    m_dates->reset(Clock::today().addMonths(-1), Clock::today());
    m_mode = new MatchModeFilter(this);
    // The order of the boxes is a contract with SettlementSide::prefixes: filter() copies them by
    // index and listSource looks up the prefix by the same index. Box 1, 调拨, thus means DB for
    // sales and RD for purchases. Reordering one list alone would filter the wrong kind.
    const QStringList kindNames = sales ? QStringList{QStringLiteral("C_xs"), QStringLiteral("C_db"), QStringLiteral("C_th")}
                                        : QStringList{QStringLiteral("C_rk"), QStringLiteral("C_db"), QStringLiteral("C_th")};
    const QStringList kindCaptions = sales ? QStringList{QStringLiteral("销售"), QStringLiteral("调拨"), QStringLiteral("退货")}
                                           : QStringList{QStringLiteral("入库"), QStringLiteral("调拨"), QStringLiteral("退货")};
    auto *kinds = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_kinds[i] = new QCheckBox(kindCaptions.at(i), this);
        m_kinds[i]->setObjectName(kindNames.at(i));
        // All kinds start ticked, so the first query passes the check in Btn_cxClick without
        // further choice.
        m_kinds[i]->setChecked(true);
        kinds->addWidget(m_kinds[i]);
    }

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("业务单号:"), this), 0, 0);
    g->addWidget(ywdh, 0, 1);
    g->addWidget(new QLabel(sales ? QStringLiteral("客户名称:") : QStringLiteral("供应商名:"), this), 1, 0);
    g->addWidget(party, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("支付方式:"), this), 0, 2);
    g->addWidget(fkfs, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("发票类型:"), this), 1, 2);
    g->addWidget(fplx, 1, 3);
    g->addWidget(m_dates, 0, 4, 1, 3);
    g->addLayout(kinds, 1, 4, 1, 3);
    g->addWidget(m_mode, 0, 7);

    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), sales ? QStringLiteral("结算[&S]") : QStringLiteral("付款[&S]"));
    if (sales)
        Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("追款[&Z]"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("打印[&P]"));
    Btn_4 = MakeButton(this, QStringLiteral("Btn_4"), QStringLiteral("导出[&X]"));
    Btn_5 = MakeButton(this, QStringLiteral("Btn_5"), QStringLiteral("单据明细"));
    Btn_6 = MakeButton(this, QStringLiteral("Btn_6"), sales ? QStringLiteral("收款历史") : QStringLiteral("付款历史"));
    Btn_7 = MakeButton(this, QStringLiteral("Btn_7"), sales ? QStringLiteral("客户资料") : QStringLiteral("供应商资料"));
    auto *bar = new QHBoxLayout;
    // Skips the null Btn_2 of the payables window.
    for (QPushButton *b : {Btn_cx, Btn_1, Btn_2, Btn_3, Btn_4, Btn_5, Btn_6, Btn_7})
        if (b)
            bar->addWidget(b);
    bar->addStretch();

    GridEh = new ListGrid(sales ? QStringLiteral("GridEh_ysk") : QStringLiteral("GridEh_yfk"), this);
    QList<GridColumn> cols{GridColumn::tick(QStringLiteral("js_bs"), QStringLiteral("选择")),
                           text("ywrq", "日期", 90).footer(GridFooter::count(QStringLiteral("记录数(%1)"))),
                           text("ywdh", "单号", 130),
                           GridColumn::text(s.party, sales ? QStringLiteral("客户名称") : QStringLiteral("供应商名称"), 150),
                           money(s.due, sales ? QStringLiteral("应收金额") : QStringLiteral("应付金额"), kDueColour),
                           money(s.received, sales ? QStringLiteral("己收金额") : QStringLiteral("己付金额"), kPaidColour),
                           money(QStringLiteral("sqje"), QStringLiteral("尚欠金额"), kOwedColour),
                           text("fkfs", "支付方式"),
                           text("fplx", "发票类型"),
                           text("ywy", "业务员")};
    // Only the sales query selects hkrq, so the column must not be added for purchases.
    if (sales)
        cols << text("hkrq", "还款日期", 90);
    cols << text("bz", "备注", 160);
    GridEh->setColumns(cols);

    auto *root = new QVBoxLayout(this);
    root->addLayout(bar);
    root->addLayout(g);
    root->addWidget(GridEh, 1);

    m_pick = new TForm_search_grid(this);
    // The pick list offers names from the customer table on the sales side and from the supplier
    // table on the purchase side.
    m_pick->attach(party, PickSource{sales ? QStringLiteral("KHGL001") : QStringLiteral("KHGL002"), QStringLiteral("mc")});
    RunAction([this] {
        FillComboFromTable(fkfs, ComboSource::valueList(QStringLiteral("付款方式")));
        FillComboFromTable(fplx, ComboSource::valueList(QStringLiteral("发票类型")));
    });
    // Filling a combo box can leave its first entry current. Clearing the text keeps that entry
    // from narrowing the first query unasked.
    fkfs->setCurrentText(QString());
    fplx->setCurrentText(QString());

    // The two sides have separate permission codes, so the right to settle receivables does not
    // bring the right to pay suppliers.
    GateButton(Btn_1, sales ? QStringLiteral("qx212") : QStringLiteral("qx217"));
    if (Btn_2)
        GateButton(Btn_2, QStringLiteral("qx213"));
    GateButton(Btn_3, sales ? QStringLiteral("qx214") : QStringLiteral("qx218"));
    GateButton(Btn_4, sales ? QStringLiteral("qx215") : QStringLiteral("qx219"));

    connect(Btn_cx, &QPushButton::clicked, this, &SettlementListScreen::Btn_cxClick);
    connect(Btn_1, &QPushButton::clicked, this, &SettlementListScreen::Btn_1Click);
    if (Btn_2)
        connect(Btn_2, &QPushButton::clicked, this, &SettlementListScreen::chase);
    // `sales` is captured by value because the local variable is gone by the time the button is
    // clicked.
    connect(Btn_3, &QPushButton::clicked, this, [this, sales] {
        PrintListThroughTemplate(GridEh, sales ? QStringLiteral("xstjbb.grf") : QStringLiteral("jhtjbb.grf"));
    });
    connect(Btn_4, &QPushButton::clicked, this, [this] { RunAction([this] { ExportGridToFile(GridEh); }); });
    // With an empty list there is no number to read, so the click does nothing. The same guard
    // stands before the history.
    connect(Btn_5, &QPushButton::clicked, this, [this] {
        if (hasRows())
            openDetail(GridEh->text(QStringLiteral("ywdh")));
    });
    connect(Btn_6, &QPushButton::clicked, this, [this] {
        if (hasRows())
            openHistory(GridEh->text(QStringLiteral("ywdh")));
    });
    connect(Btn_7, &QPushButton::clicked, this, [sales] {
        Screens::open(sales ? QStringLiteral("TForm_khgl_khda") : QStringLiteral("TForm_khgl_gysda"));
    });
    KeyNavigator::install(this, Btn_cx);
    resize(1100, 620);
}

// Takes a snapshot of the widgets. Typed texts are trimmed, so a stray blank around a number does
// not spoil an exact match.
SettlementFilter SettlementListScreen::filter() const
{
    SettlementFilter f;
    f.side = m_side;
    f.exact = m_mode->isExact();
    f.ywdh = ywdh->text().trimmed();
    f.party = party->text().trimmed();
    f.fkfs = fkfs->currentText().trimmed();
    f.fplx = fplx->currentText().trimmed();
    for (int i = 0; i < 3; ++i)
        f.kinds[i] = m_kinds[i]->isChecked();
    // Fills both ends through its arguments; they are optional dates, so an end may be left open.
    m_dates->limits(f.from, f.to);
    return f;
}

QList<qint64> SettlementListScreen::tickedIds() const { return TickedIds(GridEh); }

bool SettlementListScreen::hasRows() const { return GridEh->hasRows(); }

// Refuses a query with no kind ticked before touching the database, and leaves the rows shown so
// far as they are.
void SettlementListScreen::Btn_cxClick()
{
    const SettlementFilter f = filter();
    if (!f.anyKind()) {
        ShowMessageBox(SettlementOps::noKindText(m_side));
        return;
    }
    RunAction([&] { GridEh->open(SettlementOps::listSource(f)); });
}

// Also handed to the chasing dialog as its reload callback, so ticks set before the dialog opened
// survive the refresh.
void SettlementListScreen::reloadKeepingTicks()
{
    RunAction([this] { ReloadKeepingTicks(GridEh); });
}

// Goes from ticks to payment. The amounts shown in the grid are not used: select reads the
// documents again, and its ids and due amount are what the payment dialog receives. An empty list
// or no tick ends quietly.
void SettlementListScreen::Btn_1Click()
{
    if (!hasRows())
        return;
    const QList<qint64> ids = tickedIds();
    if (ids.isEmpty())
        return;
    SettlementSelection selection;
    // After a failed read the selection still holds its defaults, so the method must stop here.
    if (!RunAction([&] { selection = SettlementOps::select(m_side, ids); }))
        return;
    switch (selection.outcome) {
    case SettlementSelection::Outcome::SeveralParties:
        ShowMessageBox(SettlementSide::of(m_side).severalParties);
        return;
    // Reached when none of the ticked documents is still found owing, for example when all were
    // paid elsewhere since the list was read.
    case SettlementSelection::Outcome::Nothing:
        return;
    case SettlementSelection::Outcome::Ready:
        openPayment(selection);
        return;
    }
}

// Connected only on the sales side, as it reads the khmc column, which the payables list does not
// have. It handles a single document, whatever is ticked.
void SettlementListScreen::chase()
{
    if (!hasRows())
        return;
    TForm_xsgl_xszkcx_rq dialog(this);
    dialog.Mode = QStringLiteral("XSJK");
    dialog.DocumentId = GridEh->value(QStringLiteral("id")).toLongLong();
    dialog.CustomerName = GridEh->text(QStringLiteral("khmc"));
    // The callback uses this window, which outlives the dialog because the dialog is a local
    // object of this method.
    dialog.reload = [this] { reloadKeepingTicks(); };
    Seams::execModal(&dialog);
}
