#pragma once
// The settlement dialog of an opening receivable ("期初应收款[结款]") or
// payable ("期初应付款[付款]"): the amount, the discount, the amount received
// or paid (amount less discount), the date and who took or paid the money.

#include "masterdata/OpeningBalanceOps.h"

#include <QDialog>
#include <memory>

class CurrencyEdit;
class FormFields;
class QDateEdit;

class OpeningBalanceSettle : public QDialog {
    Q_OBJECT
public:
    ~OpeningBalanceSettle() override;

    // Loads the item's amount; raises DbError when it is gone.
    void setRecordId(qint64 id);
    qint64 recordId() const { return m_recordId; }
    void FormShow();
    void Btn_saveClick(); // 结款[&S] / 付款[&S]

signals:
    void settled(qint64 id);

protected:
    OpeningBalanceSettle(BalanceSide side, QWidget *parent);
    void showEvent(QShowEvent *e) override;

private:
    void discountChanged();

    BalanceSide m_side;
    std::unique_ptr<FormFields> m_fields;
    CurrencyEdit *m_amount, *m_discount, *m_settled;
    QDateEdit *m_date;
    qint64 m_recordId = 0;
};
