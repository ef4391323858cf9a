/*
 * Declares the shortage variant of the shared stock limit list.
 */
#pragma once
#include "stock/StockLimitList.h"

class TForm_kcgl_pjqh : public StockLimitList {
    Q_OBJECT
public:
    explicit TForm_kcgl_pjqh(QWidget *parent = nullptr);
};
