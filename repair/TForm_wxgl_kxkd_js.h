#pragma once
// The staged settlement "结算": labour, parts and fees each with a discount
// in tenths and (labour, parts) a surcharge rate, an overall discount and a
// tax rate, the customer's payment and the insurer's and warranty maker's
// shares. Settling moves the completion screen's order from "4" to "5" and
// posts its parts not yet issued, in one transaction; a discount that does
// not read as a number blocks it. Opened by the completion screen, which
// hands it the order's sums and what settling and printing do.

#include "repair/RepairOrder.h"
#include "repair/SettlementFormParts.h"
#include "repair/StagedOrderOps.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QVariant>
#include <functional>
#include <utility>

class CurrencyEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// What the settlement dialog does with the order its opener shows.
struct StagedSettlementActions {
    // Settles; false when refused or failed (the user was told).
    std::function<bool(const StagedSettlement &s)> settle;
    // Prints the settlement form (`face` the 大单 form) with the figures of
    // `s` (its settlement columns and sums) in place of the stored ones.
    std::function<void(bool face, const StagedSettlement &s)> print;
    // After settling: the opener leaves the settled order.
    std::function<void()> settled;
};

class TForm_wxgl_kxkd_js : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_kxkd_js(QWidget *parent = nullptr);

    // The opener's actions (flag "JSD") with the order's sums and its
    // insurer and warranty maker; the amounts are set from the sums.
    void setOrder(StagedSettlementActions actions, const RepairOrder::OrderTotals &t, const QString &bxgs,
                  const QString &sbcs);
    const StagedAmounts &amounts() const { return m_amounts; }
    // What settling would write, from the boxes: the terms with the sums the
    // dialog computed from, and the figures it shows.
    StagedSettlement values() const;

    void Btn_1Click();     // 出厂结算[F1]
    void RzBitBtn1Click(); // 打印结算单

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    StagedInputs inputs() const;
    void compute();
    void applyPaymentRule();
    QWidget *boxOf(SettlementField field) const;

    StagedSettlementActions m_actions;
    RepairOrder::OrderTotals m_totals;
    StagedAmounts m_amounts;
    QString m_paymentFlag;
    bool m_shown = false;
    QHash<QString, CurrencyEdit *> m_amount;
    QLineEdit *wxxm_zk, *wxll_zk, *fjfy_zk, *wx_zk, *zph;
    QComboBox *wxxm_sl, *wxll_sl, *wx_sl, *fkfs, *fplx, *skr;
    SettlementFormParts::ClaimBoxes m_claims;
    QDateEdit *jsrq;
    QPlainTextEdit *bz;
    QCheckBox *C_jsd_print, *C_jsd_print_dd;
};
