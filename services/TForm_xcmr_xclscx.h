#pragma once
// "洗车历史查询": the washes by card number, plate and date; deleting a
// wash does not credit the card back.

#include "services/ServiceDialog.h"

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QLineEdit;
class QPushButton;
class TForm_search_grid;

class TForm_xcmr_xclscx : public ServiceDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_xclscx(QWidget *parent = nullptr);

    void FormShow() override;
    void Btn_okClick();
    void RzBitBtn3Click(); // 删除
    void RzBitBtn6Click(); // 清除
    ListGrid *grid() const { return m_washes; }

private:
    bool hasRows() const;

    QLineEdit *kh, *cph;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_mode;
    QPushButton *Btn_ok, *RzBitBtn3, *RzBitBtn4, *RzBitBtn5, *RzBitBtn6;
    ListGrid *m_washes;
    TForm_search_grid *m_pick;
};
