/*
 * Searches cards into one grid and starts the work on them from there. Btn_cxClick turns the
 * filter boxes into a query and opens it in m_cards; the other actions read their card from the
 * grid's current row, except the batch top-up and the printout, which take the whole list. Top-up
 * dialogs report back through toppedUp, which leads to refresh and a reload of the same query.
 * Database work runs inside RunAction, whose false result means the step failed and the handler
 * must stop.
 */
#include "services/TForm_xcmr_cz_ks.h"

#include "services/ServiceLists.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "services/CardQuery.h"
#include "services/CardWindows.h"
#include "services/TForm_xcmr_cz_fk_ck.h"
#include "services/TForm_xcmr_cz_fk_dg.h"
#include "services/TopUpOps.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListModel.h"
#include "toolkit/ListSource.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/TForm_search_grid.h"
#include "toolkit/ListPrint.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Two sections, positive then negative: 1234.5 shows as ￥1,234.50 and -1234.5 as -￥1,234.50.
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");
}

TForm_xcmr_cz_ks::TForm_xcmr_cz_ks(QWidget *parent) : ServiceDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_cz_ks"));
    setWindowTitle(QStringLiteral("快速充值"));
    kh1 = MakeLineEdit(this, QStringLiteral("kh1"));
    kh2 = MakeLineEdit(this, QStringLiteral("kh2"));
    cph = MakeLineEdit(this, QStringLiteral("cph"));
    m_mode = new MatchModeFilter(this);
    m_mode->setExact(false);
    R_ck = new QRadioButton(QStringLiteral("次卡"), this);
    R_ck->setObjectName(QStringLiteral("R_ck"));
    R_fck = new QRadioButton(QStringLiteral("非次卡"), this);
    R_fck->setObjectName(QStringLiteral("R_fck"));
    R_all = new QRadioButton(QStringLiteral("全部"), this);
    R_all->setObjectName(QStringLiteral("R_all"));
    R_all->setChecked(true);
    auto *kinds = new QButtonGroup(this);
    for (QRadioButton *r : {R_ck, R_fck, R_all})
        kinds->addButton(r);
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_qc = MakeButton(this, QStringLiteral("Btn_qc"), QStringLiteral("清除[&C]"));
    BtnNew = MakeButton(this, QStringLiteral("BtnNew"), QStringLiteral("单个充值"));
    BtnNote = MakeButton(this, QStringLiteral("BtnNote"), QStringLiteral("批量充值"));
    BtnNote1 = MakeButton(this, QStringLiteral("BtnNote1"), QStringLiteral("充值历史"));
    BtnCascade = MakeButton(this, QStringLiteral("BtnCascade"), QStringLiteral("卡次数"));
    BtnCancel = MakeButton(this, QStringLiteral("BtnCancel"), QStringLiteral("删除"));
    BtnXls = MakeButton(this, QStringLiteral("BtnXls"), QStringLiteral("导出"));
    BtnPrint = MakeButton(this, QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    BtnExit = MakeButton(this, QStringLiteral("BtnExit"), QStringLiteral("关闭"));
    m_cards = new ListGrid(QStringLiteral("DBGridEh1"), this);
    // Fields are looked up by name in the handlers below. They also read "id", which has no column
    // here, so the query has to deliver it with each row.
    m_cards->setColumns({
        GridColumn::text(QStringLiteral("kh"), QStringLiteral("卡号"), 90).footer(GridFooter::words(QStringLiteral("合计"))),
        CountedCardColumn().footer(GridFooter::count(QStringLiteral("%1"))),
        GridColumn::text(QStringLiteral("klx"), QStringLiteral("卡类型"), 80),
        GridColumn::text(QStringLiteral("cph"), QStringLiteral("车牌号"), 80),
        GridColumn::number(QStringLiteral("je"), QStringLiteral("当前余额"), QStringLiteral("0.00"), 90).footer(GridFooter::sum(kMoney)),
        GridColumn::number(QStringLiteral("ss"), QStringLiteral("发卡金额"), QStringLiteral("0.00"), 90).footer(GridFooter::sum(kMoney)),
        GridColumn::text(QStringLiteral("dw"), QStringLiteral("客户单位"), 120),
        GridColumn::text(QStringLiteral("lxr"), QStringLiteral("联系人"), 70),
        GridColumn::text(QStringLiteral("lxdh"), QStringLiteral("联系电话"), 90),
        GridColumn::text(QStringLiteral("sj"), QStringLiteral("手机"), 90),
        GridColumn::text(QStringLiteral("cz"), QStringLiteral("传真"), 80),
        GridColumn::text(QStringLiteral("dz"), QStringLiteral("地址"), 120),
        GridColumn::text(QStringLiteral("czah"), QStringLiteral("车主爱好"), 80),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 100),
        GridColumn::text(QStringLiteral("fkrq"), QStringLiteral("发卡日期"), 80),
    });
    m_pick = new TForm_search_grid(this);
    m_pick->attach(cph, PickSource{QStringLiteral("KHGL003"), QStringLiteral("cphm")});

    auto *toolbar = new QHBoxLayout;
    for (QPushButton *b : {BtnNew, BtnNote, BtnNote1, BtnCascade, BtnCancel, BtnXls, BtnPrint, BtnExit})
        toolbar->addWidget(b);
    toolbar->addStretch();
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("卡号从:"), this));
    filters->addWidget(kh1);
    filters->addWidget(new QLabel(QStringLiteral("卡号至:"), this));
    filters->addWidget(kh2);
    filters->addWidget(new QLabel(QStringLiteral("车牌号:"), this));
    filters->addWidget(cph);
    filters->addWidget(m_mode);
    for (QWidget *w : std::initializer_list<QWidget *>{R_ck, R_fck, R_all, Btn_cx, Btn_qc})
        filters->addWidget(w);
    auto *l = new QVBoxLayout(this);
    l->addLayout(toolbar);
    l->addLayout(filters);
    l->addWidget(m_cards, 1);
    resize(1000, 560);
    KeyNavigator::install(this, Btn_cx);

    // Only the export button is handed over here. BtnPrint has its own slot because it prints
    // through a report template, hence the nullptr.
    wireListButtons(BtnXls, nullptr, m_cards, QString());
    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(Btn_qc, &QPushButton::clicked, this, [this] { Btn_qcClick(); });
    connect(BtnNew, &QPushButton::clicked, this, [this] { BtnNewClick(); });
    connect(BtnNote, &QPushButton::clicked, this, [this] { BtnNoteClick(); });
    connect(BtnNote1, &QPushButton::clicked, this, [this] { BtnNote1Click(); });
    connect(BtnCascade, &QPushButton::clicked, this, [this] { BtnCascadeClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Each gated button is tied to its own permission key. Search, clear and close are left ungated,
// so the list itself stays usable whatever the user's rights on the actions are.
void TForm_xcmr_cz_ks::FormShow()
{
    GateToolButton(BtnNew, QStringLiteral("qx982"));
    GateToolButton(BtnNote, QStringLiteral("qx983"));
    GateToolButton(BtnNote1, QStringLiteral("qx984"));
    GateToolButton(BtnCascade, QStringLiteral("qx985"));
    GateToolButton(BtnCancel, QStringLiteral("qx986"));
    GateToolButton(BtnXls, QStringLiteral("qx987"));
    GateToolButton(BtnPrint, QStringLiteral("qx988"));
}

// Guard for the row actions: before the first search, or after one that found nothing, there is no
// current row to read a card from.
bool TForm_xcmr_cz_ks::hasRows() const { return m_cards->hasRows(); }

void TForm_xcmr_cz_ks::Btn_cxClick()
{
    using ServiceLists::CountedCards;
    const ServiceLists::CardFilter f{kh1->text(), kh2->text(), cph->text(), m_mode->isExact()};
    // R_all needs no test of its own: whatever is neither R_ck nor R_fck falls through to All.
    const CountedCards counted = R_ck->isChecked()    ? CountedCards::Counted
                                 : R_fck->isChecked() ? CountedCards::NotCounted
                                                      : CountedCards::All;
    RunAction([&] { m_cards->open(ServiceLists::topUpCards(f, counted)); });
}

// Empties the text boxes only. The card kind, the match mode and the rows already listed stay
// until the next search.
void TForm_xcmr_cz_ks::Btn_qcClick()
{
    kh1->clear();
    kh2->clear();
    cph->clear();
}

void TForm_xcmr_cz_ks::refresh()
{
    RunAction([this] { m_cards->reload(); });
}

void TForm_xcmr_cz_ks::BtnNewClick()
{
    if (!hasRows())
        return;
    // Id and number are copied before a dialog opens, because the reload triggered by toppedUp can
    // change the current row.
    const qint64 id = m_cards->value(QStringLiteral("id")).toLongLong();
    const QString number = m_cards->text(QStringLiteral("kh"));
    // A kbs of "1" marks a counted card, which gains uses on its items and not money, so it gets a
    // different dialog. Any other value goes on to the amount dialog below.
    if (m_cards->text(QStringLiteral("kbs")) == QLatin1String("1")) {
        TForm_xcmr_cz_fk_ck dlg(this);
        // Setting the card can fail here, and then the dialog is not shown at all. The amount
        // dialog's setCard just stores its arguments and needs no such wrapper.
        if (!RunAction([&] { dlg.setCard(id, number); }))
            return;
        // Connected before execModal, which blocks until the dialog closes; a later connect would
        // miss the signal.
        connect(&dlg, &TForm_xcmr_cz_fk_ck::toppedUp, this, [this] { refresh(); });
        Seams::execModal(&dlg);
        return;
    }
    TForm_xcmr_cz_fk_dg dlg(this);
    dlg.setCard(id, number);
    connect(&dlg, &TForm_xcmr_cz_fk_dg::toppedUp, this, [this] { refresh(); });
    Seams::execModal(&dlg);
}

void TForm_xcmr_cz_ks::BtnNoteClick()
{
    if (!hasRows())
        return;
    const ListModel *m = m_cards->listModel();
    QList<qint64> ids;
    // Takes every listed row, not the selected one, so the last search decides who is topped up.
    // One counted card stops the whole batch: with kbs 0, 1, 0 the loop ends at row 1 and no
    // dialog opens. topUpAll can still report a counted card when the amount is saved.
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->text(r, QStringLiteral("kbs")) == QLatin1String("1")) {
            ShowMessageBox(QStringLiteral("批量充值中不能包括次卡!"));
            return;
        }
        ids << m->value(r, QStringLiteral("id")).toLongLong();
    }
    TForm_xcmr_cz_fk_dg dlg(this);
    // The label runs from the last row to the first: with 0010 on top and 0001 at the bottom it
    // reads "0001 至 0010". hasRows above keeps the index rowCount() - 1 from becoming -1.
    dlg.setCards(ids, m->text(m->rowCount() - 1, QStringLiteral("kh")) + QStringLiteral(" 至 ") + m->text(0, QStringLiteral("kh")));
    connect(&dlg, &TForm_xcmr_cz_fk_dg::toppedUp, this, [this] { refresh(); });
    Seams::execModal(&dlg);
}

void TForm_xcmr_cz_ks::BtnNote1Click()
{
    // The flag tells the history window whether the card is a counted one.
    if (hasRows())
        ShowCardTopUps(this, m_cards->text(QStringLiteral("kh")), m_cards->text(QStringLiteral("kbs")) == QLatin1String("1"));
}

void TForm_xcmr_cz_ks::BtnCascadeClick()
{
    if (hasRows())
        ShowCardItems(this, m_cards->text(QStringLiteral("kh")));
}

void TForm_xcmr_cz_ks::BtnCancelClick()
{
    if (!hasRows())
        return;
    // Read before the question is asked, so the card deleted is the one that was current when the
    // button was pressed.
    const qint64 id = m_cards->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("您确认要删除此卡号吗? 删除此卡号的同时此卡的消费记录也将被一同删除?"), QStringLiteral("0"),
                        QStringLiteral("2")))
        return;
    // Delete and reload share one RunAction, so a failed delete skips the reload and the old rows
    // stay on screen.
    RunAction([&] {
        TopUpOps::removeCard(id);
        m_cards->reload();
    });
}

void TForm_xcmr_cz_ks::BtnPrintClick()
{
    // Prints the rows as currently listed; an empty list starts no report.
    if (hasRows())
        PrintListThroughTemplate(m_cards, QStringLiteral("kscz.grf"));
}
