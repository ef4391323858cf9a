#pragma once
// "入库历史": every purchase line of one part, current and archived,
// optionally of one supplier (SupplierName).

#include "purchasing/PartHistoryWindow.h"

class TForm_jhgl_rkd_lscx : public PartHistoryWindow {
    Q_OBJECT
public:
    explicit TForm_jhgl_rkd_lscx(QWidget *parent = nullptr);
    QString SupplierName;

protected:
    QString party() const override { return SupplierName; }
    ListSource lines(const PartLinesFilter &f) const override { return PurchaseLists::receivedPartLines(f); }
};
