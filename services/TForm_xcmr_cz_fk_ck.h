#pragma once
// "次卡充值": a counted card's items, an amount onto its balance, or uses
// onto one of its items.

#include <QDialog>

class CurrencyEdit;
class ListGrid;
class QLineEdit;
class QPushButton;

class TForm_xcmr_cz_fk_ck : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_cz_fk_ck(QWidget *parent = nullptr);

    // Lists the card's items. Raises DbError.
    void setCard(qint64 cardId, const QString &number);

    void RzBitBtn1Click(); // 增加次数
    void RzBitBtn2Click(); // 充值

signals:
    void toppedUp();

private:
    QLineEdit *kh;
    ListGrid *GridEh_xm;
    CurrencyEdit *je;
    QPushButton *RzBitBtn1, *RzBitBtn2;
    qint64 m_card = 0;
};
