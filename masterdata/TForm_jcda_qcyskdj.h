/*
 * Narrows the shared opening-balance screen to receivables by overriding the factories for its
 * search, edit and settlement dialogs.
 */
#pragma once
// The opening receivables screen "期初应收款登记".

#include "masterdata/OpeningBalanceScreen.h"

class TForm_jcda_qcyskdj : public OpeningBalanceScreen {
    Q_OBJECT
public:
    explicit TForm_jcda_qcyskdj(QWidget *parent = nullptr);

protected:
    QDialog *makeSearch() override;
    QDialog *makeEdit() override;
    QDialog *makeSettle() override;
};
