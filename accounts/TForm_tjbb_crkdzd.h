#pragma once
// "出入库对帐单": for one party and a span of dates, the done sales
// documents sold to it beside the done purchase documents bought from it.

#include "accounts/StatisticsOps.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class QLineEdit;
class QPushButton;

class TForm_tjbb_crkdzd : public QDialog {
    Q_OBJECT
public:
    explicit TForm_tjbb_crkdzd(QWidget *parent = nullptr);

    void FormShow();
    void Btn_cxClick(); // 查询[F1]: both lists
    void Btn_qcClick(); // 清除[&C]: the party emptied, both dates today, ticks kept

    ListGrid *salesGrid() const { return GridEh_xs; }
    ListGrid *purchaseGrid() const { return GridEh_rk; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    QLineEdit *mc;
    DateRangeFilter *m_dates;
    QPushButton *Btn_cx, *Btn_qc;
    ListGrid *GridEh_xs, *GridEh_rk;
    bool m_shown = false;
};
