/*
 * Puts the boxes of a part line in a form on the left and the face panel on its right, and moves
 * values between them. showLine() fills the line, the replacement box decides through
 * replacementClicked() whether the face panel is filled or emptied, and the two read methods check
 * the boxes and copy them into a PartLineValues. The lists come from fillLists(), which also fills
 * those of the face panel.
 */
#include "repair/PartLineFields.h"

#include "repair/PartFaceFields.h"
#include "repair/RepairLineForms.h"
#include "core/common/Messages.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

using namespace RepairLineForms;

PartLineFields::PartLineFields(const char *codeName, const char *nameName, bool offerFree, QWidget *parent)
    : QWidget(parent)
{
    m_pjbm = lineBox(this, codeName, true);
    m_pjmc = lineBox(this, nameName, true);
    m_cx = listBox(this, "cx");
    m_cd = listBox(this, "cd");
    m_sl = new CurrencyEdit(QStringLiteral("sl"), this);
    m_xsdj = new CurrencyEdit(QStringLiteral("xsdj"), this);
    for (CurrencyEdit *e : {m_sl, m_xsdj})
        e->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_lly = listBox(this, "lly");
    m_splb = claimBox(this, "splb", offerFree);
    m_th_bs = new QCheckBox(QStringLiteral("替换配件"), this);
    m_th_bs->setObjectName(QStringLiteral("th_bs"));
    m_face = new PartFaceFields(this);

    // Made without a parent: addLayout() below hands it to the outer layout. form() gives it out,
    // so rows can be added to it later.
    m_form = new QFormLayout;
    m_form->addRow(QStringLiteral("配件编码:"), m_pjbm);
    m_form->addRow(QStringLiteral("配件名称:"), m_pjmc);
    m_form->addRow(QStringLiteral("车型:"), m_cx);
    m_form->addRow(QStringLiteral("产地:"), m_cd);
    m_form->addRow(QStringLiteral("数量:"), m_sl);
    m_form->addRow(QStringLiteral("销售单价:"), m_xsdj);
    m_form->addRow(QStringLiteral("领料员:"), m_lly);
    m_form->addRow(QStringLiteral("索赔类别:"), m_splb);
    m_form->addRow(m_th_bs);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(m_form);
    l->addWidget(m_face);
    // clicked() comes from the user only, not from setChecked(). So setReplacement() has to call
    // replacementClicked() itself, and clear() can untick the box without emitting
    // replacementTicked().
    connect(m_th_bs, &QCheckBox::clicked, this, [this] { replacementClicked(); });
}

void PartLineFields::fillLists()
{
    FillComboFromTable(m_cx, ComboSource::valueList(QStringLiteral("车型")));
    FillComboFromTable(m_cd, ComboSource::valueList(QStringLiteral("产地")));
    m_face->fillLists();
    FillComboFromTable(m_lly, ComboSource::staffWithRole(QStringLiteral("领料员")));
}

void PartLineFields::showLine(const QString &pjbm, const QString &pjmc, const QString &cx, const QString &cd,
                              const Decimal &sl, const Decimal &xsdj, const QString &splb, const QString &lly)
{
    m_pjbm->setText(pjbm);
    m_pjmc->setText(pjmc);
    m_cx->setEditText(cx);
    m_cd->setEditText(cd);
    m_sl->setValue(sl);
    m_xsdj->setValue(xsdj);
    // An unlisted class gives -1, which becomes 0 and selects the first entry; a class found at 3
    // stays at 3.
    m_splb->setCurrentIndex(std::max(0, m_splb->findText(splb)));
    m_lly->setEditText(lly);
}

// Call it after showLine() and setStoredFace(): the face values are taken at this moment, and
// later changes to the line do not reach the panel.
void PartLineFields::setReplacement(bool on)
{
    m_th_bs->setChecked(on);
    replacementClicked();
}

void PartLineFields::replacementClicked()
{
    const bool on = m_th_bs->isChecked();
    // Stored face values win over copies of the line. The copies are listed in the member order of
    // PartFace, with the class before quantity and price. Unticking drops what was typed on the
    // panel, and ticking again starts from the stored or copied values.
    if (on)
        m_face->showFace(m_storedFace.value_or(PartFace{m_pjbm->text(), m_pjmc->text(), m_cx->currentText(),
                                                        m_cd->currentText(), m_splb->currentText(), m_sl->valueOrZero(),
                                                        m_xsdj->valueOrZero()}));
    else
        m_face->clear();
    if (!on)
        m_sl->setFocus();
    emit replacementTicked(on);
}

void PartLineFields::clear()
{
    // Without this reset, the next line ticked as a replacement would show the face values of the
    // previous one.
    m_storedFace.reset();
    showLine(QString(), QString(), QString(), QString(), Decimal(), Decimal(), QString(), QString());
    m_th_bs->setChecked(false);
    m_face->clear();
}

QString PartLineFields::partName() const { return m_pjmc->text().trimmed(); }

QWidget *PartLineFields::quantityBox() const { return m_sl; }
QWidget *PartLineFields::priceBox() const { return m_xsdj; }

bool PartLineFields::readQuantityAndPrice(PartLineValues &v) const
{
    return readQuantity(m_sl, QStringLiteral("数量"), v.sl) && readAmount(m_xsdj, QStringLiteral("销售单价"), v.xsdj);
}

bool PartLineFields::readRest(PartLineValues &v) const
{
    v.splb = m_splb->currentText().trimmed();
    if (v.splb.isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择您要保存的[索赔类别]名称!"));
        m_splb->setFocus();
        return false;
    }
    v.replacement = m_th_bs->isChecked();
    // The face boxes are checked only for a replacement; otherwise v.face keeps what the caller
    // had in it. After false, `v` may be partly filled.
    if (v.replacement && !m_face->read(v.face))
        return false;
    v.cx = m_cx->currentText();
    v.cd = m_cd->currentText();
    v.lly = m_lly->currentText();
    return true;
}
