#pragma once
// What the receivable and the payable screens and dialogs name differently:
// object names, captions, rights, messages and the template.

#include "masterdata/OpeningBalanceOps.h"

struct OpeningBalanceTexts {
    BalanceSide side;
    QString screen, title;                 // TForm_jcda_qcyskdj, "期初应收款登记"
    QString searchDialog, editDialog, editTitle, settleDialog, settleTitle;
    QString party;                         // "客户" / "供应商"
    QString amountCaption;                 // "应收帐款" / "应付帐款"
    QString settledCaption;                // "实收金额" / "实付金额"
    QString dateCaption;                   // "结款日期" / "付款日期"
    QString personCaption;                 // "收款人" / "付款人"
    QString settleButton;                  // "结款" / "付款"
    QString settleQuestion;                // "您确定要结款吗?" / "您确定要付款吗?"
    QString gridName;                      // GridEh_qcysk / GridEh_yfzk
    QString templateName;                  // qc_ysk.grf / qc_yfk.grf
    // Rights: search, save, edit, delete, export, print, settle.
    QString rightSearch, rightSave, rightEdit, rightDelete, rightXls, rightPrint, rightSettle;
    static const OpeningBalanceTexts &of(BalanceSide side);
};
