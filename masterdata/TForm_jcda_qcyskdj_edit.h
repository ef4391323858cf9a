#pragma once
// The edit dialog of an opening receivable.

#include "masterdata/OpeningBalanceEdit.h"

class TForm_jcda_qcyskdj_edit : public OpeningBalanceEdit {
    Q_OBJECT
public:
    explicit TForm_jcda_qcyskdj_edit(QWidget *parent = nullptr);
};
