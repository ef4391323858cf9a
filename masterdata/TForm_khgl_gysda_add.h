#pragma once
// The supplier dialog "供应商档案[新增]": a new or an existing supplier.
// Opened by the supplier list, and by the Ctrl+A buttons of the goods
// receipt, the transfer in and the purchase order, which receive the new
// supplier.
//
//   TForm_khgl_gysda_add dlg(this);
//   dlg.setOpener(TForm_khgl_gysda_add::Opener::GoodsReceipt, this); // this: a SupplierTarget
//   Seams::execModal(&dlg);

#include "masterdata/PartyDialog.h"

class SupplierTarget;

class TForm_khgl_gysda_add : public PartyDialog {
    Q_OBJECT
public:
    // Who opened the dialog (OpenMode "RK", "RD", "DH", or the list).
    enum class Opener {
        List,          // the supplier list: refresh it
        GoodsReceipt,  // "RK": the goods receipt receives the supplier
        TransferIn,    // "RD": the transfer in receives the supplier
        PurchaseOrder, // "DH": the purchase order receives the supplier
    };

    explicit TForm_khgl_gysda_add(QWidget *parent = nullptr);

    // A purchase screen that receives the saved supplier; required for every
    // opener but List.
    void setOpener(Opener opener, SupplierTarget *target = nullptr);
    Opener opener() const { return m_opener; }

protected:
    bool handOver(const PartyRow &row) override;
    void checkOpener() const override;

private:
    Opener m_opener = Opener::List;
    SupplierTarget *m_target = nullptr;
};
