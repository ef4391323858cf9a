#pragma once
// "维修项目提成统计": the commission of the labour lines of settled repair orders.

#include "accounts/RepairLineScreen.h"

class TForm_tjbb_wxxmtctj : public RepairLineScreen {
    Q_OBJECT
public:
    explicit TForm_tjbb_wxxmtctj(QWidget *parent = nullptr);
};
