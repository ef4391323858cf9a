#pragma once
// The two history screens of warehouse moves (KCGL003) and write-offs
// (KCGL002): filters by part code, part name, operator and date, restore
// (the quantity goes back through StockMoveOps), delete without touching
// stock, grid print and export. Each screen names its rights, texts and
// columns; `move` tells the records apart.

#include "toolkit/GridColumn.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QComboBox;
class QLineEdit;
class QPushButton;

struct StockRecordKind {
    QString objectName, caption, gridName, dateCaption;
    QString restoreRight, deleteRight, printRight, exportRight;
    QString restoreQuestion, restoreDone;
    bool move = false;
    QList<GridColumn> columns;
};

class StockRecordHistory : public QDialog {
    Q_OBJECT
public:
    StockRecordHistory(const StockRecordKind &kind, QWidget *parent);

    void search();
    void restoreCurrent();
    void deleteCurrent();

protected:
    void showEvent(QShowEvent *event) override;

private:
    StockRecordKind m_kind;
    QLineEdit *m_pjbm;
    QLineEdit *m_pjmc;
    QComboBox *m_czy;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_mode;
    ListGrid *m_grid;
    QPushButton *m_restore, *m_delete, *m_print, *m_export;
    bool m_gated = false;
};
