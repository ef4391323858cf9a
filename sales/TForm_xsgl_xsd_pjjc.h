#pragma once
// "配件借出": lends the own row's part to another shop.

#include "sales/BorrowDialog.h"

class TForm_xsgl_xsd_pjjc : public BorrowDialog {
    Q_OBJECT
public:
    explicit TForm_xsgl_xsd_pjjc(QWidget *parent = nullptr);
};
