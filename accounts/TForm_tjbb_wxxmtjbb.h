#pragma once
// "维修项目统计报表": labour lines of settled repair orders.

#include "accounts/RepairLineScreen.h"

class TForm_tjbb_wxxmtjbb : public RepairLineScreen {
    Q_OBJECT
public:
    explicit TForm_tjbb_wxxmtjbb(QWidget *parent = nullptr);
};
