#pragma once
// "添加美容项目": one line of a normal consumption: a new line of a picked
// item at its price, or a change of a line's code, name and amount.

#include "services/ConsumptionOps.h"

#include <QDialog>

class CurrencyEdit;
class QLineEdit;
class QPushButton;

class TForm_xcmr_mr_1_add_add : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_mr_1_add_add(QWidget *parent = nullptr);

    // Add mode: the line as the item proposes it (id 0). Edit mode: the
    // line as listed (its id).
    void setLine(const ConsumptionOps::Line &line);

    void Btn_okClick();

signals:
    void saved();

private:
    QLineEdit *xmbm, *xmmc;
    CurrencyEdit *je;
    QPushButton *Btn_ok, *Btn_exit;
    ConsumptionOps::Line m_line;
};
