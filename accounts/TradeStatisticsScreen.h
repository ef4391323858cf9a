#pragma once
// The sales and purchase statistics: one screen over either side. Tab
// "业务单号" lists the done document heads, tab "业务明细" the document lines;
// each tab reads the current documents, the archived ones or both.

#include "accounts/StatisticsOps.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class RadioRow;
class RecordModeBox;

// The object names and words that differ between the two sides.
struct TradeScreenSpec {
    const TradeSide *side = nullptr;
    QString objectName, caption;
    QString party, partyMx, partyLabel, partyMxLabel;
    QString partyTable; // the archive whose names (mc) the party boxes offer
    QString grid, gridMx, modePrefix, modeMxPrefix;
    QString kindMain, kindMainMx, kindMainCaption;
    QString linesWindow; // key of the 明细 window, opened with the document number
    QString headTemplate, lineTemplate, lineTitle;
    QStringList headSums, lineSums;
    bool clearResets = false; // 清除 clears the inputs (purchase) or does nothing (sales)
};

class TradeStatisticsScreen : public QDialog {
    Q_OBJECT
public:
    TradeStatisticsScreen(const TradeScreenSpec &spec, QWidget *parent);

    void FormShow();
    void Btn_searchClick();   // 查询 of the document tab
    void BtnMx_searchClick(); // 查询 of the line tab
    void F11Click();          // F1: the query of the tab in front
    void Btn_1Click();        // 明细
    void Btn_2Click();        // 打印 documents
    void Btnmx_2Click();      // 打印 lines
    void Btn_3Click();
    void Btnmx_3Click();
    void Btn_clearClick();

    ListGrid *grid() const { return m_grid; }
    ListGrid *gridMx() const { return m_gridMx; }
    TradeHeadFilter headFilter() const;
    TradeLineFilter lineFilter() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    TradeScreenSpec m_spec;
    QTabWidget *m_tabs;
    // 业务单号
    QLineEdit *m_party, *ywdh;
    QComboBox *fkfs, *fplx, *zdy, *ywy, *fkzt;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_match;
    RecordModeBox *m_mode;
    RadioRow *m_kind;
    QPushButton *Btn_search, *Btn_1, *Btn_2, *Btn_3, *Btn_clear;
    ListGrid *m_grid;
    // 业务明细
    QLineEdit *pjbm, *pjmc, *m_partyMx;
    QComboBox *cx, *cd, *ck;
    DateRangeFilter *m_datesMx;
    MatchModeFilter *m_matchMx;
    RecordModeBox *m_modeMx;
    RadioRow *m_kindMx;
    QPushButton *BtnMx_search, *Btnmx_1, *Btnmx_2, *Btnmx_3;
    ListGrid *m_gridMx;
    bool m_shown = false;
};
