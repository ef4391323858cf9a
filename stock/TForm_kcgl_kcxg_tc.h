#pragma once
#include "stock/StockBookingDialog.h"

// "配件调仓" of the stock maintenance screen's current row.
class TForm_kcgl_kcxg_tc : public StockBookingDialog {
    Q_OBJECT
public:
    explicit TForm_kcgl_kcxg_tc(const StockRowInfo &row, QWidget *parent = nullptr);
};
