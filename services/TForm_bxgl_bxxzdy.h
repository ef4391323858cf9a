#pragma once
// "保险险种定义": the shop's insurance kinds with their insured amounts, in
// the order they were entered; add, change the chosen kind, delete.

#include <QDialog>

class ChosenRow;
class CurrencyEdit;
class ListGrid;
class QLineEdit;
class QPushButton;

class TForm_bxgl_bxxzdy : public QDialog {
    Q_OBJECT
public:
    explicit TForm_bxgl_bxxzdy(QWidget *parent = nullptr);

    // Switches the buttons by the rights and loads the list (once, when
    // first shown).
    void FormShow();

    void Btn_1Click(); // 保存[&S]: adds a kind
    void Btn_2Click(); // 修改[&X]: changes the chosen kind
    void Btn_3Click(); // 删除[&D]: deletes the chosen kind

    ListGrid *grid() const { return GridEh_bxxz; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void reload();
    void emptyBoxes();
    void fillFromRow(int row);

    QLineEdit *mc;
    CurrencyEdit *bxje;
    ListGrid *GridEh_bxxz;
    ChosenRow *m_chosen;
    QPushButton *Btn_1, *Btn_2, *Btn_3;
    bool m_prepared = false;
};
