#pragma once
// 维修应收款历史查询: the receipts of the repair receivables (WXGL010).
// Filters, delete (the orders keep what they received), print
// (wxysk_ls.grf) and export. Opened from a receivables list with an order
// number, it lists at once every receipt whose order list holds it.

#include "repair/RepairReceivablesOps.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QComboBox;
class QLineEdit;
class QPushButton;
class TForm_search_grid;

class TForm_wxgl_ysklscx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_ysklscx(QWidget *parent = nullptr);

    // The order number handed over by a receivables list; runs the query.
    void setOrderNumber(const QString &ywdh);
    ReceiptHistoryFilter filter() const;
    void Btn_cxClick(); // 查询[F1]

private:
    bool hasRows() const;
    void removeReceipt();
    void print();

    QString m_orderNumber;
    QLineEdit *ywdh, *cphm, *khmc, *sgdh;
    QComboBox *skr;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_mode;
    ListGrid *GridEh_jkls;
    QPushButton *Btn_cx, *Btn_1, *Btn_2, *Btn_3;
    TForm_search_grid *m_pick;
};
