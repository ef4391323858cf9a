#include "repair/TForm_wxgl_wxll_edit.h"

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

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("P_thpj"));
    m_pjbm_dd = lineBox(m_panel, "pjbm_dd");
    m_pjmc_dd = lineBox(m_panel, "pjmc_dd");
    m_cx_dd = listBox(m_panel, "cx_dd");
    m_cd_dd = listBox(m_panel, "cd_dd");
    m_sl_dd = new CurrencyEdit(QStringLiteral("sl_dd"), m_panel);
    m_xsdj_dd = new CurrencyEdit(QStringLiteral("xsdj_dd"), m_panel);
    m_splb_dd = claimBox(m_panel, "splb_dd", true);
    m_splb_dd->hide(); // kept, not shown
    auto *face = new QFormLayout(m_panel);
    face->addRow(QStringLiteral("开单编码:"), m_pjbm_dd);
    face->addRow(QStringLiteral("开单名称:"), m_pjmc_dd);
    face->addRow(QStringLiteral("开单车型:"), m_cx_dd);
    face->addRow(QStringLiteral("开单产地:"), m_cd_dd);
    face->addRow(QStringLiteral("开单数量:"), m_sl_dd);
    face->addRow(QStringLiteral("开单单价:"), m_xsdj_dd);
    m_panel->hide();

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
    top->addWidget(m_panel);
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
    showFace(m_line.face, replacement);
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
        for (QComboBox *c : {m_cx, m_cx_dd})
            FillComboFromTable(c, ComboSource::valueList(QStringLiteral("车型")));
        for (QComboBox *c : {m_cd, m_cd_dd})
            FillComboFromTable(c, ComboSource::valueList(QStringLiteral("产地")));
        FillComboFromTable(m_lly, ComboSource::staffWithRole(QStringLiteral("领料员")));
    });
    m_sl->setFocus();
}

void TForm_wxgl_wxll_edit::showFace(const PartFace &face, bool shown)
{
    m_pjbm_dd->setText(face.pjbm);
    m_pjmc_dd->setText(face.pjmc);
    m_cx_dd->setEditText(face.cx);
    m_cd_dd->setEditText(face.cd);
    if (shown) {
        m_sl_dd->setValue(face.sl);
        m_xsdj_dd->setValue(face.xsdj);
        m_splb_dd->setCurrentText(face.splb);
    } else {
        m_sl_dd->clear();
        m_xsdj_dd->clear();
        m_splb_dd->setCurrentIndex(-1);
    }
    m_panel->setVisible(shown);
}

void TForm_wxgl_wxll_edit::th_bsClick()
{
    if (!m_th_bs->isChecked()) {
        showFace(PartFace{}, false);
        return;
    }
    if (m_line.dd_bs == kPartReplacement) {
        showFace(m_line.face, true);
        return;
    }
    showFace(PartFace{m_pjbm->text(), m_pjmc->text(), m_cx->currentText(), m_cd->currentText(), m_splb->currentText(),
                      m_sl->valueOrZero(), m_xsdj->valueOrZero()},
             true);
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
        if (v.replacement) {
            if (m_pjmc_dd->text().trimmed().isEmpty()) {
                ShowMessageBox(QStringLiteral("请输入您要保存的[开单名称]!"));
                m_pjmc_dd->setFocus();
                return;
            }
            v.face.splb = m_splb_dd->currentText().trimmed();
            if (v.face.splb.isEmpty()) {
                ShowMessageBox(QStringLiteral("请输入您要保存的[开单索赔]!"));
                return;
            }
            if (!readAmount(m_sl_dd, QStringLiteral("开单数量"), v.face.sl)
                || !readAmount(m_xsdj_dd, QStringLiteral("开单单价"), v.face.xsdj))
                return;
            v.face.pjbm = m_pjbm_dd->text();
            v.face.pjmc = m_pjmc_dd->text();
            v.face.cx = m_cx_dd->currentText();
            v.face.cd = m_cd_dd->currentText();
        }
        v.cx = m_cx->currentText();
        v.cd = m_cd->currentText();
        v.lly = m_lly->currentText();
        RepairLineOps::updatePartLine(key, m_line.id, v);
        m_view->repairLinesChanged(RepairLineTable::Parts, m_view->repairHeadState());
        accept();
    });
}
