/*
 * Works out which database a name or a stored account-set value means, and opens the connections
 * on it. The built-in locator from the installation settings is the base: other names are placed
 * beside it, and stored locators are compared with its engine. Locators travel as text and are
 * parsed where their parts matter. openBuiltin() sets up Conn_zt and Conn; switchBusiness() moves
 * Conn alone.
 */
#include "core/data/TData.h"
#include "core/common/Seams.h"
#include "core/data/Settings.h"
#include "core/data/Transaction.h"

#include <QFileInfo>

QString TData::builtinLocator()
{
    return InstallSettings::instance().builtinLocator();
}

void TData::openBuiltin()
{
    const QString text = builtinLocator();
    const auto loc = Locator::parse(text);
    if (!loc)
        throw DbError(QStringLiteral("无效的数据库位置: %1").arg(text));
    if (!Db::databaseExists(*loc))
        Db::createDatabase(*loc);
    Db::open(Db::kConnZt, text);
    {
        // The row check and the insert share one guard, so an exception from either rolls both
        // back. The block ends the guard before Conn opens on the same database.
        Transaction tx(Db::kConnZt);
        const QVariant n = Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM FZ001 WHERE sjk = 'TARNDB'"), {}, Db::kConnZt);
        if (n.toInt() == 0) {
            Sql::exec(QStringLiteral("INSERT INTO FZ001 (ztm, sjk, ljc, sj, bs, sfsy) VALUES (?, 'TARNDB', 'TARNDB', ?, 'Y', 'N')"),
                      {QStringLiteral("系统内置帐套"), Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
                      Db::kConnZt);
        }
        tx.commit();
    }
    Db::open(Db::kConn, text);
}

QString TData::locatorForName(const QString &databaseName)
{
    static const QString builtinName = QStringLiteral("TARNDB");
    const QString builtin = builtinLocator();
    auto loc = Locator::parse(builtin);
    if (!loc)
        throw DbError(QStringLiteral("无效的数据库位置: %1").arg(builtin));
    if (databaseName == builtinName)
        return builtin;
    // "TARNDB<n>" follows the built-in database's own name; any other name is
    // a database of its own name.
    const bool numbered = databaseName.startsWith(builtinName);
    // Used only for a numbered name: "TARNDB12" leaves "12". For other names the cut means
    // nothing, and both branches take the whole name.
    const QString suffix = databaseName.mid(builtinName.size());
    if (loc->isSqlite()) {
        const QFileInfo fi(loc->path);
        const QString ext = fi.suffix().isEmpty() ? QStringLiteral(".db") : QLatin1Char('.') + fi.suffix();
        const QString file = (numbered ? fi.completeBaseName() + suffix : databaseName) + ext;
        loc->path = fi.path() == QStringLiteral(".") ? file : fi.path() + QLatin1Char('/') + file;
    } else {
        loc->database = numbered ? loc->database + suffix.toLower() : databaseName.toLower();
    }
    return loc->toString();
}

QString TData::setLocator(const QString &sjk, const QString &bs, const QString &ljc)
{
    if (sjk == QStringLiteral("TARNDB") || bs == QStringLiteral("Y"))
        return builtinLocator();
    const QString stored = ljc.trimmed();
    const auto old = Locator::parse(stored);
    // A value that does not parse as a locator is taken as a plain database name; an empty one
    // falls back to sjk.
    if (!old)
        return locatorForName(stored.isEmpty() ? sjk : stored);
    const auto builtin = Locator::parse(builtinLocator());
    if (builtin && builtin->engine == old->engine) {
        if (old->isSqlite())
            return stored;
        // Only the database name comes from the row. The rest is the installation's, so the set
        // follows when the server moves.
        Locator here = *builtin;
        here.database = old->database;
        return here.toString();
    }
    // The engines differ, so only the name carries over: "sqlite:Data/TARNDB3.db" gives "TARNDB3",
    // which beside a built-in "tarndb" on PostgreSQL becomes "tarndb3".
    return locatorForName(old->isSqlite() ? QFileInfo(old->path).completeBaseName() : old->database);
}

bool TData::sameDatabase(const QString &a, const QString &b)
{
    const auto la = Locator::parse(a);
    const auto lb = Locator::parse(b);
    if (!la || !lb || la->engine != lb->engine)
        return false;
    if (la->isSqlite())
        return QFileInfo(la->absolutePath()).absoluteFilePath() == QFileInfo(lb->absolutePath()).absoluteFilePath();
    return la->host.compare(lb->host, Qt::CaseInsensitive) == 0 && la->port == lb->port
        && la->database.compare(lb->database, Qt::CaseInsensitive) == 0;
}

bool TData::isCurrentBusiness(const QString &locator)
{
    return sameDatabase(Db::locatorOf(Db::kConn), locator);
}

void TData::switchBusiness(const QString &locator)
{
    // A closed Conn is opened again even when the locator is unchanged.
    if (isCurrentBusiness(locator) && Db::database(Db::kConn).isOpen())
        return;
    Db::open(Db::kConn, locator);
}
