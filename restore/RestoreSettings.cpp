/*
 * Loads the settings file once into a plain value that the window keeps, and describes from it
 * where a restore will go.
 */
#include "restore/RestoreSettings.h"
#include "backup/InstallFile.h"

#include <QDir>
#include <QSettings>

namespace Restore {

Settings Settings::load(const QString &iniPath)
{
    const QSettings ini(iniPath.isEmpty() ? InstallFile::locate(InstallFile::Folder::Leave) : iniPath, QSettings::IniFormat);
    const InstallFile::Database db = InstallFile::database(ini);
    Settings s;
    // Taken from the opened file, not the argument, which may be empty; whereText shows this path.
    s.iniPath = ini.fileName();
    s.postgres = db.postgres;
    s.server.host = db.host;
    s.server.port = db.port;
    s.server.login = db.login;
    s.server.password = db.password;
    s.dataFolder = InstallFile::dataFolder(ini);
    return s;
}
QString Settings::whereText() const
{
    const QString where = postgres ? QStringLiteral("PostgreSQL %1:%2").arg(server.host).arg(server.port)
                                   : QStringLiteral("SQLite %1").arg(QDir::toNativeSeparators(QDir(dataFolder).filePath(QStringLiteral("Data"))));
    // Both values go into one arg call, so a "%2" inside the folder path is not mistaken for a
    // placeholder.
    return QStringLiteral("还原到: %1 (设置文件 %2)").arg(where, QDir::toNativeSeparators(iniPath));
}

} // namespace Restore
