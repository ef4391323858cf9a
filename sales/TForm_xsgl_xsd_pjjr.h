#pragma once
// "配件借入": borrows the own row's part from another shop.

#include "sales/BorrowDialog.h"

class TForm_xsgl_xsd_pjjr : public BorrowDialog {
    Q_OBJECT
public:
    explicit TForm_xsgl_xsd_pjjr(QWidget *parent = nullptr);
};
