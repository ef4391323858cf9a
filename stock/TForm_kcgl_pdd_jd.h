#pragma once
// "旧单转入": the shop's parked stocktaking sheets (state "1"); a double
// click reopens one on the sheet's screen.

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class QLineEdit;
class TForm_kcgl_pdd;

class TForm_kcgl_pdd_jd : public QDialog {
    Q_OBJECT
public:
    explicit TForm_kcgl_pdd_jd(TForm_kcgl_pdd *sheet);
    void search();        // Btn_save
    void chooseCurrent(); // double click

private:
    TForm_kcgl_pdd *m_sheet;
    QLineEdit *m_pdy, *m_ywdh;
    DateRangeFilter *m_dates;
    ListGrid *m_grid;
};
