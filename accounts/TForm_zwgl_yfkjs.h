#pragma once
// "应付款结算": the done receipts, transfers in and returns to supplier that
// still owe something, paid together per supplier.

#include "accounts/SettlementListScreen.h"

class TForm_zwgl_yfkjs : public SettlementListScreen {
    Q_OBJECT
public:
    explicit TForm_zwgl_yfkjs(QWidget *parent = nullptr);

protected:
    void openPayment(const SettlementSelection &selection) override;
    void openHistory(const QString &number) override;
    void openDetail(const QString &number) override;
};
