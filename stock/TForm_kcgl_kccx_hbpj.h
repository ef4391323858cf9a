#pragma once
// "合并相同配件": merges the identical stock rows of the shop.

#include <QDialog>

class QRadioButton;

class TForm_kcgl_kccx_hbpj : public QDialog {
    Q_OBJECT
public:
    explicit TForm_kcgl_kccx_hbpj(QWidget *parent = nullptr);
    bool merge();

private:
    QRadioButton *m_newest, *m_oldest, *m_add, *m_keep;
};
