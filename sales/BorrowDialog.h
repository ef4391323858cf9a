#pragma once
// "配件借入" / "配件借出": borrows the own stock row's part from another shop,
// or lends it to one. The opener gives the own stock row and what to reload
// after the save; the dialog lists the chosen shop's rows of the same part.

#include "sales/BorrowLendOps.h"

#include <QDialog>
#include <functional>

class CurrencyEdit;
class ListGrid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class BorrowDialog : public QDialog {
    Q_OBJECT
public:
    BorrowDialog(BorrowDirection direction, QWidget *parent);

    qint64 OwnRow = 0;
    std::function<void()> reload;

    // Fills the shop box (the first shop chosen) and loads its rows.
    void load();
    void loadPartnerRows();
    // "借入[F1]" / "借出[F1]".
    void Btn_saveClick();

    ListGrid *partners() const { return GridEh_qtkc; }

private:
    BorrowDirection m_direction;
    QComboBox *zfdm;
    ListGrid *GridEh_qtkc;
    CurrencyEdit *sl, *jrcdj;
    QDateEdit *rq;
    QLineEdit *czy;
    QPushButton *Btn_save, *Btn_close;
};
