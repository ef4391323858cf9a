#pragma once
// The insurance manager's two name lists, car models and kinds of cover:
// one box following the selected row, add, rename the selected row, delete.

#include "services/PolicyOps.h"

#include <QDialog>

class ListGrid;
class QLineEdit;
class QPushButton;

class NameIndexScreen : public QDialog {
    Q_OBJECT
public:
    void btnaddClick(); // 新增: a row named by the box (no check)
    void btnmodClick(); // 修改: the selected row takes the box's name
    void btndelClick(); // 删除, after a question

    ListGrid *grid() const { return DBGridEh1; }

protected:
    // label: "车型：" / "险种：", title: the grid column's title.
    NameIndexScreen(PolicyOps::NameList list, const QString &objectName, const QString &caption, const QString &label,
                    const QString &title, QWidget *parent);

private:
    void reload();

    PolicyOps::NameList m_list;
    QString m_column;
    QLineEdit *Edit1;
    QPushButton *btnadd, *btnmod, *btndel;
    ListGrid *DBGridEh1;
};
