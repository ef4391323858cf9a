#pragma once
// "险种定义": the insurance manager's list of kinds of cover.

#include "services/NameIndexScreen.h"

class TForm_xzlr : public NameIndexScreen {
    Q_OBJECT
public:
    explicit TForm_xzlr(QWidget *parent = nullptr);
};
