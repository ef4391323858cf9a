/*
 * Builds the shared labour line form and moves values between its boxes and a LabourLineValues.
 * show fills the boxes, read checks them and copies them back, and clear shows a
 * default-constructed value. A signal copies the standard price into the face price, which makes
 * the order of the calls in show matter.
 */
#include "repair/LabourLineFields.h"

#include "repair/RepairLineForms.h"
#include "core/common/Messages.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

using namespace RepairLineForms;

LabourLineFields::LabourLineFields(const char *codeName, const char *nameName, bool offerFree, QWidget *parent)
    : QWidget(parent)
{
    m_xmbh = lineBox(this, codeName);
    m_xmmc = lineBox(this, nameName);
    m_gz = listBox(this, "gz");
    m_bzgs = new CurrencyEdit(QStringLiteral("bzgs"), this);
    m_bzdj = new CurrencyEdit(QStringLiteral("bzdj"), this);
    m_kddj = new CurrencyEdit(QStringLiteral("kddj"), this);
    m_nbgs = new CurrencyEdit(QStringLiteral("nbgs"), this);
    m_nbdj = new CurrencyEdit(QStringLiteral("nbdj"), this);
    m_splb = claimBox(this, "splb", offerFree);
    auto *f = new QFormLayout(this);
    f->setContentsMargins(0, 0, 0, 0);
    f->addRow(QStringLiteral("项目编号:"), m_xmbh);
    f->addRow(QStringLiteral("项目名称:"), m_xmmc);
    f->addRow(QStringLiteral("工种:"), m_gz);
    f->addRow(QStringLiteral("标准工时:"), m_bzgs);
    f->addRow(QStringLiteral("标准单价:"), m_bzdj);
    f->addRow(QStringLiteral("开单单价:"), m_kddj);
    f->addRow(QStringLiteral("内部工时:"), m_nbgs);
    f->addRow(QStringLiteral("内部单价:"), m_nbdj);
    f->addRow(QStringLiteral("索赔类别:"), m_splb);
    // The link runs one way: a typed face price leaves the standard price alone, but the next
    // change of the standard price overwrites it.
    connect(m_bzdj, &QLineEdit::textChanged, m_kddj, [this](const QString &t) { m_kddj->setText(t); });
}

void LabourLineFields::fillLists()
{
    FillComboFromTable(m_gz, ComboSource::repairList(QStringLiteral("维修工种")));
}

void LabourLineFields::show(const LabourLineValues &v)
{
    m_xmbh->setText(v.xmbh);
    m_xmmc->setText(v.xmmc);
    m_gz->setEditText(v.gz);
    m_bzgs->setValue(v.bzgs);
    m_bzdj->setValue(v.bzdj);
    // kddj has to be set after bzdj, whose change copies the standard price into this box. With
    // bzdj 80 and kddj 70 the box goes to 80 first and then to 70; the other way round 70 would be
    // lost.
    m_kddj->setValue(v.kddj);
    m_nbgs->setValue(v.nbgs);
    m_nbdj->setValue(v.nbdj);
    m_splb->setCurrentText(v.splb.isEmpty() ? RepairOrder::kClaimCustomer : v.splb);
}

bool LabourLineFields::read(LabourLineValues &v) const
{
    v.xmmc = m_xmmc->text().trimmed();
    if (v.xmmc.isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入您要保存的[项目名称]名称!"));
        m_xmmc->setFocus();
        return false;
    }
    v.splb = m_splb->currentText().trimmed();
    if (v.splb.isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择您要保存的[索赔类别]名称!"));
        m_splb->setFocus();
        return false;
    }
    v.xmbh = m_xmbh->text();
    v.gz = m_gz->currentText();
    // The chain stops at the first box that fails, so the user deals with one box at a time. v is
    // partly filled by then, and the caller must not use it after false.
    return readAmount(m_bzgs, QStringLiteral("标准工时"), v.bzgs) && readAmount(m_bzdj, QStringLiteral("标准单价"), v.bzdj)
        && readAmount(m_kddj, QStringLiteral("开单单价"), v.kddj) && readAmount(m_nbgs, QStringLiteral("内部工时"), v.nbgs)
        && readAmount(m_nbdj, QStringLiteral("内部单价"), v.nbdj);
}

void LabourLineFields::clear()
{
    show(LabourLineValues{});
    m_gz->setEditText(QString());
}
