/*
 * Asks for a top-up of one card, named beforehand through setCard, and emits toppedUp once the
 * top-up has succeeded, just before closing as accepted.
 */
#pragma once
// "充值": tops up a wash card's balance and washes.

#include <QDialog>

class CurrencyEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TForm_xcmr_xckcz : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_xckcz(QWidget *parent = nullptr);

    void setCard(qint64 id, const QString &kh, const QString &cph);
    void Btn_okClick();

signals:
    void toppedUp();

private:
    QLineEdit *kh, *cph;
    CurrencyEdit *je;
    QSpinBox *czcs;
    QPushButton *Btn_ok, *RzBitBtn1;
    qint64 m_id = 0;
};
