#pragma once
// "配件借入查询": the shop's recorded borrowings of parts.

#include "sales/BorrowListScreen.h"

class TForm_xsgl_pjjrcx : public BorrowListScreen {
    Q_OBJECT
public:
    explicit TForm_xsgl_pjjrcx(QWidget *parent = nullptr);
};
