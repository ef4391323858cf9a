#pragma once
// "洗车美容历史[卡号查询]": member cards and, under the current card, its
// settled consumption lines; points, type change, top-up log, counted
// items, deletion of lines, export and print.

#include "services/ServiceDialog.h"

class ListGrid;
class MatchModeFilter;
class QLineEdit;
class QPushButton;
class TForm_search_grid;

class TForm_xcmr_xcmrls : public ServiceDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_xcmrls(QWidget *parent = nullptr);

    void FormShow() override;
    void Btn_cxClick();
    void Btn_qcClick();
    void BtnNewClick();         // 充值历史
    void BtnCascadeClick();     // 卡次数
    void BtnInsertImageClick(); // 积分
    void BtnViewIconsClick();   // 转卡
    void BtnNoteClick();        // 删除
    void BtnPrintClick();       // 打印(卡号)
    void BtnPrint1Click();      // 打印(车牌)
    ListGrid *cards() const { return m_cards; }
    ListGrid *lines() const { return m_lines; }

private:
    bool hasCards() const;
    bool hasLines() const;
    // The current card's settled lines, newest first.
    void showLines();

    QLineEdit *kh1, *kh2, *cph;
    MatchModeFilter *m_mode;
    QPushButton *Btn_cx, *Btn_qc, *BtnNew, *BtnCascade, *BtnInsertImage, *BtnViewIcons, *BtnNote, *BtnXls, *BtnPrint,
        *BtnPrint1, *BtnExit;
    ListGrid *m_cards, *m_lines;
    TForm_search_grid *m_pick;
};
