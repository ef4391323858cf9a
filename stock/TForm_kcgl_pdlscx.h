#pragma once
// "盘点历史查询": the counted stocktaking sheets of the shop (KCGL004 in
// state "2"), newest first, and the lines of the sheet under the cursor.
// Only reads.

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QComboBox;
class QLineEdit;

class TForm_kcgl_pdlscx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_kcgl_pdlscx(QWidget *parent = nullptr);
    void search();

private:
    void showLines();
    QLineEdit *m_ywdh;
    QComboBox *m_pdy, *m_zdy;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_mode;
    ListGrid *m_heads, *m_lines;
    qint64 m_linesOf = -1;
};
