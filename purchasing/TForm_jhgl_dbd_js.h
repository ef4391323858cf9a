#pragma once
// "入库调拨开单": the settlement of a transfer in, the receipt's settlement
// dialog under the transfer-in's captions.

#include "purchasing/TForm_jhgl_rkd_js.h"

class TForm_jhgl_dbd_js : public TForm_jhgl_rkd_js {
    Q_OBJECT
public:
    explicit TForm_jhgl_dbd_js(PurchaseEntryScreen *screen, QWidget *parent = nullptr);
};
