#pragma once
// "旧单转入" of the transfer in: PurchaseRecallDialog for that screen.

#include "purchasing/PurchaseRecallDialog.h"

class TForm_jhgl_dbd_jd : public PurchaseRecallDialog {
    Q_OBJECT
public:
    explicit TForm_jhgl_dbd_jd(PurchaseEntryScreen *screen, QWidget *parent = nullptr)
        : PurchaseRecallDialog(screen, QStringLiteral("TForm_jhgl_dbd_jd"), false, parent)
    {
    }
};
