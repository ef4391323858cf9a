/*
 * Lists repair orders whose payment is being chased and acts on the current row. A query builds a
 * DebtChaseFilter from the plate and date boxes and opens the grid with it; resetting the date
 * goes through a small dialog, stopping the chase goes straight to DebtChaseOps, and both come
 * back to reloadList. The row actions, the export and the print do nothing on an empty list, and
 * the id in the current row says which order is meant.
 */
#include "repair/TForm_wxgl_wxzkcx.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "toolkit/ListPrint.h"
#include "repair/RepairLists.h"
#include "repair/TForm_wxgl_wxzkcx_rq.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/TForm_search_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Two formats joined by a semicolon: the second is for negative sums and puts the minus before the
// currency sign.
const QString kMoneySum = QStringLiteral("￥,0.00;-￥,0.00");
}

TForm_wxgl_wxzkcx::TForm_wxgl_wxzkcx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_wxzkcx"));
    setWindowTitle(QStringLiteral("维修追款查询"));
    cphm = new QLineEdit(this);
    cphm->setObjectName(QStringLiteral("cphm"));
    m_dates = new DateRangeFilter(this, QStringLiteral("业务日期:"), QStringLiteral("日期至:"));
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("重设日期"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("停止追款"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("导出"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("打印"));

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("车牌号码:"), this));
    filters->addWidget(cphm);
    filters->addWidget(m_dates);
    filters->addWidget(Btn_cx);
    filters->addStretch();
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Btn_1, Btn_2, Btn_3, RzBitBtn1})
        buttons->addWidget(b);
    buttons->addStretch();

    GridEh_wxzk = new ListGrid(QStringLiteral("GridEh_wxzk"), this);
    GridEh_wxzk->setColumns({
        GridColumn::text(QStringLiteral("jsrq"), QStringLiteral("业务日期"), 90).footer(GridFooter::count(QStringLiteral("记录数(%1)"))),
        GridColumn::text(QStringLiteral("ywdh"), QStringLiteral("业务单号"), 120),
        GridColumn::text(QStringLiteral("cphm"), QStringLiteral("车牌号码"), 90),
        GridColumn::text(QStringLiteral("khmc"), QStringLiteral("客户名称"), 140),
        GridColumn::number(QStringLiteral("wx_jsje_true"), QStringLiteral("应收金额")).footer(GridFooter::sum(kMoneySum)),
        GridColumn::number(QStringLiteral("wx_jsje_yjk"), QStringLiteral("己收金额")).footer(GridFooter::sum(kMoneySum)),
        GridColumn::number(QStringLiteral("wx_sqje"), QStringLiteral("尚欠金额")).footer(GridFooter::sum(kMoneySum)),
        GridColumn::text(QStringLiteral("hkrq"), QStringLiteral("还款日期"), 90),
    });

    auto *root = new QVBoxLayout(this);
    root->addLayout(filters);
    root->addLayout(buttons);
    root->addWidget(GridEh_wxzk, 1);

    m_pick = new TForm_search_grid(this);
    m_pick->attach(cphm, PickSource{QStringLiteral("KHGL003"), QStringLiteral("cphm")});

    // The date, stop and export buttons each hang on a permission code of their own; the query and
    // print buttons are not gated here.
    GateButton(Btn_1, QStringLiteral("qx835"));
    GateButton(Btn_2, QStringLiteral("qx836"));
    GateButton(Btn_3, QStringLiteral("qx837"));
    connect(Btn_cx, &QPushButton::clicked, this, &TForm_wxgl_wxzkcx::Btn_cxClick);
    connect(Btn_1, &QPushButton::clicked, this, &TForm_wxgl_wxzkcx::resetDate);
    connect(Btn_2, &QPushButton::clicked, this, &TForm_wxgl_wxzkcx::stopChase);
    // The row test sits outside RunAction, so an empty list ends the click quietly and no export
    // is begun.
    connect(Btn_3, &QPushButton::clicked, this, [this] {
        if (hasRows())
            RunAction([this] { ExportGridToFile(GridEh_wxzk); });
    });
    connect(RzBitBtn1, &QPushButton::clicked, this, &TForm_wxgl_wxzkcx::print);
    KeyNavigator::install(this, Btn_cx);
    resize(900, 560);
}

DebtChaseFilter TForm_wxgl_wxzkcx::filter() const
{
    DebtChaseFilter f;
    // Trimmed so that a blank around a typed or pasted plate does not become part of the search
    // text.
    f.cphm = cphm->text().trimmed();
    // Both ends are taken from the date filter as limits at the moment of the query; later changes
    // to the boxes take effect with the next query.
    f.from = m_dates->first()->limit();
    f.to = m_dates->second()->limit();
    return f;
}

void TForm_wxgl_wxzkcx::Btn_cxClick()
{
    RunAction([this] { GridEh_wxzk->open(DebtChaseOps::listSource(filter())); });
}

// Shared by both row actions: the date dialog calls it through the callback it is given, stopChase
// calls it directly.
void TForm_wxgl_wxzkcx::reloadList()
{
    RunAction([this] { RefreshQuery(GridEh_wxzk, RepairLists::shopOrders()); });
}

bool TForm_wxgl_wxzkcx::hasRows() const { return GridEh_wxzk->hasRows(); }

void TForm_wxgl_wxzkcx::resetDate()
{
    if (!hasRows())
        return;
    // The dialog gets the order id by value, so a reload that moves the current row cannot change
    // which order it works on. DateSetter::ChaseList tells the operation that the request comes
    // from this list. The callback captures this screen, which stays alive as the dialog runs
    // inside this call.
    TForm_wxgl_wxzkcx_rq dlg(GridEh_wxzk->value(QStringLiteral("id")).toLongLong(), DebtChaseOps::DateSetter::ChaseList,
                             [this] { reloadList(); }, this);
    Seams::execModal(&dlg);
}

void TForm_wxgl_wxzkcx::stopChase()
{
    if (!hasRows())
        return;
    // The plate is only for the question, so the user can check the row; the order itself is found
    // by its id below.
    const QString plate = GridEh_wxzk->text(QStringLiteral("cphm"));
    if (!ShowMessageBox(QStringLiteral("你确定要停止车牌号码为: ") + plate + QStringLiteral(" 的还款记录吗?"), QStringLiteral("4"),
                        QStringLiteral("2")))
        return;
    // Two outcomes are kept apart. RunAction returning false means the action itself failed, and
    // the method ends without a reload; stopped staying false means it ran but the order was no
    // longer in the expected state.
    bool stopped = false;
    if (!RunAction([&] { stopped = DebtChaseOps::stopChase(GridEh_wxzk->value(QStringLiteral("id")).toLongLong()); }))
        return;
    // No return follows the message: the list is reloaded in this case too, so the row another
    // user changed is shown as it now stands.
    if (!stopped)
        ShowMessageBox(QStringLiteral("此单据己被其他用户修改，请重新查询！"), QStringLiteral("2"));
    reloadList();
}

void TForm_wxgl_wxzkcx::print()
{
    // What is printed comes from the grid, so the boxes above may have been changed since the
    // query without affecting the print.
    if (hasRows())
        RunAction([this] { PrintShownList(GridEh_wxzk, QStringLiteral("wxzk.grf")); });
}
