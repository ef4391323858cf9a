#pragma once
// Users and their rights: the user list and the rights tab.

#include "shell/admin/UserOps.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

class TForm_sjwh_xtyh : public QDialog {
    Q_OBJECT
public:
    explicit TForm_sjwh_xtyh(QWidget *parent = nullptr);

    void FormShow();

protected:
    void showEvent(QShowEvent *e) override;

public:
    void Btn_addClick();
    void Btn_editClick();
    void Btn_delClick();
    void Btn_qxClick();
    void Btn_allClick();
    void Btn_sdqxClick();
    // Shows the rights of the user in the drop-down's current item.
    void showRightsOf(qint64 id);
    // Refills the list (keeping the current row) and the drop-down.
    void refresh();
    qint64 currentUserId() const;
    qint64 rightsUserId() const { return m_rightsUser; }

private:
    QWidget *buildListTab();
    QWidget *buildRightsTab();

    QTabWidget *m_tabs;
    QTableView *GridEh_yh;
    QStandardItemModel *m_model;
    QList<UserRow> m_rows;
    QPushButton *Btn_add, *Btn_edit, *Btn_del, *Btn_qx;
    QComboBox *yh_sdqx;
    QPushButton *Btn_all, *Btn_sdqx;
    QTabWidget *RzPageControl2;
    QList<QPair<QString, QCheckBox *>> m_boxes; // in catalogue order
    qint64 m_rightsUser = 0;
};
