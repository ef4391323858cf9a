#pragma once
// "急件处理": the urgent-parts register (XSGL003) of the shop, with the
// supplier, document, code and name filters, the stocked-in state and the
// fetch dates. "急件入库" opens the stock-in of the current row (refused
// for a row stocked in already), "删除" deletes the row alone, "打印" prints
// the rows of the last search through jj.grf, "导出" exports the grid.

#include "stock/UrgentRegisterOps.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TForm_search_grid;

class TForm_xsgl_jjcl : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xsgl_jjcl(QWidget *parent = nullptr);

    void Btn_cxClick(); // 查询[F1]
    void Btn_0Click();  // 急件入库
    void Btn_1Click();  // 删除
    void Btn_2Click();  // 打印
    void Btn_3Click();  // 导出
    // Reopens the list at the same row (after a stock-in).
    void refreshList();

    UrgentRegisterFilter filter() const;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool hasRows() const;
    bool m_shown = false;

public:
    QLineEdit *gysmc, *ywdh, *pjbm, *pjmc;
    QRadioButton *R_wrk, *R_yrk, *R_all;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_mode;
    QPushButton *Btn_cx, *Btn_0, *Btn_1, *Btn_2, *Btn_3;
    ListGrid *GridEh_jjcl;
    TForm_search_grid *m_pick;
};
