/*
 * Declares the warehouse-move variant of the shared stock catalogue window.
 */
#pragma once
#include "stock/StockCatalogueWindow.h"

class TForm_kcgl_pjtc : public StockCatalogueWindow {
    Q_OBJECT
public:
    explicit TForm_kcgl_pjtc(QWidget *parent = nullptr);
};
