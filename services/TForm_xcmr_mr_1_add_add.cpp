/*
 * Edits one consumption line and saves it. The opener passes the line in through setLine before
 * showing the dialog; Btn_okClick checks the boxes, merges them into a copy of that line and
 * stores it. Success is announced through saved(), which the opener uses to refresh its list.
 */
#include "services/TForm_xcmr_mr_1_add_add.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TForm_xcmr_mr_1_add_add::TForm_xcmr_mr_1_add_add(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_mr_1_add_add"));
    setWindowTitle(QStringLiteral("添加美容项目"));
    xmbm = MakeLineEdit(this, QStringLiteral("xmbm"));
    xmmc = MakeLineEdit(this, QStringLiteral("xmmc"));
    je = new CurrencyEdit(QStringLiteral("je"), this);
    Btn_ok = MakeButton(this, QStringLiteral("Btn_ok"), QStringLiteral("保存[&S]"));
    Btn_exit = MakeButton(this, QStringLiteral("Btn_exit"), QStringLiteral("关闭[Esc]"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("项目编码:"), xmbm);
    form->addRow(QStringLiteral("项目名称:"), xmmc);
    form->addRow(QStringLiteral("金    额:"), je);
    LayOutEntryDialog(this, form, Btn_ok, Btn_exit);
    connect(Btn_ok, &QPushButton::clicked, this, [this] { Btn_okClick(); });
}

void TForm_xcmr_mr_1_add_add::setLine(const ConsumptionOps::Line &line)
{
    m_line = line;
    xmbm->setText(line.xmbm);
    xmmc->setText(line.xmmc);
    je->setValue(line.je);
}

void TForm_xcmr_mr_1_add_add::Btn_okClick()
{
    // The copy carries the fields that have no box here, such as the id and the consumption
    // number, and a refused save leaves m_line untouched.
    ConsumptionOps::Line line = m_line;
    if (!ReadAmountOrRefuse(je, QStringLiteral("金额"), line.je))
        return;
    // Zero is accepted, so an item can be given free of charge.
    if (line.je < Decimal()) {
        ShowMessageBox(QStringLiteral("金额不能为负数!"));
        je->setFocus();
        return;
    }
    line.xmbm = xmbm->text();
    line.xmmc = xmmc->text();
    if (line.xmmc.isEmpty()) {
        // An empty name marks the reservation row of the number.
        ShowMessageBox(QStringLiteral("[项目名称]不能为空!"));
        xmmc->setFocus();
        return;
    }
    ConsumptionOps::LineOutcome outcome = ConsumptionOps::LineOutcome::Saved;
    if (!RunAction([&] { outcome = ConsumptionOps::saveLine(line); }))
        return;
    // A duplicate item is an ordinary result and not an error; the dialog stays open with the
    // input kept.
    if (outcome == ConsumptionOps::LineOutcome::ItemTwice) {
        ShowMessageBox(QStringLiteral("此美容项目己存在,不能再次添加此项目!"));
        return;
    }
    // The signal goes out before the dialog closes, so a directly connected list is already
    // refreshed when the opener continues.
    emit saved();
    accept();
}
