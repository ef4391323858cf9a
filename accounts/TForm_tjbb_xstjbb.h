#pragma once
// "销售统计报表": done sales orders, transfers and returns with their lines.

#include "accounts/TradeStatisticsScreen.h"

class TForm_tjbb_xstjbb : public TradeStatisticsScreen {
    Q_OBJECT
public:
    explicit TForm_tjbb_xstjbb(QWidget *parent = nullptr);
};
