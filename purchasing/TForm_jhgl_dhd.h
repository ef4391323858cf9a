#pragma once
// "订货询价单": the purchase order and enquiry, the "DH" member of the
// purchase entry family (rights qx70 to qx77). It never moves stock: its
// settlement TForm_jhgl_dhd_js only closes the order, and the goods
// receipt's recall takes it over (OrderTransferOps).

#include "purchasing/PurchaseEntryScreen.h"

class TForm_jhgl_dhd : public PurchaseEntryScreen {
    Q_OBJECT
public:
    explicit TForm_jhgl_dhd(QWidget *parent = nullptr);

protected:
    void openSettlement() override;
};
