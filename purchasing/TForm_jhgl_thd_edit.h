#pragma once
// "入库退货配件修改": ReturnLineDialog changing the current return line.

#include "purchasing/ReturnLineDialog.h"

class TForm_jhgl_thd_edit : public ReturnLineDialog {
    Q_OBJECT
public:
    explicit TForm_jhgl_thd_edit(PurchaseEntryScreen *screen, QWidget *parent = nullptr)
        : ReturnLineDialog(screen, Mode::Edit, parent)
    {
    }
};
