/*
 * Fills in by hand the two descriptions that let one set of entry code serve both expenses and
 * other income. Each factory returns a finished value and touches no database. MoneyBookOps puts
 * kind into its bs conditions, so that field decides which rows of ZYGL005 a book can see.
 */
#include "accounts/MoneyBook.h"

MoneyBook MoneyBook::expenses()
{
    MoneyBook b;
    b.kind = QStringLiteral("ZC");
    b.caption = QStringLiteral("费用开支");
    b.nameLabel = QStringLiteral("费用名称");
    b.amountLabel = QStringLiteral("支付金额");
    b.dateLabel = QStringLiteral("支付日期");
    b.listClass = QStringLiteral("TForm_zwgl_fykz");
    b.dialogClass = QStringLiteral("TForm_zwgl_fykz_add");
    b.grid = QStringLiteral("GridEh_fyzc");
    b.rightNew = QStringLiteral("qx246");
    b.rightEdit = QStringLiteral("qx247");
    b.rightDelete = QStringLiteral("qx248");
    b.rightPrint = QStringLiteral("qx249");
    b.rightExport = QStringLiteral("qx250");
    // MoneyBookOps::remove puts the entry's name in place of %1, so the text must keep that
    // placeholder.
    b.logText = QStringLiteral("删除费用开支中费用名称为[%1]记录");
    b.printTitle = QStringLiteral("费用开支清单");
    return b;
}

MoneyBook MoneyBook::otherIncome()
{
    MoneyBook b;
    // Stored rows carry this text in bs; with another value here they would drop out of the book.
    b.kind = QStringLiteral("SR");
    b.caption = QStringLiteral("其它收入");
    b.nameLabel = QStringLiteral("收入名称");
    b.amountLabel = QStringLiteral("收入金额");
    b.dateLabel = QStringLiteral("收入日期");
    b.listClass = QStringLiteral("TForm_zwgl_qtsr");
    b.dialogClass = QStringLiteral("TForm_zwgl_qtsr_add");
    b.grid = QStringLiteral("GridEh_qtsr");
    b.rightNew = QStringLiteral("qx252");
    b.rightEdit = QStringLiteral("qx253");
    b.rightDelete = QStringLiteral("qx254");
    b.rightPrint = QStringLiteral("qx255");
    b.rightExport = QStringLiteral("qx256");
    b.logText = QStringLiteral("删除其它收入中收入名称为[%1]记录");
    b.printTitle = QStringLiteral("其它收入清单");
    return b;
}
