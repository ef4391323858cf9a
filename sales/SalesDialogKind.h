#pragma once
// What the settlement and recall dialogs of the sales family differ in, as
// data per member (sales order, quotation, transfer): one dialog class each,
// named and captioned by the member, instead of a copy per screen.

#include "sales/SalesFamily.h"

#include <QString>

struct SalesDialogKind {
    QString prefix;
    // Settlement
    QString settleDialog;   // object name of the settlement dialog
    QString settleCaption;  // its caption
    QString directButton;   // Btn_1: done at once (state "2")
    QString approvalButton; // Btn_2: awaiting approval (state "3")
    bool takesPayment = true;   // amount received, write-off, repayment date
    bool refusesOverpay = true; // amount received above what is open is refused
    bool writesCost = true;     // the head's cost total jhje
    // Recall
    QString recallDialog;   // object name of the recall dialog
    QString doneChoice;     // caption of the radio button of done documents
    bool restoresRepayment = true; // a recalled head brings its repayment date back
    bool convertsQuotations = false; // the page "报价转入"

    // The member's dialogs; nullptr for a family member without them (returns).
    static const SalesDialogKind *of(const SalesFamily &family);
};
