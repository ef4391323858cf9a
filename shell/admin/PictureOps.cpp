/*
 * Stores a workstation's picture or background as a file plus an FZ002 row, and changes the style
 * of its newest picture. The kind decides both the file name prefix and the bs value of the row.
 * Saving checks the style and name first, then copies the file, then inserts the row, so a row is
 * not written for a copy that failed.
 */
#include "shell/admin/PictureOps.h"

#include "core/common/LoginContext.h"
#include "core/data/Settings.h"
#include "core/data/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PictureOps {
namespace {
QString prefix(Kind kind) { return kind == Kind::Picture ? QStringLiteral("QJTP") : QStringLiteral("BJTP"); }

void checkStyle(const QString &zt)
{
    // The length test is what makes the text comparison a range check: "10" also sorts between "1"
    // and "5".
    if (zt.size() != 1 || zt < QStringLiteral("1") || zt > QStringLiteral("5"))
        throw DbError(QStringLiteral("无效的图片显示方式[%1]!").arg(zt));
}
} // namespace

QString pictureFolder() { return InstallSettings::instance().dataPath(QStringLiteral("Picture")); }

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString storedFile(Kind kind, const QString &name)
{
    if (!isPlainFileName(name))
        return {};
    return QDir(pictureFolder()).filePath(prefix(kind) + name);
}

QString savePicture(Kind kind, const QString &sourcePath, const QString &style)
{
    if (kind == Kind::Picture)
        checkStyle(style); // a background has no style
    // Only the last part of the path is kept. A path ending in a separator gives an empty name,
    // which is refused below.
    const QString name = QFileInfo(sourcePath).fileName();
    if (!isPlainFileName(name))
        throw DbError(QStringLiteral("无效的图片文件名[%1]!").arg(sourcePath));
    const QString target = storedFile(kind, name);
    if (!QFileInfo(target).isFile()) { // a file of that name stays as it is
        QFile source(sourcePath);
        if (!QFileInfo(sourcePath).isFile())
            throw DbError(QStringLiteral("图片[%1]不存在,图片未保存!").arg(sourcePath));
        if (!source.copy(target))
            throw DbError(QStringLiteral("图片复制到[%1]失败,图片未保存!\n%2").arg(QDir::toNativeSeparators(target), source.errorString()));
    }
    const LoginContextData &c = LoginContext();
    // If this insert fails, the copied file stays in the folder and is simply reused by the next
    // save of that name.
    Sql::insertRow(QStringLiteral("FZ002"),
                   {QStringLiteral("name"), QStringLiteral("bs"), QStringLiteral("zt"), QStringLiteral("c_name"),
                    QStringLiteral("c_ip"), QStringLiteral("SOFT_ZFDMC"), QStringLiteral("sys_Code"), QStringLiteral("sys_Name")},
                   {name, kind == Kind::Picture ? QStringLiteral("1") : QStringLiteral("2"),
                    kind == Kind::Picture ? style : QString(), c.ComputerName, c.ComputerIP, c.ShopCode, c.OperatorCode,
                    c.OperatorName});
    return name;
}

int P_FZ002_update(const QString &zt)
{
    checkStyle(zt);
    const LoginContextData &c = LoginContext();
    // Matching by name or address still finds the row when one of the two has changed. With no row
    // MAX(id) is NULL, the comparison matches nothing and 0 is returned.
    return Sql::exec(QStringLiteral("UPDATE FZ002 SET zt = ? WHERE id = (SELECT MAX(id) FROM FZ002 WHERE SOFT_ZFDMC = ? AND bs = '1' "
                                    "AND (c_name = ? OR c_ip = ?))"),
                     {zt, c.ShopCode, c.ComputerName, c.ComputerIP});
}

} // namespace PictureOps
