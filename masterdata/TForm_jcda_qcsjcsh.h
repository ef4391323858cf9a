#pragma once
// The data initialisation "期初数据初始化": confirms that the opening stock,
// receivables and payables are complete and sets the start-of-accounts
// date; from then on the opening screens refuse entries of that kind.

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QPushButton;

class TForm_jcda_qcsjcsh : public QDialog {
    Q_OBJECT
public:
    explicit TForm_jcda_qcsjcsh(QWidget *parent = nullptr);

    // Sets the date to today, or (all three done) shows the stored date and
    // switches everything off; a box whose flag is set is switched off.
    void FormShow();
    void Btn_okClick(); // 确定[&S]

protected:
    void showEvent(QShowEvent *e) override;

private:
    QCheckBox *C_qckc, *C_qcysk, *C_qcyfk;
    QDateEdit *D_ksjzrq;
    QPushButton *Btn_ok, *Btn_close;
};
