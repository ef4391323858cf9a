#pragma once
// The return-line dialog of the purchase return screen, in two modes:
// TForm_jhgl_thd_add ("入库退货配件") turns the chosen received line of
// the source list into a return line; TForm_jhgl_thd_edit ("入库退货配件修改")
// changes the current return line. Both take 退回数量 up to the received
// line's returnable quantity, ask for the warehouse the parts leave from and
// save the line with the head (ReturnLineOps); neither touches stock. The
// form is ReturnLineForm.

#include "purchasing/ReturnLineForm.h"

class PurchaseEntryScreen;

class ReturnLineDialog : public ReturnLineForm {
    Q_OBJECT
public:
    ReturnLineDialog(PurchaseEntryScreen *screen, Mode mode, QWidget *parent = nullptr);

protected:
    Decimal returnable() const override;
    void store(const ReturnLineInput &input) override;

private:
    PurchaseEntryScreen *m_screen;
};
