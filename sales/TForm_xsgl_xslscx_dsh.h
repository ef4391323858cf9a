#pragma once
// "未审核出库单据": the documents awaiting the financial approval of the kind its opener gives.

#include "sales/OpenSalesScreen.h"

class TForm_xsgl_xslscx_dsh : public OpenSalesScreen {
    Q_OBJECT
public:
    explicit TForm_xsgl_xslscx_dsh(QWidget *parent = nullptr);
};
