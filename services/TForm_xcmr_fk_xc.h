#pragma once
// "发卡(洗车卡)": issues wash cards, one after another.

#include "services/WashCardDialog.h"

class TForm_xcmr_fk_xc : public WashCardDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_fk_xc(QWidget *parent = nullptr);

    void FormShow() override;
    void Btn_okClick();

private:
};
