#include "core/data/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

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
    QDir().mkpath(dir + QStringLiteral("/TARN"));
    return dir + QStringLiteral("/TARN/TARN.ini");
}
InstallSettings *g_instance = nullptr;
} // namespace

InstallSettings::InstallSettings() : m_s(std::make_unique<QSettings>(locateIni(), QSettings::IniFormat)) {}

InstallSettings &InstallSettings::instance()
{
    if (!g_instance)
        g_instance = new InstallSettings();
    return *g_instance;
}

void InstallSettings::useFile(const QString &iniPath)
{
    instance().m_s = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
}

QString InstallSettings::filePath() const { return m_s->fileName(); }

QString InstallSettings::value(const QString &key, const QString &def) const
{
    return m_s->value(key, def).toString();
}

void InstallSettings::setValue(const QString &key, const QString &value) { m_s->setValue(key, value); }
void InstallSettings::sync()
{
    m_s->sync();
    OwnerOnly(m_s->fileName());
}

void OwnerOnly(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return;
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (fi.isDir())
        p |= QFileDevice::ExeOwner;
    QFile::setPermissions(path, p);
}

QString InstallSettings::engine() const
{
    const QString e = value(QStringLiteral("Database/engine"), QStringLiteral("sqlite")).toLower();
    return e.startsWith(QStringLiteral("postgres")) ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

QString InstallSettings::serverHost() const { return value(QStringLiteral("Database/host"), QStringLiteral("127.0.0.1")); }
int InstallSettings::serverPort() const { return value(QStringLiteral("Database/port"), QStringLiteral("5432")).toInt(); }
QString InstallSettings::serverLogin() const { return value(QStringLiteral("Database/login")); }
QString InstallSettings::serverPassword() const { return value(QStringLiteral("Database/password")); }

QString InstallSettings::builtinLocator() const
{
    const QString explicitLocator = value(QStringLiteral("Database/builtin"));
    if (!explicitLocator.isEmpty())
        return explicitLocator;
    if (engine() == QStringLiteral("postgresql"))
        return QStringLiteral("postgresql://%1:%2/tarndb").arg(serverHost()).arg(serverPort());
    return QStringLiteral("sqlite:Data/TARNDB.db");
}

QString InstallSettings::dataFolder() const
{
    QString d = value(QStringLiteral("Paths/data"));
    if (d.isEmpty()) {
        d = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (d.isEmpty())
            d = QDir::homePath() + QStringLiteral("/.local/share");
        d += QStringLiteral("/TARN");
    }
    if (!QFileInfo::exists(d)) {
        // The folder holds the shop's databases and backups: its owner only.
        QDir().mkpath(d);
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return QDir(d).absolutePath();
}

QString InstallSettings::dataPath(const QString &sub) const
{
    const QString p = QDir(dataFolder()).filePath(sub);
    QDir().mkpath(p);
    return p;
}

QString InstallSettings::fallbackAdminPasswordHash() const { return value(QStringLiteral("Admin/fallback_password_hash")); }
QString InstallSettings::initialAdminPassword() const { return value(QStringLiteral("Admin/initial_password")); }

void InstallSettings::forgetInitialAdminPassword()
{
    if (!m_s->contains(QStringLiteral("Admin/initial_password")))
        return;
    m_s->remove(QStringLiteral("Admin/initial_password"));
    sync();
}
QString InstallSettings::webAddress() const { return value(QStringLiteral("Help/web_address")); }

QString InstallSettings::printerPortPath(const QString &portName) const
{
    // The port name comes from the shop's parameters (print_dydk); only the
    // installation decides which file it opens, so a name that is not a plain
    // port name, or one the installation does not map, opens nothing.
    const QString name = portName.trimmed().toUpper();
    if (name.isEmpty())
        return {};
    for (QChar c : name) {
        if (!(c.isDigit() || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_')))
            return {};
    }
    return value(QStringLiteral("Printer/") + name);
}

QString InstallSettings::wubiDictionaryPath() const
{
    return value(QStringLiteral("Wubi/dictionary"), QStringLiteral("/usr/share/rime-data/wubi86.dict.yaml"));
}
