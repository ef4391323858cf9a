#pragma once
// "附加费用统计报表": extra fees of settled repair orders.

#include "accounts/RepairLineScreen.h"

class TForm_tjbb_fjfytjbb : public RepairLineScreen {
    Q_OBJECT
public:
    explicit TForm_tjbb_fjfytjbb(QWidget *parent = nullptr);
};
