#pragma once
// "充值历史": the top-up log of one card, newest first. The value-card
// window shows date, amount and operator; its twin TForm_xcmr_czls_2 (for
// counted cards) also the uses.

#include <QDialog>

class ListGrid;
class QLabel;

class TForm_xcmr_czls_1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_czls_1(QWidget *parent = nullptr);

    // Lists the card's top-ups. Raises DbError.
    void setCard(const QString &kh);

protected:
    TForm_xcmr_czls_1(bool counted, QWidget *parent);

private:
    QLabel *kh;
    ListGrid *DBGridEh1;
};
