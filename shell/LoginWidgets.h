#pragma once
// Widgets the chooser, the login window and the change-of-user dialog share.

#include "shell/LoginOps.h"

#include <QList>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QWidget;

namespace LoginWidgets {

// The banner across the top of the login windows.
QLabel *makeBanner(QWidget *parent, const QString &objectName, int height);

// The user-name drop-down `yhmc` (typing allowed) and the masked password
// `yhmm`, laid out with their captions.
struct Credentials {
    QComboBox *name;
    QLineEdit *password;
    QFormLayout *layout;
};
Credentials makeCredentials(QWidget *parent);

// Enter (or the keypad's Enter) in the password box `box` logs in through
// `login` instead of moving on to the next control. It sees the key before
// the window's own key handling.
void enterLogsIn(QWidget *box, QPushButton *login);

// The read-only list of account sets `GridEh_zt` over the model `Query_zt`
// (columns 帐套名称, 帐套数据库, 创建时间), striped, one row selected at a time.
struct AccountSetGrid {
    QTableView *view;
    QStandardItemModel *model;
};
AccountSetGrid makeAccountSetGrid(QWidget *parent);
// Shows the sets and selects the first.
void fillAccountSetGrid(const AccountSetGrid &grid, const QList<AccountSet> &sets);

} // namespace LoginWidgets
