/*
 * Builds the controls the login windows share and hands them back as plain structs of pointers
 * that own nothing. Widgets and the grid's model belong to the parent passed in, while the form
 * layout has no owner until the caller installs it. The account grid is made empty and filled by a
 * separate call, so it can be filled again. Enter handling is a filter object that lives as long
 * as the password box.
 */
#include "shell/LoginWidgets.h"
#include "core/common/LoginContext.h"
#include "toolkit/ButtonRoute.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {
// Enter (or the keypad's Enter) in the password box presses the login
// button. An application filter, so it comes before the window's own.
class EnterLogsIn : public QObject {
public:
    EnterLogsIn(QWidget *box, QPushButton *login) : QObject(box), m_box(box), m_login(login)
    {
        // Installed on the application, the filter is offered the events of other objects too,
        // hence the check on m_box. As a child of the box it is deleted with it, and Qt then drops
        // the filter.
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad's Enter carries KeypadModifier, so that bit is masked out before the test;
        // Shift+Enter keeps its Shift bit and passes on untouched.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        PressThrough(m_login);
        return true;
    }

private:
    QWidget *m_box;
    QPushButton *m_login;
};
} // namespace

void LoginWidgets::enterLogsIn(QWidget *box, QPushButton *login)
{
    new EnterLogsIn(box, login);
}

QLabel *LoginWidgets::makeBanner(QWidget *parent, const QString &objectName, int height)
{
    auto *banner = new QLabel(AppTitle(), parent);
    banner->setObjectName(objectName);
    banner->setAlignment(Qt::AlignCenter);
    banner->setFixedHeight(height);
    banner->setStyleSheet(QStringLiteral("QLabel { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f4e79, stop:1 #4a90c2);"
                                         " color: white; font-size: 20pt; font-weight: bold; }"));
    return banner;
}

LoginWidgets::Credentials LoginWidgets::makeCredentials(QWidget *parent)
{
    Credentials c;
    c.name = new QComboBox(parent);
    c.name->setObjectName(QStringLiteral("yhmc"));
    c.name->setEditable(true);
    // Without NoInsert, Enter would add a mistyped name to the offered list.
    c.name->setInsertPolicy(QComboBox::NoInsert);
    c.password = new QLineEdit(parent);
    c.password->setObjectName(QStringLiteral("yhmm"));
    c.password->setEchoMode(QLineEdit::Password);
    c.layout = new QFormLayout;
    c.layout->addRow(QStringLiteral("用户名称:"), c.name);
    c.layout->addRow(QStringLiteral("用户密码:"), c.password);
    return c;
}

LoginWidgets::AccountSetGrid LoginWidgets::makeAccountSetGrid(QWidget *parent)
{
    AccountSetGrid g;
    g.model = new QStandardItemModel(0, 3, parent);
    g.model->setObjectName(QStringLiteral("Query_zt"));
    g.model->setHorizontalHeaderLabels({QStringLiteral("帐套名称"), QStringLiteral("帐套数据库"), QStringLiteral("创建时间")});
    g.view = new QTableView(parent);
    g.view->setObjectName(QStringLiteral("GridEh_zt"));
    g.view->setModel(g.model);
    g.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g.view->setSelectionBehavior(QAbstractItemView::SelectRows);
    g.view->setSelectionMode(QAbstractItemView::SingleSelection);
    g.view->setAlternatingRowColors(true);
    g.view->setStyleSheet(QStringLiteral("QTableView { background: #FFFFFF; alternate-background-color: #FFFFE1; }"));
    g.view->verticalHeader()->hide();
    g.view->horizontalHeader()->setStretchLastSection(true);
    // Widths need existing columns, so they come after setModel(). In a 400 pixel header the last
    // column gets 400 - 160 - 110 = 130.
    g.view->setColumnWidth(0, 160);
    g.view->setColumnWidth(1, 110);
    return g;
}

void LoginWidgets::fillAccountSetGrid(const AccountSetGrid &grid, const QList<AccountSet> &sets)
{
    // Only the rows go; clear() would also drop the header labels.
    grid.model->removeRows(0, grid.model->rowCount());
    for (const AccountSet &s : sets)
        grid.model->appendRow({new QStandardItem(s.ztm), new QStandardItem(s.sjk), new QStandardItem(s.sj)});
    // Row i shows sets[i], so the current row number leads back to the set; an empty list leaves
    // no current row.
    if (!sets.isEmpty())
        grid.view->setCurrentIndex(grid.model->index(0, 0));
}
