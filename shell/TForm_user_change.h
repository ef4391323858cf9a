#pragma once
// Change of user: a new user takes over the running program, optionally in
// another account set, without a restart.

#include "shell/LoginOps.h"
#include "shell/LoginWidgets.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TForm_user_change : public QDialog {
    Q_OBJECT
public:
    explicit TForm_user_change(QWidget *parent = nullptr);

    // Outer heights with the account-set list hidden and shown.
    static constexpr int kShortHeight = 364;
    static constexpr int kTallHeight = 520;

    void Btn_dlClick();
    void Btn_ztClick();
    // Takes the list's current set as the pending set (double click, Enter).
    void pickSet();
    const std::optional<AccountSet> &pendingSet() const { return m_pending; }

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void FormShow();
    void setTall(bool tall);

    QLabel *myImage1;
    QComboBox *yhmc;
    QLineEdit *yhmm;
    QPushButton *Btn_dl;
    QPushButton *Btn_zt;
    QTableView *GridEh_zt;
    QStandardItemModel *Query_zt;
    QList<AccountSet> m_sets;
    LoginWidgets::AccountSetGrid m_grid;
    std::optional<AccountSet> m_pending;
};
