#pragma once
// "出库历史": every sales line of one part, current and archived,
// optionally of one customer (CustomerName); the purchase history window
// over the sales lines.

#include "purchasing/PartHistoryWindow.h"
#include "sales/SalesLists.h"

class TForm_xsgl_xsd_lscx : public PartHistoryWindow {
    Q_OBJECT
public:
    explicit TForm_xsgl_xsd_lscx(QWidget *parent = nullptr);
    QString CustomerName;

protected:
    QString party() const override { return CustomerName; }
    ListSource lines(const PartLinesFilter &f) const override { return SalesLists::soldPartLines(f); }
};
