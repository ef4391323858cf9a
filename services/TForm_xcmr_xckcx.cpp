/*
 * Searches wash cards and starts the work on them: top-up, its history, change, delete, print and
 * export. Btn_okClick turns the filter fields into one query for the grid, and the row handlers
 * take their card from the grid's current row, doing nothing when the grid is empty. The top-up
 * and change dialogs signal back to reload, which renews the list without reading the filter
 * fields. FormShow has to run before the buttons are used, as it applies the permissions.
 */
#include "services/TForm_xcmr_xckcx.h"

#include "services/ServiceLists.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "services/TForm_xcmr_czls.h"
#include "services/TForm_xcmr_xckcz.h"
#include "services/TForm_xcmr_xg_xc.h"
#include "services/WashCardOps.h"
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

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TForm_xcmr_xckcx::TForm_xcmr_xckcx(QWidget *parent) : ServiceDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_xckcx"));
    setWindowTitle(QStringLiteral("洗车卡查询"));
    kh = MakeLineEdit(this, QStringLiteral("kh"));
    cph = MakeLineEdit(this, QStringLiteral("cph"));
    xm = MakeLineEdit(this, QStringLiteral("xm"));
    klx = MakeEditableCombo(this, QStringLiteral("klx"));
    m_dates = new DateRangeFilter(this, QStringLiteral("发卡日期:"), QStringLiteral("至:"));
    m_mode = new MatchModeFilter(this);
    m_mode->exactButton()->setText(QStringLiteral("精确"));
    m_mode->fuzzyButton()->setText(QStringLiteral("模糊"));
    // The search starts in fuzzy mode. FormShow does not set it again, so the user's choice
    // survives another show.
    m_mode->setExact(false);
    Btn_ok = MakeButton(this, QStringLiteral("Btn_ok"), QStringLiteral("查询[F1]"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("充值"));
    RzBitBtn7 = MakeButton(this, QStringLiteral("RzBitBtn7"), QStringLiteral("充值历史"));
    RzBitBtn2 = MakeButton(this, QStringLiteral("RzBitBtn2"), QStringLiteral("修改"));
    RzBitBtn3 = MakeButton(this, QStringLiteral("RzBitBtn3"), QStringLiteral("删除"));
    RzBitBtn4 = MakeButton(this, QStringLiteral("RzBitBtn4"), QStringLiteral("打印"));
    RzBitBtn5 = MakeButton(this, QStringLiteral("RzBitBtn5"), QStringLiteral("导出"));
    RzBitBtn6 = MakeButton(this, QStringLiteral("RzBitBtn6"), QStringLiteral("清除[&C]"));
    m_cards = new ListGrid(QStringLiteral("DBGridEh1"), this);
    // These names are also the keys by which the handlers read a row, as with kh and cph. The id
    // is read the same way without having a column, so the query behind the grid has to deliver
    // it.
    m_cards->setColumns({
        GridColumn::text(QStringLiteral("kh"), QStringLiteral("卡号"), 90).footer(GridFooter::count(QStringLiteral("%1"))),
        GridColumn::text(QStringLiteral("cph"), QStringLiteral("车牌号"), 80),
        GridColumn::text(QStringLiteral("klx"), QStringLiteral("卡类型"), 80),
        GridColumn::number(QStringLiteral("je"), QStringLiteral("金额"), QStringLiteral("0.00"), 90)
            .footer(GridFooter::sum(QStringLiteral("0.00"))),
        GridColumn::number(QStringLiteral("zcs"), QStringLiteral("总次数"), QStringLiteral("0.##"), 60),
        GridColumn::number(QStringLiteral("cs"), QStringLiteral("剩余次数"), QStringLiteral("0.##"), 60),
        GridColumn::text(QStringLiteral("fkrq"), QStringLiteral("发卡日期"), 80),
        GridColumn::text(QStringLiteral("yxqz"), QStringLiteral("有效期至"), 80),
        GridColumn::text(QStringLiteral("xm"), QStringLiteral("姓名"), 70),
        GridColumn::text(QStringLiteral("dh"), QStringLiteral("电话"), 90),
        GridColumn::text(QStringLiteral("sj"), QStringLiteral("手机"), 90),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 120),
    });
    m_pick = new TForm_search_grid(this);
    m_pick->attach(cph, PickSource{QStringLiteral("KHGL003"), QStringLiteral("cphm")});

    auto *filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("卡号:"), this), 0, 0);
    filters->addWidget(kh, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("车牌号:"), this), 0, 2);
    filters->addWidget(cph, 0, 3);
    filters->addWidget(new QLabel(QStringLiteral("姓名:"), this), 0, 4);
    filters->addWidget(xm, 0, 5);
    filters->addWidget(new QLabel(QStringLiteral("类型:"), this), 0, 6);
    filters->addWidget(klx, 0, 7);
    filters->addWidget(m_dates, 1, 0, 1, 4);
    filters->addWidget(m_mode, 1, 4, 1, 2);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Btn_ok, RzBitBtn1, RzBitBtn7, RzBitBtn2, RzBitBtn3, RzBitBtn4, RzBitBtn5, RzBitBtn6})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *l = new QVBoxLayout(this);
    l->addLayout(filters);
    l->addLayout(buttons);
    l->addWidget(m_cards, 1);
    resize(1000, 560);
    KeyNavigator::install(this, Btn_ok);

    // Export and print are wired here, in that order of arguments, which is why neither button has
    // a connect below.
    wireListButtons(RzBitBtn5, RzBitBtn4, m_cards, QStringLiteral("xccx.grf"));
    connect(Btn_ok, &QPushButton::clicked, this, [this] { Btn_okClick(); });
    // A change in the card number searches at once; the other filters get no such connection here.
    connect(kh, &QLineEdit::textChanged, this, [this] { Btn_okClick(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn7, &QPushButton::clicked, this, [this] { RzBitBtn7Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    connect(RzBitBtn3, &QPushButton::clicked, this, [this] { RzBitBtn3Click(); });
    connect(RzBitBtn6, &QPushButton::clicked, this, [this] { RzBitBtn6Click(); });
    // A double click or Enter tops up, for those who may top up.
    connect(m_cards, &ListGrid::rowActivated, this, [this] {
        // A disabled button stops only its own clicks, not this direct call, so the permission has
        // to be checked here.
        if (RzBitBtn1->isEnabled())
            RzBitBtn1Click();
    });
}

void TForm_xcmr_xckcx::FormShow()
{
    // Each right has its own code, from qx982 for top-up to qx987 for export; search and clear are
    // not gated.
    GateButton(RzBitBtn1, QStringLiteral("qx982"));
    GateButton(RzBitBtn7, QStringLiteral("qx983"));
    GateButton(RzBitBtn2, QStringLiteral("qx984"));
    GateButton(RzBitBtn3, QStringLiteral("qx985"));
    GateButton(RzBitBtn4, QStringLiteral("qx986"));
    GateButton(RzBitBtn5, QStringLiteral("qx987"));
    // The result is ignored, so a failure leaves the form usable without the type list. No search
    // is started here; the grid waits for the first query.
    RunAction([this] { FillComboFromTable(klx, ServiceLists::cardKindNames()); });
    m_dates->reset();
}

bool TForm_xcmr_xckcx::hasRows() const { return m_cards->hasRows(); }

void TForm_xcmr_xckcx::Btn_okClick()
{
    // The values are matched by position. The first four are all text, so swapping two of them
    // would still compile but search the wrong fields.
    const ServiceLists::WashCardFilter f{kh->text(),          cph->text(),
                                         xm->text(),          klx->currentText(),
                                         m_mode->isExact(),   m_dates->first()->limit(),
                                         m_dates->second()->limit()};
    RunAction([&] { m_cards->open(ServiceLists::washCards(f)); });
}

void TForm_xcmr_xckcx::reload()
{
    RunAction([this] { m_cards->reload(); });
}

void TForm_xcmr_xckcx::RzBitBtn1Click()
{
    if (!hasRows())
        return;
    TForm_xcmr_xckcz dlg(this);
    dlg.setCard(m_cards->value(QStringLiteral("id")).toLongLong(), m_cards->text(QStringLiteral("kh")),
                m_cards->text(QStringLiteral("cph")));
    // Connected before the modal call, because the signal comes while the dialog is running.
    connect(&dlg, &TForm_xcmr_xckcz::toppedUp, this, [this] { reload(); });
    Seams::execModal(&dlg);
}

void TForm_xcmr_xckcx::RzBitBtn7Click()
{
    if (!hasRows())
        return;
    TForm_xcmr_czls dlg(this);
    // The history is looked up by card number, not by id. If that fails the dialog is not shown,
    // and the list is not reloaded afterwards.
    if (RunAction([&] { dlg.setCard(m_cards->text(QStringLiteral("kh"))); }))
        Seams::execModal(&dlg);
}

void TForm_xcmr_xckcx::RzBitBtn2Click()
{
    if (!hasRows())
        return;
    TForm_xcmr_xg_xc dlg(this);
    // The dialog is shown only if setCard succeeds, so a failed load cannot end in a half-filled
    // form being saved.
    if (!RunAction([&] { dlg.setCard(m_cards->value(QStringLiteral("id")).toLongLong()); }))
        return;
    connect(&dlg, &TForm_xcmr_xg_xc::saved, this, [this] { reload(); });
    Seams::execModal(&dlg);
}

void TForm_xcmr_xckcx::RzBitBtn3Click()
{
    if (!hasRows())
        return;
    // Taken before the question, so the answer applies to the card that was current at the click.
    const qint64 id = m_cards->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("1"), QString(), QStringLiteral("2")))
        return;
    RunAction([&] {
        // Removal shares one action with the reload: if it throws, the list stays as it was.
        WashCardOps::removeCard(id);
        m_cards->reload();
    });
}

void TForm_xcmr_xckcx::RzBitBtn6Click()
{
    ClearFormInputs(this);
    // The date range is put back apart from the other inputs, to the same starting state that
    // FormShow gives it.
    m_dates->reset();
}
