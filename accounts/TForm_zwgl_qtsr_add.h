#pragma once
// "其它收入[新增]": the entry dialog of the other-income book.

#include "accounts/TForm_zwgl_fykz_add.h"

class TForm_zwgl_qtsr_add : public TForm_zwgl_fykz_add {
    Q_OBJECT
public:
    explicit TForm_zwgl_qtsr_add(QWidget *parent = nullptr) : TForm_zwgl_fykz_add(MoneyBook::otherIncome(), parent) {}
};
