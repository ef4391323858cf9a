#pragma once
// "各店配件价格": the own stock row's part in every other shop, with its
// quantity and prices.

#include <QDialog>

class ListGrid;

class TForm_xsgl_xsd_pjjg : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xsgl_xsd_pjjg(QWidget *parent = nullptr);
    qint64 OwnRow = 0;
    void load();
    ListGrid *grid() const { return GridEh_cxkc; }

private:
    ListGrid *GridEh_cxkc;
};
