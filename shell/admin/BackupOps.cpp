/*
 * Backs up an account set's database to one file and manages the files of a backup folder.
 * backupCurrentDatabase chooses the name and path and calls backupDatabase, which resolves the
 * locator through databaseRef and has BackupFormat write the file. Failures travel up as DbError,
 * and backupCurrentDatabase turns them into false and a text. Deleting takes two calls: deleteFile
 * checks nothing itself, so deleteVerdict has to be asked first.
 */
#include "shell/admin/BackupOps.h"
#include "shell/LoginOps.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "core/data/Db.h"
#include "core/data/Settings.h"
#include "core/data/TData.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

QString BackupOps::backupFileName(const QString &database, const QDateTime &when)
{
    // Dots separate hours, minutes and seconds because a Windows file name cannot hold a colon.
    return database + QLatin1Char('_') + when.toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")) + extension();
}

QString BackupOps::extension() { return QStringLiteral(".bak"); }

QString BackupOps::withExtension(const QString &fileName)
{
    // The comparison ignores case, so "a.BAK" stays as it is, while "a.bak.old" becomes
    // "a.bak.old.bak".
    return fileName.endsWith(extension(), Qt::CaseInsensitive) ? fileName : fileName + extension();
}

QString BackupOps::defaultFolder()
{
    return InstallSettings::instance().dataPath(QStringLiteral("BackUp"));
}

QString BackupOps::backupPath(const QString &folder, const QString &fileName)
{
    // QDir joins with one separator, also for a root folder such as "/".
    return QDir(folder).filePath(fileName);
}

QString BackupOps::freshFileName(const QString &folder, const QString &database, const QDateTime &when)
{
    QString base = backupFileName(database, when);
    // The extension comes off so that the number lands before it: a second backup at 14.05.09 ends
    // in "14.05.09_2.bak", and the file still has the ending ".bak".
    base.chop(extension().size());
    QString name = base + extension();
    for (int n = 2; QFileInfo::exists(backupPath(folder, name)); ++n)
        name = base + QLatin1Char('_') + QString::number(n) + extension();
    return name;
}

BackupFormat::DatabaseRef BackupOps::databaseRef(const QString &locator)
{
    const auto loc = Locator::parse(locator);
    if (!loc)
        throw DbError(QStringLiteral("无效的数据库位置: %1").arg(locator));
    // A SQLite database is a plain file, so its absolute path is enough and no server login is
    // read.
    if (loc->isSqlite())
        return BackupFormat::DatabaseRef::sqlite(loc->absolutePath());
    const InstallSettings &s = InstallSettings::instance();
    BackupFormat::ServerLogin server;
    server.host = loc->host;
    server.port = loc->port;
    // A locator that names its own login takes its password from the
    // standard password file, as the program's own connections do.
    if (!loc->login.isEmpty()) {
        server.login = loc->login;
    } else {
        server.login = s.serverLogin();
        server.password = s.serverPassword();
    }
    return BackupFormat::DatabaseRef::postgres(server, loc->database);
}

QString BackupOps::currentLocator()
{
    // Without a connection string in the login context, the locator of the open business
    // connection is used.
    const QString l = LoginContext().CurrentConnectionString;
    return l.isEmpty() ? Db::locatorOf(Db::kConn) : l;
}

QString BackupOps::leftOutText(const QStringList &tables)
{
    return QStringLiteral("以下数据表不属于本程序,未备份: ") + tables.join(QStringLiteral(", "));
}

QStringList BackupOps::backupDatabase(const QString &locator, const QString &databaseName, const QString &path,
                                      const BackupFormat::Progress &progress, const BackupFormat::LeftOutNotice &leftOut)
{
    BackupFormat::Info info;
    try {
        info = BackupFormat::writeBackup(databaseRef(locator), databaseName, path, progress, leftOut);
    } catch (const BackupFormat::BackupError &e) {
        // Changed to DbError because that is the only type backupCurrentDatabase catches.
        throw DbError(e.shortText());
    }
    if (!info.leftOut.isEmpty())
        WriteSystemLog(QStringLiteral("备份数据库[") + databaseName + QStringLiteral("]: ") + leftOutText(info.leftOut),
                       QStringLiteral("备份"));
    return info.leftOut;
}

bool BackupOps::backupCurrentDatabase(QString *pathOut, QString *error, const BackupFormat::Progress &progress,
                                      const BackupFormat::LeftOutNotice &leftOut)
{
    try {
        const QString database = LoginContext().CurrentDatabase;
        // An empty name would give a file called "_" and the time. The throw is caught below and
        // reported through *error.
        if (database.isEmpty())
            throw DbError(QStringLiteral("没有选择帐套"));
        const QString folder = defaultFolder();
        const QString path = backupPath(folder, freshFileName(folder, database, Clock::now()));
        backupDatabase(currentLocator(), database, path, progress, leftOut);
        if (pathOut)
            *pathOut = path;
        return true;
    } catch (const DbError &e) {
        // Both output pointers may be null. *pathOut is written only on success and *error only on
        // failure.
        if (error)
            *error = e.text();
    }
    return false;
}

QStringList BackupOps::listFolder(const QString &folder)
{
    // QDir takes an empty path as the current directory, so without this test the program's
    // working folder would be listed.
    if (folder.isEmpty())
        return {};
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    // A backup or restore under way (or killed) is no backup.
    names.removeIf([](const QString &name) { return BackupFormat::isTemporaryName(name); });
    return names;
}

namespace {
QString normalPath(const QString &path)
{
    // The canonical path resolves links and "..", so two spellings of one file compare equal. It
    // is empty for a file that does not exist, such as a "-wal" file not yet made; then the
    // cleaned absolute path serves.
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
}
} // namespace

BackupOps::DeleteVerdict BackupOps::deleteVerdict(const QString &folder, const QString &fileName)
{
    // Tested before the account sets are read, so a foreign file gets its answer without touching
    // the database.
    if (!fileName.contains(QStringLiteral("TARNDB"), Qt::CaseInsensitive))
        return DeleteVerdict::NotOurs;
    // Whatever its name, the file of an account set's database (or its
    // journal files) is never a backup to throw away.
    QStringList locators{TData::builtinLocator(), Db::locatorOf(Db::kConn), Db::locatorOf(Db::kConnZt)};
    for (const AccountSet &s : LoginOps::listAccountSets()) {
        locators << s.ljc;
        // Also the SQLite file the set had before its installation moved
        // to the server, or to another place.
        locators << QStringLiteral("sqlite:Data/") + s.sjk + QStringLiteral(".db");
    }
    QSet<QString> live;
    for (const QString &l : locators) {
        const auto loc = Locator::parse(l);
        // Server databases have no file in a folder, and a locator that cannot be parsed names
        // none.
        if (!loc || !loc->isSqlite())
            continue;
        const QString file = loc->absolutePath();
        // The side files count as part of the database: "-wal" can hold committed changes not yet
        // in the main file, and "-journal" is needed to roll back after a crash.
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            live.insert(normalPath(file + QString::fromLatin1(suffix)));
    }
    // The name test alone would let "TARNDB1.db" through, as it contains "TARNDB"; this comparison
    // of whole paths stops it.
    if (live.contains(normalPath(backupPath(folder, fileName))))
        return DeleteVerdict::LiveDatabase;
    return DeleteVerdict::Allowed;
}

bool BackupOps::deleteFile(const QString &folder, const QString &fileName)
{
    return QFile::remove(backupPath(folder, fileName));
}
