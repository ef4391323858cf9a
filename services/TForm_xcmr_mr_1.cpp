/*
 * Bills a list of items under one consumption number and settles the total, with or without a
 * card. Each change of the card number looks the card up again and refills plate, type, multiplier
 * and balance; m_cardFound records the result for multiplier() and for the settlement. Lines are
 * saved one by one through the line dialog, and refreshLines then sums them into je and lets
 * zkChange derive ss from it. RzBitBtn4Click settles what ss holds at that moment and prepares the
 * screen for the next customer under a new number.
 */
#include "services/TForm_xcmr_mr_1.h"

#include "services/ServiceLists.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "services/CardLedger.h"
#include "services/ConsumptionOps.h"
#include "services/TForm_xcmr_mr_1_add_add.h"
#include "services/TForm_xcmr_mrxm_add.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListSource.h"
#include "toolkit/TForm_search_grid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_xcmr_mr_1::TForm_xcmr_mr_1(QWidget *parent) : ConsumptionScreen(QStringLiteral("TForm_xcmr_mr_1"), QStringLiteral("正常消费"), parent)
{
    kh = MakeLineEdit(this, QStringLiteral("kh"));
    cph = MakeLineEdit(this, QStringLiteral("cph"));
    L_k = new QLabel(QStringLiteral("无卡消费"), this);
    L_k->setObjectName(QStringLiteral("L_k"));
    L_kye = new QLabel(this);
    L_kye->setObjectName(QStringLiteral("L_kye"));
    klx = MakeEditableCombo(this, QStringLiteral("klx"));
    // Type and multiplier cannot be typed: khChange fills them from the card, so the user cannot
    // pick a discount here.
    klx->setEnabled(false);
    zk = new CurrencyEdit(QStringLiteral("zk"), this);
    zk->setEnabled(false);
    je = new CurrencyEdit(QStringLiteral("je"), this);
    ss = new CurrencyEdit(QStringLiteral("ss"), this);
    ywrq = MakeDateEdit(this, QStringLiteral("ywrq"));
    RzBitBtn2 = MakeButton(this, QStringLiteral("RzBitBtn2"), QStringLiteral("添加项目"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("修改项目"));
    RzBitBtn3 = MakeButton(this, QStringLiteral("RzBitBtn3"), QStringLiteral("删除项目"));
    RzBitBtn4 = MakeButton(this, QStringLiteral("RzBitBtn4"), QStringLiteral("结款[F1]"));
    GridEh_xm = new ListGrid(QStringLiteral("GridEh_xm"), this);
    GridEh_xm->setColumns({
        GridColumn::text(QStringLiteral("xmbm"), QStringLiteral("项目编码"), 100).footer(GridFooter::words(QStringLiteral("合计"))),
        GridColumn::text(QStringLiteral("xmmc"), QStringLiteral("项目名称"), 180).footer(GridFooter::count(QStringLiteral("%1"))),
        GridColumn::number(QStringLiteral("je"), QStringLiteral("金额"), QStringLiteral("0.00"), 90)
            .footer(GridFooter::sum(QStringLiteral("0.00"))),
    });
    m_pick = new TForm_search_grid(this);
    m_pick->attach(cph, PickSource{QStringLiteral("KHGL003"), QStringLiteral("cphm")});

    auto *form = new QGridLayout;
    // Each logical column takes two grid columns, the caption at c * 2 and the field at c * 2 + 1.
    // For c = 1 these are columns 2 and 3, which L_k and L_kye occupy directly in row 1.
    auto row = [&](int r, int c, const QString &caption, QWidget *w) {
        form->addWidget(new QLabel(caption, this), r, c * 2);
        form->addWidget(w, r, c * 2 + 1);
    };
    row(0, 0, QStringLiteral("消费单号:"), ywdh);
    row(0, 1, QStringLiteral("日    期:"), ywrq);
    row(1, 0, QStringLiteral("卡    号:"), kh);
    form->addWidget(L_k, 1, 2);
    form->addWidget(L_kye, 1, 3);
    row(2, 0, QStringLiteral("卡类型:"), klx);
    row(2, 1, QStringLiteral("折    扣:"), zk);
    row(3, 0, QStringLiteral("车牌号:"), cph);
    row(4, 0, QStringLiteral("消费金额:"), je);
    row(4, 1, QStringLiteral("折后金额:"), ss);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {RzBitBtn2, RzBitBtn1, RzBitBtn3, RzBitBtn4})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(buttons);
    l->addWidget(GridEh_xm, 1);
    resize(640, 520);
    KeyNavigator::install(this, RzBitBtn4);

    connect(kh, &QLineEdit::textChanged, this, [this] { khChange(); });
    connect(kh, &QLineEdit::editingFinished, this, [this] { khExit(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn3, &QPushButton::clicked, this, [this] { RzBitBtn3Click(); });
    connect(RzBitBtn4, &QPushButton::clicked, this, [this] { RzBitBtn4Click(); });
    connect(GridEh_xm, &ListGrid::rowActivated, this, [this] { RzBitBtn1Click(); });
    // The screen takes its first number here. Adding a line and settling both stop when
    // numberHeld() is false, since lines are stored under that number.
    renewNumber();
}

void TForm_xcmr_mr_1::FormShow()
{
    kh->setFocus();
    ywrq->setDate(Clock::today());
}

std::optional<Decimal> TForm_xcmr_mr_1::multiplier() const
{
    // Without a card there is no multiplier at all, which differs from a multiplier of 0. A card
    // without one of its own also ends up here with a cleared box.
    if (!m_cardFound)
        return std::nullopt;
    return zk->value();
}

void TForm_xcmr_mr_1::khChange()
{
    // A failed look-up leaves card empty, so the screen then shows the same state as for an
    // unknown number.
    std::optional<MemberCard> card;
    RunAction([&] { card = CardLedger::find(cardNumber()); });
    m_cardFound = card.has_value();
    L_k->setText(card ? QStringLiteral("卡消费") : QStringLiteral("无卡消费"));
    // The plate follows the card on every change of the number, so a plate typed earlier is
    // replaced, or emptied when no card is found.
    cph->setText(card ? card->cph : QString());
    klx->setEditText(card ? card->klx : QString());
    if (card && card->zk)
        zk->setValue(*card->zk);
    else
        zk->clear();
    // The balance is shown for value cards only; a counted card leaves the label empty.
    L_kye->setText(card && !card->counted ? QStringLiteral("卡余额:") + card->je.toString(2) : QString());
    // This must come last, because it reads m_cardFound and zk through multiplier().
    zkChange();
}

void TForm_xcmr_mr_1::khExit()
{
    std::optional<MemberCard> card;
    RunAction([&] { card = CardLedger::find(cardNumber()); });
    // The check waits until editing ends, so that a number which matches a counted card halfway
    // through typing does not interrupt the user. Clearing kh runs khChange again, which brings
    // the screen back to the state without a card.
    if (card && card->counted) {
        ShowMessageBox(QStringLiteral("此卡为次卡,请到套餐美容中消费!"));
        kh->clear();
    }
}

void TForm_xcmr_mr_1::zkChange()
{
    if (!hasLines())
        return;
    // The result overwrites an amount typed into ss by hand, so a manual price lasts only until
    // the lines or the card number change.
    ss->setValue(ConsumptionOps::discounted(je->valueOrZero(), multiplier()).rounded(CardLedger::kMoneyPlaces));
}

bool TForm_xcmr_mr_1::hasLines() const { return GridEh_xm->hasRows(); }

void TForm_xcmr_mr_1::refreshLines()
{
    RunAction([this] {
        // A grid that already has rows reads its list again. An empty or closed one is opened for
        // the current number, which is how the first line after a settlement appears under the new
        // number.
        if (hasLines()) {
            GridEh_xm->reload();
        } else {
            GridEh_xm->open(ServiceLists::openConsumptionLines(number()));
        }
    });
    // With no rows je and ss are left as they are; RzBitBtn3Click clears them itself after
    // removing the last line.
    if (!hasLines())
        return;
    je->setValue(GridEh_xm->listModel()->sum(QStringLiteral("je")));
    zkChange();
}

void TForm_xcmr_mr_1::RzBitBtn2Click()
{
    if (!numberHeld())
        return;
    TForm_xcmr_mrxm_add picker(TForm_xcmr_mrxm_add::Mode::Consumption, this);
    picker.setCardNumber(cardNumber());
    // The picker calls this for each item chosen and stays open, so several items can be added in
    // one go. Capturing picker by reference works because the picker holds the callback itself.
    // The line's id is not set here, which marks it as new for the dialog.
    picker.setChooser([this, &picker](const BeautyItem &item) {
        TForm_xcmr_mr_1_add_add dlg(&picker);
        ConsumptionOps::Line line;
        line.ywdh = number();
        line.kh = cardNumber();
        line.glid = item.id;
        line.xmbm = item.xmbm;
        line.xmmc = item.xmmc;
        line.xmmc_jm = item.xmmc_jm;
        line.je = item.je;
        dlg.setLine(line);
        connect(&dlg, &TForm_xcmr_mr_1_add_add::saved, this, [this] { refreshLines(); });
        Seams::execModal(&dlg);
    });
    Seams::execModal(&picker);
}

void TForm_xcmr_mr_1::RzBitBtn1Click()
{
    if (!hasLines())
        return;
    ConsumptionOps::Line line;
    // The id of the listed row makes the dialog change this line instead of adding another.
    line.id = GridEh_xm->value(QStringLiteral("id")).toLongLong();
    line.ywdh = number();
    line.kh = cardNumber();
    line.xmbm = GridEh_xm->text(QStringLiteral("xmbm"));
    line.xmmc = GridEh_xm->text(QStringLiteral("xmmc"));
    line.je = GridEh_xm->dec(QStringLiteral("je"));
    TForm_xcmr_mr_1_add_add dlg(this);
    dlg.setLine(line);
    connect(&dlg, &TForm_xcmr_mr_1_add_add::saved, this, [this] { refreshLines(); });
    Seams::execModal(&dlg);
}

void TForm_xcmr_mr_1::RzBitBtn3Click()
{
    if (!hasLines())
        return;
    const qint64 id = GridEh_xm->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("1"), QString(), QStringLiteral("2")))
        return;
    RunAction([&] { ConsumptionOps::removeLine(id); });
    // Closing the grid first sends refreshLines down its opening branch. If the removed line was
    // the last one, refreshLines returns early, and the two totals are cleared below.
    GridEh_xm->close();
    refreshLines();
    if (!hasLines()) {
        je->clear();
        ss->clear();
    }
}

void TForm_xcmr_mr_1::RzBitBtn4Click()
{
    if (!hasLines() || !numberHeld())
        return;
    if (cph->text().isEmpty()) {
        ShowMessageBox(QStringLiteral("车牌号不能为空!"));
        cph->setFocus();
        return;
    }
    Decimal amount;
    if (!ReadAmountOrRefuse(ss, QStringLiteral("折后金额"), amount))
        return;
    // Rounding comes before the two checks, so an amount that is not zero as typed but rounds to
    // zero is refused as zero.
    amount = amount.rounded(CardLedger::kMoneyPlaces);
    if (amount == Decimal()) {
        ShowMessageBox(QStringLiteral("折后金额不能为零!"));
        return;
    }
    if (amount < Decimal()) {
        ShowMessageBox(QStringLiteral("折后金额不能为负数!"));
        ss->setFocus();
        return;
    }
    ConsumptionOps::Settlement s;
    s.ywdh = number();
    s.ywrq = ywrq->date();
    s.kh = cardNumber();
    s.cph = cph->text();
    s.zk = multiplier();
    s.ss = amount;
    // Whether the balance is charged depends on the look-up made at the last change of the card
    // number; settle can still answer NoCard if the card has gone since.
    s.byCard = m_cardFound;
    ConsumptionOps::SettleOutcome outcome = ConsumptionOps::SettleOutcome::NoLines;
    if (!RunAction([&] { outcome = ConsumptionOps::settle(s); }))
        return;
    // Each refusal returns before the clearing below, so lines, card and amounts stay on screen
    // and the user can correct them and settle again.
    switch (outcome) {
    case ConsumptionOps::SettleOutcome::Settled: break;
    case ConsumptionOps::SettleOutcome::Short: ShowMessageBox(QStringLiteral("卡余额不足,不能刷卡消费!")); return;
    case ConsumptionOps::SettleOutcome::CountedCard: ShowMessageBox(QStringLiteral("此卡为次卡,请到套餐美容中消费!")); return;
    case ConsumptionOps::SettleOutcome::NoCard: ShowMessageBox(QStringLiteral("此卡已不存在!")); return;
    case ConsumptionOps::SettleOutcome::NoLines: ShowMessageBox(QStringLiteral("您还没有选择消费项目!")); return;
    }
    ShowMessageBox(QStringLiteral("消费成功!"));
    renewNumber();
    // Clearing a filled kh runs khChange, and the grid still has rows then, so zkChange writes ss
    // once more. The clears of je and ss therefore have to come after this one. If kh was already
    // empty no signal fires, which is why plate, type and multiplier are cleared explicitly too.
    kh->clear();
    klx->setEditText(QString());
    zk->clear();
    cph->clear();
    ywrq->setDate(Clock::today());
    je->clear();
    ss->clear();
    GridEh_xm->close();
}

QString TForm_xcmr_mr_1::cardNumber() const
{
    return kh->text().trimmed();
}
