#pragma once
// 维修应收款(保险三包)结算: the insurer or warranty-maker shares still open.

#include "repair/ReceivablesScreen.h"

class TForm_wxgl_yskjs_bxsb : public ReceivablesScreen {
    Q_OBJECT
public:
    explicit TForm_wxgl_yskjs_bxsb(QWidget *parent = nullptr);

protected:
    void openPayment(const ReceivableSelection &selection) override;
};
