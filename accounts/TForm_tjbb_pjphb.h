#pragma once
// "配件排行榜": parts by the quantity used in repairs, sold, or both, with
// average prices, totals and profit, grouped by code and name and the
// ticked of 车型, 产地 and 仓库.

#include "accounts/StatisticsOps.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class QCheckBox;
class QPushButton;
class RadioRow;

class TForm_tjbb_pjphb : public QDialog {
    Q_OBJECT
public:
    explicit TForm_tjbb_pjphb(QWidget *parent = nullptr);

    void FormShow();
    void Btn_cxClick();    // 查询[F1]
    void Btn_dcClick();    // 导出[&X]
    void RzBitBtn1Click(); // 打印[&P]
    // The grouping and kind of the boxes; shows the columns of the ticked boxes.
    PartsRankFilter check_tj();

    ListGrid *grid() const { return GridEh_pjph; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    QCheckBox *pjbm, *pjmc, *cx, *cd, *ck;
    RadioRow *m_kind;
    DateRangeFilter *m_dates;
    QPushButton *Btn_cx, *Btn_dc, *RzBitBtn1;
    ListGrid *GridEh_pjph;
    bool m_shown = false;
};
