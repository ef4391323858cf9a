#pragma once
// The financial approval lists of purchase documents (TForm_zwgl_rkcwsh,
// "入库财务审核") and sales documents (TForm_zwgl_xscwsh, "销售财务审核"):
// the documents awaiting approval with their lines, and the approval of
// the chosen one (AuditOps::approve). The opener hands over which documents
// to list (all, or the numbers of one kind for the business guide's links).

#include "accounts/AuditOps.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TForm_search_grid;

class AuditScreen : public QDialog {
    Q_OBJECT
public:
    void setFilter(const DocumentFilter &filter) { m_opener = filter; }
    void runQuery() { Btn_searchClick(); }
    AuditFilter filter() const;
    ListGrid *heads() const { return m_heads; }
    ListGrid *lines() const { return m_lines; }

    void Btn_searchClick(); // 查询[F1]
    void Btn_1Click();      // 审核[F2]
    void Btn_2Click();      // 刷新[F5]

protected:
    AuditScreen(AuditSide side, QWidget *parent);

private:
    bool hasRows() const;
    void showLines();

    AuditSide m_side;
    DocumentFilter m_opener = DocumentFilter::all();
    QLineEdit *ywdh, *party;
    DateRangeFilter *m_dates;
    QDateEdit *shrq;
    QComboBox *shren;
    QPlainTextEdit *bz;
    ListGrid *m_heads, *m_lines;
    QPushButton *Btn_search, *Btn_1, *Btn_2, *Btn_3;
    TForm_search_grid *m_pick;
};
