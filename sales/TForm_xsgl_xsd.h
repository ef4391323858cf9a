#pragma once
// "销售单": the sales order screen, the sales order member of the sales
// entry family (prefix "XS"). The settlement, recall, urgent-part, history
// and borrowing dialogs come through SalesCompanions.

#include "sales/SalesEntryScreen.h"

class TForm_xsgl_xsd : public SalesEntryScreen {
    Q_OBJECT
public:
    explicit TForm_xsgl_xsd(QWidget *parent = nullptr) : SalesEntryScreen(SalesFamily::order(), parent) {}
};
