#pragma once
// The search dialog of the opening receivables.

#include "masterdata/OpeningBalanceSearch.h"

class TForm_jcda_qcyskdj_search : public OpeningBalanceSearch {
    Q_OBJECT
public:
    explicit TForm_jcda_qcyskdj_search(QWidget *parent = nullptr);
};
