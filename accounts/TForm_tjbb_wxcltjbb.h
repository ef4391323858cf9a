#pragma once
// "维修材料统计报表": parts issued to settled repair orders, by issue date.

#include "accounts/RepairLineScreen.h"

class TForm_tjbb_wxcltjbb : public RepairLineScreen {
    Q_OBJECT
public:
    explicit TForm_tjbb_wxcltjbb(QWidget *parent = nullptr);
};
