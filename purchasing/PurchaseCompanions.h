#pragma once
// Screens that the purchase entry screens open and that are built apart
// from them: the recall dialogs and the part history. The program installs
// them at start-up; a button whose companion is not installed stays
// disabled. Tests install doubles.

#include <QString>
#include <functional>

class QWidget;
struct PurchaseFamily;

// What the part history is asked for.
struct PartHistoryRequest {
    QString partCode, partName, model, origin, warehouse, supplier;
};

struct PurchaseCompanions {
    // Shows the recall dialog of the family for the opener.
    std::function<void(QWidget *opener, const PurchaseFamily &family)> recall;
    // Shows the purchase history of a part.
    std::function<void(QWidget *opener, const PartHistoryRequest &request)> partHistory;

    static PurchaseCompanions &installed();
    // Installs every companion (the program does at start-up).
    static void installBuilt();
};
