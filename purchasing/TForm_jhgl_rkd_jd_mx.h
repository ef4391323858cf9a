#pragma once
// "订货配件明细": the lines of one purchase order (upper grid) and the
// receipt lines made from it (lower grid). The caller sets DocumentNumber.

#include <QDialog>

class ListGrid;

class TForm_jhgl_rkd_jd_mx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_jhgl_rkd_jd_mx(QWidget *parent = nullptr);
    QString DocumentNumber;
    void load();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ListGrid *GridEh_dhmx, *GridEh_rkmx;
};
