#pragma once
// The return history "归还历史": the return log GJGL003 by tool name and
// code and by return date, newest first; a row can be deleted or the list
// exported.

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QLineEdit;
class QPushButton;

class TForm_gjgl_gjjy_ghls : public QDialog {
    Q_OBJECT
public:
    explicit TForm_gjgl_gjjy_ghls(QWidget *parent = nullptr);

    // The returns of a tool: its name into the name box, and the query run.
    // Raises DbError.
    void showReturnsOf(const QString &toolName);

    void Btn_cxClick();     // 查询[F1]
    void Btn_qcClick();     // 清除[&C]
    void RzBitBtn1Click();  // 删除
    void RzBitBtn2Click();  // 导出

    ListGrid *grid() const { return GridEh_gjjy; }

private:
    void search();

    QLineEdit *mc, *bh;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_mode;
    QPushButton *Btn_cx, *Btn_qc, *RzBitBtn1, *RzBitBtn2;
    ListGrid *GridEh_gjjy;
};
