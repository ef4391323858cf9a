#pragma once
// "报价单": the quotation screen, the quotation member of the sales entry
// family (prefix "BJ"). It never moves stock: its line dialogs check only
// that the quantity is not zero, it refuses no customer, and line deletion
// and void give nothing back (SalesScreenKind, SalesFamily).

#include "sales/SalesEntryScreen.h"

class TForm_xsgl_bjd : public SalesEntryScreen {
    Q_OBJECT
public:
    explicit TForm_xsgl_bjd(QWidget *parent = nullptr) : SalesEntryScreen(SalesFamily::quotation(), parent) {}
};
