#pragma once
// Screens that the sales screens open and that are built apart from them:
// the settlement, the recall of old documents, the urgent-part dialogs, the
// part histories and the borrowing dialogs. The program installs them at
// start-up; a button or popup item whose companion is not installed stays
// disabled. Tests install doubles.

#include <QString>
#include <functional>

class QWidget;
class SalesEntryScreen;

// The current stock row (or nothing) and the customer a history is asked for.
struct SalesPartRequest {
    QString partCode, partName, model, origin, customer;
};

struct SalesCompanions {
    // The settlement dialog of the shown document.
    std::function<void(SalesEntryScreen *screen)> settle;
    // The recall dialog of old documents.
    std::function<void(SalesEntryScreen *screen)> recall;
    // The urgent-part dialogs: add a line, edit line `lineId`. True when
    // saved; the dialog saved the head with the line.
    std::function<bool(SalesEntryScreen *screen)> urgentAdd;
    std::function<bool(SalesEntryScreen *screen, qint64 lineId)> urgentEdit;
    // The sales and the receipt history of a part.
    std::function<void(QWidget *opener, const SalesPartRequest &request)> salesHistory;
    std::function<void(QWidget *opener, const SalesPartRequest &request)> receiptHistory;
    // Borrow in, lend out, prices at the other shops.
    std::function<void(QWidget *opener)> borrowIn;
    std::function<void(QWidget *opener)> lendOut;
    std::function<void(QWidget *opener)> otherShopPrices;
    // Reprint of a listed document of the histories: the business copy or,
    // with financeCopy, the finance copy with the real line values.
    std::function<void(QWidget *opener, const QString &number, bool financeCopy)> printOld;
    // The lines window of a quotation ("报价配件明细").
    std::function<void(QWidget *opener, const QString &number)> quotationLines;

    static SalesCompanions &installed();
    // Installs every companion (the program does at start-up).
    static void installBuilt();
};
