#pragma once
#include "stock/StockBookingDialog.h"

// "配件报损" of the stock maintenance screen's current row.
class TForm_kcgl_kcxg_bs : public StockBookingDialog {
    Q_OBJECT
public:
    explicit TForm_kcgl_kcxg_bs(const StockRowInfo &row, QWidget *parent = nullptr);
};
