#pragma once
// "旧单转入" of the purchase order: PurchaseRecallDialog for that screen.

#include "purchasing/PurchaseRecallDialog.h"

class TForm_jhgl_dhd_jd : public PurchaseRecallDialog {
    Q_OBJECT
public:
    explicit TForm_jhgl_dhd_jd(PurchaseEntryScreen *screen, QWidget *parent = nullptr)
        : PurchaseRecallDialog(screen, QStringLiteral("TForm_jhgl_dhd_jd"), false, parent)
    {
    }
};
