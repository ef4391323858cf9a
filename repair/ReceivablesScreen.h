#pragma once
// The receivables list of settled repair orders, shared by the customer
// list (TForm_wxgl_yskjs) and the insurer and warranty list
// (TForm_wxgl_yskjs_bxsb): filters, the list with its tick column, and the
// buttons 结款, 追款, 打印, 导出, 单据明细, 收款历史 and 车辆档案.
//
// The ticks are this window's own, held in the grid's rows in memory: they
// never reach the database, so another workstation's ticks never count
// here, and a payment or closing the window clears only these.

#include "repair/RepairReceivablesOps.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TForm_search_grid;

class ReceivablesScreen : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Customer, InsurerWarranty };

    // The share the list works on now: the customer's, or the one the
    // "保险"/"三包" choice names.
    ReceivableShare share() const;
    ReceivableFilter filter() const;
    // The ids of the ticked rows, in the list's order.
    QList<qint64> tickedIds() const;

    void Btn_cxClick(); // 查询[F1]
    void Btn_1Click();  // 结款[&S]
    // Reads the list again at the same row, keeping this window's ticks.
    void reloadKeepingTicks();
    // Reads the list again at the same row; the ticks are gone.
    void reloadList();

protected:
    ReceivablesScreen(Kind kind, const QString &objectName, QWidget *parent);
    // The payment dialog of the list (the subclasses name their own).
    virtual void openPayment(const ReceivableSelection &selection) = 0;

private:
    bool hasRows() const;
    void showShareColumns();
    void chase();
    void print();
    void showDetail();
    void showReceipts();
    void showVehicles();

    Kind m_kind;
    QLineEdit *ywdh, *khmc, *cphm, *khbh, *sgdh;
    QComboBox *m_list1, *m_list2; // fkfs/fplx, or bxgs/sbcs
    QRadioButton *R_bx = nullptr, *R_sb = nullptr;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_mode;
    ListGrid *GridEh_ysk;
    QPushButton *Btn_cx, *Btn_1, *Btn_2, *Btn_3, *Btn_4, *Btn_5, *Btn_6, *Btn_7;
    TForm_search_grid *m_pick;
};
