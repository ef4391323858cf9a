#pragma once
// The issue-date dialog of the requisition sheet (IssueDateDialog).

#include "repair/IssueDateDialog.h"

class TForm_wxgl_cksj_1 : public IssueDateDialog {
public:
    explicit TForm_wxgl_cksj_1(QWidget *parent = nullptr) : IssueDateDialog(QStringLiteral("TForm_wxgl_cksj_1"), parent) {}
};
