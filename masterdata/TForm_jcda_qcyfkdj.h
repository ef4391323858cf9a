/*
 * Declares the payable form of OpeningBalanceScreen, which differs only in its side and its three
 * dialogs.
 */
#pragma once
// The opening payables screen "期初应付款登记".

#include "masterdata/OpeningBalanceScreen.h"

class TForm_jcda_qcyfkdj : public OpeningBalanceScreen {
    Q_OBJECT
public:
    explicit TForm_jcda_qcyfkdj(QWidget *parent = nullptr);

protected:
    QDialog *makeSearch() override;
    QDialog *makeEdit() override;
    QDialog *makeSettle() override;
};
