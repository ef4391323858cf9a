#pragma once
// "己销售历史查询", "己调拨历史查询", "己退货历史查询": the sales history of the
// kind its opener gives.

#include "sales/SalesHistoryScreen.h"

class TForm_xsgl_xslscx : public SalesHistoryScreen {
    Q_OBJECT
public:
    explicit TForm_xsgl_xslscx(QWidget *parent = nullptr);
};
