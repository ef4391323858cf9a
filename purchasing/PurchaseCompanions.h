#pragma once
// Screens of other modules that the purchase entry screens open: the line
// dialog of the master data, the supplier archive and its dialog, the
// recall dialogs and the part history. Start-up installs each as it is
// built; a button whose companion is not installed stays disabled. Tests
// install doubles.

#include <QString>
#include <functional>

class QWidget;
struct PurchaseFamily;

// The values a picked or newly added supplier brings into a document.
struct SupplierPick {
    QString bm, mc, mc_jm, mc_wbjm, xm, dh;
};

// What the part history is asked for.
struct PartHistoryRequest {
    QString partCode, partName, model, origin, warehouse, supplier;
};

struct PurchaseCompanions {
    // Edits line `lineId` of a document in the line dialog, in the family's
    // mode ("rkxg", ...) with its caption. True when the line was saved.
    std::function<bool(QWidget *opener, const PurchaseFamily &family, qint64 lineId)> editLine;
    // Shows the supplier archive modally.
    std::function<void(QWidget *opener)> supplierArchive;
    // Shows the supplier dialog for a new supplier with the family's kind;
    // true and the saved supplier when one was saved.
    std::function<bool(QWidget *opener, const PurchaseFamily &family, SupplierPick &saved)> addSupplier;
    // Shows the recall dialog of the family for the opener.
    std::function<void(QWidget *opener, const PurchaseFamily &family)> recall;
    // Shows the purchase history of a part.
    std::function<void(QWidget *opener, const PartHistoryRequest &request)> partHistory;

    static PurchaseCompanions &installed();
};
