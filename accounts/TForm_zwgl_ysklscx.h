#pragma once
// "应收款历史查询": the receipts of the sales receivables (XSGL005).

#include "accounts/SettlementHistoryScreen.h"

class TForm_zwgl_ysklscx : public SettlementHistoryScreen {
    Q_OBJECT
public:
    explicit TForm_zwgl_ysklscx(QWidget *parent = nullptr) : SettlementHistoryScreen(SettlementSide::Kind::Sales, parent) {}
};
