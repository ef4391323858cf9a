#pragma once
// The staff list "员工资料定义": search the shop's workshop staff by staff
// number, name and team; add, change, delete, export and print.

#include <QDialog>

class ListGrid;
class MatchModeFilter;
class QComboBox;
class QLineEdit;
class QPushButton;

class TForm_wxgl_ygzldy : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_ygzldy(QWidget *parent = nullptr);

    // Gates the toolbar, fills the team box, sets the search mode; the list
    // stays empty until the first search.
    void FormShow();

    void Btn_cxClick(); // 查询[F1]
    void BtnNewClick();
    void BtnEditClick();
    void BtnDelClick();
    void BtnXlsClick();
    void BtnPrClick();

    ListGrid *grid() const { return GridEh_ygzl; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void openEntryDialog(qint64 id);
    bool hasRows() const;

    QLineEdit *gh, *xm;
    QComboBox *wxbz;
    MatchModeFilter *m_mode;
    QPushButton *Btn_cx, *BtnNew, *BtnEdit, *BtnDel, *BtnXls, *BtnPr, *BtnE;
    ListGrid *GridEh_ygzl;
};
