#pragma once
// "入库统计报表": done goods receipts, transfers in and purchase returns with
// their lines.

#include "accounts/TradeStatisticsScreen.h"

class TForm_tjbb_rktjbb : public TradeStatisticsScreen {
    Q_OBJECT
public:
    explicit TForm_tjbb_rktjbb(QWidget *parent = nullptr);
};
