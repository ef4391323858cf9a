/*
 * Searches the receipts of repair receivables and deletes, prints or exports from the result.
 * filter() gathers the controls into a ReceiptHistoryFilter, receiptSource turns that into the
 * grid's source, and the other actions work on what the grid then holds, not on the search boxes.
 * Construction runs no search; the grid is first opened by Btn_cxClick, directly or through
 * setOrderNumber. The order number has no control of its own and stays part of every later search
 * in this dialog.
 */
#include "repair/TForm_wxgl_ysklscx.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "toolkit/ListPrint.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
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
#include <QVBoxLayout>

TForm_wxgl_ysklscx::TForm_wxgl_ysklscx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_ysklscx"));
    setWindowTitle(QStringLiteral("维修应收款历史查询"));
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    ywdh = edit("ywdh");
    cphm = edit("cphm");
    khmc = edit("khmc");
    sgdh = edit("sgdh");
    skr = new QComboBox(this);
    skr->setObjectName(QStringLiteral("skr"));
    // Editable, so a receiver who is not among the listed active users can still be searched by
    // typing the name. NoInsert keeps such a name from being added to the list.
    skr->setEditable(true);
    skr->setInsertPolicy(QComboBox::NoInsert);
    m_dates = new DateRangeFilter(this, QStringLiteral("收款日期:"), QStringLiteral("日 期 至:"));
    m_mode = new MatchModeFilter(this);
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("删除[&D]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("打印[&P]"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("导出[&X]"));

    auto *g = new QGridLayout;
    int col = 0;
    // col is captured by reference, so each assignment below moves the pairs that follow: with col
    // = 2 the caption goes to column 2 and its box to column 3.
    auto add = [&](const QString &caption, QWidget *w, int row) {
        g->addWidget(new QLabel(caption, this), row, col);
        g->addWidget(w, row, col + 1);
    };
    add(QStringLiteral("结款单号:"), ywdh, 0);
    add(QStringLiteral("手工单号:"), sgdh, 1);
    col = 2;
    add(QStringLiteral("车牌号码:"), cphm, 0);
    add(QStringLiteral("客户名称:"), khmc, 1);
    col = 4;
    add(QStringLiteral("收款人:"), skr, 0);
    // Spans columns 4 to 6 of the second row, under the receiver and the match mode.
    g->addWidget(m_dates, 1, 4, 1, 3);
    g->addWidget(m_mode, 0, 6);
    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {Btn_cx, Btn_1, Btn_2, Btn_3})
        bar->addWidget(b);
    bar->addStretch();

    GridEh_jkls = new ListGrid(QStringLiteral("GridEh_jkls"), this);
    GridEh_jkls->setColumns({
        GridColumn::text(QStringLiteral("skrq"), QStringLiteral("结款日期"), 90).footer(GridFooter::count()),
        GridColumn::text(QStringLiteral("khmc"), QStringLiteral("客户名称"), 140),
        GridColumn::text(QStringLiteral("cphm"), QStringLiteral("车牌号码"), 120),
        GridColumn::number(QStringLiteral("bcjk"), QStringLiteral("结款金额"))
            .footer(GridFooter::sum(QStringLiteral("￥,0.00;-￥,0.00"))),
        GridColumn::text(QStringLiteral("jsfs"), QStringLiteral("结算方式")),
        GridColumn::text(QStringLiteral("skr"), QStringLiteral("收款人")),
        GridColumn::text(QStringLiteral("ywdh"), QStringLiteral("结款单号"), 160),
        GridColumn::text(QStringLiteral("sgdh"), QStringLiteral("手工单号"), 100),
        GridColumn::text(QStringLiteral("jkbz"), QStringLiteral("结款备注"), 180),
    });

    auto *root = new QVBoxLayout(this);
    root->addLayout(bar);
    root->addLayout(g);
    root->addWidget(GridEh_jkls, 1);

    // One picker serves both boxes; the field name in each PickSource tells them apart.
    m_pick = new TForm_search_grid(this);
    m_pick->attach(cphm, PickSource{QStringLiteral("KHGL003"), QStringLiteral("cphm")});
    m_pick->attach(khmc, PickSource{QStringLiteral("KHGL003"), QStringLiteral("khmc")});
    RunAction([this] { FillComboFromTable(skr, ComboSource::activeUsers()); });
    // Whatever the fill left selected, the first search must not be narrowed to one receiver.
    skr->setCurrentText(QString());

    // Delete, print and export each depend on a right of their own; searching is not gated.
    GateButton(Btn_1, QStringLiteral("qx880"));
    GateButton(Btn_2, QStringLiteral("qx881"));
    GateButton(Btn_3, QStringLiteral("qx882"));
    connect(Btn_cx, &QPushButton::clicked, this, &TForm_wxgl_ysklscx::Btn_cxClick);
    connect(Btn_1, &QPushButton::clicked, this, &TForm_wxgl_ysklscx::removeReceipt);
    connect(Btn_2, &QPushButton::clicked, this, &TForm_wxgl_ysklscx::print);
    connect(Btn_3, &QPushButton::clicked, this, [this] { RunAction([this] { ExportGridToFile(GridEh_jkls); }); });
    KeyNavigator::install(this, Btn_cx);
    resize(1000, 560);
}

void TForm_wxgl_ysklscx::setOrderNumber(const QString &number)
{
    // Stored before the search, which reads it back through filter().
    m_orderNumber = number;
    Btn_cxClick();
}

ReceiptHistoryFilter TForm_wxgl_ysklscx::filter() const
{
    ReceiptHistoryFilter f;
    f.exact = m_mode->isExact();
    f.orderNumber = m_orderNumber;
    f.ywdh = ywdh->text().trimmed();
    f.cphm = cphm->text().trimmed();
    f.khmc = khmc->text().trimmed();
    f.sgdh = sgdh->text().trimmed();
    // Takes the text, not the chosen index, so a typed name counts as much as a listed one.
    f.skr = skr->currentText().trimmed();
    f.from = m_dates->first()->limit();
    f.to = m_dates->second()->limit();
    return f;
}

void TForm_wxgl_ysklscx::Btn_cxClick()
{
    // Opens a new source from the present controls, whereas the reload after a deletion repeats
    // the source already open.
    RunAction([this] { GridEh_jkls->open(RepairReceivablesOps::receiptSource(filter())); });
}

bool TForm_wxgl_ysklscx::hasRows() const { return GridEh_jkls->hasRows(); }

void TForm_wxgl_ysklscx::removeReceipt()
{
    // The row test comes first, so an empty grid never raises the question.
    if (!hasRows() || !ShowMessageBox(QStringLiteral("您确定要删除此条记录吗？"), QStringLiteral("4"), QStringLiteral("2")))
        return;
    RunAction([this] {
        // The id is not a displayed column, so the source has to deliver it along with the visible
        // ones. A failing removal skips the reload and leaves the grid as it was.
        RepairReceivablesOps::removeReceipt(GridEh_jkls->value(QStringLiteral("id")).toLongLong());
        GridEh_jkls->reload();
    });
}

void TForm_wxgl_ysklscx::print()
{
    // With no rows the button does nothing, without a message.
    if (hasRows())
        RunAction([this] { PrintShownList(GridEh_jkls, QStringLiteral("wxysk_ls.grf")); });
}
