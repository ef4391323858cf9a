#pragma once
// The part search dialog of the sales screens ("配件查询"): searches the
// shop's stock by several fields at once and puts the rows into the opening
// screen's stock list (a SalesStockTarget, so the quotation and transfer
// screens use the same dialog). It remembers the preferred search field
// (ckbmmcmr) and condition (ckcxtjsz) in the latest parameter row.

#include <QDialog>

class ListGrid;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SalesStockTarget;
class StockNameList;

class TForm_xsgl_xsd_pjcx : public QDialog {
    Q_OBJECT
public:
    TForm_xsgl_xsd_pjcx(SalesStockTarget *target, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search();
    void remember(const char *column, const QString &value);

    SalesStockTarget *m_target;
    bool m_shown = false;
    QLineEdit *pjbm, *pjmc, *ycbm, *hhm;
    QComboBox *cx, *cd, *ck;
    StockNameList *m_names;
    QRadioButton *R_mc, *R_bm, *R_all, *R_pjbm, *R_pjmc;
    QPushButton *Btn_1, *Btn_2;
};
