#pragma once
// The list of done sales or purchase documents that still owe something,
// shared by the receivables list (TForm_zwgl_yskjs) and the payables list
// (TForm_zwgl_yfkjs): filters, the kind boxes, the list with its tick
// column, and the buttons 结算/付款, 追款 (receivables only), 打印, 导出,
// 单据明细, 收款历史/付款历史 and the customer or supplier archive.
//
// The ticks are this window's own, held in the grid's rows in memory: they
// never reach the database, so another workstation's ticks never count
// here, and a payment or closing the window clears only these.

#include "accounts/SettlementOps.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TForm_search_grid;

class SettlementListScreen : public QDialog {
    Q_OBJECT
public:
    SettlementFilter filter() const;
    // The ids of the ticked rows, in the list's order.
    QList<qint64> tickedIds() const;
    ListGrid *grid() const { return GridEh; }

    void Btn_cxClick(); // 查询[F1]
    void Btn_1Click();  // 结算 / 付款
    // Reads the list again at the same row, keeping this window's ticks.
    void reloadKeepingTicks();

protected:
    SettlementListScreen(SettlementSide::Kind side, QWidget *parent);
    // The payment dialog of the list; `reload` reads the list again after a payment.
    virtual void openPayment(const SettlementSelection &selection) = 0;
    virtual void openHistory(const QString &number) = 0;
    virtual void openDetail(const QString &number) = 0;

private:
    bool hasRows() const;
    void chase();

    SettlementSide::Kind m_side;
    QLineEdit *ywdh, *party;
    QComboBox *fkfs, *fplx;
    QCheckBox *m_kinds[3];
    DateRangeFilter *m_dates;
    MatchModeFilter *m_mode;
    ListGrid *GridEh;
    QPushButton *Btn_cx, *Btn_1, *Btn_2 = nullptr, *Btn_3, *Btn_4, *Btn_5, *Btn_6, *Btn_7;
    TForm_search_grid *m_pick;
};
