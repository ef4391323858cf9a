/*
 * Collects an amount and a number of extra washes for one card and hands both to
 * WashCardOps::topUp. The caller names the card through setCard before running the dialog; until
 * then the id is 0. After a successful top-up the message comes first, then toppedUp is emitted,
 * then the dialog is accepted.
 */
#include "services/TForm_xcmr_xckcz.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "services/WashCardOps.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TForm_xcmr_xckcz::TForm_xcmr_xckcz(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_xckcz"));
    setWindowTitle(QStringLiteral("充值"));
    kh = MakeLineEdit(this, QStringLiteral("kh"));
    kh->setReadOnly(true);
    cph = MakeLineEdit(this, QStringLiteral("cph"));
    cph->setReadOnly(true);
    je = new CurrencyEdit(QStringLiteral("je"), this);
    czcs = new QSpinBox(this);
    czcs->setObjectName(QStringLiteral("czcs"));
    czcs->setRange(0, 100000);
    Btn_ok = MakeButton(this, QStringLiteral("Btn_ok"), QStringLiteral("确定[&S]"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("取消[&E]"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("卡    号:"), kh);
    form->addRow(QStringLiteral("车牌号:"), cph);
    form->addRow(QStringLiteral("本次充值:"), je);
    form->addRow(QStringLiteral("增加次数:"), czcs);
    LayOutEntryDialog(this, form, Btn_ok, RzBitBtn1);
    connect(Btn_ok, &QPushButton::clicked, this, [this] { Btn_okClick(); });
    je->setFocus();
}

void TForm_xcmr_xckcz::setCard(qint64 id, const QString &number, const QString &plate)
{
    m_id = id;
    kh->setText(number);
    cph->setText(plate);
}

void TForm_xcmr_xckcz::Btn_okClick()
{
    Decimal amount;
    if (!ReadAmountOrRefuse(je, QStringLiteral("本次充值"), amount))
        return;
    // Zero and negative amounts are both refused, so washes cannot be added without money: amount
    // 0 with 5 washes stops here, while 0.01 with 0 washes goes on.
    if (amount <= Decimal()) {
        ShowMessageBox(QStringLiteral("充值金额应大于零!"));
        je->setFocus();
        return;
    }
    // On failure the dialog stays open with its entries and toppedUp is not emitted.
    if (!RunAction([&] { WashCardOps::topUp(m_id, amount, Decimal(czcs->value())); }))
        return;
    ShowMessageBox(QStringLiteral("充值成功!"));
    emit toppedUp();
    accept();
}
