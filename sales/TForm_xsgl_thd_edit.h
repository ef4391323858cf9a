#pragma once
// "销售退货配件修改": SalesReturnLineDialog changing the current return line.

#include "sales/SalesReturnLineDialog.h"

class TForm_xsgl_thd_edit : public SalesReturnLineDialog {
    Q_OBJECT
public:
    explicit TForm_xsgl_thd_edit(TForm_xsgl_thd *screen, QWidget *parent = nullptr)
        : SalesReturnLineDialog(screen, Mode::Edit, parent)
    {
    }
};
