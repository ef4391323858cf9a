#pragma once
// The entry controls of an opening receivable or payable, shared by the
// entry screen and the edit dialog: code, name, amount, date, salesman
// (the employees marked as salesmen) and remarks.

#include "masterdata/OpeningBalanceOps.h"
#include <memory>

class FormFields;
class QDateEdit;
class QLineEdit;
class QWidget;

class BalanceEntryFields {
public:
    BalanceEntryFields(QWidget *form, BalanceSide side, int pairsPerRow);
    ~BalanceEntryFields();
    BalanceEntryFields(const BalanceEntryFields &) = delete;
    BalanceEntryFields &operator=(const BalanceEntryFields &) = delete;

    FormFields &fields() { return *m_fields; }
    QLineEdit *name() const;
    QWidget *amount() const;
    QDateEdit *date() const { return m_date; }

    // Fills the salesmen list. Raises DbError.
    void fillSalesmen();
    void show(const OpeningBalance &item);
    // The item as the controls show it; false (after telling the user) when
    // the amount is no number.
    bool read(OpeningBalance &item) const;
    // Focuses the control a refusal names.
    void focusFor(OpeningBalanceOps::Result result) const;

private:
    BalanceSide m_side;
    std::unique_ptr<FormFields> m_fields;
    QDateEdit *m_date;
    QString m_code, m_name, m_amount;
};
