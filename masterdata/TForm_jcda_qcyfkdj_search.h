#pragma once
// The search dialog of the opening payables.

#include "masterdata/OpeningBalanceSearch.h"

class TForm_jcda_qcyfkdj_search : public OpeningBalanceSearch {
    Q_OBJECT
public:
    explicit TForm_jcda_qcyfkdj_search(QWidget *parent = nullptr);
};
