#pragma once
// "库存查询": the stock rows by filters, the shortage and overstock views,
// the duplicate search and the merge, cost columns after the cost password,
// print and export. Never writes except through the merge.

#include "stock/StockFilterPanel.h"

#include <QDialog>

class ListGrid;
class QAction;
class QPushButton;
class QToolButton;

class TForm_kcgl_kccx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_kcgl_kccx(QWidget *parent = nullptr);
    void search();
    // "- 配件缺货" (below the lower limit) or "- 配件积压" (above the upper).
    void showLimits(bool shortage);
    void showDuplicates();
    void toggleCost();
    // "- 入库历史" / "- 销售历史" of the current row.
    void showHistory(bool sales);
    bool costShown() const { return m_costShown; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList shownFields() const;
    StockFilterPanel *m_filters;
    ListGrid *m_grid;
    QAction *m_merge, *m_ctrlH;
    QPushButton *m_xls, *m_print;
    bool m_costShown = false;
    bool m_gated = false;
};
