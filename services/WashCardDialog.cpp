/*
 * Holds the input form for a member card and moves its values to and from a WashCard. showCard
 * fills the boxes and readCard checks and collects them; storing the card is left to the caller.
 * The ck_bs box marks a counted card and switches the cs box on and off. The caller also fills the
 * type list through fillTypes, choosing whether only card types are offered.
 */
#include "services/WashCardDialog.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/FormParts.h"
#include "services/ServiceLists.h"
#include "toolkit/GridHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

WashCardDialog::WashCardDialog(const QString &objectName, const QString &caption, const QString &okCaption, QWidget *parent)
    : ServiceDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    kh = MakeLineEdit(this, QStringLiteral("kh"));
    xm = MakeLineEdit(this, QStringLiteral("xm"));
    xb = new QComboBox(this);
    xb->setObjectName(QStringLiteral("xb"));
    xb->addItems({QStringLiteral("男"), QStringLiteral("女")});
    csrq = MakeLineEdit(this, QStringLiteral("csrq"));
    cph = MakeLineEdit(this, QStringLiteral("cph"));
    dh = MakeLineEdit(this, QStringLiteral("dh"));
    dz = MakeLineEdit(this, QStringLiteral("dz"));
    klx = MakeEditableCombo(this, QStringLiteral("klx"));
    je = new CurrencyEdit(QStringLiteral("je"), this);
    fkrq = MakeDateEdit(this, QStringLiteral("fkrq"));
    yxqz = new DateCheckEdit(QStringLiteral("yxqz"), this);
    ck_bs = new QCheckBox(QStringLiteral("次卡:"), this);
    ck_bs->setObjectName(QStringLiteral("ck_bs"));
    cs = new CurrencyEdit(QStringLiteral("cs"), this);
    // Uses are whole numbers.
    cs->setDecimals(0);
    // Matches the unticked ck_bs. The toggled signal connected below fires only on a change, so
    // the starting state has to be set here.
    cs->setEnabled(false);
    sj = MakeLineEdit(this, QStringLiteral("sj"));
    yb = MakeLineEdit(this, QStringLiteral("yb"));
    bz = new QPlainTextEdit(this);
    bz->setObjectName(QStringLiteral("bz"));
    Btn_ok = MakeButton(this, QStringLiteral("Btn_ok"), okCaption);
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("取消[&E]"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("卡    号:"), kh);
    form->addRow(QStringLiteral("姓    名:"), xm);
    form->addRow(QStringLiteral("性    别:"), xb);
    form->addRow(QStringLiteral("出生日期:"), csrq);
    form->addRow(QStringLiteral("车牌号:"), cph);
    form->addRow(QStringLiteral("电    话:"), dh);
    form->addRow(QStringLiteral("地    址:"), dz);
    form->addRow(QStringLiteral("卡类型:"), klx);
    form->addRow(QStringLiteral("金    额:"), je);
    form->addRow(QStringLiteral("发卡日期:"), fkrq);
    form->addRow(QStringLiteral("有效期至:"), yxqz);
    form->addRow(ck_bs, cs);
    form->addRow(QStringLiteral("手    机:"), sj);
    form->addRow(QStringLiteral("邮    编:"), yb);
    form->addRow(QStringLiteral("备    注:"), bz);
    LayOutEntryDialog(this, form, Btn_ok, RzBitBtn1);
    connect(ck_bs, &QCheckBox::toggled, cs, &QWidget::setEnabled);
}

void WashCardDialog::fillTypes(bool onlyCardTypes)
{
    ComboSource source = ServiceLists::cardKindNames();
    // The source names entries of several sorts; the condition keeps those whose lb is "卡".
    if (onlyCardTypes)
        source.where(QStringLiteral("lb"), QStringLiteral("卡"));
    RunAction([&] { FillComboFromTable(klx, source); });
}

// Returns no value after a refusal, with the user already told, so the caller only has to stop.
// The checks run from the card number to the amounts, and the first failure ends the reading.
std::optional<WashCard> WashCardDialog::readCard()
{
    if (kh->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("[卡号]不能为空!"));
        kh->setFocus();
        return std::nullopt;
    }
    WashCard c;
    if (!ReadAmountOrRefuse(je, QStringLiteral("金额"), c.je) || !ReadAmountOrRefuse(cs, QStringLiteral("次数"), c.cs))
        return std::nullopt;
    // Zero is accepted for both. When both are negative, as with -5 and -1, only the amount is
    // reported and focused; the count follows at the next try.
    if (c.je < Decimal() || c.cs < Decimal()) {
        ShowMessageBox(c.je < Decimal() ? QStringLiteral("金额不能为负数!") : QStringLiteral("次数不能为负数!"));
        (c.je < Decimal() ? static_cast<QWidget *>(je) : cs)->setFocus();
        return std::nullopt;
    }
    c.kh = kh->text();
    c.cph = cph->text();
    c.klx = klx->currentText();
    // The count was read whether or not the box is ticked, so users of the card must go by counted
    // and not by cs alone.
    c.counted = ck_bs->isChecked();
    c.fkrq = fkrq->date();
    // An unticked box leaves yxqz without a value, which means no end date, whatever day the
    // disabled edit shows.
    if (yxqz->isChecked())
        c.yxqz = yxqz->date();
    c.xm = xm->text();
    c.xb = xb->currentText();
    c.csrq = csrq->text();
    c.dh = dh->text();
    c.dz = dz->text();
    c.sj = sj->text();
    c.yb = yb->text();
    c.bz = bz->toPlainText();
    return c;
}

void WashCardDialog::showCard(const WashCard &c)
{
    kh->setText(c.kh);
    cph->setText(c.cph);
    // Sets the text rather than picking an entry, so a type that is not in the list is still
    // shown.
    klx->setEditText(c.klx);
    je->setValue(c.je);
    // A change here also enables or disables cs through the connection made in the constructor.
    ck_bs->setChecked(c.counted);
    // A card that is not counted shows 0, whatever count it carries.
    cs->setValue(c.counted ? c.cs : Decimal());
    fkrq->setDate(c.fkrq);
    yxqz->setChecked(c.yxqz.has_value());
    // Without an end date the edit is given today plus one year, ready for when the box is ticked:
    // on 2025-03-10 it gets 2026-03-10.
    yxqz->setDate(c.yxqz.value_or(Clock::today().addYears(1)));
    xm->setText(c.xm);
    xb->setCurrentText(c.xb);
    csrq->setText(c.csrq);
    dh->setText(c.dh);
    dz->setText(c.dz);
    sj->setText(c.sj);
    yb->setText(c.yb);
    bz->setPlainText(c.bz);
}
