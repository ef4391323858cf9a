#pragma once
// The filter boxes the appointment book and the import picker share:
// "车牌号码:" cphm, "客户名称:" khmc and the two ticked dates.

#include "repair/AppointmentOps.h"

class DateRangeFilter;
class QGridLayout;
class QLineEdit;
class QWidget;

struct AppointmentFilterFields {
    QLineEdit *cphm = nullptr, *khmc = nullptr;
    DateRangeFilter *dates = nullptr;

    // Places the boxes in rows 0 and 1, columns 0-3, of `g`; `secondCaption`
    // labels the second date.
    void build(QWidget *owner, QGridLayout *g, const QString &secondCaption);
    AppointmentFilter filter(AppointmentStatus status) const;
};
