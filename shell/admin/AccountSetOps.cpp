#include "shell/admin/AccountSetOps.h"
#include "core/common/Seams.h"
#include "core/data/Db.h"
#include "core/data/Dialect.h"
#include "core/data/Migrations.h"
#include "core/data/TData.h"
#include "core/data/Transaction.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QUuid>

namespace {

const QString kBuiltinName = QStringLiteral("TARNDB");

QString scratchName()
{
    return QStringLiteral("accountset_") + QUuid::createUuid().toString(QUuid::Id128);
}

// The columns of a user row copied into a new set.
const QString kUserColumns = QStringLiteral("qymc, zfdbs, yhdm, yhmc, yhmm, bz, cxfw, cldj, ckls, zhty, nzgly, yhqx, SOFT_ZFDMC, sys_Code, sys_Name");
constexpr int kUserColumnCount = 15;

// Brings a new set's database to the program's schema and gives it the
// built-in administrators of the built-in set, so the set can be logged into.
void prepareNewDatabase(const Locator &loc)
{
    QList<QVariantList> admins;
    {
        SqlQuery q(Db::kConnZt);
        q.run(QStringLiteral("SELECT ") + kUserColumns + QStringLiteral(" FROM SJWH004 WHERE nzgly = 'Y' ORDER BY id"));
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < kUserColumnCount; ++i)
                row << q.value(i);
            admins << row;
        }
    }
    const QString name = scratchName();
    try {
        QSqlDatabase db = Db::openRaw(name, loc);
        Migrations::apply(db);
        SqlQuery(db).run(Dialect::of(db).beginWrite());
        try {
            QStringList marks;
            for (int i = 0; i < kUserColumnCount; ++i)
                marks << QStringLiteral("?");
            for (const QVariantList &row : admins)
                SqlQuery(db).run(QStringLiteral("INSERT INTO SJWH004 (") + kUserColumns + QStringLiteral(") VALUES (")
                                     + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                                 row);
            SqlQuery(db).run(QStringLiteral("COMMIT"));
        } catch (...) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            throw;
        }
        db.close();
    } catch (...) {
        QSqlDatabase::removeDatabase(name);
        throw;
    }
    QSqlDatabase::removeDatabase(name);
}

// A SQLite database may only be deleted when no connection has it open: the
// program keeps its databases in WAL mode, and leaving WAL mode needs every
// other connection gone.
void requireSqliteUnused(const Locator &loc)
{
    const QString name = scratchName();
    QString busy;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(loc.absolutePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        if (!db.open()) {
            busy = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) || !q.next()
                || q.value(0).toString().compare(QStringLiteral("delete"), Qt::CaseInsensitive) != 0) {
                busy = q.lastError().databaseText();
            } else {
                q.finish();
                if (!q.exec(QStringLiteral("BEGIN EXCLUSIVE")))
                    busy = q.lastError().databaseText();
                else
                    q.exec(QStringLiteral("ROLLBACK"));
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!busy.isNull())
        throw DbError(QStringLiteral("帐套数据库正在被使用: %1").arg(busy));
}

} // namespace

QString AccountSetOps::databaseNameFor(int rowCount)
{
    return rowCount <= 1 ? kBuiltinName + QLatin1Char('1') : kBuiltinName + QString::number(rowCount);
}

QString AccountSetOps::locatorFor(const QString &databaseName)
{
    return TData::locatorForName(databaseName);
}

QString AccountSetOps::freeDatabaseName(int rowCount)
{
    // The rule's name, or the next number after it whose name neither a row
    // nor a database has: what an interrupted creation left behind (a
    // database without a row) is never touched and never in the way.
    QSet<QString> rows;
    {
        SqlQuery q(Db::kConnZt);
        q.run(QStringLiteral("SELECT sjk, ljc FROM FZ001"));
        while (q.next()) {
            rows << q.text(0).toUpper();
            rows << q.text(1).toUpper();
        }
    }
    int n = std::max(1, rowCount);
    for (int tries = 0; tries < 1000; ++tries, ++n) {
        const QString name = kBuiltinName + QString::number(n);
        if (rows.contains(name.toUpper()))
            continue;
        const auto loc = Locator::parse(locatorFor(name));
        if (loc && !Db::databaseExists(*loc))
            return name;
    }
    throw DbError(QStringLiteral("找不到可用的帐套数据库名称"));
}

int AccountSetOps::rowCount()
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM FZ001"), {}, Db::kConnZt).toInt();
}

AccountSetOps::CreateResult AccountSetOps::create(const QString &typedName)
{
    CreateResult result;
    const int n = rowCount();
    if (n >= kMaxRows) {
        result.tooMany = true;
        return result;
    }
    const QString sjk = freeDatabaseName(n);
    const QString ljc = locatorFor(sjk);
    const Locator loc = *Locator::parse(ljc);

    // A database of that name that is already there is never touched:
    // creating it fails, and only what this call made is removed again.
    Db::createDatabase(loc);
    try {
        prepareNewDatabase(loc);
        const QString sj = Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        Transaction tx(Db::kConnZt);
        // The row keeps the database name only (see TData::setLocator).
        const qint64 id = Sql::insertReturningId(QStringLiteral("INSERT INTO FZ001 (ztm, sjk, ljc, sj) VALUES (?, ?, ?, ?) RETURNING id"),
                                                 {typedName, sjk, sjk, sj}, Db::kConnZt);
        tx.commit();
        result.set = {id, typedName, sjk, ljc, sj, QStringLiteral("N"), QStringLiteral("N")};
    } catch (...) {
        QString reason = QStringLiteral("帐套创建失败");
        try {
            throw;
        } catch (const DbError &e) {
            reason = e.text();
        } catch (const std::exception &e) {
            reason = QString::fromLocal8Bit(e.what());
        } catch (...) {
            // Whatever it was, what this call made goes.
        }
        try {
            Db::dropDatabase(loc);
        } catch (const DbError &dropError) {
            throw DbError(reason + QStringLiteral("\n") + QStringLiteral("新建的数据库未能删除: ") + dropError.text());
        }
        throw;
    }
    return result;
}

bool AccountSetOps::rename(qint64 id, const QString &typedName)
{
    return Sql::exec(QStringLiteral("UPDATE FZ001 SET ztm = ? WHERE id = ?"), {typedName, id}, Db::kConnZt) > 0;
}

bool AccountSetOps::isBuiltIn(const AccountSet &set)
{
    return set.sjk == kBuiltinName || set.bs == QStringLiteral("Y");
}

void AccountSetOps::drop(const AccountSet &set)
{
    if (isBuiltIn(set))
        throw DbError(QStringLiteral("此帐套为系统内置帐套,不能删除!"));
    const auto loc = Locator::parse(set.ljc);
    if (!loc)
        throw DbError(QStringLiteral("无效的数据库位置: %1").arg(set.ljc));
    // Never the database the program itself is on, whatever the row says.
    if (TData::sameDatabase(set.ljc, TData::builtinLocator()) || TData::sameDatabase(set.ljc, Db::locatorOf(Db::kConnZt))
        || TData::isCurrentBusiness(set.ljc))
        throw DbError(QStringLiteral("此帐套的数据库正在使用,不能删除"));

    // The row goes in the same transaction that sees the database dropped:
    // when the drop fails, the row stays.
    Transaction tx(Db::kConnZt);
    Sql::exec(QStringLiteral("DELETE FROM FZ001 WHERE id = ?"), {set.id}, Db::kConnZt);
    if (Db::databaseExists(*loc)) {
        if (loc->isSqlite())
            requireSqliteUnused(*loc);
        Db::dropDatabase(*loc);
    }
    tx.commit();
}
