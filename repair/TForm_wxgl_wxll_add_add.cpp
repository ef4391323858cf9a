#include "repair/TForm_wxgl_wxll_add_add.h"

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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace RepairLineForms;

TForm_wxgl_wxll_add_add::TForm_wxgl_wxll_add_add(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_wxll_add_add"));
    setWindowTitle(QStringLiteral("维修领料[添加]"));

    m_pjbm = lineBox(this, "pjbm1", true);
    m_pjmc = lineBox(this, "pjmc1", true);
    m_cx = listBox(this, "cx");
    m_cd = listBox(this, "cd");
    m_sl = new CurrencyEdit(QStringLiteral("sl"), this);
    m_xsdj = new CurrencyEdit(QStringLiteral("xsdj"), this);
    for (CurrencyEdit *e : {m_sl, m_xsdj})
        e->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_lly = listBox(this, "lly");
    m_splb = claimBox(this, "splb", false);
    m_th_bs = new QCheckBox(QStringLiteral("替换配件"), this);
    m_th_bs->setObjectName(QStringLiteral("th_bs"));
    m_xz_bs = new QCheckBox(QStringLiteral("虚增配件"), this);
    m_xz_bs->setObjectName(QStringLiteral("xz_bs"));
    m_save = MakeButton(this, QStringLiteral("Btn_save"), QStringLiteral("添加[&S]"));
    m_exit = MakeButton(this, QStringLiteral("Btn_exit"), QStringLiteral("关闭[&Q]"));

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("P_thpj"));
    m_pjbm_dd = lineBox(m_panel, "pjbm_dd");
    m_pjmc_dd = lineBox(m_panel, "pjmc_dd");
    m_cx_dd = listBox(m_panel, "cx_dd");
    m_cd_dd = listBox(m_panel, "cd_dd");
    m_sl_dd = new CurrencyEdit(QStringLiteral("sl_dd"), m_panel);
    m_xsdj_dd = new CurrencyEdit(QStringLiteral("xsdj_dd"), m_panel);
    m_splb_dd = claimBox(m_panel, "splb_dd", true);
    m_splb_dd->setCurrentIndex(-1);
    auto *face = new QFormLayout(m_panel);
    face->addRow(QStringLiteral("开单编码:"), m_pjbm_dd);
    face->addRow(QStringLiteral("开单名称:"), m_pjmc_dd);
    face->addRow(QStringLiteral("开单车型:"), m_cx_dd);
    face->addRow(QStringLiteral("开单产地:"), m_cd_dd);
    face->addRow(QStringLiteral("开单数量:"), m_sl_dd);
    face->addRow(QStringLiteral("开单单价:"), m_xsdj_dd);
    face->addRow(m_splb_dd); // the face class is kept but not shown
    m_splb_dd->hide();
    auto *note = new QLabel(QStringLiteral("* 替换配件:把真实的配件替换成别的配件名称打印在单据上 *"), m_panel);
    note->setStyleSheet(QStringLiteral("color: gray;"));
    face->addRow(note);
    m_panel->hide();

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("配件编码:"), m_pjbm);
    fields->addRow(QStringLiteral("配件名称:"), m_pjmc);
    fields->addRow(QStringLiteral("车型:"), m_cx);
    fields->addRow(QStringLiteral("产地:"), m_cd);
    fields->addRow(QStringLiteral("数量:"), m_sl);
    fields->addRow(QStringLiteral("销售单价:"), m_xsdj);
    fields->addRow(QStringLiteral("领料员:"), m_lly);
    fields->addRow(QStringLiteral("索赔类别:"), m_splb);
    auto *ticks = new QHBoxLayout;
    ticks->addWidget(m_th_bs);
    ticks->addWidget(m_xz_bs);
    fields->addRow(ticks);
    auto *top = new QHBoxLayout;
    top->addLayout(fields);
    top->addWidget(m_panel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_exit);
    auto *l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addLayout(buttons);
    l->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_save, &QPushButton::clicked, this, [this] { Btn_saveClick(); });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_th_bs, &QCheckBox::clicked, this, [this] { th_bsClick(); });
    connect(m_xz_bs, &QCheckBox::clicked, this, [this] { xz_bsClick(); });
    KeyNavigator::install(this);
}

void TForm_wxgl_wxll_add_add::setStockPick(const StockPick &pick, const Decimal &price)
{
    m_pick = pick;
    m_pjbm->setText(pick.pjbm);
    m_pjmc->setText(pick.pjmc);
    m_cx->setEditText(pick.cx);
    m_cd->setEditText(pick.cd);
    m_sl->setValue(Decimal(1));
    m_xsdj->setValue(price);
}

void TForm_wxgl_wxll_add_add::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TForm_wxgl_wxll_add_add::FormShow()
{
    RunAction([this] {
        FillComboFromTable(m_cx, ComboSource::valueList(QStringLiteral("车型")));
        FillComboFromTable(m_cx_dd, ComboSource::valueList(QStringLiteral("车型")));
        FillComboFromTable(m_cd, ComboSource::valueList(QStringLiteral("产地")));
        FillComboFromTable(m_cd_dd, ComboSource::valueList(QStringLiteral("产地")));
        FillComboFromTable(m_lly, ComboSource::staffWithRole(QStringLiteral("领料员")));
    });
    m_sl->setFocus();
}

void TForm_wxgl_wxll_add_add::showFacePanel(bool shown)
{
    m_panel->setVisible(shown);
    if (shown) {
        m_pjbm_dd->setFocus();
        return;
    }
    for (QLineEdit *e : {m_pjbm_dd, m_pjmc_dd})
        e->clear();
    for (QComboBox *c : {m_cx_dd, m_cd_dd})
        c->setEditText(QString());
    m_sl_dd->clear();
    m_xsdj_dd->clear();
    m_splb_dd->setCurrentIndex(-1);
    m_sl->setFocus();
}

void TForm_wxgl_wxll_add_add::th_bsClick()
{
    if (m_th_bs->isChecked()) {
        m_xz_bs->setChecked(false);
        m_pjbm_dd->setText(m_pjbm->text());
        m_pjmc_dd->setText(m_pjmc->text());
        m_cx_dd->setEditText(m_cx->currentText());
        m_cd_dd->setEditText(m_cd->currentText());
        m_sl_dd->setText(m_sl->text());
        m_xsdj_dd->setText(m_xsdj->text());
        m_splb_dd->setCurrentText(m_splb->currentText());
    }
    showFacePanel(m_th_bs->isChecked());
}

void TForm_wxgl_wxll_add_add::xz_bsClick()
{
    if (m_xz_bs->isChecked() && m_th_bs->isChecked()) {
        m_th_bs->setChecked(false);
        showFacePanel(false);
    }
}

void TForm_wxgl_wxll_add_add::clear()
{
    m_pick = StockPick{};
    m_pjbm->clear();
    m_pjmc->clear();
    m_cx->setEditText(QString());
    m_cd->setEditText(QString());
    m_sl->setValue(Decimal());
    m_xsdj->setValue(Decimal());
    m_splb->setCurrentIndex(0);
    m_lly->setEditText(QString());
    m_th_bs->setChecked(false);
    m_xz_bs->setChecked(false);
    showFacePanel(false);
}

void TForm_wxgl_wxll_add_add::Btn_saveClick()
{
    if (m_pjmc->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入您要保存的[配件名称]!"));
        m_pjmc->setFocus();
        return;
    }
    if (m_pick.id == 0) {
        ShowMessageBox(QStringLiteral("请选择您要添加的维修材料!"));
        return;
    }
    PartLineValues v;
    if (!readQuantity(m_sl, QStringLiteral("数量"), v.sl) || !readAmount(m_xsdj, QStringLiteral("销售单价"), v.xsdj))
        return;
    v.faceOnly = m_xz_bs->isChecked();
    v.replacement = m_th_bs->isChecked();
    const OrderKey key = m_view->repairOrder();
    RunAction([&] {
        // A face-only line is never issued: no duplicate, stock or price check.
        if (!v.faceOnly) {
            if (RepairLineOps::hasStockLine(key, m_pick.id)
                && !ShowMessageBox(QStringLiteral("您己添加此配件,您确认再次添加此配件吗?"), QStringLiteral("4"), QStringLiteral("2")))
                return;
            const StockLevel stock =
                RepairLineOps::stockLevel(key.shop, m_pick.id).value_or(StockLevel{m_pick.sl, m_pick.jhdj});
            if (!confirmStockChecks(v.sl, v.xsdj, stock, m_sl, m_xsdj))
                return;
        }
        v.splb = m_splb->currentText().trimmed();
        if (v.splb.isEmpty()) {
            ShowMessageBox(QStringLiteral("请选择您要保存的[索赔类别]名称!"));
            m_splb->setFocus();
            return;
        }
        if (v.replacement) {
            if (m_pjmc_dd->text().trimmed().isEmpty()) {
                ShowMessageBox(QStringLiteral("请输入您要保存的[开单名称]!"));
                m_pjmc_dd->setFocus();
                return;
            }
            v.face.splb = m_splb_dd->currentText().trimmed();
            if (v.face.splb.isEmpty()) {
                ShowMessageBox(QStringLiteral("请输入您要保存的[开单索赔]!"));
                m_splb_dd->setFocus();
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
        RepairLineOps::addPartLine(key, m_pick, v);
        m_view->repairLinesChanged(RepairLineTable::Parts, m_view->repairHeadState());
        clear();
        accept();
    });
}
