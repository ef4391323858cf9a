#pragma once
// The customer dialog "客户档案[新增]": a new or an existing customer with
// credit limit and prepayment. Opened by the customer list, and by the
// Ctrl+A buttons of the sales order, the sales transfer, the quotation and
// the sales return, which receive the new customer.

#include "masterdata/PartyDialog.h"

class CurrencyEdit;
class CustomerTarget;
class QToolButton;

class TForm_khgl_khda_add : public PartyDialog {
    Q_OBJECT
public:
    // Who opened the dialog (OpenMode "1", "2", "3", or the list).
    enum class Opener {
        List,          // the customer list: refresh it
        SalesOrder,    // "1": the sales order receives the customer
        SalesTransfer, // "2": the sales transfer receives the customer
        Quotation,     // "3": the quotation receives the customer
        SalesReturn,   // the sales return receives the customer
    };

    explicit TForm_khgl_khda_add(QWidget *parent = nullptr);

    // A sales screen that receives the saved customer; required for every
    // opener but List.
    void setOpener(Opener opener, CustomerTarget *target = nullptr);
    Opener opener() const { return m_opener; }

    // "增加预存款": asks for an amount and adds it to the prepayment; for a
    // stored customer at once in the database.
    void SBu_addClick();

signals:
    // The stored prepayment of the customer changed (top-up).
    void prepaymentChanged(qint64 id);

protected:
    bool readAmounts(PartyRow &row) const override;
    void showAmounts(const PartyRow &row) override;
    bool handOver(const PartyRow &row) override;
    void checkOpener() const override;

private:
    Opener m_opener = Opener::List;
    CustomerTarget *m_target = nullptr;
    CurrencyEdit *m_xyed;
    CurrencyEdit *m_yck;
    QToolButton *m_add;
};
