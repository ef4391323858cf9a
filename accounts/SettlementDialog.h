#pragma once
// The payment dialog of the settlement lists: TForm_zwgl_yskjs_js (sales
// receivables, with the customer's prepayment) and TForm_zwgl_yfkjs_js
// (purchase payables). Due amount, discount, net due, payment, method,
// person, date and note; the button records the payment over the documents
// chosen when the list's button was pressed (SettlementOps::pay) and reads
// the list again.
//
// A receipt above the net due amount asks first whether the change is
// handed back or kept as prepayment, so the whole settlement is one
// transaction.

#include "accounts/SettlementOps.h"

#include <QDialog>
#include <functional>

class CurrencyEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class SettlementDialog : public QDialog {
    Q_OBJECT
public:
    void Btn_1Click(); // 结款[F1] / 付款[F1]
    // 使用预存款 clicked (sales only).
    void C_syylkClick();

protected:
    SettlementDialog(const SettlementSelection &selection, std::function<void()> reload, QWidget *parent);

private:
    void discountChanged();
    bool sales() const { return m_selection.side == SettlementSide::Kind::Sales; }

    SettlementSelection m_selection;
    std::function<void()> m_reload;
    PrepaymentAccount m_prepayment;
    CurrencyEdit *C_zyle_hj = nullptr, *C_sqje_hj, *C_yh_je, *C_ysje_hj, *C_bcjk_hj;
    QCheckBox *C_syylk = nullptr;
    QComboBox *jsfs, *person;
    QDateEdit *date;
    QPlainTextEdit *memo = nullptr;
    QLineEdit *line = nullptr;
    QLabel *L_khmc;
    QPushButton *Btn_1, *Btn_2;
};
