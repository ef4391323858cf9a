#pragma once
// The edit dialog of an opening receivable ("期初应收款[修改]") or payable
// ("期初应付款[修改]"): code, name, amount, date, salesman, remarks; the
// settlement stays as it is.

#include "masterdata/OpeningBalanceOps.h"

#include <QDialog>
#include <memory>

class BalanceEntryFields;

class OpeningBalanceEdit : public QDialog {
    Q_OBJECT
public:
    ~OpeningBalanceEdit() override;

    // Loads the item; raises DbError when it is gone.
    void setRecordId(qint64 id);
    qint64 recordId() const { return m_recordId; }
    void FormShow();
    void Btn_xgClick(); // 修改[&M]

signals:
    void saved(qint64 id);

protected:
    OpeningBalanceEdit(BalanceSide side, QWidget *parent);
    void showEvent(QShowEvent *e) override;

private:
    BalanceSide m_side;
    std::unique_ptr<BalanceEntryFields> m_fields;
    qint64 m_recordId = 0;
};
