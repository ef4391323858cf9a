#pragma once
// "销售退货单": the sales return screen, the return member of the sales
// entry family (prefix "TH", rights qx141 to qx147). Its lines are chosen
// from sold lines: 查询 (Ins) opens the sold-line search
// (TForm_xsgl_thd_pjcx), which lists the customer's returnable sold lines in
// the upper list GridEh_kc; Enter or a double click there adds a return line
// (TForm_xsgl_thd_add), 修改配件 changes one (TForm_xsgl_thd_edit).
// Settling ("销售退货开单", SalesSettlementDialog) posts the goods back into
// stock at once or leaves the return for the financial audit; the recall
// ("旧单转入", SalesRecallDialog) brings back parked and pending returns.

#include "sales/SalesEntryScreen.h"

struct ListSource;

class TForm_xsgl_thd : public SalesEntryScreen {
    Q_OBJECT
public:
    explicit TForm_xsgl_thd(QWidget *parent = nullptr);

    // The sold-line search put its result into the upper list.
    void showSoldLines(const ListSource &source);
    // A return-line dialog stored a line and saved the head (leaving
    // `state`): the lines reloaded, the focus back in the sold lines.
    void returnLineSaved(const QString &state);

protected:
    void partSearch() override; // 查询: the sold-line search
    void addLine() override;    // a chosen sold line: TForm_xsgl_thd_add
    void editLine() override;   // 修改配件: TForm_xsgl_thd_edit
};
