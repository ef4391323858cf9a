/*
 * Picks the path of the settings file and reads the database and folder settings out of a
 * QSettings the caller has opened, putting a default where a key is missing.
 */
#include "backup/InstallFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QString InstallFile::locate(Folder folder)
{
    // A path set here wins even when no file exists there, unlike the one beside the program.
    const QString env = qEnvironmentVariable("TARN_CONFIG");
    if (!env.isEmpty())
        return env;
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TARN.ini"));
    if (QFileInfo::exists(beside))
        return beside;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.config");
    // Reached only when neither earlier place applied, so no folder is made when the path comes
    // from those.
    if (folder == Folder::Create)
        QDir().mkpath(dir + QStringLiteral("/TARN"));
    return dir + QStringLiteral("/TARN/TARN.ini");
}

InstallFile::Database InstallFile::database(const QSettings &ini)
{
    Database d;
    // Only the start is compared, in lower case: "PostgreSQL" gives true, "pgsql" false.
    d.postgres = ini.value(QStringLiteral("Database/engine"), QStringLiteral("sqlite"))
                     .toString()
                     .toLower()
                     .startsWith(QStringLiteral("postgres"));
    d.host = ini.value(QStringLiteral("Database/host"), QStringLiteral("127.0.0.1")).toString();
    d.port = ini.value(QStringLiteral("Database/port"), QStringLiteral("5432")).toString().toInt();
    d.login = ini.value(QStringLiteral("Database/login")).toString();
    d.password = ini.value(QStringLiteral("Database/password")).toString();
    return d;
}

QString InstallFile::dataFolder(const QSettings &ini)
{
    QString d = ini.value(QStringLiteral("Paths/data")).toString();
    if (d.isEmpty()) {
        d = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (d.isEmpty())
            d = QDir::homePath() + QStringLiteral("/.local/share");
        d += QStringLiteral("/TARN");
    }
    // A relative Paths/data is resolved against the process's current directory.
    return QDir(d).absolutePath();
}
