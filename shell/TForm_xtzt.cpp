/*
 * Lists the account sets, opens the one picked and then runs the login dialog. The constructor
 * reads nothing: FormShow has to be called, and pick does nothing until it has succeeded. A set
 * that cannot be opened brings the list back for another choice. The exit button, Escape and the
 * title bar end the program through Seams::quitApplication.
 */
#include "shell/TForm_xtzt.h"
#include "shell/LoginWidgets.h"
#include "shell/TForm_user.h"
#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "core/data/DbError.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

TForm_xtzt::TForm_xtzt(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xtzt"));
    setWindowTitle(QStringLiteral("系统帐套"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    m_grid = LoginWidgets::makeAccountSetGrid(this);
    Query_zt = m_grid.model;
    GridEh_zt = m_grid.view;
    connect(GridEh_zt, &QTableView::doubleClicked, this, [this] { pick(); });

    Btn_ok = new QPushButton(QStringLiteral("确定[&D]"), this);
    Btn_ok->setObjectName(QStringLiteral("Btn_ok"));
    Btn_exit = new QPushButton(QStringLiteral("退出[&E]"), this);
    Btn_exit->setObjectName(QStringLiteral("Btn_exit"));
    Btn_ok->setAutoDefault(false);
    Btn_exit->setAutoDefault(false);
    connect(Btn_ok, &QPushButton::clicked, this, [this] { pick(); });
    connect(Btn_exit, &QPushButton::clicked, this, [] { Seams::quitApplication(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_ok);
    buttons->addWidget(Btn_exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GridEh_zt);
    layout->addLayout(buttons);
    setFixedSize(460, 300);
}

bool TForm_xtzt::FormShow()
{
    // Clearing the grid and m_loaded first means that a failed reload shows no old rows and keeps
    // pick blocked, even though m_sets may still hold the earlier list.
    LoginWidgets::fillAccountSetGrid(m_grid, {});
    m_loaded = false;
    try {
        m_sets = LoginOps::listAccountSets();
    } catch (const DbError &) {
        Seams::showMessage({AppTitle(), QStringLiteral("打开数据库失败！"), Seams::MessageIcon::Information, false});
        return false;
    }
    LoginWidgets::fillAccountSetGrid(m_grid, m_sets);
    m_loaded = true;
    return true;
}

void TForm_xtzt::pick()
{
    if (!m_loaded || m_sets.isEmpty())
        return;
    int row = GridEh_zt->currentIndex().row();
    // Without a current row (-1) the first set is taken, so the OK button works with nothing
    // selected; the list is known not to be empty here.
    if (row < 0 || row >= m_sets.size())
        row = 0;
    const AccountSet set = m_sets.at(row);
    // The window stays hidden during the login too; only the error path shows it again.
    hide();
    try {
        LoginOps::pickAccountSet(set);
    } catch (const DbError &e) {
        // The set's database cannot be opened: say why and offer the list again.
        Seams::showMessage({AppTitle(), e.text(), Seams::MessageIcon::Critical, false});
        show();
        return;
    }
    TForm_user login;
    Seams::execModal(&login);
}

void TForm_xtzt::keyPressEvent(QKeyEvent *e)
{
    // Enter picks only while the list has the focus. Other keys go to QDialog, which turns Escape
    // into reject.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && GridEh_zt->hasFocus()) {
        pick();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TForm_xtzt::reject()
{
    Seams::quitApplication();
}

void TForm_xtzt::closeEvent(QCloseEvent *e)
{
    e->accept();
    Seams::quitApplication();
}
