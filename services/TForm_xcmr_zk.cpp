/*
 * Moves a card to another type together with that type's multiplier. Each change of the combo text
 * looks the multiplier up into m_zk, and the confirm handler passes it on with the type name, for
 * the card that setCard supplied beforehand. The changed signal goes out before the dialog is
 * accepted, so a listener can reload first.
 */
#include "services/TForm_xcmr_zk.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "services/ConsumptionOps.h"
#include "services/MemberCardOps.h"
#include "toolkit/FormParts.h"
#include "services/ServiceLists.h"
#include "toolkit/GridHelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

TForm_xcmr_zk::TForm_xcmr_zk(QWidget *parent) : ServiceDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_zk"));
    setWindowTitle(QStringLiteral("转卡"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    klx = MakeEditableCombo(this, QStringLiteral("klx"));
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("转卡[&S]"));
    Btn_qc = MakeButton(this, QStringLiteral("Btn_qc"), QStringLiteral("关闭[Esc]"));
    auto *form = new QFormLayout;
    form->addRow(Label1);
    form->addRow(QStringLiteral("选择卡类型:"), klx);
    LayOutEntryDialog(this, form, Btn_cx, Btn_qc);
    connect(klx, &QComboBox::currentTextChanged, this, [this] { klxChange(); });
    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
}

void TForm_xcmr_zk::setCard(qint64 cardId, const QString &kh)
{
    m_card = cardId;
    Label1->setText(QStringLiteral("卡号: ") + kh);
}

void TForm_xcmr_zk::FormShow()
{
    RunAction([this] {
        FillComboFromTable(klx, ServiceLists::cardKindNames().where(QStringLiteral("lb"), QStringLiteral("卡")));
    });
}

void TForm_xcmr_zk::klxChange()
{
    // The combo is editable, so typing also triggers a lookup for each intermediate text.
    RunAction([this] { m_zk = MemberCardOps::multiplierOf(klx->currentText()); });
}

void TForm_xcmr_zk::Btn_cxClick()
{
    if (klx->currentText().isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择卡类型!"));
        klx->setFocus();
        return;
    }
    if (!RunAction([&] {
            // Throwing turns a false result into a failed action; the handler then returns with
            // the dialog still open and changed not emitted.
            if (!ConsumptionOps::changeCardType(m_card, klx->currentText(), m_zk))
                throw DbError(QStringLiteral("此卡已不存在!"));
        }))
        return;
    emit changed();
    accept();
}
