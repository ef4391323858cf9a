#include "restore/RestoreSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace Restore {

namespace {
QString locateIni()
{
    const QString env = qEnvironmentVariable("TARN_CONFIG");
    if (!env.isEmpty())
        return env;
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TARN.ini"));
    if (QFileInfo::exists(beside))
        return beside;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.config");
    return dir + QStringLiteral("/TARN/TARN.ini");
}
} // namespace

Settings Settings::load(const QString &iniPath)
{
    const QSettings ini(iniPath.isEmpty() ? locateIni() : iniPath, QSettings::IniFormat);
    Settings s;
    s.iniPath = ini.fileName();
    s.postgres = ini.value(QStringLiteral("Database/engine"), QStringLiteral("sqlite")).toString().toLower().startsWith(QStringLiteral("postgres"));
    s.server.host = ini.value(QStringLiteral("Database/host"), QStringLiteral("127.0.0.1")).toString();
    s.server.port = ini.value(QStringLiteral("Database/port"), 5432).toInt();
    s.server.login = ini.value(QStringLiteral("Database/login")).toString();
    s.server.password = ini.value(QStringLiteral("Database/password")).toString();
    s.dataFolder = ini.value(QStringLiteral("Paths/data")).toString();
    if (s.dataFolder.isEmpty()) {
        QString d = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (d.isEmpty())
            d = QDir::homePath() + QStringLiteral("/.local/share");
        s.dataFolder = d + QStringLiteral("/TARN");
    }
    return s;
}

QString Settings::whereText() const
{
    const QString where = postgres ? QStringLiteral("PostgreSQL %1:%2").arg(server.host).arg(server.port)
                                   : QStringLiteral("SQLite %1").arg(QDir::toNativeSeparators(QDir(dataFolder).filePath(QStringLiteral("Data"))));
    return QStringLiteral("还原到: %1 (设置文件 %2)").arg(where, QDir::toNativeSeparators(iniPath));
}

} // namespace Restore
