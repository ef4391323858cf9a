#pragma once
// "入库单": the goods receipt screen, the receipt member of the purchase
// entry family (prefix "RK", rights qx58 to qx65). Settling opens
// TForm_jhgl_rkd_js.

#include "purchasing/PurchaseEntryScreen.h"

class TForm_jhgl_rkd : public PurchaseEntryScreen {
    Q_OBJECT
public:
    explicit TForm_jhgl_rkd(QWidget *parent = nullptr);

protected:
    void openSettlement() override;
};
