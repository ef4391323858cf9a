#pragma once
// Changing the logged-in user's own password.

#include <QDialog>

class QLineEdit;

class TForm_sjwh_xgmm : public QDialog {
    Q_OBJECT
public:
    explicit TForm_sjwh_xgmm(QWidget *parent = nullptr);
    bool Btn_okClick();

private:
    QLineEdit *mm_old, *mm_new, *mm_new_qr;
};
