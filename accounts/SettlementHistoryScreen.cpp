/*
 * Lists past receipts or payments of one side, and deletes, prints or exports them. The side is
 * fixed at construction and selects texts, field names, rights and print template. A search runs
 * from the input boxes through filter() to SettlementOps::historySource, whose result opens in
 * GridEh_jkls. A document number given through setDocumentNumber has no box of its own but goes
 * into every filter built afterwards.
 */
#include "accounts/SettlementHistoryScreen.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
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
#include <QVBoxLayout>

SettlementHistoryScreen::SettlementHistoryScreen(SettlementSide::Kind side, QWidget *parent) : QDialog(parent), m_side(side)
{
    const bool sales = side == SettlementSide::Kind::Sales;
    // Holds the field names that differ between the sides. They serve as object names for the
    // inputs and as column fields of the grid, so both follow the same table.
    const SettlementSide &s = SettlementSide::of(side);
    setObjectName(sales ? QStringLiteral("TForm_zwgl_ysklscx") : QStringLiteral("TForm_zwgl_yfklscx"));
    setWindowTitle(sales ? QStringLiteral("应收款历史查询") : QStringLiteral("应付款历史查询"));
    ywdh = new QLineEdit(this);
    ywdh->setObjectName(QStringLiteral("ywdh"));
    party = new QLineEdit(this);
    party->setObjectName(s.party);
    person = new QComboBox(this);
    person->setObjectName(s.receiptPerson);
    // Any name can be typed, also one no longer among the active users. NoInsert keeps such typed
    // names from being added to the list.
    person->setEditable(true);
    person->setInsertPolicy(QComboBox::NoInsert);
    m_dates = new DateRangeFilter(this, sales ? QStringLiteral("结款日期:") : QStringLiteral("付款日期:"),
                                  QStringLiteral("日 期 至:"));
    // Starts with the last month. addMonths stays within the shorter month, so on 31 March the
    // range begins on the last day of February.
    m_dates->reset(Clock::today().addMonths(-1), Clock::today());
    m_mode = new MatchModeFilter(this);
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("删除[&D]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("打印[&P]"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("导出[&X]"));

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(sales ? QStringLiteral("结款单号:") : QStringLiteral("付款单号:"), this), 0, 0);
    g->addWidget(ywdh, 0, 1);
    g->addWidget(new QLabel(sales ? QStringLiteral("客户名称:") : QStringLiteral("供应商名:"), this), 1, 0);
    g->addWidget(party, 1, 1);
    g->addWidget(new QLabel(sales ? QStringLiteral("收款人:") : QStringLiteral("付款人:"), this), 0, 2);
    g->addWidget(person, 0, 3);
    g->addWidget(m_dates, 1, 2, 1, 3);
    g->addWidget(m_mode, 0, 5);
    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {Btn_cx, Btn_1, Btn_2, Btn_3})
        bar->addWidget(b);
    bar->addStretch();

    GridEh_jkls = new ListGrid(QStringLiteral("GridEh_jkls"), this);
    // The amount, method and number columns have the same field on both sides; date, party, person
    // and remark take theirs from the side's table. The footers count the records under the date
    // and sum the amounts, with a separate pattern for negative totals.
    GridEh_jkls->setColumns({
        GridColumn::text(s.receiptDate, sales ? QStringLiteral("结款日期") : QStringLiteral("付款日期"), 90)
            .footer(GridFooter::count(QStringLiteral("记录数(%1)"))),
        GridColumn::text(s.party, sales ? QStringLiteral("客户名称") : QStringLiteral("供应商名称"), 150),
        GridColumn::number(QStringLiteral("bcjk"), sales ? QStringLiteral("结款金额") : QStringLiteral("付款金额"))
            .footer(GridFooter::sum(QStringLiteral("￥,0.00;-￥,0.00"))),
        GridColumn::text(QStringLiteral("jsfs"), QStringLiteral("结算方式")),
        GridColumn::text(s.receiptPerson, sales ? QStringLiteral("收款人") : QStringLiteral("付款人")),
        GridColumn::text(QStringLiteral("ywdh"), sales ? QStringLiteral("结款单号") : QStringLiteral("付款单号"), 180),
        GridColumn::text(s.receiptRemark, sales ? QStringLiteral("结款备注") : QStringLiteral("付款备注"), 180),
    });

    auto *root = new QVBoxLayout(this);
    root->addLayout(bar);
    root->addLayout(g);
    root->addWidget(GridEh_jkls, 1);

    m_pick = new TForm_search_grid(this);
    // Customers and suppliers come from different tables, but the name is in mc in both.
    m_pick->attach(party, PickSource{sales ? QStringLiteral("KHGL001") : QStringLiteral("KHGL002"), QStringLiteral("mc")});
    RunAction([this] { FillComboFromTable(person, ComboSource::activeUsers()); });
    // Must come after the filling, which can leave the first user selected; the first search would
    // then be limited to that person.
    person->setCurrentText(QString());

    // Each side has its own three rights. Searching is not gated here.
    GateButton(Btn_1, sales ? QStringLiteral("qx221") : QStringLiteral("qx225"));
    GateButton(Btn_2, sales ? QStringLiteral("qx222") : QStringLiteral("qx226"));
    GateButton(Btn_3, sales ? QStringLiteral("qx223") : QStringLiteral("qx227"));
    connect(Btn_cx, &QPushButton::clicked, this, &SettlementHistoryScreen::Btn_cxClick);
    connect(Btn_1, &QPushButton::clicked, this, &SettlementHistoryScreen::Btn_1Click);
    // sales is captured by value because the local variable is gone by the time the button is
    // clicked.
    connect(Btn_2, &QPushButton::clicked, this, [this, sales] {
        PrintListThroughTemplate(GridEh_jkls, sales ? QStringLiteral("ysk_ls.grf") : QStringLiteral("yfk_ls.grf"));
    });
    connect(Btn_3, &QPushButton::clicked, this, [this] { RunAction([this] { ExportGridToFile(GridEh_jkls); }); });
    KeyNavigator::install(this, Btn_cx);
    resize(1000, 560);
}

// Stores the number and searches at once. The number stays in force for later searches with the
// button until another one is set, and the boxes and dates are sent along with it.
void SettlementHistoryScreen::setDocumentNumber(const QString &number)
{
    m_documentNumber = number;
    Btn_cxClick();
}

SettlementHistoryFilter SettlementHistoryScreen::filter() const
{
    SettlementHistoryFilter f;
    f.side = m_side;
    f.exact = m_mode->isExact();
    f.documentNumber = m_documentNumber;
    // Typed texts are trimmed, so a stray space does not spoil an exact match or turn an empty box
    // into a condition.
    f.ywdh = ywdh->text().trimmed();
    f.party = party->text().trimmed();
    f.person = person->currentText().trimmed();
    // Fills both ends of the range through its arguments.
    m_dates->limits(f.from, f.to);
    return f;
}

void SettlementHistoryScreen::Btn_cxClick()
{
    // The filter is built inside RunAction as well, so an error there is handled like one from the
    // query.
    RunAction([this] { GridEh_jkls->open(SettlementOps::historySource(filter())); });
}

bool SettlementHistoryScreen::hasRows() const { return GridEh_jkls->hasRows(); }

void SettlementHistoryScreen::Btn_1Click()
{
    // The check for rows comes first, so an empty grid raises no question.
    if (!hasRows() || !ShowMessageBox(QStringLiteral("您确定要删除此条记录吗？"), QStringLiteral("4"), QStringLiteral("2")))
        return;
    RunAction([this] {
        // The id is not among the visible columns, so the history source has to deliver it along
        // with them.
        SettlementOps::removeReceipt(m_side, GridEh_jkls->value(QStringLiteral("id")).toLongLong());
        // Runs only when the removal did not throw; after a failure the grid keeps showing the
        // row.
        GridEh_jkls->reload();
    });
}
