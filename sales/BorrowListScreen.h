#pragma once
// The recorded borrowings ("配件借入查询") or lendings ("配件借出查询") of the
// shop: filters, delete (the stock rows keep their quantities), print of
// the grid, export, clear.

#include "sales/BorrowLendOps.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QComboBox;
class QLineEdit;
class QPushButton;
class TForm_search_grid;

class BorrowListScreen : public QDialog {
    Q_OBJECT
public:
    BorrowListScreen(const QString &objectName, BorrowDirection direction, QWidget *parent);

    void FormShow();
    void Btn_searchClick();
    void Btn_deleteClick();
    void Btn_printClick();
    void Btn_exportClick();
    void Btn_clearClick();
    ListGrid *grid() const { return GridEh_pjjr; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    BorrowDirection m_direction;
    bool m_shown = false;
    QLineEdit *pjbm, *pjmc;
    QComboBox *czy;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_match;
    QPushButton *Btn_search, *Btn_delete, *Btn_print, *Btn_export, *Btn_clear;
    ListGrid *GridEh_pjjr;
    TForm_search_grid *m_pick;
};
