#pragma once
// "报价历史查询": the history of quotations with their conversion state.

#include "sales/SalesHistoryScreen.h"

class TForm_xsgl_bjlscx : public SalesHistoryScreen {
    Q_OBJECT
public:
    explicit TForm_xsgl_bjlscx(QWidget *parent = nullptr);
};
