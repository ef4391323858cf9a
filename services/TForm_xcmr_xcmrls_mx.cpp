/*
 * Searches settled consumption lines across cards and lets the user delete, print or export them.
 * Btn_cxClick turns the text boxes, the date range and the three radio buttons into one
 * SettledLineFilter and opens the grid with it. Deletion takes the id of the current row and then
 * reloads the grid without reading the boxes again. FormShow applies the rights and resets the
 * dates but starts no search itself.
 */
#include "services/TForm_xcmr_xcmrls_mx.h"

#include "services/ServiceLists.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "services/CardQuery.h"
#include "services/ConsumptionOps.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListSource.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/SearchClause.h"
#include "toolkit/TForm_search_grid.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TForm_xcmr_xcmrls_mx::TForm_xcmr_xcmrls_mx(QWidget *parent) : ServiceDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_xcmrls_mx"));
    setWindowTitle(QStringLiteral("洗车美容历史[明细查询]"));
    kh1 = MakeLineEdit(this, QStringLiteral("kh1"));
    kh2 = MakeLineEdit(this, QStringLiteral("kh2"));
    cph = MakeLineEdit(this, QStringLiteral("cph"));
    xmmc = MakeLineEdit(this, QStringLiteral("xmmc"));
    m_dates = new DateRangeFilter(this, QStringLiteral("日期从:"), QStringLiteral("日期至:"));
    m_mode = new MatchModeFilter(this);
    m_mode->setExact(false);
    R_yk = new QRadioButton(QStringLiteral("卡消费"), this);
    R_yk->setObjectName(QStringLiteral("R_yk"));
    R_wk = new QRadioButton(QStringLiteral("无卡"), this);
    R_wk->setObjectName(QStringLiteral("R_wk"));
    R_all = new QRadioButton(QStringLiteral("全部"), this);
    R_all->setObjectName(QStringLiteral("R_all"));
    // Gives the search a definite choice from the start; this one adds no condition on the kind of
    // payment.
    R_all->setChecked(true);
    // Makes the three choices exclude one another. The group draws nothing itself, so the buttons
    // are placed separately in the second filter row.
    auto *kinds = new QButtonGroup(this);
    for (QRadioButton *r : {R_yk, R_wk, R_all})
        kinds->addButton(r);
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_qc = MakeButton(this, QStringLiteral("Btn_qc"), QStringLiteral("清除[&C]"));
    BtnNote = MakeButton(this, QStringLiteral("BtnNote"), QStringLiteral("删除"));
    BtnXls = MakeButton(this, QStringLiteral("BtnXls"), QStringLiteral("导出"));
    BtnPrint = MakeButton(this, QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    BtnExit = MakeButton(this, QStringLiteral("BtnExit"), QStringLiteral("关闭"));
    m_lines = new ListGrid(QStringLiteral("DBGridEh2"), this);
    m_lines->setColumns({
        GridColumn::text(QStringLiteral("ywrq"), QStringLiteral("日期"), 90).footer(GridFooter::words(QStringLiteral("合计"))),
        GridColumn::text(QStringLiteral("kh"), QStringLiteral("卡号"), 90).footer(GridFooter::count(QStringLiteral("%1"))),
        GridColumn::text(QStringLiteral("cph"), QStringLiteral("车牌号"), 80),
        GridColumn::text(QStringLiteral("xmbm"), QStringLiteral("项目编码"), 90),
        GridColumn::text(QStringLiteral("xmmc"), QStringLiteral("项目名称"), 160),
        GridColumn::number(QStringLiteral("zhje"), QStringLiteral("金额"), QStringLiteral("0.00"), 90)
            .footer(GridFooter::sum(QStringLiteral("￥,0.00;-￥,0.00"))),
    });
    m_pick = new TForm_search_grid(this);
    m_pick->attach(cph, PickSource{QStringLiteral("KHGL003"), QStringLiteral("cphm")});
    // The item name box gets a pick list just as the plate box does, but from a different source
    // and field; one picker object serves both boxes.
    m_pick->attach(xmmc, PickSource{QStringLiteral("XCMR005"), QStringLiteral("xmmc")});

    auto *toolbar = new QHBoxLayout;
    for (QPushButton *b : {BtnNote, BtnXls, BtnPrint, BtnExit})
        toolbar->addWidget(b);
    toolbar->addStretch();
    auto *row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(QStringLiteral("卡号从:"), this));
    row1->addWidget(kh1);
    row1->addWidget(new QLabel(QStringLiteral("卡号至:"), this));
    row1->addWidget(kh2);
    row1->addWidget(new QLabel(QStringLiteral("车 牌 号:"), this));
    row1->addWidget(cph);
    row1->addWidget(new QLabel(QStringLiteral("项目名称:"), this));
    row1->addWidget(xmmc);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(m_dates);
    row2->addWidget(m_mode);
    // The element type is spelled out because radio buttons and push buttons have different
    // pointer types, and a plain braced list would leave the compiler no single type to deduce.
    for (QWidget *w : std::initializer_list<QWidget *>{R_yk, R_wk, R_all, Btn_cx, Btn_qc})
        row2->addWidget(w);
    auto *l = new QVBoxLayout(this);
    l->addLayout(toolbar);
    l->addLayout(row1);
    l->addLayout(row2);
    l->addWidget(m_lines, 1);
    resize(960, 560);
    KeyNavigator::install(this, Btn_cx);

    // Export and print both work on the one grid here, so this call wires them completely and the
    // class needs no handlers for them.
    wireListButtons(BtnXls, BtnPrint, m_lines, QStringLiteral("xcmr_mx.grf"));
    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(Btn_qc, &QPushButton::clicked, this, [this] { Btn_qcClick(); });
    connect(BtnNote, &QPushButton::clicked, this, [this] { BtnNoteClick(); });
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_xcmr_xcmrls_mx::FormShow()
{
    GateToolButton(BtnNote, QStringLiteral("qx975"));
    GateToolButton(BtnXls, QStringLiteral("qx976"));
    GateToolButton(BtnPrint, QStringLiteral("qx977"));
    // Only the dates are reset on showing; this method leaves the text boxes, the match mode and
    // the radio choice alone.
    m_dates->reset();
}

bool TForm_xcmr_xcmrls_mx::hasRows() const { return m_lines->hasRows(); }

void TForm_xcmr_xcmrls_mx::Btn_cxClick()
{
    ServiceLists::SettledLineFilter f;
    // Lower card number, upper card number, plate and exact flag, in that order. The first three
    // are strings, so a swap would compile and filter on the wrong field.
    f.cards = {kh1->text(), kh2->text(), cph->text(), m_mode->isExact()};
    f.xmmc = xmmc->text();
    f.from = m_dates->first()->limit();
    f.to = m_dates->second()->limit();
    // Card payments set true and payments without a card set false. With the third button checked
    // neither branch runs and accounted keeps its initial value, so false must not be used to mean
    // "no condition": it asks for the lines without a card.
    if (R_yk->isChecked())
        f.accounted = true;
    else if (R_wk->isChecked())
        f.accounted = false;
    RunAction([&] { m_lines->open(ServiceLists::settledLineSearch(f)); });
}

void TForm_xcmr_xcmrls_mx::Btn_qcClick()
{
    // The match mode and the radio choice survive clearing: if lines without a card were selected
    // before, the next search is still limited to them. The rows on screen are not touched by this
    // loop either.
    for (QLineEdit *e : {kh1, kh2, cph, xmmc})
        e->clear();
    m_dates->reset();
}

void TForm_xcmr_xcmrls_mx::BtnNoteClick()
{
    if (!hasRows())
        return;
    // Read before the confirmation, so that the answer applies to the line current at that moment.
    // The id has no column of its own in this grid and is fetched by name.
    const qint64 id = m_lines->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("1"), QString(), QStringLiteral("2")))
        return;
    RunAction([&] {
        ConsumptionOps::removeLine(id);
        // Comes after the removal inside the same action: if the removal throws, the list is left
        // as it was.
        m_lines->reload();
    });
}
