#pragma once
// The sales order's line dialog in its edit mode.
#include "sales/SalesLineDialog.h"

class TForm_xsgl_xsd_edit : public SalesLineDialog {
    Q_OBJECT
public:
    explicit TForm_xsgl_xsd_edit(const SalesLineRequest &request, QWidget *parent = nullptr)
        : SalesLineDialog(Mode::Edit, request, parent) {}
};
