#pragma once
// The issue-date dialog of the quick order (IssueDateDialog).

#include "repair/IssueDateDialog.h"

class TForm_wxgl_cksj : public IssueDateDialog {
public:
    explicit TForm_wxgl_cksj(QWidget *parent = nullptr) : IssueDateDialog(QStringLiteral("TForm_wxgl_cksj"), parent) {}
};
