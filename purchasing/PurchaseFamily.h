#pragma once
// The four purchase entry screens (goods receipt, transfer in, purchase
// order, return to supplier) are one screen family. What differs between
// them is data, kept here in one table: the number prefix, captions,
// permission codes, the buttons with their keys, how lines are entered, the
// modes they hand to the dialogs they open and what settling does to stock.

#include <QKeySequence>
#include <QList>
#include <QString>

struct PurchaseFamily {
    enum class StockEffect { Into, OutOf, None };
    // Typed: the lines are typed into the line boxes under the head (with
    // the part popup). FromReceived: the lines are chosen from the supplier's
    // received lines in a source list and filled in the return-line dialogs.
    enum class LineEntry { Typed, FromReceived };
    // What a button of the screen does.
    enum class Action {
        AddLine, ClearLine, Settle, NewDocument, Park, Void, EditLine, DeleteLine, Recall, Export,
        SupplierArchive, ValueLists, PartHistory, ReceiptHistory, QueryReceived, AddSupplier, Print
    };
    struct Button {
        Action action;
        QString name;     // object name
        QString caption;
        QKeySequence key; // empty: no key
        bool shown = true;
        QString hint{};
    };

    QString prefix;          // number prefix, also the document kind
    QString caption;         // window caption
    QString screen;          // window class name
    QString openCode;        // menu permission
    // Button permissions; empty: the button is not gated.
    QString voidCode, editCode, deleteCode, recallCode, exportCode, printCode, settleCode, historyCode;
    QString supplierArchiveCode = QStringLiteral("qx270");
    QString valueListCode = QStringLiteral("qx29");
    QString pickerMode;      // part-name picker mode, e.g. "RK_ADD"
    QString supplierKind;    // supplier dialog opener kind, e.g. "RK"
    QString valueListKind;   // value-list screen opener kind, e.g. "RKD"
    QString lineDialogMode;  // line dialog mode, e.g. "rkxg"
    QString lineDialogCaption;
    QString printTitle;      // report parameter xsdisnot
    QString textTitle;       // title word of the text printout
    QString logName;         // the document's name in the system log, e.g. "入库单据"
    StockEffect stock = StockEffect::None;
    LineEntry lineEntry = LineEntry::Typed;
    QList<Button> buttons;   // in the order of the button row

    // The permission of the action's button ("" when not gated).
    QString codeOf(Action action) const;
    bool fromReceived() const { return lineEntry == LineEntry::FromReceived; }

    static const PurchaseFamily &receipt();     // RK 入库单
    static const PurchaseFamily &transferIn();  // RD 入库调拨单
    static const PurchaseFamily &order();       // DH 订货询价单
    static const PurchaseFamily &returnOut();   // RT 入库退货单
    // The member whose prefix starts `number`, or nullptr.
    static const PurchaseFamily *ofNumber(const QString &number);
};
