#pragma once
// "资金流水帐": the cash journal of a span of business dates as text in a
// memo (six sections, subtotals, totals, profit) and its printout.

#include "accounts/CashJournalOps.h"

#include <QDialog>
#include <optional>

class DateCheckEdit;
class QPlainTextEdit;
class QPushButton;

class TForm_tjbb_zjlsz : public QDialog {
    Q_OBJECT
public:
    explicit TForm_tjbb_zjlsz(QWidget *parent = nullptr);

    // 业务日期 today and ticked, 日期至 today and unticked.
    void FormShow();

    void Btn_tjClick();      // 统计[F1]: builds the journal
    void RzBitBtn1Click();   // 打印[&P]: prints the journal of the last 统计

    bool hasJournal() const { return m_journal.has_value(); }
    const CashJournal &journal() const { return *m_journal; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    DateCheckEdit *rq1, *rq2;
    QPlainTextEdit *RzMemo;
    QPushButton *Btn_tj, *RzBitBtn1, *Btn_close;
    std::optional<CashJournal> m_journal;
    bool m_shown = false;
};
