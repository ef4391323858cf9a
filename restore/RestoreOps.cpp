/*
 * Turns a backup's file name into a proposed database name, checks the name the user settles on
 * and maps it to a database. The window calls these in that order, so targetFor builds its path
 * from a name that nameProblem has passed.
 */
#include "restore/RestoreOps.h"

#include <QDir>

namespace Restore {

QString proposedDatabaseName(const QString &fileName)
{
    const qsizetype underscore = fileName.indexOf(QLatin1Char('_'));
    return underscore >= 0 ? fileName.left(underscore) : fileName;
}

QString nameProblem(const QString &name, const Settings &settings)
{
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            return QStringLiteral("[还原数据库名]不能包含 / \\ 等路径符号!");
    }
    if (name == QStringLiteral(".") || name == QStringLiteral(".."))
        return QStringLiteral("[还原数据库名]不能包含 / \\ 等路径符号!");
    // The limit counts UTF-8 bytes of the lower-case name, the form targetFor uses: 21 Chinese
    // characters of three bytes make 63 and pass, 22 make 66 and fail.
    if (settings.postgres && name.toLower().toUtf8().size() > 63)
        return QStringLiteral("[还原数据库名]太长!");
    if (settings.postgres && BackupFormat::isServerDatabase(name))
        return QStringLiteral("[还原数据库名]不能是数据库服务器自己的数据库!");
    return {};
}

BackupFormat::DatabaseRef targetFor(const QString &name, const Settings &settings)
{
    if (settings.postgres)
        return BackupFormat::DatabaseRef::postgres(settings.server, name.toLower());
    return BackupFormat::DatabaseRef::sqlite(QDir(settings.dataFolder).filePath(QStringLiteral("Data/") + name + QStringLiteral(".db")));
}

} // namespace Restore
