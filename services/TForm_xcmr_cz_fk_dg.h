#pragma once
// "单个充值": an amount onto the balance of one value card, or of every
// listed card of the batch top-up (one transaction for the whole list).

#include <QDialog>
#include <QList>

class CurrencyEdit;
class QLabel;
class QPushButton;

class TForm_xcmr_cz_fk_dg : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_cz_fk_dg(QWidget *parent = nullptr);

    // Mode "1": one card.
    void setCard(qint64 cardId, const QString &kh);
    // Mode "2": every listed card; the label names the range.
    void setCards(const QList<qint64> &cardIds, const QString &rangeText);

    void Btn_okClick();

signals:
    void toppedUp();

private:
    QLabel *kh;
    CurrencyEdit *je;
    QPushButton *Btn_ok, *Btn_exit;
    QList<qint64> m_cards;
    bool m_batch = false;
};
