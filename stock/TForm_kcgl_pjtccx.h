/*
 * Declares the move history window on the shared record history.
 */
#pragma once
#include "stock/StockRecordHistory.h"

class TForm_kcgl_pjtccx : public StockRecordHistory {
    Q_OBJECT
public:
    explicit TForm_kcgl_pjtccx(QWidget *parent = nullptr);
};
