#pragma once
// The receipt history of the sales receivables (TForm_zwgl_ysklscx, XSGL005)
// and the payment history of the purchase payables (TForm_zwgl_yfklscx,
// JHGL003): filters, delete (the documents keep what they received), print
// (ysk_ls.grf / yfk_ls.grf) and export. Opened from a settlement list with a
// document number, it lists at once every receipt whose number list holds it.

#include "accounts/SettlementOps.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QComboBox;
class QLineEdit;
class QPushButton;
class TForm_search_grid;

class SettlementHistoryScreen : public QDialog {
    Q_OBJECT
public:
    // The document number handed over by a settlement list; runs the query.
    void setDocumentNumber(const QString &ywdh);
    SettlementHistoryFilter filter() const;
    ListGrid *grid() const { return GridEh_jkls; }
    void Btn_cxClick(); // 查询[F1]
    void Btn_1Click();  // 删除[&D]

protected:
    SettlementHistoryScreen(SettlementSide::Kind side, QWidget *parent);

private:
    bool hasRows() const;

    SettlementSide::Kind m_side;
    QString m_documentNumber;
    QLineEdit *ywdh, *party;
    QComboBox *person;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_mode;
    ListGrid *GridEh_jkls;
    QPushButton *Btn_cx, *Btn_1, *Btn_2, *Btn_3;
    TForm_search_grid *m_pick;
};
