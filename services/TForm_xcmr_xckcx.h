#pragma once
// "洗车卡查询": the wash cards, with top-up, top-up history, edit, delete,
// print and export.

#include "services/ServiceDialog.h"

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QComboBox;
class QLineEdit;
class QPushButton;
class TForm_search_grid;

class TForm_xcmr_xckcx : public ServiceDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_xckcx(QWidget *parent = nullptr);

    void FormShow() override;
    void Btn_okClick();    // 查询
    void RzBitBtn1Click(); // 充值
    void RzBitBtn7Click(); // 充值历史
    void RzBitBtn2Click(); // 修改
    void RzBitBtn3Click(); // 删除
    void RzBitBtn6Click(); // 清除
    ListGrid *grid() const { return m_cards; }

private:
    bool hasRows() const;
    void reload();

    QLineEdit *kh, *cph, *xm;
    QComboBox *klx;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_mode;
    QPushButton *Btn_ok, *RzBitBtn1, *RzBitBtn7, *RzBitBtn2, *RzBitBtn3, *RzBitBtn4, *RzBitBtn5, *RzBitBtn6;
    ListGrid *m_cards;
    TForm_search_grid *m_pick;
};
