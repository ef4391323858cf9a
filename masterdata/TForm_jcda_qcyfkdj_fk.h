#pragma once
// The settlement dialog of an opening payable.

#include "masterdata/OpeningBalanceSettle.h"

class TForm_jcda_qcyfkdj_fk : public OpeningBalanceSettle {
    Q_OBJECT
public:
    explicit TForm_jcda_qcyfkdj_fk(QWidget *parent = nullptr);
};
