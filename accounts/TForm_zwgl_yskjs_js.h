#pragma once
// "应收款结算": the receipt dialog of the sales receivables list.

#include "accounts/SettlementDialog.h"

class TForm_zwgl_yskjs_js : public SettlementDialog {
    Q_OBJECT
public:
    TForm_zwgl_yskjs_js(const SettlementSelection &selection, std::function<void()> reload, QWidget *parent = nullptr)
        : SettlementDialog(selection, std::move(reload), parent)
    {
    }
};
