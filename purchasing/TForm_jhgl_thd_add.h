#pragma once
// "入库退货配件": ReturnLineDialog adding the chosen received line.

#include "purchasing/ReturnLineDialog.h"

class TForm_jhgl_thd_add : public ReturnLineDialog {
    Q_OBJECT
public:
    explicit TForm_jhgl_thd_add(PurchaseEntryScreen *screen, QWidget *parent = nullptr)
        : ReturnLineDialog(screen, Mode::Add, parent)
    {
    }
};
