#pragma once
// "入库调拨单": the transfer-in screen, the "RD" member of the purchase entry
// family (rights qx82 to qx89). It posts into stock as a receipt does;
// settling opens TForm_jhgl_dbd_js.

#include "purchasing/PurchaseEntryScreen.h"

class TForm_jhgl_dbd : public PurchaseEntryScreen {
    Q_OBJECT
public:
    explicit TForm_jhgl_dbd(QWidget *parent = nullptr);

protected:
    void openSettlement() override;
};
