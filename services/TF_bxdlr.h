#pragma once
// "保单录入": entry of new policies, one after another. After a save the
// dialog is ready for the next policy and keeps the staff card, its amount
// and the paid / unpaid choice.

#include "services/PolicyDialog.h"

class TF_bxdlr : public PolicyDialog {
    Q_OBJECT
public:
    // Loads the model list (a failure is shown; the dialog still opens).
    explicit TF_bxdlr(QWidget *parent = nullptr);

    void btnsaveClick() override; // 保存
};
