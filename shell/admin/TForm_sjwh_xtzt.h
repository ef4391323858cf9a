#pragma once
// The account-set screen "系统帐套": creates, renames and drops account sets.
// Opened only while the built-in set is the current one.

#include "shell/LoginOps.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TForm_sjwh_xtzt : public QDialog {
    Q_OBJECT
public:
    explicit TForm_sjwh_xtzt(QWidget *parent = nullptr);

    // Reads the list of sets.
    void FormShow();
    // The grid's current row becomes the selected set; its name goes into the edit.
    void GridEh_xtztDblClick();
    void Btn_dlClick();    // create
    void RzBitBtn1Click(); // rename
    void RzBitBtn2Click(); // drop

    QList<AccountSet> sets() const { return m_sets; }
    // The id of the selected set as text; empty when none is selected.
    QString selectedSet() const { return m_selected; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool reload();

    QLineEdit *ztm;
    QTableView *GridEh_xtzt;
    QStandardItemModel *Query_xtzt;
    QPushButton *Btn_dl;
    QPushButton *RzBitBtn1;
    QPushButton *RzBitBtn2;
    QList<AccountSet> m_sets;
    QString m_selected;
    bool m_prepared = false;
};
