#include "repair/TForm_wxgl_wxll_add_add.h"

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

    m_face = new PartFaceFields(this);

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
    top->addWidget(m_face);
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
        FillComboFromTable(m_cd, ComboSource::valueList(QStringLiteral("产地")));
        m_face->fillLists();
        FillComboFromTable(m_lly, ComboSource::staffWithRole(QStringLiteral("领料员")));
    });
    m_sl->setFocus();
}

PartFace TForm_wxgl_wxll_add_add::shownAsFace() const
{
    return PartFace{m_pjbm->text(), m_pjmc->text(), m_cx->currentText(), m_cd->currentText(), m_splb->currentText(),
                    m_sl->valueOrZero(), m_xsdj->valueOrZero()};
}

void TForm_wxgl_wxll_add_add::th_bsClick()
{
    if (m_th_bs->isChecked()) {
        m_xz_bs->setChecked(false);
        m_face->showFace(shownAsFace());
        return;
    }
    m_face->clear();
    m_sl->setFocus();
}

void TForm_wxgl_wxll_add_add::xz_bsClick()
{
    if (m_xz_bs->isChecked() && m_th_bs->isChecked()) {
        m_th_bs->setChecked(false);
        m_face->clear();
        m_sl->setFocus();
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
    m_face->clear();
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
        if (v.replacement && !m_face->read(v.face))
            return;
        v.cx = m_cx->currentText();
        v.cd = m_cd->currentText();
        v.lly = m_lly->currentText();
        RepairLineOps::addPartLine(key, m_pick, v);
        m_view->repairLinesChanged(RepairLineTable::Parts, m_view->repairHeadState());
        clear();
        accept();
    });
}
