#pragma once
// 流失客户查询: the vehicles of the archive with no repair order settled in
// the chosen period (current and archived orders count). Reads and exports.

#include <QDialog>

class ListGrid;
class QDateEdit;
class QPushButton;

class TForm_wxgl_lskhcx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_lskhcx(QWidget *parent = nullptr);
    void Btn_cxClick(); // 查询[F1]

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
    QDateEdit *rq1, *rq2;
    ListGrid *GridEh_cx;
    QPushButton *Btn_cx, *Btn_3;
};
