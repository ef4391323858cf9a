#pragma once
// "美容项目定义": the list of beauty items, newest first; find by name
// (or its initials) and code, add, change and delete items.

#include "services/ServiceDialog.h"

class ListGrid;
class MatchModeFilter;
class QLineEdit;
class QPushButton;
class TForm_search_grid;

class TForm_xcmr_mrxmdy : public ServiceDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_mrxmdy(QWidget *parent = nullptr);

    void FormShow() override;
    void Btn_cxClick();
    void Btn_1Click();
    void Btn_2Click();
    void Btn_3Click();
    // Reopens the list at the same row, or every item newest first.
    void refresh();

private:
    bool hasRows() const;
    void openDialog(qint64 id);

    QLineEdit *xmmc, *xmbm;
    MatchModeFilter *m_mode;
    QPushButton *Btn_cx, *Btn_1, *Btn_2, *Btn_3;
    ListGrid *GridEh_wxxm;
    TForm_search_grid *m_pick;
};
