#pragma once
// "车型定义": the insurance manager's list of car models.

#include "services/NameIndexScreen.h"

class TForm_cxlr : public NameIndexScreen {
    Q_OBJECT
public:
    explicit TForm_cxlr(QWidget *parent = nullptr);
};
