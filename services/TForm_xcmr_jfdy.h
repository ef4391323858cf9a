#pragma once
// "积分定义": the points rule in force (the latest XCMR006 row): the
// consumption amount of one step and the points per step.

#include "services/ServiceDialog.h"

class CurrencyEdit;
class QPushButton;

class TForm_xcmr_jfdy : public ServiceDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_jfdy(QWidget *parent = nullptr);

    void FormShow() override;
    void RzBitBtn1Click();

private:
    CurrencyEdit *je, *jf;
    QPushButton *RzBitBtn1, *RzBitBtn2;
    qint64 m_id = 0; // the rule loaded at show; 0 for none
};
