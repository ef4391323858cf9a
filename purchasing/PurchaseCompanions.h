#pragma once
// Screens that the purchase entry screens open and that are built apart
// from them: the line dialog of the master data, the recall dialogs and the
// part history. Each is installed as it is built; a button whose companion
// is not installed stays disabled. Tests install doubles.

#include <QString>
#include <functional>

class QWidget;
struct PurchaseFamily;

// What the part history is asked for.
struct PartHistoryRequest {
    QString partCode, partName, model, origin, warehouse, supplier;
};

struct PurchaseCompanions {
    // Edits line `lineId` of a document in the line dialog, in the family's
    // mode ("rkxg", ...) with its caption. True when the line was saved.
    std::function<bool(QWidget *opener, const PurchaseFamily &family, qint64 lineId)> editLine;
    // Shows the recall dialog of the family for the opener.
    std::function<void(QWidget *opener, const PurchaseFamily &family)> recall;
    // Shows the purchase history of a part.
    std::function<void(QWidget *opener, const PartHistoryRequest &request)> partHistory;

    static PurchaseCompanions &installed();
    // Installs the companions built so far (the program does at start-up).
    static void installBuilt();
};
