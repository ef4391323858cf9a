/*
 * Collects the closing details of a stocktaking sheet and hands them back to the sheet's screen.
 * The dialog writes nothing itself: confirm() packs the fields into a StocktakeCompletion and
 * calls complete() on the screen that opened it, which does the storing, printing and move to a
 * new number. That screen is also the Qt parent, so the m_sheet pointer stays valid while the
 * dialog is up.
 */
#include "stock/TForm_kcgl_padd_sh.h"

#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "stock/TForm_kcgl_pdd.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_kcgl_padd_sh::TForm_kcgl_padd_sh(TForm_kcgl_pdd *sheet) : QDialog(sheet), m_sheet(sheet)
{
    setObjectName(QStringLiteral("TForm_kcgl_padd_sh"));
    setWindowTitle(QStringLiteral("盘点"));
    m_approver = MakeLineEdit(this, QStringLiteral("shy"));
    m_approver->setText(LoginContext().OperatorName);
    // The approver is the logged-in operator and cannot be typed over; confirm() reads the name
    // back from this box.
    m_approver->setEnabled(false);
    m_date = MakeDateEdit(this, QStringLiteral("shrq"), Clock::today());
    m_note = MakeLineEdit(this, QStringLiteral("shbz"));
    m_update = new QCheckBox(QStringLiteral("更新当前库存为盘点库存"), this);
    m_update->setObjectName(QStringLiteral("gxkc"));
    m_print = new QCheckBox(QStringLiteral("打印盘点单"), this);
    m_print->setObjectName(QStringLiteral("C_dydj"));
    auto *ok = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("盘点[F1]"));
    auto *close = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("关闭[Esc]"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("审核人:"), m_approver);
    form->addRow(QStringLiteral("盘点日期:"), m_date);
    form->addRow(QStringLiteral("备注:"), m_note);
    form->addRow(m_update);
    form->addRow(m_print);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(MakeButtonRow({ok, close}));
    KeyNavigator::install(this, ok);
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_kcgl_padd_sh::confirm()
{
    StocktakeCompletion c;
    c.approver = m_approver->text();
    c.date = m_date->date().toString(QStringLiteral("yyyy-MM-dd"));
    c.note = m_note->text();
    c.updateStock = m_update->isChecked();
    // The print flag travels beside the record, not in it. A false result means the completion was
    // not stored, so the dialog stays open with its entries for another try.
    if (m_sheet->complete(c, m_print->isChecked()))
        accept();
}
