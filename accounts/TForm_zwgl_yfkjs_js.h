#pragma once
// "应付款结算": the payment dialog of the purchase payables list.

#include "accounts/SettlementDialog.h"

class TForm_zwgl_yfkjs_js : public SettlementDialog {
    Q_OBJECT
public:
    TForm_zwgl_yfkjs_js(const SettlementSelection &selection, std::function<void()> reload, QWidget *parent = nullptr)
        : SettlementDialog(selection, std::move(reload), parent)
    {
    }
};
