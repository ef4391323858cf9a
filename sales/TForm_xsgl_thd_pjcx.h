#pragma once
// "销售退货查询": the search of the sold lines a sales return may take back.
// It lists the returnable sold lines (SalesReturnOps::soldLines: posted
// lines of settled or approved sales orders, with "查询调拨单" also sales
// transfers) of the customer typed under the other filters into the return
// screen's upper list, and closes. The 配件名称 box offers the stock's part
// names as they are typed.

#include <QDialog>

class DateRangeFilter;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class StockNameList;
class TForm_xsgl_thd;

class TForm_xsgl_thd_pjcx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xsgl_thd_pjcx(TForm_xsgl_thd *screen, QWidget *parent = nullptr);

    void query(); // 查询[F1]

protected:
    void showEvent(QShowEvent *event) override;

private:
    TForm_xsgl_thd *m_screen;
    DateRangeFilter *m_dates;
    StockNameList *m_names; // under 配件名称
    bool m_shown = false;

public:
    QLineEdit *khmc, *ywdh, *pjbm, *pjmc;
    QComboBox *cx, *cd;
    QCheckBox *C_xnkd, *C_dbd;
    QPushButton *Btn_1, *Btn_2;
};
