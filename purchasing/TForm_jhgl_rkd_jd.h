#pragma once
// "旧单转入" of the goods receipt (with the purchase-order tab): PurchaseRecallDialog for that screen.

#include "purchasing/PurchaseRecallDialog.h"

class TForm_jhgl_rkd_jd : public PurchaseRecallDialog {
    Q_OBJECT
public:
    explicit TForm_jhgl_rkd_jd(PurchaseEntryScreen *screen, QWidget *parent = nullptr)
        : PurchaseRecallDialog(screen, QStringLiteral("TForm_jhgl_rkd_jd"), true, parent)
    {
    }
};
