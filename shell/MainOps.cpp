/*
 * Answers the main window's questions from database rows, the installation settings and the login
 * context. The functions keep no state of their own and can be called in any order. Those that
 * look at the current login read LoginContext() at the moment of the call, so the answer follows
 * whoever is logged in then. Only loadShopSettings changes shared data, filling SystemParameters()
 * and CompanyInfo() in place.
 */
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
    // A row that is found decides alone, whatever its yhmm holds; the fallback hash is read only
    // when next() finds no row.
    const QString stored = q.next() ? q.text(0) : InstallSettings::instance().fallbackAdminPasswordHash();
    return PasswordHash::verify(typed, stored);
}

bool MainOps::currentUserPasswordMatches(const QString &typed)
{
    const LoginContextData &c = LoginContext();
    SqlQuery q;
    q.run(QStringLiteral("SELECT yhmm FROM SJWH004 WHERE id = ? AND yhmc = ? AND yhdm = ?"),
          {c.UserId, c.OperatorName, c.OperatorCode});
    // With no row the && ends in false before text(0) is read.
    return q.next() && PasswordHash::verify(typed, q.text(0));
}

QString MainOps::helpFilePath()
{
    const QString chosen = InstallSettings::instance().value(QStringLiteral("Help/file")).trimmed();
    if (!chosen.isEmpty())
        return chosen;
    // Built from the program's own folder, so the working directory at start has no influence.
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
    // A bare host name passes, because fromUserInput gives it the http scheme; a local path
    // becomes a file address and yields an empty result.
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

namespace {
#define TARN_COLUMN_NAME(c) #c ","
// Each column expands to its quoted name plus a comma and adjacent literals join, so columns A and
// B give "A,B," and chopped(1) leaves "A,B".
const QString kParameterColumns = QString::fromLatin1(
    TARN_PARAMETER_TEXT_COLUMNS(TARN_COLUMN_NAME) TARN_PARAMETER_RATIO_COLUMNS(TARN_COLUMN_NAME)).chopped(1);
#undef TARN_COLUMN_NAME
} // namespace

void MainOps::loadShopSettings(const QString &shop)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT ") + kParameterColumns + QStringLiteral(" FROM SJWH003 WHERE SOFT_ZFDMC = ? ORDER BY id DESC LIMIT 1"),
          {shop});
    if (q.next()) {
        SystemParametersData &p = SystemParameters();
// One name serves as column and as struct member, so a column added to the lists also needs a
// member of that name.
#define TARN_READ_TEXT(c) p.c = q.text(QStringLiteral(#c));
#define TARN_READ_RATIO(c) p.c = q.dec(QStringLiteral(#c));
        TARN_PARAMETER_TEXT_COLUMNS(TARN_READ_TEXT)
        TARN_PARAMETER_RATIO_COLUMNS(TARN_READ_RATIO)
#undef TARN_READ_TEXT
#undef TARN_READ_RATIO
    }
    SqlQuery c;
    // Read by position below: the column order must match indexes 0 to 5.
    c.run(QStringLiteral("SELECT dwmc, dwdz, dh, cz, yb, zjxx FROM SJWH002 WHERE SOFT_ZFDMC = ? ORDER BY id DESC LIMIT 1"), {shop});
    if (c.next()) {
        CompanyInfoData &ci = CompanyInfo();
        ci.dwmc = c.text(0);
        ci.dwdz = c.text(1);
        ci.dh = c.text(2);
        ci.cz = c.text(3);
        ci.yb = c.text(4);
        ci.zjxx = c.text(5);
    }
}

bool MainOps::newestPicture(const QString &bs, QString *name, QString *style)
{
    const LoginContextData &c = LoginContext();
    SqlQuery q;
    q.run(QStringLiteral("SELECT name, zt FROM FZ002 WHERE SOFT_ZFDMC = ? AND bs = ? AND (c_name = ? OR c_ip = ?) "
                         "ORDER BY id DESC LIMIT 1"),
          {c.ShopCode, bs, c.ComputerName, c.ComputerIP});
    // Without a row, *name and *style keep their values.
    if (!q.next())
        return false;
    *name = q.text(0);
    *style = q.text(1);
    return true;
}
