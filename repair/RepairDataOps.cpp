/*
 * Reads and changes the shop's value lists, which share the table WXGL006 and are told apart by
 * lb. Plain entries go straight to single statements, while rates pass through a transaction and a
 * common lock, because their default flag mr concerns the whole list. New rows come from
 * insertEntry, which stamps shop and operator from the login. Changes by id do not check the list
 * or the shop, so callers must pass an id they read from the right list.
 */
#include "repair/RepairDataOps.h"

#include "core/common/LoginContext.h"
#include "core/data/Dialect.h"
#include "core/data/Transaction.h"

namespace {

// Makes default changes of several workstations queue up, so that a rate
// list never ends with two defaults.
constexpr int kRateDefaultLock = 727032;

// Must run inside an open transaction, as the lock belongs to it. A dialect may give no statement,
// and then nothing is run.
void takeRateLock()
{
    const QString lock = Dialect::of(Db::database()).transactionLock(kRateDefaultLock);
    if (!lock.isEmpty())
        SqlQuery().run(lock);
}

qint64 insertEntry(const QString &list, const QString &mc, const QString &bs, const QString &mr, qint64 glid)
{
    const LoginContextData &login = LoginContext();
    // The order follows the placeholders below; glid is appended last so both statements can share
    // these values.
    QVariantList values{list, mc, bs, mr, login.ShopCode, login.OperatorCode, login.OperatorName};
    // Only a model names its class; every other entry leaves glid empty.
    if (glid == 0)
        return Sql::insertReturningId(QStringLiteral("INSERT INTO WXGL006 (lb, mc, bs, mr, SOFT_ZFDMC, sys_Code, sys_Name) "
                                                     "VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING id"),
                                      values);
    values << glid;
    return Sql::insertReturningId(QStringLiteral("INSERT INTO WXGL006 (lb, mc, bs, mr, SOFT_ZFDMC, sys_Code, sys_Name, glid) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
                                  values);
}

// exceptId spares the row about to become the default; addRate passes 0, as its row has no id yet.
void clearDefaults(const QString &list, qint64 exceptId)
{
    Sql::exec(QStringLiteral("UPDATE WXGL006 SET mr = '0' WHERE SOFT_ZFDMC = ? AND lb = ? AND mr = '1' AND id <> ?"),
              {LoginContext().ShopCode, list, exceptId});
}

} // namespace

std::optional<Decimal> RepairDataOps::NumberEntry(const QString &typed)
{
    const QString t = typed.trimmed();
    // Catches "" and "." before parsing: " 0.13 " is trimmed to "0.13" and goes on to
    // Decimal::parse.
    if (QString(t).remove(QLatin1Char('.')).isEmpty())
        return std::nullopt;
    return Decimal::parse(t);
}

// The entry starts with mr "0", so it cannot disturb a default and needs no rate lock.
qint64 RepairDataOps::addEntry(const QString &list, const QString &mc, const QString &bs, qint64 glid)
{
    return insertEntry(list, mc, bs, QStringLiteral("0"), glid);
}

void RepairDataOps::renameEntry(qint64 id, const QString &mc)
{
    Sql::exec(QStringLiteral("UPDATE WXGL006 SET mc = ? WHERE id = ?"), {mc, id});
}

// Overwrites bs as well; renameEntry is the one that leaves it alone.
void RepairDataOps::updateEntry(qint64 id, const QString &mc, const QString &bs)
{
    Sql::exec(QStringLiteral("UPDATE WXGL006 SET mc = ?, bs = ? WHERE id = ?"), {mc, bs, id});
}

void RepairDataOps::deleteEntry(qint64 id)
{
    Sql::exec(QStringLiteral("DELETE FROM WXGL006 WHERE id = ?"), {id});
}

void RepairDataOps::deleteClass(qint64 classId)
{
    // Both deletes commit together, so no model is left pointing at a class that is gone.
    Transaction tx;
    Sql::exec(QStringLiteral("DELETE FROM WXGL006 WHERE SOFT_ZFDMC = ? AND lb = ? AND glid = ?"),
              {LoginContext().ShopCode, kModels, classId});
    Sql::exec(QStringLiteral("DELETE FROM WXGL006 WHERE id = ?"), {classId});
    tx.commit();
}

bool RepairDataOps::hasDefault(const QString &list, qint64 exceptId)
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM WXGL006 WHERE SOFT_ZFDMC = ? AND lb = ? AND mr = '1' AND id <> ?"),
                       {LoginContext().ShopCode, list, exceptId})
               .toInt()
        > 0;
}

qint64 RepairDataOps::addRate(const QString &list, const QString &rate, bool makeDefault)
{
    Transaction tx;
    // The lock comes before clearing: two workstations that both cleared first could each insert a
    // default afterwards.
    takeRateLock();
    if (makeDefault)
        clearDefaults(list, 0);
    const qint64 id = insertEntry(list, rate, QString(), makeDefault ? QStringLiteral("1") : QStringLiteral("0"), 0);
    tx.commit();
    return id;
}

void RepairDataOps::updateRate(qint64 id, const QString &list, const QString &rate, bool makeDefault)
{
    Transaction tx;
    takeRateLock();
    // With ids 4, 7 and 9 and 4 as default, choosing 9 sets 4 to "0" here and 9 to "1" below.
    if (makeDefault)
        clearDefaults(list, id);
    // Without makeDefault the flag is written as "0", so the list may end up with no default.
    Sql::exec(QStringLiteral("UPDATE WXGL006 SET mc = ?, mr = ? WHERE id = ?"),
              {rate, makeDefault ? QStringLiteral("1") : QStringLiteral("0"), id});
    tx.commit();
}

QList<RepairDataOps::ListEntry> RepairDataOps::entries(const QString &list)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT mc, bs, mr FROM WXGL006 WHERE SOFT_ZFDMC = ? AND lb = ? ORDER BY id"),
          {LoginContext().ShopCode, list});
    QList<ListEntry> out;
    while (q.next())
        out << ListEntry{q.text(0), q.text(1), q.text(2)};
    return out;
}
