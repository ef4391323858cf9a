#pragma once
// The payment dialog of the customer receivables.

#include "repair/ReceivablePaymentDialog.h"

class TForm_wxgl_yskjs_js : public ReceivablePaymentDialog {
    Q_OBJECT
public:
    TForm_wxgl_yskjs_js(const ReceivableSelection &selection, std::function<void()> reload, QWidget *parent = nullptr);
};
