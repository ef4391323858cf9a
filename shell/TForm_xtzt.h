#pragma once
// The account-set chooser, the first window of the program.

#include "shell/LoginWidgets.h"

#include <QDialog>

class QPushButton;
class QStandardItemModel;
class QTableView;

class TForm_xtzt : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xtzt(QWidget *parent = nullptr);

    // Reads the account sets; false (after "打开数据库失败！") when they cannot be read.
    bool FormShow();
    // Picks the grid's current set and runs the login.
    void pick();
    QList<AccountSet> sets() const { return m_sets; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    QTableView *GridEh_zt;
    QStandardItemModel *Query_zt;
    QPushButton *Btn_ok;
    QPushButton *Btn_exit;
    QList<AccountSet> m_sets;
    LoginWidgets::AccountSetGrid m_grid;
    bool m_loaded = false;
};
