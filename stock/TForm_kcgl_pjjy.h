/*
 * Declares the overstock variant of the shared stock limit list.
 */
#pragma once
#include "stock/StockLimitList.h"

class TForm_kcgl_pjjy : public StockLimitList {
    Q_OBJECT
public:
    explicit TForm_kcgl_pjjy(QWidget *parent = nullptr);
};
