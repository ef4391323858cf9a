#pragma once
// "旧单转入" of the purchase return: PurchaseRecallDialog with the parked
// page only (temporary returns, and for approvers those awaiting approval).

#include "purchasing/PurchaseRecallDialog.h"

class TForm_jhgl_thd_jd : public PurchaseRecallDialog {
    Q_OBJECT
public:
    explicit TForm_jhgl_thd_jd(PurchaseEntryScreen *screen, QWidget *parent = nullptr)
        : PurchaseRecallDialog(screen, QStringLiteral("TForm_jhgl_thd_jd"), Pages{false, false, QStringLiteral("供应商名:")}, parent)
    {
    }
};
