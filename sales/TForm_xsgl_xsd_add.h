#pragma once
// The sales order's line dialog in its add mode.
#include "sales/SalesLineDialog.h"

class TForm_xsgl_xsd_add : public SalesLineDialog {
    Q_OBJECT
public:
    explicit TForm_xsgl_xsd_add(const SalesLineRequest &request, QWidget *parent = nullptr)
        : SalesLineDialog(Mode::Add, request, parent) {}
};
