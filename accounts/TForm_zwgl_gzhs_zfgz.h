#pragma once
// "支付工资": the employees with their wage due, and the payments of a pay
// month: pay all employees at once, pay one with the amount paid, change the
// amount and note of a payment, delete one, export and print the payments.

#include <QDialog>

class ListGrid;
class QComboBox;
class QDateEdit;
class QPushButton;
class QSpinBox;
struct WagePayMonth;

class TForm_zwgl_gzhs_zfgz : public QDialog {
    Q_OBJECT
public:
    explicit TForm_zwgl_gzhs_zfgz(QWidget *parent = nullptr);

    // Year and month now, the method and handler lists, the employee list.
    void FormShow();

    void Btn_allClick(); // 全部支付
    void Btn_oneClick(); // 单个支付
    void Btn_1Click();   // 修改[&E]
    void Btn_2Click();   // 删除[&D]
    void Btn_3Click();   // 导出[&X]
    void Btn_4Click();   // 打印[&P]

    ListGrid *employees() const { return GridEh_ygzl; }
    ListGrid *payments() const { return GridEh_zfgz; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    WagePayMonth payMonth() const;
    void showPaymentsOfMonth();

    QSpinBox *nf, *yf;
    QDateEdit *zfrq;
    QComboBox *zffs, *jbr;
    ListGrid *GridEh_ygzl, *GridEh_zfgz;
    QPushButton *Btn_all, *Btn_one, *Btn_1, *Btn_2, *Btn_3, *Btn_4, *Btn_close;
    bool m_shown = false;
};
