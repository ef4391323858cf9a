#pragma once
// 预约登记: enters or changes one booking; saving registers the vehicle
// and stores the booking (AppointmentOps::save).

#include "repair/AppointmentOps.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class TForm_wxgl_yydj;

class TForm_wxgl_yydj_addedit : public QDialog {
    Q_OBJECT
public:
    // `id` 0 for a new booking.
    TForm_wxgl_yydj_addedit(qint64 id, TForm_wxgl_yydj *book, QWidget *parent = nullptr);
    void save(); // 保存[&S]

private:
    qint64 m_id;
    TForm_wxgl_yydj *m_book;
    QDateEdit *yysj, *djrq;
    QTimeEdit *ysj;
    QLineEdit *khmc, *cphm, *lxdh, *yyr, *bz;
    QPlainTextEdit *wxxm;
    QComboBox *djr;
};
