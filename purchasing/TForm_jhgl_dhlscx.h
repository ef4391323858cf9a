#pragma once
// "己订货历史查询": the done purchase orders with their transfer state into
// receipts (整单未入, 部分转入, 全部己入) and their lines with the quantity
// already received. The purchase history screen for the kind "DH".

#include "purchasing/TForm_jhgl_rklscx.h"

class TForm_jhgl_dhlscx : public TForm_jhgl_rklscx {
    Q_OBJECT
public:
    explicit TForm_jhgl_dhlscx(QWidget *parent = nullptr);
};
