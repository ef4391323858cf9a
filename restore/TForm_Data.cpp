/*
 * Runs a restore from one window: But_1Click fills the path, file name and proposed database name,
 * and Btn_1Click reads them back from those fields, checks them and hands them to the backup
 * library. openConnection has to succeed before the window is shown, since it prepares the server
 * connection or the data folder. Messages, the file dialog and quitting go through Restore::Seams,
 * and a BackupError is caught here and shown as text.
 */
#include "restore/TForm_Data.h"
#include "backup/BackupFile.h"
#include "restore/RestoreOps.h"
#include "restore/RestoreSeams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>

namespace {
const QString kCaption = QStringLiteral("Orvane软件");
const QString kFailed = QStringLiteral("数据库还原失败，请检查您选择的文件是否正确？");
} // namespace

// The settings are copied into the window, so the caller may pass a temporary, as main does.
TForm_Data::TForm_Data(const Restore::Settings &settings, QWidget *parent) : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("TForm_Data"));
    setWindowTitle(QStringLiteral("【Orvane汽配】数据库还原工具"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    data_1 = new QLineEdit(this);
    data_1->setObjectName(QStringLiteral("data_1"));
    // Path and file name come only from the file dialog; the database name below stays open to
    // editing.
    data_1->setReadOnly(true);
    But_1 = new QPushButton(QStringLiteral("选择"), this);
    But_1->setObjectName(QStringLiteral("But_1"));
    data_2 = new QLineEdit(this);
    data_2->setObjectName(QStringLiteral("data_2"));
    data_2->setReadOnly(true);
    data_3 = new QLineEdit(this);
    data_3->setObjectName(QStringLiteral("data_3"));
    Btn_1 = new QPushButton(QStringLiteral("还原数据库"), this);
    Btn_1->setObjectName(QStringLiteral("Btn_1"));
    Btn_2 = new QPushButton(QStringLiteral("退出"), this);
    Btn_2->setObjectName(QStringLiteral("Btn_2"));
    // Push buttons in a QDialog are auto-default, so Enter in the name field would press one of
    // them, perhaps starting a restore. With this off, a button acts only when it is pressed
    // itself.
    for (QPushButton *b : {But_1, Btn_1, Btn_2})
        b->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("选择还原数据库文件:"), this), 0, 0);
    grid->addWidget(data_1, 0, 1);
    grid->addWidget(But_1, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("当前数据文件为:"), this), 1, 0);
    grid->addWidget(data_2, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("还原数据库名为:"), this), 2, 0);
    grid->addWidget(data_3, 2, 1, 1, 2);
    auto *where = new QLabel(m_settings.whereText(), this);
    where->setObjectName(QStringLiteral("Label_target"));
    where->setWordWrap(true);
    grid->addWidget(where, 3, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_1);
    buttons->addWidget(Btn_2);
    grid->addLayout(buttons, 4, 0, 1, 3);
    setFixedSize(520, 210);

    connect(But_1, &QPushButton::clicked, this, [this] { But_1Click(); });
    connect(Btn_1, &QPushButton::clicked, this, [this] { Btn_1Click(); });
    connect(Btn_2, &QPushButton::clicked, this, [this] { Btn_2Click(); });
}

// Defined here because the header only forward-declares ScopedConnection, and unique_ptr needs the
// complete type to delete it.
TForm_Data::~TForm_Data() = default;

void TForm_Data::tell(const QString &text)
{
    Restore::Seams::showMessage({kCaption, text, false});
}

bool TForm_Data::openConnection()
{
    try {
        if (m_settings.postgres) {
            // No database has been chosen yet, so only the engine and the login are filled in
            // before maintenance() derives the reference to connect to.
            BackupFormat::DatabaseRef server;
            server.engine = BackupFormat::DatabaseRef::Engine::Postgres;
            server.server = m_settings.server;
            // Held in a member, so the connection lives as long as the window and not just for
            // this call.
            ConnM = std::make_unique<BackupFormat::ScopedConnection>(server.maintenance());
        } else if (!QDir().mkpath(QDir(m_settings.dataFolder).filePath(QStringLiteral("Data")))) {
            // Thrown so that both engines share the one catch below, which shows the text and
            // returns false; main then ends with exit code 1.
            throw BackupFormat::BackupError(QStringLiteral("无法建立数据文件夹: %1").arg(m_settings.dataFolder));
        }
    } catch (const BackupFormat::BackupError &e) {
        tell(e.text());
        return false;
    }
    return true;
}

void TForm_Data::But_1Click()
{
    // The program writes its backups as "<database>_<time>.bak" into the
    // data folder's BackUp: the dialog starts there and shows those files.
    // On a fresh installation the folder is made first, since a dialog
    // asked to open a folder that does not exist types its name into the
    // file name box; where it cannot be made the dialog opens in the data folder.
    Restore::Seams::FileRequest request;
    request.caption = QStringLiteral("选择还原数据库文件");
    const QDir data(m_settings.dataFolder);
    request.directory = data.mkpath(QStringLiteral("BackUp")) ? data.filePath(QStringLiteral("BackUp")) : data.path();
    request.filter = QStringLiteral("备份文件 (*.bak);;所有文件 (*)");
    const QString path = Restore::Seams::chooseFile(this, request);
    // After a cancel, or for a path that is not an existing file, the fields keep the earlier
    // choice.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const QFileInfo fi(path);
    // Shown with the platform's separators; Btn_1Click turns them back before it uses the path.
    data_1->setText(QDir::toNativeSeparators(fi.absoluteFilePath()));
    data_2->setText(fi.fileName());
    data_3->setText(Restore::proposedDatabaseName(fi.fileName()));
}

void TForm_Data::Btn_1Click()
{
    const QString path = data_1->text().trimmed();
    const QString file = data_2->text().trimmed();
    const QString name = data_3->text().trimmed();
    // The checks follow the order of the fields and stop at the first failure, so one message
    // appears and the focus goes to the field it is about.
    if (path.isEmpty()) {
        tell(QStringLiteral("请选择您要还原的数据库文件!"));
        data_1->setFocus();
        return;
    }
    if (file.isEmpty()) {
        tell(QStringLiteral("[当前数据库文件]不能为空!"));
        data_2->setFocus();
        return;
    }
    if (name.isEmpty()) {
        tell(QStringLiteral("[还原数据库名]不能为空!"));
        data_3->setFocus();
        return;
    }
    // Has to come before targetFor, which on SQLite puts the name straight into a file path.
    const QString problem = Restore::nameProblem(name, m_settings);
    if (!problem.isEmpty()) {
        tell(problem);
        data_3->setFocus();
        return;
    }

    try {
        // A file that is not a whole backup of this program is refused
        // before anything is touched; content changed afterwards is found
        // while the restore reads it, before the restore takes effect.
        BackupFormat::readInfo(QDir::fromNativeSeparators(path));
        const BackupFormat::DatabaseRef target = Restore::targetFor(name, m_settings);
        // The question is asked only when the database exists; any answer but Yes leaves before
        // the restore starts.
        if (BackupFormat::databaseExists(target)
            && !Restore::Seams::showMessage({kCaption,
                                             QStringLiteral("数据库[%1]已存在,还原后其中现有的数据将被备份文件中的数据替换,您确认要还原吗?").arg(name),
                                             true}))
            return;

        QProgressDialog progress(QStringLiteral("正在还原数据库,请稍候..."), QString(), 0, 1000, this);
        progress.setObjectName(QStringLiteral("RestoreProgress"));
        progress.setWindowTitle(kCaption);
        // The restore callback has no way to stop the work, so no cancel button is offered.
        progress.setCancelButton(nullptr);
        progress.setWindowModality(Qt::ApplicationModal);
        // The dialog stays hidden unless the work is expected to last longer than half a second.
        progress.setMinimumDuration(500);
        // Otherwise the dialog would hide on reaching 1000, even if the restore still had work to
        // do; it goes away when it leaves scope.
        progress.setAutoClose(false);
        progress.setValue(0);
        BackupFormat::restore(QDir::fromNativeSeparators(path), target, [&progress](qint64 done, qint64 total) {
            // Scales to the range 0 to 1000 in 64 bits and narrows only the result: 3,000,000 of
            // 12,000,000 gives 250. A total of 0 gives 0 instead of a division by zero.
            const int value = total > 0 ? int(done * 1000 / total) : 0;
            // setValue on a modal dialog also processes events, so it is skipped while the
            // thousandth has not changed.
            if (value != progress.value())
                progress.setValue(value);
        });
    } catch (const BackupFormat::BackupError &e) {
        // The progress dialog was destroyed when the exception left the try block, so it does not
        // cover this message.
        tell(kFailed + QStringLiteral("\n") + e.shortText());
        return;
    }
    // Lets the window repaint where the progress dialog stood before the success message opens.
    QCoreApplication::processEvents();
    tell(QStringLiteral("恭喜您，数据库还原成功！"));
}

void TForm_Data::Btn_2Click()
{
    Restore::Seams::quitApplication();
}

// QDialog::reject is not called, so the window does not hide itself; with a quit handler set it
// stays open.
void TForm_Data::reject()
{
    // Esc and the close box end the program, as 退出 does.
    Restore::Seams::quitApplication();
}
