#pragma once
// Opening receivables (JCDA005, what customers owed when the shop started)
// and opening payables (JCDA006, what the shop owed its suppliers): entered
// once, settled once. The two tables are twins with other column names.

#include "core/common/Decimal.h"

#include <QDate>
#include <QString>

enum class BalanceSide { Receivable, Payable };

// The table and column names of one side.
struct BalanceColumns {
    QString table;              // JCDA005 / JCDA006
    QString code, name;         // khbm, khmc / gysbm, gysmc
    QString nameJm, nameWbjm;   // khmc_jm, khmc_wbjm / gysmc_jm, gysmc_wbjm
    QString amount;             // yszk / yfzk
    QString settled;            // ssje / sfje
    QString settleDate;         // jkrq / fkrq
    QString settledBy;          // skr / fkr
    QString partyTable;         // KHGL001 / KHGL002
    static const BalanceColumns &of(BalanceSide side);
};

// One opening item as the entry and edit controls show it.
struct OpeningBalance {
    qint64 id = 0;
    QString code, name, ywy, bz;
    Decimal amount;
    QDate fsrq;
};

namespace OpeningBalanceOps {

enum class Result {
    Saved,
    EmptyName,      // "[客户名称]不能为空!" / "[供应商名称]不能为空!"
    ZeroAmount,     // "[应收帐款]不能为零!" / "[应付帐款]不能为零!"
    Initialised,    // csh_ysk / csh_yfk set meanwhile
    Gone,           // the item was deleted meanwhile
    AlreadySettled, // a settled item is not settled again
};
QString messageFor(BalanceSide side, Result result);

// A new item, checked and inserted with the name's initials, the shop and
// the operator stamp; refused once the side is initialised (read in the
// transaction). Raises DbError.
Result add(BalanceSide side, OpeningBalance &item);
// Changes code, name (and initials), amount, date, salesman and remarks;
// the settlement stays. Refused once the side is initialised.
Result update(BalanceSide side, const OpeningBalance &item);
// Deletes an item with its log, unless the side is initialised.
Result remove(BalanceSide side, qint64 id, QString *name = nullptr);
OpeningBalance load(BalanceSide side, qint64 id);

// Settles an open item once: the discount, the amount received or paid
// (the stored amount less the discount), the date and who took or paid the
// money. An item settled before is refused. Raises DbError.
Result settle(BalanceSide side, qint64 id, const Decimal &discount, const QDate &date, const QString &person);

} // namespace OpeningBalanceOps
