#pragma once
// "暂存未出库单据": the temporary documents (saved, not yet settled or sent for approval) of the kind its opener gives.

#include "sales/OpenSalesScreen.h"

class TForm_xsgl_xslscx_zc : public OpenSalesScreen {
    Q_OBJECT
public:
    explicit TForm_xsgl_xslscx_zc(QWidget *parent = nullptr);
};
