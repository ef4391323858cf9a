#pragma once
// The return-line dialog of the sales return screen, in two modes:
// TForm_xsgl_thd_add ("销售退货配件") turns the chosen sold line into a
// return line; TForm_xsgl_thd_edit ("销售退货配件修改") changes the current
// return line. Both take 退回数量 above 0 and up to the sold line's
// returnable quantity (edit: read afresh), 退回单价 (the price paid back,
// the sold price at first), ask to confirm the warehouse the goods go back
// to (its flag decides the target kind) and save the line with the head
// (SalesReturnOps); neither touches stock. The form is ReturnLineForm.

#include "purchasing/ReturnLineForm.h"

class TForm_xsgl_thd;

class SalesReturnLineDialog : public ReturnLineForm {
    Q_OBJECT
public:
    SalesReturnLineDialog(TForm_xsgl_thd *screen, Mode mode, QWidget *parent = nullptr);

protected:
    Decimal returnable() const override;
    void store(const ReturnLineInput &input) override;

private:
    TForm_xsgl_thd *m_screen;
};
