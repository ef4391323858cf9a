/*
 * Lets the user write one backup of the current account set's database and reports how it went.
 * The first showing fills in a folder and a proposed file name; a folder dialog can then change
 * the folder, and the backup button, or F1, checks both fields, settles the final name and runs
 * the backup. The two edit boxes hold the working state, so the path is built from what they show
 * at the moment of the click.
 */
#include "shell/admin/TForm_sjwh_backdata.h"
#include "toolkit/ButtonRoute.h"
#include "shell/admin/BackupOps.h"
#include "shell/admin/BackupProgress.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "core/data/DbError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

TForm_sjwh_backdata::TForm_sjwh_backdata(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_sjwh_backdata"));
    setWindowTitle(QStringLiteral("数据库备份"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    backpath = new QLineEdit(this);
    backpath->setObjectName(QStringLiteral("backpath"));
    backpath->setReadOnly(true);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    backdataname = new QLineEdit(this);
    backdataname->setObjectName(QStringLiteral("backdataname"));
    backdataname->setReadOnly(true);
    Btn_back = new QPushButton(QStringLiteral("开始备份数据库[F1]"), this);
    Btn_back->setObjectName(QStringLiteral("Btn_back"));
    // A push button in a QDialog is auto-default unless told otherwise, so Enter could start a
    // backup by accident.
    Btn_back->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("选择备份路径："), this), 0, 0);
    grid->addWidget(backpath, 0, 1);
    grid->addWidget(SpeedButton1, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("备份文件名称："), this), 1, 0);
    grid->addWidget(backdataname, 1, 1, 1, 2);
    grid->addWidget(Btn_back, 2, 1, 1, 2, Qt::AlignRight);
    setFixedSize(480, 150);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(Btn_back, &QPushButton::clicked, this, [this] { Btn_backClick(); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    RouteToButton(f1, Btn_back);
}

void TForm_sjwh_backdata::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A dialog gets a show event every time it appears again; the flag keeps a folder the user has
    // already chosen from being overwritten by the default.
    if (!m_prepared)
        FormShow();
}

void TForm_sjwh_backdata::FormShow()
{
    m_prepared = true;
    backpath->setText(BackupOps::defaultFolder());
    backdataname->setText(BackupOps::backupFileName(LoginContext().CurrentDatabase, Clock::now()));
}

void TForm_sjwh_backdata::SpeedButton1Click()
{
    Seams::FileRequest r;
    r.kind = Seams::FileRequest::Kind::Directory;
    r.caption = QStringLiteral("请选择数据库要备份到的文件夹!");
    r.directory = backpath->text();
    const QString chosen = Seams::chooseFile(this, r);
    // An empty answer means no folder was chosen, and the earlier one stays.
    if (!chosen.isEmpty())
        backpath->setText(chosen);
}

void TForm_sjwh_backdata::Btn_backClick()
{
    const QString folder = backpath->text();
    // Trimming serves only this test: a folder of blanks counts as empty, while any other folder
    // is used exactly as shown.
    if (folder.trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择数据库要备份的路径！"));
        return;
    }
    if (backdataname->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("[备份文件名称]不能为空！"));
        return;
    }
    // Read once, so the fresh name and the backup itself refer to the same database.
    const QString database = LoginContext().CurrentDatabase;
    // A typed name gets the extension the restore tool looks for.
    backdataname->setText(BackupOps::withExtension(backdataname->text().trimmed()));
    // A file holds one backup: when the proposed name is taken (a second
    // backup from this screen), the backup goes to a fresh name beside it.
    if (QFileInfo::exists(BackupOps::backupPath(folder, backdataname->text())))
        backdataname->setText(BackupOps::freshFileName(folder, database, Clock::now()));
    // The path is built only now, because both the extension and the fresh name may have changed
    // the text.
    const QString path = BackupOps::backupPath(folder, backdataname->text());

    try {
        // The progress object lives inside the try block, so it is already destroyed when either
        // the failure or the success message appears.
        BackupProgress progress(this, QStringLiteral("正在备份数据库,请稍候..."));
        BackupOps::backupDatabase(BackupOps::currentLocator(), database, path, progress.callback(), progress.leftOutNotice());
    } catch (const DbError &e) {
        ShowMessageBox(QStringLiteral("备份失败，请检查硬盘空间是否有足够空间或BackUp文件夹是否存在！\n") + e.text(),
                       MsgIcon::Warning);
        return;
    }
    // Pending events, such as repaints of the area the progress covered, are handled before the
    // modal message opens.
    QCoreApplication::processEvents();
    ShowMessageBox(QStringLiteral("恭喜你，数据库备份成功！"));
}
