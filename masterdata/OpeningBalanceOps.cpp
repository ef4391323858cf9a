/*
 * Stores, changes, deletes and settles opening receivables and payables with one set of functions
 * for both tables. BalanceColumns::of supplies the table and column names of a side, which are
 * placed into the SQL, while the values are bound. add, update and remove read the side's
 * initialised flag inside their transaction and give up when it is set. settle does not read that
 * flag; it depends on the settlement date still being empty.
 */
#include "masterdata/OpeningBalanceOps.h"

#include "masterdata/OpeningFlagsOps.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/ShortCodes.h"
#include "core/data/Transaction.h"

namespace {
// Dates are written and parsed with this one format, so changing it affects rows already stored.
const QString kDay = QStringLiteral("yyyy-MM-dd");

OpeningKind kindOf(BalanceSide side) { return side == BalanceSide::Receivable ? OpeningKind::Receivables : OpeningKind::Payables; }

// Saved means here only that the item passed; nothing has been written yet. The name is tested
// first, so an item lacking both name and amount reports EmptyName. Negative amounts pass, as only
// zero is refused.
OpeningBalanceOps::Result check(BalanceSide, const OpeningBalance &item)
{
    if (item.name.isEmpty())
        return OpeningBalanceOps::Result::EmptyName;
    if (item.amount == Decimal())
        return OpeningBalanceOps::Result::ZeroAmount;
    return OpeningBalanceOps::Result::Saved;
}

// Fills two parallel lists, so the order of names must match the order of values. Both sets of
// initials are derived from the name on each write, which keeps them in step after a rename. The
// settlement columns are left out, so an update cannot touch them.
void columnValues(const BalanceColumns &c, const OpeningBalance &item, QStringList &names, QVariantList &values)
{
    names << c.code << c.name << c.nameJm << c.nameWbjm << c.amount << QStringLiteral("fsrq") << QStringLiteral("ywy")
          << QStringLiteral("bz");
    values << item.code << item.name << PinyinInitials(item.name) << WubiInitials(item.name) << item.amount.toVariant()
           << item.fsrq.toString(kDay) << item.ywy << item.bz;
}
} // namespace

// The initialisers are positional and must follow the member order of BalanceColumns. Both objects
// are static, so the returned reference stays valid after the call.
const BalanceColumns &BalanceColumns::of(BalanceSide side)
{
    static const BalanceColumns receivable{
        QStringLiteral("JCDA005"), QStringLiteral("khbm"), QStringLiteral("khmc"), QStringLiteral("khmc_jm"),
        QStringLiteral("khmc_wbjm"), QStringLiteral("yszk"), QStringLiteral("ssje"), QStringLiteral("jkrq"),
        QStringLiteral("skr"), QStringLiteral("KHGL001")};
    static const BalanceColumns payable{
        QStringLiteral("JCDA006"), QStringLiteral("gysbm"), QStringLiteral("gysmc"), QStringLiteral("gysmc_jm"),
        QStringLiteral("gysmc_wbjm"), QStringLiteral("yfzk"), QStringLiteral("sfje"), QStringLiteral("fkrq"),
        QStringLiteral("fkr"), QStringLiteral("KHGL002")};
    return side == BalanceSide::Receivable ? receivable : payable;
}

QString OpeningBalanceOps::messageFor(BalanceSide side, Result result)
{
    const bool r = side == BalanceSide::Receivable;
    switch (result) {
    case Result::EmptyName:
        return r ? QStringLiteral("[客户名称]不能为空!") : QStringLiteral("[供应商名称]不能为空!");
    case Result::ZeroAmount:
        return r ? QStringLiteral("[应收帐款]不能为零!") : QStringLiteral("[应付帐款]不能为零!");
    case Result::Initialised:
        return r ? QStringLiteral("期初应收款己初始化,不能再录入、修改、删除!")
                 : QStringLiteral("期初应付款己初始化,不能再录入、修改、删除!");
    case Result::Gone:
        return QStringLiteral("该记录已被删除,不能修改!");
    case Result::AlreadySettled:
        return r ? QStringLiteral("该笔期初应收款己结款,不能再次结款!") : QStringLiteral("该笔期初应付款己付款,不能再次付款!");
    case Result::Saved:
        break;
    }
    return {};
}

OpeningBalanceOps::Result OpeningBalanceOps::add(BalanceSide side, OpeningBalance &item)
{
    if (const Result r = check(side, item); r != Result::Saved)
        return r;
    const BalanceColumns &c = BalanceColumns::of(side);
    QStringList names;
    QVariantList values;
    columnValues(c, item, names, values);
    const LoginContextData &login = LoginContext();
    names << QStringLiteral("SOFT_ZFDMC") << QStringLiteral("sys_Code") << QStringLiteral("sys_Name");
    values << login.ShopCode << login.OperatorCode << login.OperatorName;
    Transaction tx;
    if (OpeningFlagsOps::isInitialised(kindOf(side)))
        return Result::Initialised;
    const qint64 id = Sql::insertRow(c.table, names, values);
    tx.commit();
    // The caller's item gets its id only after the commit, so a failed insert leaves it unchanged.
    item.id = id;
    return Result::Saved;
}

OpeningBalanceOps::Result OpeningBalanceOps::update(BalanceSide side, const OpeningBalance &item)
{
    if (const Result r = check(side, item); r != Result::Saved)
        return r;
    const BalanceColumns &c = BalanceColumns::of(side);
    QStringList names;
    QVariantList values;
    // The shop and operator columns are not added here, unlike in add, so the row keeps the stamp
    // of its first entry.
    columnValues(c, item, names, values);
    Transaction tx;
    if (OpeningFlagsOps::isInitialised(kindOf(side)))
        return Result::Initialised;
    if (Sql::updateRow(c.table, names, values, item.id) == 0)
        return Result::Gone;
    tx.commit();
    return Result::Saved;
}

OpeningBalanceOps::Result OpeningBalanceOps::remove(BalanceSide side, qint64 id, QString *name)
{
    const BalanceColumns &c = BalanceColumns::of(side);
    Transaction tx;
    // The flag is tested before the delete, so an initialised side reports Initialised even when
    // the row no longer exists.
    if (OpeningFlagsOps::isInitialised(kindOf(side)))
        return Result::Initialised;
    const QString log = side == BalanceSide::Receivable ? QStringLiteral("删除期初应收款,客户名称为[")
                                                        : QStringLiteral("删除期初应付款,供应商名称为[");
    if (!DeleteAndLog(c.table, id, c.name, log, QStringLiteral("]"), name))
        return Result::Gone;
    tx.commit();
    return Result::Saved;
}

OpeningBalance OpeningBalanceOps::load(BalanceSide side, qint64 id)
{
    const BalanceColumns &c = BalanceColumns::of(side);
    SqlQuery q;
    q.run(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(c.table), {id});
    OpeningBalance item;
    if (!q.next())
        return item;
    item.id = id;
    item.code = q.text(c.code);
    item.name = q.text(c.name);
    item.amount = q.dec(c.amount);
    // Cutting to ten characters drops a time part: "2024-03-05 00:00:00" is parsed as
    // "2024-03-05". Text that does not fit the format gives an invalid QDate.
    item.fsrq = QDate::fromString(q.text(QStringLiteral("fsrq")).left(10), kDay);
    item.ywy = q.text(QStringLiteral("ywy"));
    item.bz = q.text(QStringLiteral("bz"));
    return item;
}

// Tests for an earlier settlement twice. The SELECT catches the usual case; the UPDATE repeats the
// condition, so if another user settles the item between the two statements no row matches and
// AlreadySettled is returned. COALESCE makes a NULL date count as open, like an empty one. The
// date passed in must be valid, because an invalid QDate formats as an empty string and the row
// would still count as open.
OpeningBalanceOps::Result OpeningBalanceOps::settle(BalanceSide side, qint64 id, const Decimal &discount, const QDate &date,
                                                    const QString &person)
{
    const BalanceColumns &c = BalanceColumns::of(side);
    Transaction tx;
    SqlQuery q;
    // The columns are read back by position: 0 is the amount and 1 the settlement date, so their
    // order here matters.
    q.run(QStringLiteral("SELECT %1, %2 FROM %3 WHERE id = ?").arg(c.amount, c.settleDate, c.table), {id});
    if (!q.next())
        return Result::Gone;
    if (!q.text(1).isEmpty())
        return Result::AlreadySettled;
    // Worked out from the stored amount, not from a figure on the screen: an amount of 1000.00
    // with a discount of 50.00 gives 950.00.
    const Decimal received = q.dec(0) - discount;
    // The state this settlement expects: not settled yet.
    if (Sql::exec(QStringLiteral("UPDATE %1 SET yhje = ?, %2 = ?, %3 = ?, %4 = ? WHERE id = ? AND COALESCE(%3, '') = ''")
                      .arg(c.table, c.settled, c.settleDate, c.settledBy),
                  {discount.toVariant(), received.toVariant(), date.toString(kDay), person, id})
        != 1)
        return Result::AlreadySettled;
    tx.commit();
    return Result::Saved;
}
