#pragma once
// "添加美容项目": puts a beauty item on a counted card number with its
// amount (总金额) and uses (总次数, 1 to 10000), or changes such a row.

#include "services/MemberCardOps.h"

#include <QDialog>

class CurrencyEdit;
class QLineEdit;
class QPushButton;

class TForm_xcmr_mrxm_add_add : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_mrxm_add_add(QWidget *parent = nullptr);

    // Add mode: the item (XCMR005 id, code, name, initials, price as the
    // amount) for the card number.
    void setAdd(const QString &kh, const BeautyItem &item);
    // Edit mode: the card item row as listed.
    void setEdit(const CardItem &row);

    void Btn_okClick();

signals:
    void saved();

private:
    QLineEdit *xmbm, *xmmc;
    CurrencyEdit *je, *cs;
    QPushButton *Btn_ok, *Btn_exit;
    CardItem m_row;
};
