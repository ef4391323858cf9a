#pragma once
// 维修应收款结算: the customer shares of settled repair orders still open.

#include "repair/ReceivablesScreen.h"

class TForm_wxgl_yskjs : public ReceivablesScreen {
    Q_OBJECT
public:
    explicit TForm_wxgl_yskjs(QWidget *parent = nullptr);

protected:
    void openPayment(const ReceivableSelection &selection) override;
};
