#pragma once
// "入库退货单": the purchase return screen, the return member of the
// purchase entry family (prefix "RT", rights qx94 to qx100). Its lines are
// chosen from the supplier's received lines: 查询 fills the source list
// (TForm_jhgl_thd_pjcx), Enter or a double click there adds a return line
// (TForm_jhgl_thd_add), 修改配件 changes one (TForm_jhgl_thd_edit), and
// settling opens TForm_jhgl_thd_js, which posts the return out of stock
// through PurchaseDocumentOps::settle.

#include "purchasing/PurchaseEntryScreen.h"

class TForm_jhgl_thd : public PurchaseEntryScreen {
    Q_OBJECT
public:
    explicit TForm_jhgl_thd(QWidget *parent = nullptr);

    // th_stock_new and th_temptable_del under the names the return's
    // dialogs know them by.
    void th_stock_new() { startNewDocument(); }
    void th_temptable_del() { releaseLock(); }

protected:
    void openSettlement() override;
    void openReceivedQuery() override;
    void openReturnLine() override;
    void openLineEditor() override;
};
