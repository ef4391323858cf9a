/*
 * Tops up a counted card in one of two ways: an amount onto the card's balance through
 * CardLedger::topUpMoney(), or uses onto the item current in the grid through a second dialog.
 * setCard() has to come first, since it supplies the card id for the money and the card number for
 * the item list. A money top-up closes the dialog; after adding uses it stays open with the items
 * reloaded.
 */
#include "services/TForm_xcmr_cz_fk_ck.h"

#include "services/ServiceLists.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "services/CardLedger.h"
#include "services/TForm_xcmr_cz_fk_ck_add.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListSource.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_xcmr_cz_fk_ck::TForm_xcmr_cz_fk_ck(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_cz_fk_ck"));
    setWindowTitle(QStringLiteral("次卡充值"));
    kh = MakeLineEdit(this, QStringLiteral("kh"));
    // The money goes to m_card, so a number typed here would not change which card is topped up.
    kh->setReadOnly(true);
    je = new CurrencyEdit(QStringLiteral("je"), this);
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("增加次数"));
    RzBitBtn2 = MakeButton(this, QStringLiteral("RzBitBtn2"), QStringLiteral("充值"));
    GridEh_xm = new ListGrid(QStringLiteral("GridEh_xm"), this);
    GridEh_xm->setColumns({
        GridColumn::text(QStringLiteral("xmbm"), QStringLiteral("项目编码"), 100),
        GridColumn::text(QStringLiteral("xmmc"), QStringLiteral("项目名称"), 160),
        GridColumn::number(QStringLiteral("je"), QStringLiteral("金额"), QStringLiteral("0.00"), 90),
        GridColumn::number(QStringLiteral("cs"), QStringLiteral("次数"), QStringLiteral("0.##"), 70),
    });
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("卡号:"), kh);
    form->addRow(QStringLiteral("充值金额:"), je);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RzBitBtn1);
    buttons->addWidget(RzBitBtn2);
    auto *l = new QVBoxLayout(this);
    l->addWidget(GridEh_xm, 1);
    l->addLayout(form);
    l->addLayout(buttons);
    resize(520, 400);
    KeyNavigator::install(this);
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
}

// Both arguments must belong to the same card: the items are listed by number, but the amount is
// posted to cardId.
void TForm_xcmr_cz_fk_ck::setCard(qint64 cardId, const QString &number)
{
    m_card = cardId;
    kh->setText(number);
    GridEh_xm->open(ServiceLists::cardItems(number));
}

void TForm_xcmr_cz_fk_ck::RzBitBtn1Click()
{
    if (!GridEh_xm->isOpen() || GridEh_xm->isEmpty())
        return;
    TForm_xcmr_cz_fk_ck_add dlg(this);
    dlg.setItem(GridEh_xm->value(QStringLiteral("id")).toLongLong());
    // added() arrives while the small dialog is still open, so the new number of uses is already
    // listed when it closes.
    connect(&dlg, &TForm_xcmr_cz_fk_ck_add::added, this, [this] { RunAction([this] { GridEh_xm->reload(); }); });
    Seams::execModal(&dlg);
}

void TForm_xcmr_cz_fk_ck::RzBitBtn2Click()
{
    Decimal amount;
    if (!ReadAmountOrRefuse(je, QStringLiteral("充值金额"), amount))
        return;
    // Rounded before the tests, so that an amount too small to post counts as zero. With two
    // places, 0.004 becomes 0.00 and is refused, though it was above zero as typed.
    amount = amount.rounded(CardLedger::kMoneyPlaces);
    if (amount == Decimal()) {
        ShowMessageBox(QStringLiteral("充值金额不能为零"));
        je->setFocus();
        return;
    }
    if (amount < Decimal()) {
        ShowMessageBox(QStringLiteral("充值金额必须大于零!"));
        je->setFocus();
        return;
    }
    // On an error the dialog stays open with the amount still in its box, and toppedUp() is not
    // emitted.
    if (!RunAction([&] { CardLedger::topUpMoney(m_card, amount); }))
        return;
    // Comes before the message, so the opener is told without waiting for the user to close it.
    emit toppedUp();
    ShowMessageBox(QStringLiteral("卡充值成功!"));
    accept();
}
