/*
 * Shows the files of a backup folder and deletes the one the user picks, if BackupOps permits it.
 * The first showing proposes a folder, the read button fills the tree from it, and the delete
 * button takes the current row through a check, a question and the deletion, then reads the folder
 * again. The tree keeps plain file names only; the folder comes from the path box, and the two are
 * joined when BackupOps is called.
 */
#include "shell/admin/TForm_sjwh_backdata_list.h"
#include "shell/admin/BackupOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/GridHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

TForm_sjwh_backdata_list::TForm_sjwh_backdata_list(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_sjwh_backdata_list"));
    setWindowTitle(QStringLiteral("数据库备份列表"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    backdatapath = new QLineEdit(this);
    backdatapath->setObjectName(QStringLiteral("backdatapath"));
    backdatapath->setReadOnly(true);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    tv = new QTreeWidget(this);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setColumnCount(1);
    tv->setHeaderHidden(true);
    // The rows are a flat list with no children, so the space for branch markers is given up.
    tv->setRootIsDecorated(false);
    tv->setSelectionMode(QAbstractItemView::SingleSelection);
    Btn_dq = new QPushButton(QStringLiteral("读取[&A]"), this);
    Btn_dq->setObjectName(QStringLiteral("Btn_dq"));
    Btn_del = new QPushButton(QStringLiteral("删除[&D]"), this);
    Btn_del->setObjectName(QStringLiteral("Btn_del"));
    Btn_gb = new QPushButton(QStringLiteral("关闭[&E]"), this);
    Btn_gb->setObjectName(QStringLiteral("Btn_gb"));
    // With auto-default off, Enter in the dialog cannot press the delete button or the others by
    // accident.
    for (QPushButton *b : {Btn_dq, Btn_del, Btn_gb})
        b->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("选择数据库备份路径："), this), 0, 0);
    grid->addWidget(backdatapath, 0, 1);
    grid->addWidget(SpeedButton1, 0, 2);
    grid->addWidget(tv, 1, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_dq);
    buttons->addWidget(Btn_del);
    buttons->addWidget(Btn_gb);
    grid->addLayout(buttons, 2, 0, 1, 3);
    setFixedSize(520, 380);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(Btn_dq, &QPushButton::clicked, this, [this] { Btn_dqClick(); });
    connect(Btn_del, &QPushButton::clicked, this, [this] { Btn_delClick(); });
    connect(Btn_gb, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_sjwh_backdata_list::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only the first showing proposes a folder; later ones keep the one the user picked.
    if (!m_prepared)
        FormShow();
}

void TForm_sjwh_backdata_list::FormShow()
{
    m_prepared = true;
    backdatapath->setText(BackupOps::defaultFolder());
}

void TForm_sjwh_backdata_list::SpeedButton1Click()
{
    Seams::FileRequest r;
    r.kind = Seams::FileRequest::Kind::Directory;
    r.caption = QStringLiteral("请选择数据库备份的文件夹!");
    r.directory = backdatapath->text();
    const QString chosen = Seams::chooseFile(this, r);
    // A cancelled folder dialog gives an empty string, which must not wipe the current path.
    if (!chosen.isEmpty())
        backdatapath->setText(chosen);
}

void TForm_sjwh_backdata_list::Btn_dqClick()
{
    // Clearing first makes a repeated read replace the rows instead of adding them twice; it also
    // destroys the old items, so pointers to them must not be used afterwards.
    tv->clear();
    for (const QString &name : BackupOps::listFolder(backdatapath->text()))
        tv->addTopLevelItem(new QTreeWidgetItem(QStringList{name}));
}

// Gives the names in row order as the tree holds them, without looking at the disk; before the
// first read the result is empty.
QStringList TForm_sjwh_backdata_list::entries() const
{
    QStringList out;
    for (int i = 0; i < tv->topLevelItemCount(); ++i)
        out << tv->topLevelItem(i)->text(0);
    return out;
}

void TForm_sjwh_backdata_list::Btn_delClick()
{
    const QTreeWidgetItem *item = tv->currentItem();
    // With no current row RequireChosenRow gets false and the method ends here, so the item is not
    // null below.
    if (!RequireChosenRow(item != nullptr, RowAction::Delete))
        return;
    const QString folder = backdatapath->text();
    // The name is copied out of the row because the refresh at the end destroys the item.
    const QString name = item->text(0);
    RunAction([&] {
        // The verdict comes before the question, so the user is not asked to confirm a deletion
        // that would be refused. Both refusals leave the lambda with the file and the list
        // untouched; only Allowed goes on.
        switch (BackupOps::deleteVerdict(folder, name)) {
        case BackupOps::DeleteVerdict::NotOurs:
            ShowMessageBox(QStringLiteral("对不起,你选择的不是本软件的数据库,不能删除！"), MsgIcon::Warning);
            return;
        case BackupOps::DeleteVerdict::LiveDatabase:
            ShowMessageBox(QStringLiteral("对不起,你选择的是帐套正在使用的数据库文件,不能删除！"), MsgIcon::Warning);
            return;
        case BackupOps::DeleteVerdict::Allowed:
            break;
        }
        if (!ShowMessageBox(QStringLiteral("你是否要删除备份的数据库文件？"), MsgIcon::Question, MsgButtons::YesNo))
            return;
        // A file that cannot be deleted simply shows up again.
        BackupOps::deleteFile(folder, name);
        // Reading the folder again, rather than removing the row, makes the list show what is
        // really on the disk.
        Btn_dqClick();
    });
}
