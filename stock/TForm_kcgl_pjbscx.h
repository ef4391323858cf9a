/*
 * Declares the write-off history window on the shared record history.
 */
#pragma once
#include "stock/StockRecordHistory.h"

class TForm_kcgl_pjbscx : public StockRecordHistory {
    Q_OBJECT
public:
    explicit TForm_kcgl_pjbscx(QWidget *parent = nullptr);
};
