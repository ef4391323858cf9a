#pragma once
// The recall of quick orders (修改旧单): finds a parked or settled quick
// order and loads it into the quick order screen that opened it.

#include "repair/QuickOrderOps.h"

#include <QDialog>

class DateCheckEdit;
class ListGrid;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TForm_wxgl_kxkd;

class TForm_wxgl_kxkd_jd : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_kxkd_jd(QWidget *parent = nullptr);
    void setQuickOrder(TForm_wxgl_kxkd *order) { m_order = order; }

    RecallFilter filter() const;
    void Btn_cxClick(); // 查询[F1]
    void takeRow();     // 选中返回, Enter, double click

protected:
    void showEvent(QShowEvent *event) override;

private:
    TForm_wxgl_kxkd *m_order = nullptr;
    bool m_shown = false;
    QString m_listedState; // the state the shown rows were listed in
    QLineEdit *cphm, *ywdh, *khbh, *khmc, *sgdh;
    DateCheckEdit *rq1, *rq2;
    QRadioButton *R_zc, *R_js;
    ListGrid *GridEh_jd;
    QPushButton *Btn_cx, *RzBitBtn1;
};
