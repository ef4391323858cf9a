#pragma once
// "快速充值": finds member cards and tops them up (one card, every listed
// value card at once, or uses of a counted card's item); opens a card's
// top-up log and items, deletes cards, exports and prints the list.

#include "services/ServiceDialog.h"

class ListGrid;
class MatchModeFilter;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TForm_search_grid;

class TForm_xcmr_cz_ks : public ServiceDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_cz_ks(QWidget *parent = nullptr);

    void FormShow() override;
    void Btn_cxClick();
    void Btn_qcClick();
    void BtnNewClick();     // 单个充值
    void BtnNoteClick();    // 批量充值
    void BtnNote1Click();   // 充值历史
    void BtnCascadeClick(); // 卡次数
    void BtnCancelClick();  // 删除
    void BtnPrintClick();
    ListGrid *grid() const { return m_cards; }

private:
    bool hasRows() const;
    void refresh();

    QLineEdit *kh1, *kh2, *cph;
    MatchModeFilter *m_mode;
    QRadioButton *R_ck, *R_fck, *R_all;
    QPushButton *Btn_cx, *Btn_qc, *BtnNew, *BtnNote, *BtnNote1, *BtnCascade, *BtnCancel, *BtnXls, *BtnPrint, *BtnExit;
    ListGrid *m_cards;
    TForm_search_grid *m_pick;
};
