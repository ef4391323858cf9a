#pragma once
// The sales history of one kind (sales orders, transfers or returns) and
// the quotation history: tab "业务单号" lists done document heads with their
// lines window, reprints and export; tab "业务明细" lists document lines with
// the list print and export. Each tab reads the current documents, the
// archived ones or both.

#include "sales/SalesHistoryOps.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TForm_search_grid;

class SalesHistoryScreen : public QDialog {
    Q_OBJECT
public:
    // `quotation`: the quotation history (kind "BJ", conversion state
    // instead of payment state, cost columns always shown).
    SalesHistoryScreen(const QString &objectName, bool quotation, QWidget *parent);

    // The kind prefix ("XS", "DB", "TH"); the quotation history keeps "BJ".
    void setDocumentKind(const QString &kind);
    QString documentKind() const { return m_kind; }

    void FormShow();
    void Btn_searchClick();
    void BtnMx_searchClick();
    void F1Click();
    void Btn_1Click();      // 明细
    void Btn_2Click();      // 打印旧单
    void RzBitBtn1Click();  // 打印财务单
    void Btnmx_2Click();    // 打印 (lines list)
    void Btn_3Click();
    void Btnmx_3Click();
    void Btn_clearClick();
    // Space in the lines grid: shows or hides the cost columns.
    void toggleCost();
    bool costShown() const { return m_costShown; }

    ListGrid *grid() const { return GridEh_xsd; }
    ListGrid *gridMx() const { return GridEh_xsd_mx; }
    SalesHistoryFilter headFilter() const;
    SalesHistoryLineFilter lineFilter() const;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reprint(bool financeCopy);

    bool m_quotation;
    QString m_kind;
    bool m_costShown = false;
    bool m_shown = false;
    QTabWidget *m_tabs;
    TForm_search_grid *m_pick;
    // 业务单号
    QLineEdit *khmc, *ywdh;
    QComboBox *fkfs, *fplx, *zdy, *ywy, *m_state;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_match;
    RecordModeBox *m_mode;
    QPushButton *Btn_search, *Btn_clear, *Btn_1, *Btn_2, *RzBitBtn1, *Btn_3;
    ListGrid *GridEh_xsd;
    // 业务明细
    QLineEdit *pjbm, *pjmc, *khmc_mx;
    QComboBox *cx, *cd, *ck;
    DateRangeFilter *m_datesMx;
    MatchModeFilter *m_matchMx;
    RecordModeBox *m_modeMx;
    QPushButton *BtnMx_search, *Btnmx_2, *Btnmx_3;
    ListGrid *GridEh_xsd_mx;
};
