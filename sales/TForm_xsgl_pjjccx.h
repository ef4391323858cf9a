#pragma once
// "配件借出查询": the shop's recorded lendings of parts.

#include "sales/BorrowListScreen.h"

class TForm_xsgl_pjjccx : public BorrowListScreen {
    Q_OBJECT
public:
    explicit TForm_xsgl_pjjccx(QWidget *parent = nullptr);
};
