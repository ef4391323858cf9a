#pragma once
// "应收款结算": the done sales orders, transfers and returns that still owe
// something, settled together per customer.

#include "accounts/SettlementListScreen.h"

class TForm_zwgl_yskjs : public SettlementListScreen {
    Q_OBJECT
public:
    explicit TForm_zwgl_yskjs(QWidget *parent = nullptr);

protected:
    void openPayment(const SettlementSelection &selection) override;
    void openHistory(const QString &number) override;
    void openDetail(const QString &number) override;
};
