/*
 * Declares the write-off variant of the shared stock catalogue window.
 */
#pragma once
#include "stock/StockCatalogueWindow.h"

class TForm_kcgl_pjbs : public StockCatalogueWindow {
    Q_OBJECT
public:
    explicit TForm_kcgl_pjbs(QWidget *parent = nullptr);
};
