#pragma once
// 清除业务数据: a backup first, then the shop's stock by one of four
// options, chosen kinds of data of the shop (nineteen boxes), or every
// business table of the database (ClearingOps). The screen is disabled while
// it works.

#include <QDialog>
#include <QList>

class QCheckBox;
class QPushButton;
class QRadioButton;

class TForm_sjwh_qcywsj : public QDialog {
    Q_OBJECT
public:
    explicit TForm_sjwh_qcywsj(QWidget *parent = nullptr);

    void Btn_backdataClick();
    void Btn_kcsjClick();
    void Btn_sjxxClick();
    void Btn_delallClick();

private:
    QPushButton *Btn_backdata, *Btn_kcsj, *Btn_sjxx, *Btn_delall;
    QList<QRadioButton *> m_stock; // R_1 ... R_4
    QList<QCheckBox *> m_boxes;    // C_1 ... C_19
};
