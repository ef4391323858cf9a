/*
 * Maps party rows to the two archive tables and back, and carries out the saves, deletions,
 * prepayment top-ups and name registrations. Dialog saves go through PR_KHGL001 or PR_KHGL002 into
 * one shared insert-or-update; posted documents go through the _XS and _RK procedures into one
 * shared check-and-insert. Loading and saving use the same column table and the same flag texts,
 * so a change to either affects both directions. Writes end with an explicit commit, and an
 * exception on the way leaves before it.
 */
#include "masterdata/PartyOps.h"

#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/ShortCodes.h"
#include "core/data/Dialect.h"
#include "core/data/Transaction.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace {

// Make the writes of several workstations to one archive queue up, so that
// two postings cannot register the same name twice.
constexpr int kCustomerLock = 727041;
// A separate key from the customers', so registering a supplier does not wait for a customer
// registration.
constexpr int kSupplierLock = 727042;

// Both texts are stored in the database and compared literally when loading. Changing either would
// make existing rows read as unticked.
const QString kStopped = QStringLiteral("己停止");
const QString kCreditOn = QStringLiteral("己启用");

void takeLock(const QString &connection, int key)
{
    // A dialect may answer with an empty text, in which case no statement is run. The caller opens
    // its transaction first, because the lock is requested for that transaction.
    const QString lock = Dialect::of(Db::database(connection)).transactionLock(key);
    if (!lock.isEmpty())
        SqlQuery(connection).run(lock);
}

struct TextColumn {
    const char *name;
    QString PartyRow::*member;
};
// Drives both columnValues and load, so a text column added here is read and written without
// further code; the name must match the database column exactly.
const TextColumn kTextColumns[] = {
    {"bm", &PartyRow::bm}, {"mc", &PartyRow::mc}, {"mc_jm", &PartyRow::mc_jm}, {"lb", &PartyRow::lb},
    {"qy", &PartyRow::qy}, {"xm", &PartyRow::xm}, {"yb", &PartyRow::yb},       {"dz", &PartyRow::dz},
    {"dh", &PartyRow::dh}, {"cz", &PartyRow::cz}, {"yx", &PartyRow::yx},       {"wz", &PartyRow::wz},
    {"yh", &PartyRow::yh}, {"zh", &PartyRow::zh}, {"sh", &PartyRow::sh},       {"bz", &PartyRow::bz},
};

// The columns the dialog writes (prepayment aside), with their values.
std::vector<std::pair<QString, QVariant>> columnValues(PartyKind kind, const PartyRow &p)
{
    std::vector<std::pair<QString, QVariant>> out;
    for (const TextColumn &c : kTextColumns)
        out.emplace_back(QString::fromLatin1(c.name), p.*(c.member));
    // PartyRow has no member for these initials, so they are worked out from the name at each save
    // and cannot go stale after a renaming.
    out.emplace_back(QStringLiteral("mc_wbjm"), WubiInitials(p.mc));
    out.emplace_back(QStringLiteral("tzwl_bs"), p.tzwl ? kStopped : QString());
    out.emplace_back(QStringLiteral("khgys_bs"), p.khgys ? QStringLiteral("1") : QStringLiteral("0"));
    // Credit fields are added for customers only, so supplier statements never mention them.
    if (kind == PartyKind::Customer) {
        out.emplace_back(QStringLiteral("xyed"), p.xyed.toVariant());
        out.emplace_back(QStringLiteral("xyed_bs"), p.xyed_bs ? kCreditOn : QString());
    }
    return out;
}

bool savePartyRow(PartyKind kind, PartyRow &p)
{
    auto values = columnValues(kind, p);
    const QString table = PartyOps::tableOf(kind);
    QStringList names;
    QVariantList binds;
    // Names and values are appended in step; the two lists are matched by position in the
    // statement.
    for (const auto &[name, value] : values) {
        names << name;
        binds << value;
    }
    if (p.id == 0) {
        const LoginContextData &login = LoginContext();
        // The prepayment is bound on insert only. If an update wrote it too, a dialog opened at
        // 100 and saved after a settlement had lowered it to 40 would put 100 back.
        if (kind == PartyKind::Customer) {
            names << QStringLiteral("yck");
            binds << p.yck.toVariant();
        }
        names << QStringLiteral("SOFT_ZFDMC") << QStringLiteral("sys_Code") << QStringLiteral("sys_Name");
        binds << login.ShopCode << login.OperatorCode << login.OperatorName;
        // The new id goes back into the caller's row, so saving that same row again would update
        // it instead of inserting a second one.
        p.id = Sql::insertRow(table, names, binds);
        return true;
    }
    // No affected row means the party was deleted since it was loaded; the caller gets false and
    // nothing is inserted in its place.
    return Sql::updateRow(table, names, binds, p.id) > 0;
}

PartyRegistration registerName(PartyKind kind, const QString &MC, const QString &MC_JM, const QString &MC_WBJM,
                               const QString &SOFT_ZFDMC, const QString &sys_Code, const QString &sys_Name,
                               const QString &connection)
{
    // Trimming is for this test only: a name of blanks is refused, but " A" is looked up and
    // stored with its blank.
    if (MC.trimmed().isEmpty())
        return PartyRegistration::NoName;
    const QString table = PartyOps::tableOf(kind);
    Transaction tx(connection);
    // The lock must come before the lookup. Otherwise two postings could both find the name
    // missing and both insert it.
    takeLock(connection, kind == PartyKind::Customer ? kCustomerLock : kSupplierLock);
    // The shop is part of the match, so the same name may exist once in each shop.
    const QVariant found = Sql::scalar(QStringLiteral("SELECT id FROM %1 WHERE SOFT_ZFDMC = ? AND mc = ? LIMIT 1").arg(table),
                                       {SOFT_ZFDMC, MC}, connection);
    if (found.isValid()) {
        // Ends the guard cleanly: inside a caller's transaction (a
        // settlement) an early return must not mark it for rollback.
        tx.commit();
        return PartyRegistration::AlreadyThere;
    }
    Sql::exec(QStringLiteral("INSERT INTO %1 (mc, mc_jm, mc_wbjm, SOFT_ZFDMC, sys_Code, sys_Name) VALUES (?, ?, ?, ?, ?, ?)")
                  .arg(table),
              {MC, MC_JM, MC_WBJM, SOFT_ZFDMC, sys_Code, sys_Name}, connection);
    tx.commit();
    return PartyRegistration::Inserted;
}

} // namespace

PartyPick PickOf(const PartyRow &row)
{
    // The values follow the member order of PartyPick; the Wubi initials are recomputed because
    // the row does not hold them.
    return PartyPick{row.bm, row.mc, row.mc_jm, WubiInitials(row.mc), row.xm, row.dh};
}

QString PartyOps::tableOf(PartyKind kind)
{
    return kind == PartyKind::Customer ? QStringLiteral("KHGL001") : QStringLiteral("KHGL002");
}

std::optional<PartyRow> PartyOps::findByName(PartyKind kind, const QString &name)
{
    // Ordering by id makes the answer stable when a name occurs twice: of ids 12 and 40, row 12 is
    // returned.
    const QVariant id = Sql::scalar(
        QStringLiteral("SELECT id FROM %1 WHERE SOFT_ZFDMC = ? AND mc = ? ORDER BY id LIMIT 1").arg(tableOf(kind)),
        {LoginContext().ShopCode, name});
    if (!id.isValid())
        return std::nullopt;
    PartyRow p = load(kind, id.toLongLong());
    // The lookup and the load are separate queries, so the row can disappear between them; that
    // counts as not found.
    if (p.id == 0)
        return std::nullopt;
    return p;
}

PartyRow PartyOps::load(PartyKind kind, qint64 id)
{
    PartyRow p;
    SqlQuery q;
    q.run(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(tableOf(kind)), {id});
    // The id is set only after a row was read, so callers can tell a missing party by id 0.
    if (!q.next())
        return p;
    p.id = id;
    for (const TextColumn &c : kTextColumns)
        p.*(c.member) = q.text(QString::fromLatin1(c.name));
    // Only the exact stored text counts as ticked; an empty or different text reads as false.
    p.tzwl = q.text(QStringLiteral("tzwl_bs")) == kStopped;
    p.khgys = q.text(QStringLiteral("khgys_bs")) == QLatin1String("1");
    if (kind == PartyKind::Customer) {
        p.xyed = q.dec(QStringLiteral("xyed"));
        p.xyed_bs = q.text(QStringLiteral("xyed_bs")) == kCreditOn;
        p.yck = q.dec(QStringLiteral("yck"));
    }
    return p;
}

bool PartyOps::remove(PartyKind kind, qint64 id, QString *name)
{
    if (kind == PartyKind::Customer)
        return DeleteAndLog(tableOf(kind), id, QStringLiteral("mc"), QStringLiteral("删除客户档案中客户名称为["),
                            QStringLiteral("]的记录"), name);
    return DeleteAndLog(tableOf(kind), id, QStringLiteral("mc"), QStringLiteral("删除供应商档案中供应商名称为["),
                        QStringLiteral("]的记录"), name);
}

std::optional<Decimal> PartyOps::parseTopUp(const QString &answer)
{
    return Decimal::parse(answer);
}

std::optional<Decimal> PartyOps::addPrepayment(qint64 id, const Decimal &amount)
{
    Transaction tx;
    // The sum is formed inside the statement from the current value, with a missing prepayment
    // counted as 0 and the result rounded to 4 decimals: 100 plus -30 gives 70, none plus 50 gives
    // 50.
    if (Sql::exec(QStringLiteral("UPDATE KHGL001 SET yck = ROUND(COALESCE(yck, 0) + ?, 4) WHERE id = ?"), {amount.toVariant(), id}) == 0)
        return std::nullopt;
    // Read back within the same transaction, so the figure returned is the rounded one the
    // database holds, not one computed from an older value on screen.
    const Decimal now = Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT yck FROM KHGL001 WHERE id = ?"), {id}));
    tx.commit();
    return now;
}

bool PR_KHGL001(PartyRow &customer)
{
    Transaction tx;
    const bool ok = savePartyRow(PartyKind::Customer, customer);
    // Also reached when the row to update was gone; nothing was changed then, and the false result
    // still goes to the caller.
    tx.commit();
    return ok;
}

bool PR_KHGL002(PartyRow &supplier)
{
    Transaction tx;
    const bool ok = savePartyRow(PartyKind::Supplier, supplier);
    tx.commit();
    return ok;
}

PartyRegistration PR_KHGL001_XS(const QString &MC, const QString &MC_JM, const QString &MC_WBJM,
                                const QString &SOFT_ZFDMC, const QString &sys_Code, const QString &sys_Name,
                                const QString &connection)
{
    return registerName(PartyKind::Customer, MC, MC_JM, MC_WBJM, SOFT_ZFDMC, sys_Code, sys_Name, connection);
}

PartyRegistration PR_KHGL002_RK(const QString &MC, const QString &MC_JM, const QString &MC_WBJM,
                                const QString &SOFT_ZFDMC, const QString &sys_Code, const QString &sys_Name,
                                const QString &connection)
{
    return registerName(PartyKind::Supplier, MC, MC_JM, MC_WBJM, SOFT_ZFDMC, sys_Code, sys_Name, connection);
}
