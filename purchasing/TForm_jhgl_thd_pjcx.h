#pragma once
// "入库退货查询": the query of the received lines a return may choose from.
// It lists the done receipt lines of the return screen's supplier (with
// "查询调拨单" every kind but orders) under the typed filters into the
// screen's source list (ReturnLineOps::receivedLines). The sales return's
// search is the same piece (ReturnLineSearch) with its own data.

#include "toolkit/ReturnLineSearch.h"

class PurchaseEntryScreen;

class TForm_jhgl_thd_pjcx : public ReturnLineSearch {
    Q_OBJECT
public:
    explicit TForm_jhgl_thd_pjcx(PurchaseEntryScreen *screen, QWidget *parent = nullptr);

protected:
    void search(const ReturnLineSearchValues &values) override;

private:
    PurchaseEntryScreen *m_screen;
};
