#pragma once
// "支付金额": the amount of one wage payment, for a new payment of the chosen
// employee or for changing the amount and note of a written payment.

#include "accounts/WageOps.h"

#include <QDialog>

class CurrencyEdit;
class QLineEdit;
class QPushButton;

class TForm_zwgl_gzhs_zfgz_one : public QDialog {
    Q_OBJECT
public:
    explicit TForm_zwgl_gzhs_zfgz_one(QWidget *parent = nullptr);

    // A new payment of the employee (JCDA004.id) for the month.
    void setNewPayment(const WagePayMonth &month, qint64 employeeId, const Decimal &wageDue);
    // Changing the payment ZYGL002.id.
    void setPayment(qint64 paymentId, const Decimal &paid, const QString &note);

    // 保存[F1]: refuses a zero amount, writes, tells the screen and closes.
    void Btn_1Click();

signals:
    void saved();

private:
    CurrencyEdit *zfje;
    QLineEdit *bz;
    QPushButton *Btn_1, *Btn_2;
    WagePayMonth m_month;
    qint64 m_employeeId = 0;
    qint64 m_paymentId = 0;
};
