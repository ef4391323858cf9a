#pragma once
// The recall of reception sheets (接车单): lists the temporary sheets of the
// shop and takes one over into the reception screen that opened it.

#include "repair/ReceptionOps.h"

#include <QDialog>

class ListGrid;
class QLineEdit;
class QPushButton;
class TForm_wxgl_jcd;

class TForm_wxgl_jcd_jd : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_jcd_jd(QWidget *parent = nullptr);
    void setReception(TForm_wxgl_jcd *sheet) { m_sheet = sheet; }

    // The filters as typed (not trimmed: a filter of blanks still narrows).
    ReceptionRecallFilter filter() const;
    void Btn_cxClick(); // 查询[F1]
    void takeRow();     // 选中返回, Enter, double click

private:
    TForm_wxgl_jcd *m_sheet = nullptr;
    QLineEdit *cphm, *ywdh, *khbh, *khmc;
    ListGrid *GridEh_jd;
    QPushButton *Btn_cx, *RzBitBtn1;
};
