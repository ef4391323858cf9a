#pragma once
// The settlement dialog of the sales family: "销售开单" of the sales order,
// "报价开单" of the quotation, "调拨开单" of the transfer, "销售退货开单" of
// the return (SalesDialogKind says how they differ). It takes discount, freight and the amount
// received (SalesAmounts runs the changes on), settles through
// SalesDocumentOps::settle (done at once, or awaiting approval), prints
// after the commit when asked, and gives the screen a fresh number.

#include "sales/SalesAmounts.h"
#include "sales/SalesDialogKind.h"

#include <QDialog>

class CurrencyEdit;
class QCheckBox;
class QLabel;
class QPushButton;
class SalesEntryScreen;

class SalesSettlementDialog : public QDialog {
    Q_OBJECT
public:
    explicit SalesSettlementDialog(SalesEntryScreen *screen, QWidget *parent = nullptr);
    ~SalesSettlementDialog() override;

    const SalesAmounts &amounts() const { return m_amounts; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edited(CurrencyEdit *box);
    void display(const SalesAmounts &a);
    void settle(bool forApproval);

    SalesEntryScreen *m_screen;
    const SalesDialogKind &m_kind;
    SalesAmounts m_amounts;
    bool m_updating = false;
    bool m_shown = false;

public:
    CurrencyEdit *zjje, *yhl, *yhje, *yfyf, *ysje, *bcsk;
    QCheckBox *C_sfhx, *C_dydj, *C_zzsp;
    QLabel *L_hxje;
    QPushButton *Btn_1, *Btn_2, *Btn_3;
};
