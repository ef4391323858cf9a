/*
 * Records a car wash and, when a card is used, has it charged. khChange looks up the card as the
 * number changes and keeps the result in m_card, which fills the panel and feeds the checks.
 * Btn_okClick tests that copy through refusal, then lets WashCardOps::wash decide, since the
 * stored card may differ by then. After a successful wash the form is emptied for the next one.
 */
#include "services/TForm_xcmr_xc.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormParts.h"
#include "services/ServiceLists.h"
#include "toolkit/GridHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_xcmr_xc::TForm_xcmr_xc(QWidget *parent) : ServiceDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_xc"));
    setWindowTitle(QStringLiteral("洗车"));
    kh = MakeLineEdit(this, QStringLiteral("kh"));
    xcrq = MakeDateEdit(this, QStringLiteral("xcrq"));
    cph = MakeLineEdit(this, QStringLiteral("cph"));
    zsxm = MakeEditableCombo(this, QStringLiteral("zsxm"));
    xfje = new CurrencyEdit(QStringLiteral("xfje"), this);
    bz = new QPlainTextEdit(this);
    bz->setObjectName(QStringLiteral("bz"));
    C_k = new QCheckBox(QStringLiteral("卡消费"), this);
    C_k->setObjectName(QStringLiteral("C_k"));
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *panel = new QVBoxLayout(Panel2);
    // The loop takes the address of each label pointer so that it can assign the member itself.
    // Panel2 is the parent, so hiding it hides the five labels too.
    for (auto [label, name] : {std::pair{&L_1, "L_1"}, {&L_2, "L_2"}, {&L_3, "L_3"}, {&L_4, "L_4"}, {&L_5, "L_5"}}) {
        *label = new QLabel(Panel2);
        (*label)->setObjectName(QLatin1String(name));
        panel->addWidget(*label);
    }
    Panel2->setVisible(false);
    Btn_ok = MakeButton(this, QStringLiteral("Btn_ok"), QStringLiteral("确定[&S]"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("取消[&E]"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("卡    号:"), kh);
    form->addRow(C_k);
    form->addRow(Panel2);
    form->addRow(QStringLiteral("洗车日期:"), xcrq);
    form->addRow(QStringLiteral("车牌号:"), cph);
    form->addRow(QStringLiteral("赠送项目:"), zsxm);
    form->addRow(QStringLiteral("消费金额:"), xfje);
    form->addRow(QStringLiteral("备    注:"), bz);
    LayOutEntryDialog(this, form, Btn_ok, RzBitBtn1);
    connect(kh, &QLineEdit::textChanged, this, [this] { khChange(); });
    connect(Btn_ok, &QPushButton::clicked, this, [this] { Btn_okClick(); });
}

void TForm_xcmr_xc::FormShow()
{
    xcrq->setDate(Clock::today());
    RunAction([this] {
        FillComboFromTable(zsxm, ServiceLists::cardKindNames().where(QStringLiteral("lb"), QStringLiteral("赠送")));
    });
}

void TForm_xcmr_xc::khChange()
{
    // Dropped before the lookup, so that a failed one cannot leave the previous card to be
    // charged.
    m_card.reset();
    RunAction([this] { m_card = WashCardOps::find(kh->text()); });
    // A found card ticks the box by itself; the user can untick it to record a wash paid at the
    // counter.
    C_k->setChecked(m_card.has_value());
    Panel2->setVisible(m_card.has_value());
    if (!m_card)
        return;
    const WashCard &c = *m_card;
    L_1->setText(QStringLiteral("卡类型:") + c.klx + (c.counted ? QStringLiteral("  剩余次数:") + c.cs.toString(-1) : QString()));
    L_2->setText(QStringLiteral("金额:") + c.je.toString(2));
    L_3->setText(QStringLiteral("发卡日期:") + c.fkrq.toString(QStringLiteral("yyyy-MM-dd"))
                 + (c.yxqz ? QStringLiteral("  有效期至:") + c.yxqz->toString(QStringLiteral("yyyy-MM-dd")) : QString()));
    L_4->setText(QStringLiteral("姓名:") + c.xm);
    L_5->setText(QStringLiteral("备注:") + c.bz);
    cph->setText(c.cph);
}

QString TForm_xcmr_xc::refusal(const WashCard &c, const Decimal &amount) const
{
    // The first reason found wins: a counted card with 50.00 and no washes left is refused for the
    // washes, and an amount of 60.00 against that balance is reported only when the other checks
    // pass. A card with no balance is refused even if it is counted.
    if (c.je <= Decimal())
        return WashCardOps::refusalText(WashCardOps::WashOutcome::NoBalance);
    if (c.counted && c.cs <= Decimal())
        return WashCardOps::refusalText(WashCardOps::WashOutcome::NoWashesLeft);
    // The last valid day is included: a card that ends today still passes.
    if (c.yxqz && *c.yxqz < Clock::today())
        return WashCardOps::refusalText(WashCardOps::WashOutcome::Expired);
    if (cph->text().trimmed().isEmpty())
        return QStringLiteral("[车牌号]不能为空!");
    if (amount > c.je)
        return WashCardOps::refusalText(WashCardOps::WashOutcome::Short);
    return QString();
}

void TForm_xcmr_xc::Btn_okClick()
{
    Decimal amount;
    if (!ReadAmountOrRefuse(xfje, QStringLiteral("消费金额"), amount))
        return;
    if (amount < Decimal()) {
        ShowMessageBox(QStringLiteral("消费金额不能为负数!"));
        xfje->setFocus();
        return;
    }
    // The tick alone is not enough; without a found card the wash goes in with card id 0, and of
    // the checks in refusal only the one on the plate applies.
    const bool byCard = C_k->isChecked() && m_card;
    const QString refused = byCard ? refusal(*m_card, amount)
                                   : (cph->text().trimmed().isEmpty() ? QStringLiteral("[车牌号]不能为空!") : QString());
    if (!refused.isEmpty()) {
        // The focus is chosen by searching the message for 车牌号, so rewording that message can send
        // the cursor to the card number instead.
        ShowMessageBox(refused);
        (refused.contains(QStringLiteral("车牌号")) ? cph : kh)->setFocus();
        return;
    }
    const Wash w{kh->text(), cph->text(), xcrq->date(), zsxm->currentText(), amount, bz->toPlainText(), byCard ? m_card->id : 0};
    WashCardOps::WashOutcome outcome = WashCardOps::WashOutcome::Done;
    if (!RunAction([&] { outcome = WashCardOps::wash(w, Clock::today()); }))
        return;
    if (outcome != WashCardOps::WashOutcome::Done) {
        // The card changed since it was read (another workstation).
        ShowMessageBox(WashCardOps::refusalText(outcome));
        // Reading the card again shows its present state; if it is still found, the plate is also
        // set back to the card's own.
        khChange();
        kh->setFocus();
        return;
    }
    ShowMessageBox(QStringLiteral("消费成功!"));
    ClearFormInputs(this);
    bz->clear();
    // Set after the clearing so that the date ends up as today.
    xcrq->setDate(Clock::today());
    Panel2->setVisible(false);
    kh->setFocus();
}
