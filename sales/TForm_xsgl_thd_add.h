#pragma once
// "销售退货配件": SalesReturnLineDialog turning the chosen sold line into a
// return line.

#include "sales/SalesReturnLineDialog.h"

class TForm_xsgl_thd_add : public SalesReturnLineDialog {
    Q_OBJECT
public:
    explicit TForm_xsgl_thd_add(TForm_xsgl_thd *screen, QWidget *parent = nullptr)
        : SalesReturnLineDialog(screen, Mode::Add, parent)
    {
    }
};
