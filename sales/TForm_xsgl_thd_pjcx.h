#pragma once
// "销售退货查询": the search of the sold lines a sales return may take back.
// It lists the returnable sold lines (SalesReturnOps::soldLines: posted
// lines of settled or approved sales orders, with "查询调拨单" also sales
// transfers) of the customer typed under the other filters into the return
// screen's upper list, and closes. The purchase return's search is the same
// piece (ReturnLineSearch) with its own data. Here the 配件名称 box offers
// the stock's part names as they are typed (StockNameList).

#include "toolkit/ReturnLineSearch.h"

class StockNameList;
class TForm_xsgl_thd;

class TForm_xsgl_thd_pjcx : public ReturnLineSearch {
    Q_OBJECT
public:
    explicit TForm_xsgl_thd_pjcx(TForm_xsgl_thd *screen, QWidget *parent = nullptr);

protected:
    void search(const ReturnLineSearchValues &values) override;

private:
    TForm_xsgl_thd *m_screen;
    StockNameList *m_names; // under 配件名称
};
