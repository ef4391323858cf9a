#pragma once
// "订货开单": the settlement of a purchase order. It takes the arrival
// place, transport and packing modes and the expected date, then closes the
// order directly ("配件订货[F1]", state "2") or for approval ("审核订货[F1]",
// state "3", the supplier registered) through
// PurchaseDocumentOps::settleOrder; no stock moves. It prints when asked and
// starts the next order on the screen.

#include "core/common/Decimal.h"

#include <QDialog>

class CurrencyEdit;
class PurchaseEntryScreen;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class TForm_jhgl_dhd_js : public QDialog {
    Q_OBJECT
public:
    explicit TForm_jhgl_dhd_js(PurchaseEntryScreen *screen, QWidget *parent = nullptr);
    ~TForm_jhgl_dhd_js() override;

    void setTotal(const Decimal &total);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void settle(bool forApproval);

    PurchaseEntryScreen *m_screen;
    CurrencyEdit *zjje, *yhje;
    QComboBox *ysfs, *bzfs;
    QDateEdit *yjdhrq;
    QLineEdit *dhdd;
    QCheckBox *C_dydj, *C_zzsp;
    QPushButton *Btn_1, *Btn_2, *Btn_3;
    bool m_shown = false;
};
