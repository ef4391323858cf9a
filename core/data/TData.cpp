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
        Transaction tx(Db::kConnZt);
        const QVariant n = Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM FZ001 WHERE sjk = 'TARNDB'"), {}, Db::kConnZt);
        if (n.toInt() == 0) {
            Sql::exec(QStringLiteral("INSERT INTO FZ001 (ztm, sjk, ljc, sj, bs, sfsy) VALUES (?, 'TARNDB', ?, ?, 'Y', 'N')"),
                      {QStringLiteral("系统内置帐套"), text, Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
                      Db::kConnZt);
        }
        tx.commit();
    }
    Db::open(Db::kConn, text);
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
    if (isCurrentBusiness(locator) && Db::database(Db::kConn).isOpen())
        return;
    Db::open(Db::kConn, locator);
}
