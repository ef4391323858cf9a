#pragma once
// The edit dialog of an opening payable.

#include "masterdata/OpeningBalanceEdit.h"

class TForm_jcda_qcyfkdj_edit : public OpeningBalanceEdit {
    Q_OBJECT
public:
    explicit TForm_jcda_qcyfkdj_edit(QWidget *parent = nullptr);
};
