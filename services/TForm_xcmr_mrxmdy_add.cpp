/*
 * Edits one beauty item, new or existing, and saves it through MemberCardOps. setItem comes first:
 * it fixes the id and the opener, which later decide whether a save closes the dialog. The
 * initials follow the name as it changes but can be overtyped by hand. After a save the name goes
 * out with the saved signal before the dialog closes or offers to empty itself.
 */
#include "services/TForm_xcmr_mrxmdy_add.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/ShortCodes.h"
#include "services/MemberCardOps.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TForm_xcmr_mrxmdy_add::TForm_xcmr_mrxmdy_add(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_mrxmdy_add"));
    setWindowTitle(QStringLiteral("美容项目定义"));
    xmbm = MakeLineEdit(this, QStringLiteral("xmbm"));
    xmmc = MakeLineEdit(this, QStringLiteral("xmmc"));
    xmmc_jm = MakeLineEdit(this, QStringLiteral("xmmc_jm"));
    je = new CurrencyEdit(QStringLiteral("je"), this);
    cxfl = MakeEditableCombo(this, QStringLiteral("cxfl"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("保存[&S]"));
    RzBitBtn2 = MakeButton(this, QStringLiteral("RzBitBtn2"), QStringLiteral("关闭[&E]"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("项目编码:"), xmbm);
    form->addRow(QStringLiteral("项目名称:"), xmmc);
    form->addRow(QStringLiteral("简    码:"), xmmc_jm);
    form->addRow(QStringLiteral("金    额:"), je);
    form->addRow(QStringLiteral("车型分类:"), cxfl);
    LayOutEntryDialog(this, form, RzBitBtn1, RzBitBtn2);
    connect(xmmc, &QLineEdit::textChanged, this, [this](const QString &t) { xmmc_jm->setText(PinyinInitials(t)); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
}

void TForm_xcmr_mrxmdy_add::setItem(qint64 id, Opener opener)
{
    m_id = id;
    m_opener = opener;
    // Filled ahead of the return below because a new item needs the categories too.
    FillComboFromTable(cxfl, ComboSource::repairList(QStringLiteral("车型分类")));
    if (id == 0)
        return;
    const BeautyItem item = MemberCardOps::loadItem(id);
    xmbm->setText(item.xmbm);
    xmmc->setText(item.xmmc);
    // Setting the name above has just regenerated the initials, so the stored ones must come after
    // it or a code typed by hand would be lost.
    xmmc_jm->setText(item.xmmc_jm);
    je->setValue(item.je);
    cxfl->setEditText(item.cxfl);
}

void TForm_xcmr_mrxmdy_add::RzBitBtn1Click()
{
    // Trimming is for the test only; the name is saved as typed.
    if (xmmc->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("[项目名称]不能为空!"));
        xmmc->setFocus();
        return;
    }
    BeautyItem item{m_id, xmbm->text(), xmmc->text(), xmmc_jm->text(), cxfl->currentText(), {}};
    if (!ReadAmountOrRefuse(je, QStringLiteral("金额"), item.je))
        return;
    if (item.je < Decimal()) {
        ShowMessageBox(QStringLiteral("金额不能为负数!"));
        je->setFocus();
        return;
    }
    if (!RunAction([&] { MemberCardOps::saveItem(item); }))
        return;
    xmbm->setFocus();
    emit saved(item.xmmc);
    // Only a new item from the list keeps the dialog open: List with id 0 goes on to the question,
    // while List with id 7 or a picker with id 0 closes here.
    if (m_opener != Opener::List || m_id != 0) {
        accept();
        return;
    }
    if (ShowMessageBox(QStringLiteral("数据保存成功,是否清空所填写的内容! 是-清空   否-不清空"), MsgIcon::Information, MsgButtons::YesNo))
        ClearFormInputs(this);
}
