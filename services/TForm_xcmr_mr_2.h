#pragma once
// "次卡消费": spends one use of each item ticked on a counted card. The
// ticks belong to this screen alone; the settlement spends every ticked use
// in one transaction, all or nothing.

#include "services/ConsumptionScreen.h"
#include <memory>

class CurrencyEdit;
class ListGrid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TForm_search_grid;

class TForm_xcmr_mr_2 : public ConsumptionScreen {
    Q_OBJECT
public:
    explicit TForm_xcmr_mr_2(QWidget *parent = nullptr);

    void FormShow() override;
    void khChange();
    void khExit();
    void RzBitBtn4Click(); // 结款[F1]

private:
    // The card number as typed, without surrounding blanks: the one form
    // every look-up, line and settlement of the screen uses.
    QString cardNumber() const;
    void tickChanged(int row);

    QLineEdit *kh, *cph;
    QComboBox *klx;
    CurrencyEdit *zk;
    QDateEdit *ywrq;
    ListGrid *GridEh_xm;
    QPushButton *RzBitBtn4;
    TForm_search_grid *m_pick;
    bool m_undoingTick = false;
};
