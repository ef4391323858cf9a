#include "shell/Startup.h"
#include "shell/LoginOps.h"
#include "shell/TForm_main.h"
#include "shell/admin/BackupOps.h"
#include "shell/admin/BackupProgress.h"
#include "core/common/InputBoxPwd.h"
#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "core/data/Settings.h"
#include "core/data/TData.h"
#include "core/data/DocumentLock.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
void tell(const QString &text)
{
    Seams::showMessage({AppTitle(), text, Seams::MessageIcon::Information, false});
}
} // namespace

bool Startup::prepareDatabase()
{
    try {
        TData::openBuiltin();
    } catch (const DbError &e) {
        tell(QStringLiteral("打开数据库失败！\n") + e.text());
        return false;
    }
    // What a backup or restore killed earlier left behind goes now.
    BackupFormat::removeStaleTemporaryFiles(BackupOps::defaultFolder());
    BackupFormat::removeStaleTemporaryFiles(InstallSettings::instance().dataPath(QStringLiteral("Data")));
    try {
        if (LoginOps::hasBuiltinAdministrator()) {
            InstallSettings::instance().forgetInitialAdminPassword();
            return true;
        }
        QString password = InstallSettings::instance().initialAdminPassword();
        while (password.isEmpty()) {
            QString first, second;
            if (!InputPassword(AppTitle(), QStringLiteral("首次使用,请设置系统管理员(admin)的密码:"), first))
                return false;
            if (first.isEmpty()) {
                tell(QStringLiteral("密码不能为空！"));
                continue;
            }
            if (!InputPassword(AppTitle(), QStringLiteral("请再次输入系统管理员(admin)的密码:"), second))
                return false;
            if (first != second) {
                tell(QStringLiteral("两次输入的密码不一致,请重新输入！"));
                continue;
            }
            password = first;
        }
        LoginOps::createBuiltinAdministrator(password);
        // The first-start password has done its work: it stays in no file.
        InstallSettings::instance().forgetInitialAdminPassword();
        return true;
    } catch (const DbError &e) {
        tell(e.text());
        return false;
    }
}

void Startup::connectServices()
{
    // The program's sign of life, by which its document locks stay its own.
    auto *beat = new QTimer(qApp);
    QObject::connect(beat, &QTimer::timeout, [] {
        try {
            if (Db::database(Db::kConn).isOpen())
                ProgramSession::keepAlive(Db::kConn);
        } catch (const DbError &) {
            // A missed beat is made up by the next one.
        }
    });
    beat->start(ProgramSession::kBeatSeconds * 1000);

    // Yes to the exit question backs the current database up first, with a
    // progress window on long backups.
    TForm_main::setExitBackup([](QString *error) {
        BackupProgress progress(TForm_main::current(), QStringLiteral("正在备份数据库,请稍候..."));
        QString path;
        return BackupOps::backupCurrentDatabase(&path, error, progress.callback(), progress.leftOutNotice());
    });
}
