/*
 * Edits the amount and note of one wage payment and writes it through WageOps. The caller must
 * call setNewPayment or setPayment before showing the dialog, as that choice decides whether
 * saving adds a payment or changes one. A successful save emits saved and closes the dialog.
 */
#include "accounts/TForm_zwgl_gzhs_zfgz_one.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/FormParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_zwgl_gzhs_zfgz_one::TForm_zwgl_gzhs_zfgz_one(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_zwgl_gzhs_zfgz_one"));
    setWindowTitle(QStringLiteral("支付金额"));
    zfje = new CurrencyEdit(QStringLiteral("zfje"), this);
    bz = MakeLineEdit(this, QStringLiteral("bz"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("保存[F1]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("关闭[Esc]"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("支付金额:"), zfje);
    form->addRow(QStringLiteral("备    注:"), bz);
    LayOutEntryDialog(this, form, Btn_1, Btn_2);
    connect(Btn_1, &QPushButton::clicked, this, [this] { Btn_1Click(); });
}

void TForm_zwgl_gzhs_zfgz_one::setNewPayment(const WagePayMonth &month, qint64 employeeId, const Decimal &wageDue)
{
    m_month = month;
    m_employeeId = employeeId;
    // Zero marks a new payment; Btn_1Click takes the change branch only for an id above zero.
    m_paymentId = 0;
    zfje->setValue(wageDue);
}

void TForm_zwgl_gzhs_zfgz_one::setPayment(qint64 paymentId, const Decimal &paid, const QString &note)
{
    m_paymentId = paymentId;
    m_employeeId = 0;
    zfje->setValue(paid);
    bz->setText(note);
}

void TForm_zwgl_gzhs_zfgz_one::Btn_1Click()
{
    Decimal amount;
    if (!ReadAmountOrRefuse(zfje, QStringLiteral("支付金额"), amount))
        return;
    // Only exactly zero is refused here; the sign is not tested.
    if (amount.isZero()) {
        ShowMessageBox(QStringLiteral("[支付金额]不能为零!"));
        zfje->setFocus();
        return;
    }
    const bool ok = RunAction([&] {
        if (m_paymentId > 0)
            WageOps::changePayment(m_paymentId, amount, bz->text());
        else
            WageOps::payOne(m_month, m_employeeId, amount, bz->text());
    });
    // A failed write leaves the dialog open with the input intact, so the user can try again.
    if (!ok)
        return;
    // Emitted before accept, so the caller's list refreshes first.
    emit saved();
    accept();
}
