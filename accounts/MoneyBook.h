#pragma once
// The two books of money that does not come from documents, kept in one
// table (ZYGL005) and told apart by bs: expenses ("ZC") and other income
// ("SR"). Everything that differs between their screens is here.

#include <QString>

struct MoneyBook {
    QString kind;          // bs: "ZC" or "SR"
    QString caption;       // the list's caption
    QString nameLabel;     // 费用名称 / 收入名称
    QString amountLabel;   // 支付金额 / 收入金额
    QString dateLabel;     // 支付日期 / 收入日期
    QString listClass;     // object names of the list and the dialog
    QString dialogClass;
    QString grid;          // GridEh_fyzc / GridEh_qtsr
    QString rightNew, rightEdit, rightDelete, rightPrint, rightExport;
    QString logText;       // deletion log, %1 the name
    QString printTitle;

    QString emptyNameMessage() const { return QStringLiteral("[%1]不能为空!").arg(nameLabel); }
    QString dialogCaption() const { return caption + QStringLiteral("[新增]"); }

    static MoneyBook expenses();
    static MoneyBook otherIncome();
};
