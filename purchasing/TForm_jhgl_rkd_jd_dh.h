#pragma once
// "订货单待转入配件": the partial transfer of a purchase order into the open
// goods receipt. The order's lines still open (or all of them) are listed;
// only "本次入库数" is edited, and "转入库存[F1]" hands the quantities to
// OrderTransferOps::transferPart.

#include "toolkit/QuantityPickDialog.h"

class PurchaseEntryScreen;

class TForm_jhgl_rkd_jd_dh : public QuantityPickDialog {
    Q_OBJECT
public:
    TForm_jhgl_rkd_jd_dh(PurchaseEntryScreen *screen, QWidget *parent = nullptr);

    void setOrder(const QString &order); // lists the order's lines
    void transfer(); // 转入库存[F1]

protected:
    void load() override;
    void pick() override { transfer(); }

private:
    PurchaseEntryScreen *m_screen;
    QString m_order;
};
