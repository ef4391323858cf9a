#include "shell/MainOps.h"
#include "core/common/LoginContext.h"
#include "core/common/PasswordHash.h"
#include "core/data/Settings.h"
#include "core/data/Sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

bool MainOps::administratorPasswordMatches(const QString &typed)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT yhmm FROM SJWH004 WHERE nzgly = 'Y' ORDER BY id LIMIT 1"));
    const QString stored = q.next() ? q.text(0) : InstallSettings::instance().fallbackAdminPasswordHash();
    return PasswordHash::verify(typed, stored);
}

bool MainOps::currentUserPasswordMatches(const QString &typed)
{
    const LoginContextData &c = LoginContext();
    SqlQuery q;
    q.run(QStringLiteral("SELECT yhmm FROM SJWH004 WHERE id = ? AND yhmc = ? AND yhdm = ?"),
          {c.UserId, c.OperatorName, c.OperatorCode});
    return q.next() && PasswordHash::verify(typed, q.text(0));
}

QString MainOps::helpFilePath()
{
    const QString chosen = InstallSettings::instance().value(QStringLiteral("Help/file")).trimmed();
    if (!chosen.isEmpty())
        return chosen;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("说明书.html"));
}

QString MainOps::webSiteUrl()
{
    const QString setting = InstallSettings::instance().webAddress().trimmed();
    if (setting.isEmpty())
        return {};
    // Only a web page is opened from this setting, never a program or a file.
    const QUrl url = QUrl::fromUserInput(setting);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return {};
    return url.toString();
}

QString MainOps::exitQuestionText()
{
    return QStringLiteral("退出系统之前您是否要备份数据库？\n\n\n是－备份退出  否－直接退出  取消－不退出");
}

QString MainOps::exitLogDescription()
{
    return QStringLiteral("用户[") + LoginContext().OperatorName + QStringLiteral("]退出系统");
}
