#pragma once
// The payment dialog of the insurer and warranty receivables; the receipt's remark ends with the payer's name in brackets.

#include "repair/ReceivablePaymentDialog.h"

class TForm_wxgl_yskjs_bxsb_js : public ReceivablePaymentDialog {
    Q_OBJECT
public:
    TForm_wxgl_yskjs_bxsb_js(const ReceivableSelection &selection, std::function<void()> reload, QWidget *parent = nullptr);
};
