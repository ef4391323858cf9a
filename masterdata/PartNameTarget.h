#pragma once
// A line-entry screen whose part-name box the part-name picker fills. The
// screen opens the picker (TForm_jhgl_rkd_pjcx::openFor) with its code and
// hands itself over; the chosen name comes back through this interface.
//
// The codes: "RK_ADD" goods receipt, "RD_ADD" transfer in, "DH_ADD" purchase
// order (these three also hide their stock-match grid GridEh_cxkc);
// "XS_JJ_ADD", "XS_JJ_EDIT", "BJ_JJ_ADD", "BJ_JJ_EDIT", "DB_JJ_ADD",
// "DB_JJ_EDIT" the urgent-part dialogs of the sales order, quotation and
// sales transfer; "qckcdj_add" opening stock; "WX_JJ_ADD" the urgent-part
// dialog of the parts requisition.

#include <QString>

class QLineEdit;

class PartNameTarget {
public:
    virtual ~PartNameTarget() = default;
    // The screen's part-name edit pjmc; the picker puts the focus back into
    // it after closing where the screen's code asks for that.
    virtual QLineEdit *partNameEdit() = 0;
    // Writes the chosen name into the part-name edit, which runs the edit's
    // own change handling. The default sets the edit's text.
    virtual void receivePartName(const QString &name);
    // Hides the stock-match grid GridEh_cxkc (the three purchase screens).
    virtual void hideStockMatchGrid() {}
};

namespace PartNameTargets {
// Whether the picker writes its choice back for this code.
bool isKnownMode(const QString &openMode);
// Whether the purchase screen of this code hides its stock-match grid.
bool hidesStockMatch(const QString &openMode);
// Whether the opener puts the focus back into its part-name edit after the
// picker closed (all but the urgent-part edit dialogs and opening stock).
bool refocusesAfterPick(const QString &openMode);
}
