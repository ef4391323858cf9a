#pragma once
// The booking dialogs of the stock maintenance screen's current row: the
// warehouse move and the write-off. They read the row's data shown in the
// list, check the typed quantity and book through StockMoveOps.

#include "core/common/Decimal.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

// The current row of the stock maintenance list.
struct StockRowInfo {
    qint64 id = 0;
    QString pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cd, ck, dw;
    Decimal jhdj, sl;
};

class StockBookingDialog : public QDialog {
    Q_OBJECT
public:
    StockBookingDialog(const QString &objectName, const QString &caption, bool move, const StockRowInfo &row,
                       QWidget *parent);
    // Checks, asks and books; true when booked (the dialog then accepts).
    bool book();

private:
    bool m_move;
    StockRowInfo m_row;
    QLineEdit *m_quantity;
    QComboBox *m_target = nullptr;
    QDateEdit *m_date;
    QComboBox *m_approver;
    QPlainTextEdit *m_remark;
};
