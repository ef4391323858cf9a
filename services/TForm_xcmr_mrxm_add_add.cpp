/*
 * Holds one card item row in m_row between opening and saving, and its id decides what a save
 * does: setAdd builds a row with id 0, while setEdit keeps the listed one. One of the two has to
 * be called before a save, and both also fill the editors. Btn_okClick checks the editors, lays
 * them over a copy of the row and hands it to MemberCardOps, then emits saved and closes.
 */
#include "services/TForm_xcmr_mrxm_add_add.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TForm_xcmr_mrxm_add_add::TForm_xcmr_mrxm_add_add(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_mrxm_add_add"));
    setWindowTitle(QStringLiteral("添加美容项目"));
    xmbm = MakeLineEdit(this, QStringLiteral("xmbm"));
    xmmc = MakeLineEdit(this, QStringLiteral("xmmc"));
    je = new CurrencyEdit(QStringLiteral("je"), this);
    cs = new CurrencyEdit(QStringLiteral("cs"), this);
    // setAdd leaves this editor alone, so a new row starts at one use.
    cs->setValue(Decimal::fromUnits(Decimal::kOne));
    Btn_ok = MakeButton(this, QStringLiteral("Btn_ok"), QStringLiteral("保存[&S]"));
    Btn_exit = MakeButton(this, QStringLiteral("Btn_exit"), QStringLiteral("关闭[Esc]"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("项目编码:"), xmbm);
    form->addRow(QStringLiteral("项目名称:"), xmmc);
    form->addRow(QStringLiteral("总金额:"), je);
    form->addRow(QStringLiteral("总次数:"), cs);
    LayOutEntryDialog(this, form, Btn_ok, Btn_exit);
    connect(Btn_ok, &QPushButton::clicked, this, [this] { Btn_okClick(); });
}

void TForm_xcmr_mrxm_add_add::setAdd(const QString &kh, const BeautyItem &item)
{
    m_row = CardItem{0, kh, item.id, item.xmbm, item.xmmc, item.xmmc_jm, item.je, Decimal::fromUnits(Decimal::kOne)};
    xmbm->setText(item.xmbm);
    xmmc->setText(item.xmmc);
    je->setValue(item.je);
}

void TForm_xcmr_mrxm_add_add::setEdit(const CardItem &row)
{
    m_row = row;
    xmbm->setText(row.xmbm);
    xmmc->setText(row.xmmc);
    je->setValue(row.je);
    cs->setValue(row.cs);
}

void TForm_xcmr_mrxm_add_add::Btn_okClick()
{
    // Working on a copy carries over the fields without an editor, such as id and kh, and leaves
    // m_row as it was when an entry is refused.
    CardItem row = m_row;
    if (!ReadAmountOrRefuse(je, QStringLiteral("总金额"), row.je) || !ReadAmountOrRefuse(cs, QStringLiteral("总次数"), row.cs))
        return;
    if (row.je < Decimal()) {
        ShowMessageBox(QStringLiteral("金额不能为负数!"));
        je->setFocus();
        return;
    }
    // Both ends are allowed: 1 and 10000 pass, 0 and 10001 are refused.
    if (row.cs < Decimal::fromUnits(Decimal::kOne) || row.cs > Decimal::fromUnits(10000 * Decimal::kOne)) {
        ShowMessageBox(QStringLiteral("总次数只能在1到10000之间!"));
        cs->setFocus();
        return;
    }
    row.xmbm = xmbm->text();
    row.xmmc = xmmc->text();
    // Only the add branch can set this; a change to an existing row leaves it false.
    bool taken = false;
    if (!RunAction([&] {
            if (row.id == 0)
                taken = MemberCardOps::addCardItem(row) == MemberCardOps::AddItemOutcome::AlreadyOnCard;
            else
                MemberCardOps::changeCardItem(row);
        }))
        return;
    if (taken) {
        ShowMessageBox(QStringLiteral("该卡中此项目与存在,不能再次添加此项目!"));
        return;
    }
    emit saved();
    accept();
}
