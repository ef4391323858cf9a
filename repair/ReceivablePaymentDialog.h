#pragma once
// The payment dialog of the receivables lists (TForm_wxgl_yskjs_js for
// the customer, TForm_wxgl_yskjs_bxsb_js for insurers and warranty
// makers): due amount, discount, net due, payment, method, payee, date and
// remark; 结款 records the payment over the orders chosen when the list's
// 结款 was pressed (RepairReceivablesOps::pay) and reloads the list.

#include "repair/RepairReceivablesOps.h"

#include <QDialog>
#include <functional>

class CurrencyEdit;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class ReceivablePaymentDialog : public QDialog {
    Q_OBJECT
public:
    void Btn_1Click(); // 结款[F1]

protected:
    // `selection` is what the list read when 结款 was pressed; `reload`
    // reads the list again after a payment.
    ReceivablePaymentDialog(const QString &objectName, const QString &caption, const ReceivableSelection &selection,
                            std::function<void()> reload, QWidget *parent);

private:
    void discountChanged();

    ReceivableSelection m_selection;
    std::function<void()> m_reload;
    CurrencyEdit *C_sqje_hj, *C_yh_je, *C_ysje_hj, *C_bcjk_hj;
    QComboBox *jsfs, *skr;
    QDateEdit *jkrq;
    QPlainTextEdit *jkbz;
    QLabel *m_payer;
    QPushButton *Btn_1, *Btn_2;
};
