#pragma once
// "配件名称定义": the list of part names (JCDA003) of the shop, newest
// first, with the name and its pinyin initials, and the buttons 保存 (add),
// 修改 (edit, right qx27), 删除 (delete, right qx28) and 关闭.

#include <QDialog>

class ChosenRow;
class ListGrid;
class QLineEdit;
class QPushButton;

class TForm_jcda_pjmcdy : public QDialog {
    Q_OBJECT
public:
    explicit TForm_jcda_pjmcdy(QWidget *parent = nullptr);

    void FormShow();          // reads the list, gates the buttons
    void Btn_saveClick();
    void Btn_editClick();
    void Btn_delClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void reload();
    void fillFromRow(int row);

    ListGrid *GridEh_pjmc;
    ChosenRow *m_chosen;
    QLineEdit *pjmc;
    QLineEdit *pjmc_jm;
    QPushButton *Btn_save;
    QPushButton *Btn_edit;
    QPushButton *Btn_del;
    QPushButton *Btn_close;
    bool m_prepared = false;
};
