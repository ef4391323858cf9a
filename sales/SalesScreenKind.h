#pragma once
// What the entry screens of the sales family (sales order, quotation, sales
// transfer, return) and their line and urgent-part dialogs do differently, as data:
// rights, value-list code, customer-add mode, which checks and keys work,
// the default price, the stock-limit colours, and the texts of the urgent
// dialogs. One screen class reads its row; there are no per-kind copies.

#include "sales/SalesFamily.h"

#include <QColor>
#include <QString>

struct SalesScreenKind {
    // Rights of the buttons 急件, 旧单转入, 修改配件, 删除配件, 导出, 打印, 开单.
    QString rightUrgent, rightRecall, rightEdit, rightDelete, rightExport, rightPrint, rightSettle;
    QString valueListCode;       // "XSD", "BJD", "DBD"
    QString customerAddMode;     // "1" sales order, "3" quotation, "2" transfer, "4" return
    bool customerChecked = true; // stop and credit refusals, debt label
    bool stockChecked = true;    // line dialogs check stock (ckslsz) and cost (ckjgsz)
    bool stockMenu = true;       // borrow, lend, other shops' prices, refresh (Ctrl+R/C/K/F)
    bool quickSearchKey = true;  // Ctrl+Enter runs 速查
    bool chaseDate = true;       // the repayment date can be ticked
    bool voidClosesStock = true; // a void closes the stock list
    bool lineTicks = false;      // the line grid starts with 选择 (check_bs)
    QString priceColumn;         // stock column of the default line price
    QString lastPriceHint;       // hint of the last-price label
    QColor belowLimit, aboveLimit; // stock rows under kcxx / over kcsx (ck_jjxsz "1")
    QString zeroQuantityText;    // the line dialogs' refusal of a zero quantity
    QString recallDoneCaption;   // recall: the radio of done documents
    // The return: its lines are chosen from sold lines listed in the upper
    // list (查询 opens the sold-line search); no part search over stock, no
    // repayment date, no urgent parts, a return reason in the head.
    bool fromSoldLines = false;

    // Urgent-part dialogs.
    QString urgentQuantityCaption, urgentPriceCaption; // "销售数量:" / "报价数量:", ...
    QString urgentAddMode, urgentEditMode;             // part-name picker codes
    QString urgentSupplierKey;                         // pick-list key of the supplier box
    QString urgentZeroText;                            // sold quantity zero
    bool urgentSoldWithinFetched = true;               // sold above fetched refused

    static const SalesScreenKind &of(const SalesFamily &family);
};
