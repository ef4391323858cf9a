/*
 * Turns locator text into a Locator and back, and works out file paths and neighbouring databases
 * from it. parse picks the engine by its prefix in either letter case and returns nothing for text
 * it cannot use. A SQLite path stays exactly as written until absolutePath resolves it against the
 * data folder from InstallSettings.
 */
#include "core/data/Locator.h"
#include "core/data/Settings.h"

#include <QDir>
#include <QUrl>

std::optional<Locator> Locator::parse(const QString &text)
{
    const QString t = text.trimmed();
    Locator l;
    if (t.startsWith(QStringLiteral("sqlite:"), Qt::CaseInsensitive)) {
        l.engine = Engine::Sqlite;
        // 7 is the length of "sqlite:", so "sqlite:Data/A.db" leaves "Data/A.db".
        l.path = t.mid(7);
        if (l.path.isEmpty())
            return std::nullopt;
        return l;
    }
    if (t.startsWith(QStringLiteral("postgresql://"), Qt::CaseInsensitive)
        || t.startsWith(QStringLiteral("postgres://"), Qt::CaseInsensitive)) {
        const QUrl u(t);
        if (!u.isValid() || u.host().isEmpty())
            return std::nullopt;
        l.engine = Engine::Postgres;
        l.host = u.host();
        l.port = u.port(5432);
        // The path of a URL begins with a slash: "/tarndb1" becomes "tarndb1".
        l.database = u.path().mid(1);
        l.login = u.userName();
        if (l.database.isEmpty() || !u.password().isEmpty())
            return std::nullopt; // a password never belongs in a locator
        return l;
    }
    return std::nullopt;
}

QString Locator::toString() const
{
    if (engine == Engine::Sqlite)
        return QStringLiteral("sqlite:") + path;
    QString s = QStringLiteral("postgresql://");
    // Encoded so that a login such as "a@b" (written "a%40b") does not end the user part early.
    if (!login.isEmpty())
        s += QString::fromUtf8(QUrl::toPercentEncoding(login)) + QLatin1Char('@');
    return s + QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(database);
}

QString Locator::absolutePath() const
{
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    return QDir::cleanPath(QDir(InstallSettings::instance().dataFolder()).filePath(path));
}

Locator Locator::sibling(const QString &databaseName) const
{
    Locator l = *this;
    if (engine == Engine::Sqlite)
        l.path = QStringLiteral("Data/") + databaseName + QStringLiteral(".db");
    else
        l.database = databaseName.toLower();
    return l;
}
