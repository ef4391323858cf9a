#pragma once
// "销售财务审核": approves sales orders, sales transfers, quotations and
// sales returns awaiting approval.

#include "accounts/AuditScreen.h"

class TForm_zwgl_xscwsh : public AuditScreen {
    Q_OBJECT
public:
    explicit TForm_zwgl_xscwsh(QWidget *parent = nullptr) : AuditScreen(AuditSide::Sales, parent) {}
};
