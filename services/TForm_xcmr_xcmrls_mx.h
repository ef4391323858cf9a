/*
 * Runs one search from four text boxes, a date range and a three-way payment choice into a single
 * grid. The delete handler acts on that grid's current row, and grid() lends the grid out while
 * the dialog remains its parent.
 */
#pragma once
// "洗车美容历史[明细查询]": settled consumption lines across cards by card
// number, plate, item, date and payment kind.

#include "services/ServiceDialog.h"

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TForm_search_grid;

class TForm_xcmr_xcmrls_mx : public ServiceDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_xcmrls_mx(QWidget *parent = nullptr);

    void FormShow() override;
    void Btn_cxClick();
    void Btn_qcClick();
    void BtnNoteClick();
    ListGrid *grid() const { return m_lines; }

private:
    bool hasRows() const;

    QLineEdit *kh1, *kh2, *cph, *xmmc;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_mode;
    // Exactly one is meant to be checked; R_all is the initial choice.
    QRadioButton *R_yk, *R_wk, *R_all;
    QPushButton *Btn_cx, *Btn_qc, *BtnNote, *BtnXls, *BtnPrint, *BtnExit;
    ListGrid *m_lines;
    TForm_search_grid *m_pick;
};
