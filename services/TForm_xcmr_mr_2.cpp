/*
 * Settles items prepaid by number of uses on a counted card. Entering a card number fills the
 * customer fields and opens the card's items in the grid, each with a tick box; tickChanged takes
 * back a tick on an item with less than one use left. RzBitBtn4Click gathers the ids of the ticked
 * rows and passes them on in a single settlement. The ticks live in the grid's model only, so
 * reopening the list loses them.
 */
#include "services/TForm_xcmr_mr_2.h"

#include "services/ServiceLists.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "services/CardLedger.h"
#include "services/ConsumptionOps.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListModel.h"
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

TForm_xcmr_mr_2::TForm_xcmr_mr_2(QWidget *parent) : ConsumptionScreen(QStringLiteral("TForm_xcmr_mr_2"), QStringLiteral("次卡消费"), parent)
{
    kh = MakeLineEdit(this, QStringLiteral("kh"));
    cph = MakeLineEdit(this, QStringLiteral("cph"));
    klx = MakeEditableCombo(this, QStringLiteral("klx"));
    klx->setEnabled(false);
    zk = new CurrencyEdit(QStringLiteral("zk"), this);
    // Type and multiplier are display fields filled by khChange; the user cannot edit them.
    zk->setEnabled(false);
    ywrq = MakeDateEdit(this, QStringLiteral("ywrq"));
    RzBitBtn4 = MakeButton(this, QStringLiteral("RzBitBtn4"), QStringLiteral("结款[F1]"));
    GridEh_xm = new ListGrid(QStringLiteral("GridEh_xm"), this);
    GridEh_xm->setColumns({
        GridColumn::tick(QStringLiteral("xz"), QStringLiteral("选择")),
        GridColumn::text(QStringLiteral("xmbm"), QStringLiteral("项目编码"), 100).footer(GridFooter::words(QStringLiteral("合计"))),
        GridColumn::text(QStringLiteral("xmmc"), QStringLiteral("项目名称"), 180).footer(GridFooter::count(QStringLiteral("%1"))),
        GridColumn::number(QStringLiteral("je"), QStringLiteral("金额"), QStringLiteral("0.00"), 90)
            .footer(GridFooter::sum(QStringLiteral("0.00"))),
        GridColumn::number(QStringLiteral("cs"), QStringLiteral("剩余次数"), QStringLiteral("0.##"), 80),
    });
    m_pick = new TForm_search_grid(this);
    m_pick->attach(cph, PickSource{QStringLiteral("KHGL003"), QStringLiteral("cphm")});

    auto *form = new QGridLayout;
    auto row = [&](int r, int c, const QString &caption, QWidget *w) {
        form->addWidget(new QLabel(caption, this), r, c * 2);
        form->addWidget(w, r, c * 2 + 1);
    };
    row(0, 0, QStringLiteral("消费单号:"), ywdh);
    row(0, 1, QStringLiteral("日    期:"), ywrq);
    row(1, 0, QStringLiteral("卡    号:"), kh);
    row(1, 1, QStringLiteral("车牌号:"), cph);
    row(2, 0, QStringLiteral("卡类型:"), klx);
    row(2, 1, QStringLiteral("折    扣:"), zk);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RzBitBtn4);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(GridEh_xm, 1);
    l->addLayout(buttons);
    resize(640, 480);
    KeyNavigator::install(this, RzBitBtn4);

    connect(kh, &QLineEdit::textChanged, this, [this] { khChange(); });
    connect(kh, &QLineEdit::editingFinished, this, [this] { khExit(); });
    connect(RzBitBtn4, &QPushButton::clicked, this, [this] { RzBitBtn4Click(); });
    // Ticks arrive as changes of the model's data. Only the first row of a changed range is looked
    // at, which suits a user ticking one box at a time.
    connect(GridEh_xm->listModel(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from) { tickChanged(from.row()); });
    // A number is taken at once, because settling stops when numberHeld() is false.
    renewNumber();
}

void TForm_xcmr_mr_2::FormShow()
{
    kh->setFocus();
    ywrq->setDate(Clock::today());
}

void TForm_xcmr_mr_2::khChange()
{
    std::optional<MemberCard> card;
    RunAction([&] { card = CardLedger::find(cardNumber()); });
    cph->setText(card ? card->cph : QString());
    klx->setEditText(card ? card->klx : QString());
    if (card && card->zk)
        zk->setValue(*card->zk);
    else
        zk->clear();
    // An unknown number, or a failed look-up, closes the grid, so the items of the previous card
    // cannot be ticked or settled under the new number.
    if (!card) {
        GridEh_xm->close();
        return;
    }
    // The tick column is the screen's own: every row starts unticked.
    RunAction([&] { GridEh_xm->open(ServiceLists::tickableCardItems(cardNumber())); });
}

void TForm_xcmr_mr_2::khExit()
{
    std::optional<MemberCard> card;
    // A card that is not counted only brings a warning here and the number stays in the box. The
    // settlement checks again and answers NotCounted.
    RunAction([&] { card = CardLedger::find(cardNumber()); });
    if (card && !card->counted)
        ShowMessageBox(QStringLiteral("此卡为非次卡,请到正常消费中消费!"));
}

void TForm_xcmr_mr_2::tickChanged(int row)
{
    // Taking a tick back changes the model and so calls this method again; m_undoingTick makes
    // that inner call return at once.
    if (m_undoingTick || row < 0)
        return;
    ListModel *m = GridEh_xm->listModel();
    // The remaining count may have decimals: 1 is enough for a tick, while 0.5 is refused.
    // Unticking a row always passes.
    if (m->text(row, QStringLiteral("xz")) == QLatin1String("1") && m->dec(row, QStringLiteral("cs")) < Decimal(1)) {
        m_undoingTick = true;
        m->setValue(row, QStringLiteral("xz"), QStringLiteral("0"));
        m_undoingTick = false;
        ShowMessageBox(QStringLiteral("此条项目剩余次数小于1,不能消费!"));
    }
}

void TForm_xcmr_mr_2::RzBitBtn4Click()
{
    if (cardNumber().isEmpty()) {
        ShowMessageBox(QStringLiteral("卡号不能为空!"));
        kh->setFocus();
        return;
    }
    if (cph->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("车牌号不能为空!"));
        cph->setFocus();
        return;
    }
    // The grid is open only after a successful card look-up, so this also stops a number that
    // matches no card.
    if (!GridEh_xm->isOpen() || GridEh_xm->isEmpty() || !numberHeld())
        return;
    ConsumptionOps::CountedSettlement s;
    s.ywdh = number();
    s.ywrq = ywrq->date();
    s.kh = cardNumber();
    s.cph = cph->text();
    // The multiplier comes from the card through khChange, which clears the box when the card has
    // none.
    s.zk = zk->value();
    ListModel *m = GridEh_xm->listModel();
    // The whole model is scanned, not just the current row, and each ticked row adds its id once.
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->text(r, QStringLiteral("xz")) == QLatin1String("1"))
            s.items << m->value(r, QStringLiteral("id")).toLongLong();
    if (s.items.isEmpty()) {
        ShowMessageBox(QStringLiteral("您还没有选择消费项目!"));
        return;
    }
    ConsumptionOps::CountedOutcome outcome = ConsumptionOps::CountedOutcome::NothingChosen;
    // Receives the item that settleCounted could not charge, for the NoUsesLeft message.
    QString failed;
    if (!RunAction([&] { outcome = ConsumptionOps::settleCounted(s, &failed); }))
        return;
    switch (outcome) {
    case ConsumptionOps::CountedOutcome::Settled: break;
    case ConsumptionOps::CountedOutcome::NothingChosen: ShowMessageBox(QStringLiteral("您还没有选择消费项目!")); return;
    case ConsumptionOps::CountedOutcome::NotCounted: ShowMessageBox(QStringLiteral("此卡为非次卡,请到正常消费中消费!")); return;
    // The counts on screen can be out of date when uses were spent elsewhere after the list was
    // opened. khChange reads the card again and reopens the list with current counts, which also
    // drops every tick, so the user has to choose again.
    case ConsumptionOps::CountedOutcome::NoUsesLeft:
        ShowMessageBox(QStringLiteral("项目[%1]剩余次数小于1,不能消费!").arg(failed));
        khChange();
        return;
    }
    ShowMessageBox(QStringLiteral("消费成功!"));
    // Reached only after Settled; the other outcomes return above and keep the entry on screen.
    renewNumber();
    // kh is not empty at this point, so clearing it runs khChange, which sets plate, type,
    // multiplier and grid once more. The remaining clears follow it so that the screen ends up
    // empty whatever that look-up did.
    kh->clear();
    klx->setEditText(QString());
    zk->clear();
    cph->clear();
    ywrq->setDate(Clock::today());
    GridEh_xm->close();
}

QString TForm_xcmr_mr_2::cardNumber() const
{
    return kh->text().trimmed();
}
