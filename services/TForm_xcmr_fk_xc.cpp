/*
 * Issues a wash card on top of WashCardDialog, which supplies the fields and readCard. FormShow
 * sets the starting values, Btn_okClick issues the card and then restores them, so the dialog
 * stays open for the next card.
 */
#include "services/TForm_xcmr_fk_xc.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/GridHelpers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

TForm_xcmr_fk_xc::TForm_xcmr_fk_xc(QWidget *parent)
    : WashCardDialog(QStringLiteral("TForm_xcmr_fk_xc"), QStringLiteral("发卡(洗车卡)"), QStringLiteral("确定[&S]"), parent)
{
    connect(Btn_ok, &QPushButton::clicked, this, [this] { Btn_okClick(); });
}

void TForm_xcmr_fk_xc::FormShow()
{
    fillTypes(true);
    fkrq->setDate(Clock::today());
    // A date one year ahead is prepared but left unticked.
    yxqz->setDate(Clock::today().addYears(1));
    yxqz->setChecked(false);
}

void TForm_xcmr_fk_xc::Btn_okClick()
{
    // No value means the entries did not yield a card, and nothing is issued.
    const std::optional<WashCard> card = readCard();
    if (!card)
        return;
    WashCardOps::IssueOutcome outcome = WashCardOps::IssueOutcome::Issued;
    if (!RunAction([&] { outcome = WashCardOps::issue(*card); }))
        return;
    if (outcome == WashCardOps::IssueOutcome::NumberTaken) {
        ShowMessageBox(QStringLiteral("卡号己存在,不能发卡!"));
        kh->setFocus();
        return;
    }
    ShowMessageBox(QStringLiteral("发卡成功!"));
    ClearFormInputs(this);
    ck_bs->setChecked(false);
    // Repeats the defaults of FormShow, since that does not run again between cards.
    yxqz->setDate(Clock::today().addYears(1));
    yxqz->setChecked(false);
    kh->setFocus();
}
