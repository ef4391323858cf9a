#pragma once
// "己入库历史查询": the done purchase documents (state "2" or "4") of one
// kind (DocumentKind: "RK", "RD", "RT") from the current tables, the
// archive or both. The tab "业务单号" lists heads with a payment-state
// filter, the document-line window, the reprint and export; the tab
// "业务明细" lists lines with a printout and export. Read only.
// TForm_jhgl_dhlscx is this screen for purchase orders.

#include "purchasing/PurchaseHistoryOps.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TForm_search_grid;

class TForm_jhgl_rklscx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_jhgl_rklscx(QWidget *parent = nullptr);

    QString DocumentKind;
    void setDocumentKind(const QString &kind) { DocumentKind = kind; }
    // The tab "业务明细" in front (the return screen's 入库历史).
    void showLinesPage();

    void queryDocuments(); // Btn_search
    void queryLines();     // BtnMx_search
    void detail();         // Btn_1 明细
    void reprint();        // Btn_2 打印
    void printLines();     // Btnmx_2 打印
    void clear();          // Btn_clear

protected:
    // The purchase orders' twin: the transfer state instead of the payment
    // state, the order line window, no printing.
    enum class Variant { Documents, Orders };
    TForm_jhgl_rklscx(Variant variant, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildDocumentsTab();
    QWidget *buildLinesTab();
    HistorySource source(bool linesTab) const;
    bool orders() const { return m_variant == Variant::Orders; }

    Variant m_variant;
    bool m_shown = false;
    QTabWidget *m_tabs;
    TForm_search_grid *m_pick;
    // documents tab
    QLineEdit *gysmc, *ywdh;
    QComboBox *fkfs, *fplx, *m_state, *ywy, *zdy;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_mode;
    QRadioButton *m_sources[3];
    ListGrid *GridEh_rkd;
    QPushButton *Btn_search, *Btn_1, *Btn_2, *Btn_3, *Btn_clear;
    // lines tab
    QLineEdit *pjbm, *pjmc, *gysmc_mx;
    QComboBox *cx, *cd, *ck;
    DateRangeFilter *m_datesMx;
    MatchModeFilter *m_modeMx;
    QRadioButton *m_sourcesMx[3];
    ListGrid *GridEh_rkd_mx;
    QPushButton *BtnMx_search, *Btnmx_1, *Btnmx_2, *Btnmx_3;
};
