#pragma once
// "洗车": records a wash, paid at the counter or charged to a wash card
// (one wash off a counted card, the amount off any other card).

#include "services/WashCardOps.h"

#include "services/ServiceDialog.h"

class CurrencyEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TForm_xcmr_xc : public ServiceDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_xc(QWidget *parent = nullptr);

    void FormShow() override;
    void khChange();
    void Btn_okClick();

private:
    // The refusal of the card as the screen read it, in the order the
    // counter checks it; empty when the card may be charged.
    QString refusal(const WashCard &card, const Decimal &amount) const;

    QLineEdit *kh, *cph;
    QDateEdit *xcrq;
    QComboBox *zsxm;
    CurrencyEdit *xfje;
    QPlainTextEdit *bz;
    QCheckBox *C_k;
    QFrame *Panel2;
    QLabel *L_1, *L_2, *L_3, *L_4, *L_5;
    QPushButton *Btn_ok, *RzBitBtn1;
    std::optional<WashCard> m_card;
};
