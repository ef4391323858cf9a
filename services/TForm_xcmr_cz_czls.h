#pragma once
// "充值历史查询": the top-up log across cards by card number and date;
// deleting a record changes no balance.

#include "services/ServiceDialog.h"

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QLineEdit;
class QPushButton;

class TForm_xcmr_cz_czls : public ServiceDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_cz_czls(QWidget *parent = nullptr);

    void FormShow() override;
    void Btn_cxClick();
    void Btn_qcClick();
    void BtnNoteClick(); // 删除
    ListGrid *grid() const { return m_topUps; }

private:
    bool hasRows() const;

    QLineEdit *kh;
    MatchModeFilter *m_mode;
    DateRangeFilter *m_dates;
    QPushButton *Btn_cx, *Btn_qc, *BtnNote, *BtnXls, *BtnPrint, *BtnExit;
    ListGrid *m_topUps;
};
