#pragma once
// "客户排行榜": vehicles by settled repair amount (维修) or customers by sales
// amount (销售) within a span of dates, largest first.

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class QPushButton;
class RadioRow;

class TForm_tjbb_khphb : public QDialog {
    Q_OBJECT
public:
    explicit TForm_tjbb_khphb(QWidget *parent = nullptr);

    void FormShow();
    void Btn_cxClick();      // 查询[F1]
    void Btn_dcClick();      // 导出[&X]
    void RzBitBtn1Click();   // 打印[&P]
    void R_1Click();         // 维修: title 车牌号码, runs the ranking
    void R_2Click();         // 销售: title 客户名称, runs the ranking

    ListGrid *grid() const { return GridEh_khph; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    RadioRow *m_kind;
    DateRangeFilter *m_dates;
    QPushButton *Btn_cx, *Btn_dc, *RzBitBtn1;
    ListGrid *GridEh_khph;
    bool m_shown = false;
};
