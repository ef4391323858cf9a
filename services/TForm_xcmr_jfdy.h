#pragma once
// "积分定义": the points rule in force (the latest XCMR006 row): the
// consumption amount of one step and the points per step.

#include <QDialog>

class CurrencyEdit;
class QPushButton;

class TForm_xcmr_jfdy : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_jfdy(QWidget *parent = nullptr);

    void FormShow();
    void RzBitBtn1Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    CurrencyEdit *je, *jf;
    QPushButton *RzBitBtn1, *RzBitBtn2;
    qint64 m_id = 0; // the rule loaded at show; 0 for none
    bool m_shown = false;
};
