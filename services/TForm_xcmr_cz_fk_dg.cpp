/*
 * Adds one amount to a single card or to a whole list of cards. The caller picks the mode with
 * setCard or setCards before showing the dialog; Btn_okClick then checks the amount, asks for
 * confirmation and hands the work to CardLedger or TopUpOps. toppedUp goes out only after the
 * top-up went through, so a listening window can refresh its list.
 */
#include "services/TForm_xcmr_cz_fk_dg.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "services/CardLedger.h"
#include "services/TopUpOps.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

TForm_xcmr_cz_fk_dg::TForm_xcmr_cz_fk_dg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_cz_fk_dg"));
    setWindowTitle(QStringLiteral("单个充值"));
    kh = new QLabel(this);
    kh->setObjectName(QStringLiteral("kh"));
    je = new CurrencyEdit(QStringLiteral("je"), this);
    Btn_ok = MakeButton(this, QStringLiteral("Btn_ok"), QStringLiteral("充值[&S]"));
    Btn_exit = MakeButton(this, QStringLiteral("Btn_exit"), QStringLiteral("关闭[Esc]"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("卡号:"), kh);
    form->addRow(QStringLiteral("充值金额:"), je);
    LayOutEntryDialog(this, form, Btn_ok, Btn_exit);
    connect(Btn_ok, &QPushButton::clicked, this, [this] { Btn_okClick(); });
}

void TForm_xcmr_cz_fk_dg::setCard(qint64 cardId, const QString &number)
{
    m_cards = {cardId};
    m_batch = false;
    kh->setText(number);
}

void TForm_xcmr_cz_fk_dg::setCards(const QList<qint64> &cardIds, const QString &rangeText)
{
    m_cards = cardIds;
    m_batch = true;
    kh->setText(rangeText);
}

void TForm_xcmr_cz_fk_dg::Btn_okClick()
{
    Decimal amount;
    if (!ReadAmountOrRefuse(je, QStringLiteral("充值金额"), amount))
        return;
    // The test uses the rounded amount, so 0.004 at two places counts as 0.00 and is refused along
    // with zero and negatives.
    if (amount.rounded(CardLedger::kMoneyPlaces) <= Decimal()) {
        ShowMessageBox(QStringLiteral("充值金额必须大于零!"));
        je->setFocus();
        return;
    }
    if (!ShowMessageBox(QStringLiteral("本次充值金额为[%1],确认充值吗?").arg(je->text()), MsgIcon::Information, MsgButtons::YesNo))
        return;
    // Only the batch call assigns this; the single-card path keeps Done and so passes the check
    // further down.
    TopUpOps::BatchOutcome outcome = TopUpOps::BatchOutcome::Done;
    if (!RunAction([&] {
            if (m_batch)
                outcome = TopUpOps::topUpAll(m_cards, amount);
            else
                CardLedger::topUpMoney(m_cards.value(0), amount);
        }))
        return;
    // A refused batch leaves the dialog open with its amount and emits nothing.
    if (outcome == TopUpOps::BatchOutcome::HoldsCountedCard) {
        ShowMessageBox(QStringLiteral("批量充值中不能包括次卡!"));
        return;
    }
    emit toppedUp();
    accept();
}
