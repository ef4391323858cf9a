#include "repair/TForm_wxgl_wxll_edit.h"

#include "repair/PartFaceFields.h"
#include "repair/RepairLineForms.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace RepairLineForms;
using namespace RepairOrder;

TForm_wxgl_wxll_edit::TForm_wxgl_wxll_edit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_wxll_edit"));
    setWindowTitle(QStringLiteral("修改[维修材料]"));

    m_pjbm = lineBox(this, "pjbm", true);
    m_pjmc = lineBox(this, "pjmc", true);
    m_cx = listBox(this, "cx");
    m_cd = listBox(this, "cd");
    m_sl = new CurrencyEdit(QStringLiteral("sl"), this);
    m_xsdj = new CurrencyEdit(QStringLiteral("xsdj"), this);
    m_splb = claimBox(this, "splb", true);
    m_lly = listBox(this, "lly");
    m_th_bs = new QCheckBox(QStringLiteral("替换配件"), this);
    m_th_bs->setObjectName(QStringLiteral("th_bs"));
    m_save = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("保存[&S]"));
    m_close = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("关闭[&E]"));

    m_face = new PartFaceFields(this);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("配件编码:"), m_pjbm);
    fields->addRow(QStringLiteral("配件名称:"), m_pjmc);
    fields->addRow(QStringLiteral("车型:"), m_cx);
    fields->addRow(QStringLiteral("产地:"), m_cd);
    fields->addRow(QStringLiteral("数量:"), m_sl);
    fields->addRow(QStringLiteral("销售单价:"), m_xsdj);
    fields->addRow(QStringLiteral("索赔类别:"), m_splb);
    fields->addRow(QStringLiteral("领料员:"), m_lly);
    fields->addRow(m_th_bs);
    auto *top = new QHBoxLayout;
    top->addLayout(fields);
    top->addWidget(m_face);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto *l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addLayout(buttons);
    l->setSizeConstraint(QLayout::SetFixedSize); // the panel widens the window

    connect(m_save, &QPushButton::clicked, this, [this] { Btn_1Click(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_th_bs, &QCheckBox::clicked, this, [this] { th_bsClick(); });
    KeyNavigator::install(this);
}

bool TForm_wxgl_wxll_edit::setLine(qint64 id)
{
    const std::optional<StoredPartLine> line = RepairLineOps::loadPartLine(m_view->repairOrder(), id);
    if (!line)
        return false;
    m_line = *line;
    m_pjbm->setText(m_line.pjbm);
    m_pjmc->setText(m_line.pjmc);
    m_cx->setEditText(m_line.cx);
    m_cd->setEditText(m_line.cd);
    m_sl->setValue(m_line.sl);
    m_xsdj->setValue(m_line.xsdj);
    m_splb->setCurrentText(m_line.splb);
    m_lly->setEditText(m_line.lly);
    const bool replacement = m_line.dd_bs == kPartReplacement;
    m_th_bs->setChecked(replacement);
    if (replacement)
        m_face->showFace(m_line.face);
    else
        m_face->clear();
    return true;
}

void TForm_wxgl_wxll_edit::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TForm_wxgl_wxll_edit::FormShow()
{
    RunAction([this] {
        FillComboFromTable(m_cx, ComboSource::valueList(QStringLiteral("车型")));
        FillComboFromTable(m_cd, ComboSource::valueList(QStringLiteral("产地")));
        m_face->fillLists();
        FillComboFromTable(m_lly, ComboSource::staffWithRole(QStringLiteral("领料员")));
    });
    m_sl->setFocus();
}

void TForm_wxgl_wxll_edit::th_bsClick()
{
    if (!m_th_bs->isChecked())
        m_face->clear();
    else if (m_line.dd_bs == kPartReplacement)
        m_face->showFace(m_line.face);
    else
        m_face->showFace(PartFace{m_pjbm->text(), m_pjmc->text(), m_cx->currentText(), m_cd->currentText(),
                                  m_splb->currentText(), m_sl->valueOrZero(), m_xsdj->valueOrZero()});
}

void TForm_wxgl_wxll_edit::Btn_1Click()
{
    if (m_pjmc->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入您要保存的[配件名称]!"));
        return;
    }
    PartLineValues v;
    if (!readQuantity(m_sl, QStringLiteral("数量"), v.sl) || !readAmount(m_xsdj, QStringLiteral("销售单价"), v.xsdj))
        return;
    const OrderKey key = m_view->repairOrder();
    RunAction([&] {
        const std::optional<StoredPartLine> now = RepairLineOps::loadPartLine(key, m_line.id);
        if (!now) {
            ShowMessageBox(QStringLiteral("此记录己被其它用户删除,请刷新后再操作!"));
            return;
        }
        // Only lines that take stock are checked, and only against what the
        // next issue would still take from their row.
        if (now->glkc_id && (now->dd_bs == kPartNormal || now->dd_bs == kPartReplacement))
            if (const std::optional<StockLevel> stock = RepairLineOps::stockLevel(key.shop, *now->glkc_id))
                if (!confirmStockChecks(v.sl - now->sl_1, v.xsdj, *stock, m_sl, m_xsdj))
                    return;
        v.splb = m_splb->currentText().trimmed();
        if (v.splb.isEmpty()) {
            ShowMessageBox(QStringLiteral("请选择您要保存的[索赔类别]名称!"));
            m_splb->setFocus();
            return;
        }
        v.replacement = m_th_bs->isChecked();
        if (v.replacement && !m_face->read(v.face))
            return;
        v.cx = m_cx->currentText();
        v.cd = m_cd->currentText();
        v.lly = m_lly->currentText();
        RepairLineOps::updatePartLine(key, m_line.id, v);
        m_view->repairLinesChanged(RepairLineTable::Parts, m_view->repairHeadState());
        accept();
    });
}
