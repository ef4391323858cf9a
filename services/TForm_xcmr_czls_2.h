#pragma once
// "充值历史" of a counted card: the top-up log with the uses added.

#include "services/TForm_xcmr_czls_1.h"

class TForm_xcmr_czls_2 : public TForm_xcmr_czls_1 {
    Q_OBJECT
public:
    explicit TForm_xcmr_czls_2(QWidget *parent = nullptr) : TForm_xcmr_czls_1(true, parent) {}
};
