#pragma once
// The issue-date dialog of the completion screen (IssueDateDialog).

#include "repair/IssueDateDialog.h"

class TForm_wxgl_cksj_2 : public IssueDateDialog {
public:
    explicit TForm_wxgl_cksj_2(QWidget *parent = nullptr) : IssueDateDialog(QStringLiteral("TForm_wxgl_cksj_2"), parent) {}
};
