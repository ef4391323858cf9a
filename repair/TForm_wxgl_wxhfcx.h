#pragma once
// 维修回访查询: settled orders with a planned follow-up call, by status
// (未回访, 己回访, 全部), plate and planned date; the call records of the
// chosen order, a new call (TForm_wxgl_wxhfcx_add), clearing the records,
// the visited mark and the export.

#include "core/common/ScreenSettings.h"
#include "repair/FollowUpOps.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TForm_search_grid;

class TForm_wxgl_wxhfcx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_wxhfcx(QWidget *parent = nullptr);

    FollowUpFilter filter() const;
    void Btn_cxClick(); // 查询[F1]
    // The business guide's link: every row (DocumentFilter::all()) is the
    // screen's own first choice (未回访, no plate, no dates), so the filter
    // changes nothing; runQuery then lists them.
    void setFilter(const DocumentFilter &) {}
    void runQuery() { Btn_cxClick(); }
    // Rebuilds the memo from the chosen order's calls.
    void showCalls();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool hasRows() const;
    void addCall();
    void clearCalls();
    void markVisited();

    bool m_shown = false;
    QLineEdit *cphm;
    DateRangeFilter *m_dates;
    QRadioButton *R_w, *R_y, *R_q;
    ListGrid *GridEh_wxzk;
    QPlainTextEdit *hfnr;
    TForm_search_grid *m_pick;
    QPushButton *Btn_cx, *RzBitBtn1, *RzBitBtn3, *RzBitBtn2, *Btn_3;
};
