/*
 * Gives the program one shared set of installation settings over a QSettings INI file. The getters
 * read the file's values at each call and keep no copies, so a changed setting shows at once; the
 * database and data folder entries are interpreted by InstallFile. Changes go through setValue or
 * remove, and sync writes them out and then narrows the file's permissions.
 */
#include "core/data/Settings.h"
#include "backup/InstallFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {
// Made at the first call of instance() and kept until the program ends.
InstallSettings *g_instance = nullptr;
} // namespace

InstallSettings::InstallSettings() : m_s(std::make_unique<QSettings>(InstallFile::locate(InstallFile::Folder::Create), QSettings::IniFormat)) {}

InstallSettings &InstallSettings::instance()
{
    if (!g_instance)
        g_instance = new InstallSettings();
    return *g_instance;
}

void InstallSettings::useFile(const QString &iniPath)
{
    // Only the QSettings inside the single object is exchanged, so references to the object stay
    // valid. instance() may first build it on the normally located file.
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
    // Comes after the write, because QSettings may create or replace the file while syncing, which
    // would lose permissions set earlier.
    OwnerOnly(m_s->fileName());
}

void OwnerOnly(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return;
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // A folder needs the execute bit to be entered; without it the owner could not reach the files
    // inside.
    if (fi.isDir())
        p |= QFileDevice::ExeOwner;
    QFile::setPermissions(path, p);
}

QString InstallSettings::engine() const
{
    return InstallFile::database(*m_s).postgres ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

QString InstallSettings::serverHost() const { return InstallFile::database(*m_s).host; }
int InstallSettings::serverPort() const { return InstallFile::database(*m_s).port; }
QString InstallSettings::serverLogin() const { return InstallFile::database(*m_s).login; }
QString InstallSettings::serverPassword() const { return InstallFile::database(*m_s).password; }

QString InstallSettings::builtinLocator() const
{
    // An explicit locator wins over the engine setting. The one composed below for PostgreSQL
    // names neither login nor password, in line with Locator::parse, which refuses a password.
    const QString explicitLocator = value(QStringLiteral("Database/builtin"));
    if (!explicitLocator.isEmpty())
        return explicitLocator;
    if (engine() == QStringLiteral("postgresql"))
        return QStringLiteral("postgresql://%1:%2/tarndb").arg(serverHost()).arg(serverPort());
    return QStringLiteral("sqlite:Data/TARNDB.db");
}

QString InstallSettings::dataFolder() const
{
    const QString d = InstallFile::dataFolder(*m_s);
    // Permissions are set only when the folder is made here; an existing folder keeps the ones it
    // has.
    if (!QFileInfo::exists(d)) {
        // The folder holds the shop's databases and backups: its owner only.
        QDir().mkpath(d);
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return d;
}

QString InstallSettings::dataPath(const QString &sub) const
{
    const QString p = QDir(dataFolder()).filePath(sub);
    // Missing parent folders are created too, and a folder that already exists is left as it is.
    QDir().mkpath(p);
    return p;
}

QString InstallSettings::fallbackAdminPasswordHash() const { return value(QStringLiteral("Admin/fallback_password_hash")); }
QString InstallSettings::initialAdminPassword() const { return value(QStringLiteral("Admin/initial_password")); }

void InstallSettings::forgetInitialAdminPassword()
{
    // Without the entry there is nothing to write, so the file stays untouched. Otherwise sync
    // puts the removal on disk at once instead of leaving it to QSettings' delayed write.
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
    // " lpt1 " is looked up as Printer/LPT1, while "LPT1:" or a name with a slash has already
    // returned empty. The slash matters because QSettings uses it to separate groups.
    return value(QStringLiteral("Printer/") + name);
}

QString InstallSettings::wubiDictionaryPath() const
{
    return value(QStringLiteral("Wubi/dictionary"), QStringLiteral("/usr/share/rime-data/wubi86.dict.yaml"));
}
