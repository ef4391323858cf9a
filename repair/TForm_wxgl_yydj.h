#pragma once
// 预约接车登记: the appointment book. Lists bookings by status (open,
// arrived, all), plate, name and dates; enters, changes, deletes and marks
// bookings arrived; exports the list. Opened read-only (setReadOnly) a
// double click or Enter opens nothing and the writing buttons are off.

#include "repair/AppointmentFilterFields.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TForm_wxgl_yydj : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_yydj(QWidget *parent = nullptr);
    void setReadOnly(bool on);

    AppointmentFilter filter() const;
    void Btn_cxClick(); // 查询[F1]
    // Reopens the list at the same row (the entry dialog after saving).
    void reloadList();

private:
    void addBooking();
    void editBooking();
    void deleteBooking();
    void markArrived();

    bool m_readOnly = false;
    AppointmentFilterFields m_filter;
    QRadioButton *R_w, *R_y, *R_q;
    ListGrid *m_bookings;
    QPushButton *Btn_cx, *RzBitBtn4, *RzBitBtn3, *RzBitBtn1, *RzBitBtn2, *Btn_3;
};
