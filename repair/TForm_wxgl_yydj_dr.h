#pragma once
// 导入-预约接车: lists the open appointments and takes one over into the
// repair document that opened it (quick order or reception sheet); the
// booking is marked taken only while it is still open.

#include "repair/AppointmentFilterFields.h"

#include <QDialog>

class AppointmentTarget;
class DateRangeFilter;
class ListGrid;
class QLineEdit;
class QPushButton;

class TForm_wxgl_yydj_dr : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_yydj_dr(AppointmentTarget *target, QWidget *parent = nullptr);

    AppointmentFilter filter() const;
    void Btn_cxClick(); // 查询[F1]
    void takeRow();     // 选中返回, Enter, double click

private:
    AppointmentTarget *m_target;
    AppointmentFilterFields m_filter;
    ListGrid *DBGridEh1;
    QPushButton *Btn_cx, *RzBitBtn1;
};
