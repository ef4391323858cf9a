#pragma once
// 维修追款查询: settled repair orders under chase that still owe money.
// Queries by plate and settlement date, moves an order's repayment date,
// stops its chase, exports and prints the list (wxzk.grf).

#include "repair/DebtChaseOps.h"

#include "core/common/ScreenSettings.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class QLineEdit;
class QPushButton;
class TForm_search_grid;

class TForm_wxgl_wxzkcx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_wxzkcx(QWidget *parent = nullptr);

    DebtChaseFilter filter() const;
    void Btn_cxClick();  // 查询[F1]
    void runQuery() { Btn_cxClick(); } // the business guide opens it queried
    // The business guide hands every row, which is what the list shows anyway.
    void setFilter(const DocumentFilter &) {}
    // Reopens the list with its query at the same row.
    void reloadList();

private:
    bool hasRows() const;
    void resetDate();
    void stopChase();
    void print();

    QLineEdit *cphm;
    DateRangeFilter *m_dates;
    ListGrid *GridEh_wxzk;
    QPushButton *Btn_cx, *Btn_1, *Btn_2, *Btn_3, *RzBitBtn1;
    TForm_search_grid *m_pick;
};
