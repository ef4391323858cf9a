#pragma once
// "发卡": issues a member card, a value card with its opening balance or a
// counted card (次卡) with the beauty items it covers. Items are written
// under the typed number as they are added; the number box stays locked
// while the number has items, so the card is issued under that number.

#include "services/ServiceDialog.h"

class CurrencyEdit;
class ListGrid;
class PlateDropList;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm_xcmr_fk : public ServiceDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_fk(QWidget *parent = nullptr);

    void FormShow() override;
    void khExit();
    void klxChange();
    void ckClick();
    void btn1Click();
    void btn2Click();
    void btn3Click();
    void Btn_okClick();
    // The items under the card number; the amount becomes their sum.
    void refreshItems();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool hasItems() const;
    void takePlate();
    void clearAll();

    QLineEdit *kh, *cph, *dw, *lxr, *lxdh, *sj, *cz, *dz, *czah, *bz;
    QComboBox *klx;
    CurrencyEdit *je, *zk;
    QDateEdit *fkrq;
    QLabel *L_kh;
    QCheckBox *ck;
    ListGrid *GridEh_xm;
    QPushButton *btn1, *btn2, *btn3, *Btn_ok, *Btn_exit;
    PlateDropList *m_plates;
};
