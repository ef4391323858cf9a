/*
 * Holds the boxes for the face values of a replacement part line. The panel starts hidden;
 * showFace() fills and shows it, read() checks the boxes and copies them out, and clear() empties
 * and hides it again. The claim class passes through a box the user does not see: showFace() sets
 * it and read() hands it back.
 */
#include "repair/PartFaceFields.h"

#include "repair/RepairLineForms.h"
#include "core/common/Messages.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using namespace RepairLineForms;

PartFaceFields::PartFaceFields(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("P_thpj"));
    m_pjbm = lineBox(this, "pjbm_dd");
    m_pjmc = lineBox(this, "pjmc_dd");
    m_cx = listBox(this, "cx_dd");
    m_cd = listBox(this, "cd_dd");
    m_sl = new CurrencyEdit(QStringLiteral("sl_dd"), this);
    m_xsdj = new CurrencyEdit(QStringLiteral("xsdj_dd"), this);
    m_splb = claimBox(this, "splb_dd", true);
    m_splb->setCurrentIndex(-1);
    // This box is kept out of the layout below. A child hidden explicitly stays hidden when its
    // parent is shown, so show() on the panel does not bring it up.
    m_splb->hide();
    auto *f = new QFormLayout(this);
    f->addRow(QStringLiteral("开单编码:"), m_pjbm);
    f->addRow(QStringLiteral("开单名称:"), m_pjmc);
    f->addRow(QStringLiteral("开单车型:"), m_cx);
    f->addRow(QStringLiteral("开单产地:"), m_cd);
    f->addRow(QStringLiteral("开单数量:"), m_sl);
    f->addRow(QStringLiteral("开单单价:"), m_xsdj);
    auto *note = new QLabel(QStringLiteral("* 替换配件:把真实的配件替换成别的配件名称打印在单据上 *"), this);
    note->setStyleSheet(QStringLiteral("color: gray;"));
    f->addRow(note);
    hide();
}

void PartFaceFields::fillLists()
{
    FillComboFromTable(m_cx, ComboSource::valueList(QStringLiteral("车型")));
    FillComboFromTable(m_cd, ComboSource::valueList(QStringLiteral("产地")));
}

void PartFaceFields::showFace(const PartFace &face)
{
    m_pjbm->setText(face.pjbm);
    m_pjmc->setText(face.pjmc);
    m_cx->setEditText(face.cx);
    m_cd->setEditText(face.cd);
    m_sl->setValue(face.sl);
    m_xsdj->setValue(face.xsdj);
    // A class the list does not hold gives -1 and leaves nothing selected, which read() then
    // refuses as empty.
    m_splb->setCurrentIndex(m_splb->findText(face.splb));
    show();
    m_pjbm->setFocus();
}

void PartFaceFields::clear()
{
    m_pjbm->clear();
    m_pjmc->clear();
    m_cx->setEditText(QString());
    m_cd->setEditText(QString());
    m_sl->clear();
    m_xsdj->clear();
    m_splb->setCurrentIndex(-1);
    hide();
}

// Fills `face` as it goes, so after false it may be half written and must not be used. The name is
// trimmed only for the test and stored as typed; the class is stored trimmed.
bool PartFaceFields::read(PartFace &face) const
{
    if (m_pjmc->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入您要保存的[开单名称]!"));
        m_pjmc->setFocus();
        return false;
    }
    face.splb = m_splb->currentText().trimmed();
    if (face.splb.isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入您要保存的[开单索赔]!"));
        return false;
    }
    face.pjbm = m_pjbm->text();
    face.pjmc = m_pjmc->text();
    face.cx = m_cx->currentText();
    face.cd = m_cd->currentText();
    // The price is not read after a bad quantity, so one wrong box is reported at a time.
    return readAmount(m_sl, QStringLiteral("开单数量"), face.sl) && readAmount(m_xsdj, QStringLiteral("开单单价"), face.xsdj);
}
