#pragma once
// "入库财务审核": approves goods receipts, transfers in, purchase orders and
// returns to supplier awaiting approval.

#include "accounts/AuditScreen.h"

class TForm_zwgl_rkcwsh : public AuditScreen {
    Q_OBJECT
public:
    explicit TForm_zwgl_rkcwsh(QWidget *parent = nullptr) : AuditScreen(AuditSide::Purchase, parent) {}
};
