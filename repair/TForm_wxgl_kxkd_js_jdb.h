#pragma once
// The quick settlement (维修结算): the order's amounts split into the
// customer's, insurer's and warranty maker's shares, tax and discount, the
// amount due and received, and the face (大单) amounts. Settling runs in one
// transaction through the quick order screen that opened it, prints, and
// makes that screen start a new order.

#include "repair/QuickOrderOps.h"
#include "repair/SettlementFormParts.h"

#include <QDialog>

class CurrencyEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class TForm_wxgl_kxkd;

class TForm_wxgl_kxkd_js_jdb : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_kxkd_js_jdb(QWidget *parent = nullptr);

    // The opener with the insurer and warranty maker of the order; the
    // amounts come from its totals.
    void setQuickOrder(TForm_wxgl_kxkd *order, const QString &bxgs, const QString &sbcs);
    SettlementAmounts amounts() const { return m_amounts; }
    QuickSettlement values(bool face) const;

    void Btn_cxClick(); // 结算[F1]
    void LB_10Click();  // 打印大单[&P]

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    SettlementInputs inputs() const;
    void compute();
    void applyPaymentRule();
    void faceTrue();
    void settle(bool face);

    TForm_wxgl_kxkd *m_order = nullptr;
    SettlementAmounts m_amounts;
    QString m_paymentFlag;
    bool m_shown = false;
    CurrencyEdit *wx_gsf, *wx_clf, *wx_fjf, *wx_ysje, *wx_se, *wx_hxje, *wx_jsje, *wx_bcsk;
    CurrencyEdit *wx_jsje_dd, *wx_yhje_dd, *wx_jsje_dd_true, *wx_se_dd;
    QComboBox *wx_sl, *fkfs, *fplx, *skr;
    SettlementFormParts::ClaimBoxes m_claims;
    QDateEdit *jsrq;
    QPlainTextEdit *bz;
    QCheckBox *C_jsd_print, *C_dd;
    QGroupBox *GroupBox_dd;
    QPushButton *Btn_cx, *LB_10, *Btn_qx;
};
