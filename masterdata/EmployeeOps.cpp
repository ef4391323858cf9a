/*
 * Loads, saves and deletes rows of the employee table JCDA004. Two tables pair column names with
 * EmployeeRow members, and both store and load walk them, so writing and reading cover the same
 * fields. save refuses an empty name, then store takes the lock, checks the name and writes inside
 * one transaction. If the database raises an error there, save repeats the name check to tell a
 * duplicate from a real failure. Expected refusals come back as a SaveResult, which messageFor
 * turns into text; other errors travel as exceptions.
 */
#include "masterdata/EmployeeOps.h"

#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/data/Dialect.h"
#include "core/data/Transaction.h"

namespace {

// Saves exclude one another only while they pass this same number to the transaction lock.
constexpr int kEmployeeLock = 727043;

struct TextColumn {
    const char *name;
    QString EmployeeRow::*member;
};
// Each entry names a column of JCDA004 and the member that holds it. The name goes into the SQL
// and is also used to read the result, so a wrong pairing would affect saving and loading alike.
const TextColumn kTexts[] = {
    {"ygxm", &EmployeeRow::ygxm}, {"ygxm_jm", &EmployeeRow::ygxm_jm}, {"ygbh", &EmployeeRow::ygbh},
    {"bm", &EmployeeRow::bm},     {"yglb", &EmployeeRow::yglb},       {"csrq", &EmployeeRow::csrq},
    {"xb", &EmployeeRow::xb},     {"xl", &EmployeeRow::xl},           {"sfzh", &EmployeeRow::sfzh},
    {"sjhm", &EmployeeRow::sjhm}, {"rzsj", &EmployeeRow::rzsj},       {"lzsj", &EmployeeRow::lzsj},
    {"zw", &EmployeeRow::zw},     {"ygxz", &EmployeeRow::ygxz},       {"gwzt", &EmployeeRow::gwzt},
    {"gzdh", &EmployeeRow::gzdh}, {"jtdh", &EmployeeRow::jtdh},       {"gzzh", &EmployeeRow::gzzh},
    {"dzyx", &EmployeeRow::dzyx}, {"yb", &EmployeeRow::yb},           {"jg", &EmployeeRow::jg},
    {"zz", &EmployeeRow::zz},     {"bz", &EmployeeRow::bz},
};
struct AmountColumn {
    const char *name;
    Decimal EmployeeRow::*member;
};
const AmountColumn kAmounts[] = {{"jbgz", &EmployeeRow::jbgz},
                                 {"jj", &EmployeeRow::jj},
                                 {"jbf", &EmployeeRow::jbf},
                                 {"qtfy", &EmployeeRow::qtfy},
                                 {"kcfy", &EmployeeRow::kcfy}};

bool nameTaken(const EmployeeRow &e)
{
    // The id condition lets an employee keep their own name: when row 7 is edited, row 7 is left
    // out of the search. A new row passes 0.
    return Sql::scalar(QStringLiteral("SELECT id FROM JCDA004 WHERE SOFT_ZFDMC = ? AND ygxm = ? AND id <> ? LIMIT 1"),
                       {LoginContext().ShopCode, e.ygxm, e.id})
        .isValid();
}

EmployeeOps::SaveResult store(EmployeeRow &e)
{
    // names and binds run in parallel, so a column and its value must be appended at the same
    // position.
    QStringList names;
    QVariantList binds;
    for (const TextColumn &c : kTexts) {
        names << QString::fromLatin1(c.name);
        binds << e.*(c.member);
    }
    for (const AmountColumn &c : kAmounts) {
        names << QString::fromLatin1(c.name);
        binds << (e.*(c.member)).toVariant();
    }
    names << QStringLiteral("ywy_bs");
    binds << (e.ywy_bs ? QStringLiteral("1") : QStringLiteral("0"));

    Transaction tx;
    const QString lock = Dialect::of(Db::database()).transactionLock(kEmployeeLock);
    // The lock has to be held before nameTaken runs, otherwise two saves could both find the name
    // free. A dialect that returns an empty statement runs none.
    if (!lock.isEmpty())
        SqlQuery().run(lock);
    if (nameTaken(e))
        return EmployeeOps::SaveResult::Duplicate;
    if (e.id == 0) {
        const LoginContextData &login = LoginContext();
        names << QStringLiteral("SOFT_ZFDMC") << QStringLiteral("sys_Code") << QStringLiteral("sys_Name");
        binds << login.ShopCode << login.OperatorCode << login.OperatorName;
        const qint64 id = Sql::insertRow(QStringLiteral("JCDA004"), names, binds);
        tx.commit();
        // The id is handed over only after the commit. If the insert or commit throws, the row
        // still has id 0 and a second attempt inserts again instead of updating.
        e.id = id;
        return EmployeeOps::SaveResult::Saved;
    }
    if (Sql::updateRow(QStringLiteral("JCDA004"), names, binds, e.id) == 0)
        return EmployeeOps::SaveResult::Gone;
    tx.commit();
    return EmployeeOps::SaveResult::Saved;
}

} // namespace

QString EmployeeOps::messageFor(SaveResult result)
{
    switch (result) {
    case SaveResult::EmptyName:
        return QStringLiteral("[员工姓名]不能为空!");
    case SaveResult::Duplicate:
        return QStringLiteral("[员工姓名]己存在,请重新输入!");
    case SaveResult::Gone:
        return QStringLiteral("该员工资料已被删除,不能修改!");
    case SaveResult::Saved:
        break;
    }
    return {};
}

EmployeeOps::SaveResult EmployeeOps::save(EmployeeRow &e)
{
    if (e.ygxm.isEmpty())
        return SaveResult::EmptyName;
    const qint64 before = e.id;
    try {
        return store(e);
    } catch (const DbError &) {
        // The unique key of (shop, name) refused the row: another workstation
        // stored the name since the check. Anything else is a real failure.
        e.id = before;
        // Leaving store by exception has already destroyed its transaction, so this query runs
        // outside the failed one.
        if (nameTaken(e))
            return SaveResult::Duplicate;
        throw;
    }
}

EmployeeRow EmployeeOps::load(qint64 id)
{
    EmployeeRow e;
    SqlQuery q;
    q.run(QStringLiteral("SELECT * FROM JCDA004 WHERE id = ?"), {id});
    if (!q.next())
        return e;
    // The id is set only once a row was found, which is how callers tell a missing employee from a
    // loaded one.
    e.id = id;
    for (const TextColumn &c : kTexts)
        e.*(c.member) = q.text(QString::fromLatin1(c.name));
    for (const AmountColumn &c : kAmounts)
        e.*(c.member) = q.dec(QString::fromLatin1(c.name));
    e.ywy_bs = q.text(QStringLiteral("ywy_bs")) == QLatin1String("1");
    return e;
}

bool EmployeeOps::remove(qint64 id, QString *name)
{
    return DeleteAndLog(QStringLiteral("JCDA004"), id, QStringLiteral("ygxm"), QStringLiteral("删除员工资料,员工姓名为["),
                        QStringLiteral("]"), name);
}
