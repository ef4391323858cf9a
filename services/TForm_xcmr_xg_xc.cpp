/*
 * Edits a wash card by comparing three states of it: as stored, as first shown, and as read back
 * from the boxes. setCard has to come first, because it loads the card and keeps the two copies
 * that Btn_okClick compares against. WashCardOps::edit gets the new card along with the stored
 * one, and only the outcome Saved closes the dialog.
 */
#include "services/TForm_xcmr_xg_xc.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/data/DbError.h"

#include <QLineEdit>
#include <QPushButton>

TForm_xcmr_xg_xc::TForm_xcmr_xg_xc(QWidget *parent)
    : WashCardDialog(QStringLiteral("TForm_xcmr_xg_xc"), QStringLiteral("修改(洗车卡)"), QStringLiteral("确定[&D]"), parent)
{
    connect(Btn_ok, &QPushButton::clicked, this, [this] { Btn_okClick(); });
}

void TForm_xcmr_xg_xc::setCard(qint64 id)
{
    const std::optional<WashCard> card = WashCardOps::load(id);
    if (!card)
        throw DbError(QStringLiteral("此卡已不存在!"));
    m_read = *card;
    fillTypes(false);
    showCard(m_read);
    m_shown = m_read;
    if (!m_read.counted)
        m_shown.cs = Decimal(); // a card that is not counted shows 0 washes
}

void TForm_xcmr_xg_xc::Btn_okClick()
{
    std::optional<WashCard> card = readCard();
    if (!card)
        return;
    card->id = m_read.id;
    // What the user did not change keeps the stored value.
    if (card->je == m_shown.je)
        card->je = m_read.je;
    // A card that is not counted may hold 5 washes but is shown with 0. If the box still reads 0,
    // the 5 is kept; if it was changed to 3, 3 is written.
    if (card->cs == m_shown.cs)
        card->cs = m_read.cs;
    WashCardOps::EditOutcome outcome = WashCardOps::EditOutcome::Saved;
    if (!RunAction([&] { outcome = WashCardOps::edit(*card, m_read); }))
        return;
    switch (outcome) {
    case WashCardOps::EditOutcome::Saved: break;
    case WashCardOps::EditOutcome::NumberTaken:
        ShowMessageBox(QStringLiteral("卡号己存在,不能修改!"));
        kh->setFocus();
        return;
    case WashCardOps::EditOutcome::ChangedElsewhere:
        ShowMessageBox(QStringLiteral("此卡的金额或次数已被其他用户改变,请重新打开后再修改!"));
        return;
    case WashCardOps::EditOutcome::Gone: ShowMessageBox(QStringLiteral("此卡已不存在!")); return;
    }
    ShowMessageBox(QStringLiteral("修改成功!"));
    emit saved();
    accept();
}
