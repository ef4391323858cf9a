#pragma once
// The settlement dialog of an opening receivable.

#include "masterdata/OpeningBalanceSettle.h"

class TForm_jcda_qcyskdj_jk : public OpeningBalanceSettle {
    Q_OBJECT
public:
    explicit TForm_jcda_qcyskdj_jk(QWidget *parent = nullptr);
};
