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
    // The return's settlement pays back: no discount, "应付金额" and
    // "本次付款", and the write-off is its own amount (hxje = due - paid)
    // instead of a discount; its recall offers no done documents.
    bool takesDiscount = true;
    bool writeOffAsDiscount = true;
    QString dueCaption = QStringLiteral("应收金额:");
    QString receivedCaption = QStringLiteral("本次收款:");
    bool recallsDone = true;
    QString parkedChoice = QStringLiteral("己暂存"); // caption of the radio button of parked documents

    // The member's dialogs; nullptr for a family member without them.
    static const SalesDialogKind *of(const SalesFamily &family);
};
