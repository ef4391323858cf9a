#pragma once
// "其它收入": the other-income book, the expense book's screen over the
// entries of kind "SR".

#include "accounts/TForm_zwgl_fykz.h"

class TForm_zwgl_qtsr : public TForm_zwgl_fykz {
    Q_OBJECT
public:
    explicit TForm_zwgl_qtsr(QWidget *parent = nullptr) : TForm_zwgl_fykz(MoneyBook::otherIncome(), parent) {}
};
