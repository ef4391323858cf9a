#pragma once
// The entry and list screen of the opening receivables ("期初应收款登记")
// and payables ("期初应付款登记"): an entry form with the party's contact
// data beside it, the shop's open items below; settle, search, edit,
// delete, export and print.

#include "masterdata/OpeningBalanceOps.h"

#include <QDialog>
#include <memory>

class BalanceEntryFields;
class ChosenRow;
class FormFields;
class ListGrid;
class QPushButton;
class TForm_search_grid;
struct OpeningBalanceFilter;

class OpeningBalanceScreen : public QDialog {
    Q_OBJECT
public:
    ~OpeningBalanceScreen() override;

    // Gates the buttons, switches entry, edit and delete off when the side
    // is initialised, fills the salesmen, lists the open items newest first.
    void FormShow();

    void Btn_saveClick();
    void BtnSearchClick();
    void BtnOKClick(); // 结款 / 付款
    void BtnEditClick();
    void BtnDeleteClick();
    void BtnXlsClick();
    void BtnPrintClick();

    // The shop's items that meet `filter` (settled ones too), in id order.
    void showItems(const OpeningBalanceFilter &filter);
    ListGrid *grid() const { return m_grid; }

protected:
    OpeningBalanceScreen(BalanceSide side, QWidget *parent);
    void showEvent(QShowEvent *e) override;

    // The side's dialogs (the subclasses name them).
    virtual QDialog *makeSearch() = 0;
    virtual QDialog *makeEdit() = 0;
    virtual QDialog *makeSettle() = 0;

private:
    void showOpenItems();
    void refresh(bool openItemsWhenEmpty);
    void showPartyData(const QString &name);
    bool hasRows() const;

    BalanceSide m_side;
    std::unique_ptr<BalanceEntryFields> m_entry;
    std::unique_ptr<FormFields> m_party;
    QPushButton *m_save, *m_close;
    QPushButton *m_search, *m_ok, *m_edit, *m_delete, *m_xls, *m_print, *m_exit;
    ListGrid *m_grid;
    ChosenRow *m_chosen;
};
