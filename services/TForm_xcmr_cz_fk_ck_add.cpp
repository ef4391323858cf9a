/*
 * Asks for a number of uses and adds them to one item of a card through CardLedger::topUpUses().
 * The opener names the item with setItem() before showing the dialog and reloads its list on
 * added().
 */
#include "services/TForm_xcmr_cz_fk_ck_add.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "services/CardLedger.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"

#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

TForm_xcmr_cz_fk_ck_add::TForm_xcmr_cz_fk_ck_add(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_cz_fk_ck_add"));
    setWindowTitle(QStringLiteral("增加次数"));
    cs = new QSpinBox(this);
    cs->setObjectName(QStringLiteral("cs"));
    // The spin box keeps the value from 1 to 10000, so the click handler needs no test for zero or
    // negative uses.
    cs->setRange(1, 10000);
    cs->setValue(1);
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("确定[&S]"));
    RzBitBtn2 = MakeButton(this, QStringLiteral("RzBitBtn2"), QStringLiteral("关闭[Esc]"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("增加次数:"), cs);
    LayOutEntryDialog(this, form, RzBitBtn1, RzBitBtn2);
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
}

void TForm_xcmr_cz_fk_ck_add::RzBitBtn1Click()
{
    if (!RunAction([&] { CardLedger::topUpUses(m_item, Decimal(cs->value())); }))
        return;
    emit added();
    ShowMessageBox(QStringLiteral("卡增加次数成功!"));
    accept();
}
