#pragma once
// "应付款历史查询": the payments of the purchase payables (JHGL003).

#include "accounts/SettlementHistoryScreen.h"

class TForm_zwgl_yfklscx : public SettlementHistoryScreen {
    Q_OBJECT
public:
    explicit TForm_zwgl_yfklscx(QWidget *parent = nullptr) : SettlementHistoryScreen(SettlementSide::Kind::Purchase, parent) {}
};
