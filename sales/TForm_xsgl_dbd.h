#pragma once
// "调拨单": the sales transfer screen, the transfer member of the sales
// entry family (prefix "DB"). It sells from stock as the sales order does,
// at the transfer price dbdj; borrowing, lending, other shops' prices,
// refresh and Ctrl+Enter do nothing here (SalesScreenKind).

#include "sales/SalesEntryScreen.h"

class TForm_xsgl_dbd : public SalesEntryScreen {
    Q_OBJECT
public:
    explicit TForm_xsgl_dbd(QWidget *parent = nullptr) : SalesEntryScreen(SalesFamily::transfer(), parent) {}
};
