#pragma once
// "报价配件明细": the lines of one quotation (upper grid) and the sales lines
// made from it (lower grid). The caller sets DocumentNumber.

#include <QDialog>

class ListGrid;

class TForm_xsgl_xsd_jd_mx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xsgl_xsd_jd_mx(QWidget *parent = nullptr);
    QString DocumentNumber;
    void load();

    ListGrid *GridEh_bjmx, *GridEh_xsmx;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
