#pragma once
// The frame of the recall dialogs ("旧单转入") of the purchase and sales
// screens: the title, the tabs "PageControl1" holding RecallPage pages and
// other pages (the import), and the keys: F1 presses the shown page's query
// (on a page without one, the query set by setQueryElsewhere, if any),
// Escape closes, Ctrl+Delete in a list does nothing. The dialogs add their
// pages as data (RecallPageSpec) and keep what they do with a chosen row.

#include "toolkit/RecallPage.h"

#include <QDialog>
#include <QHash>

class QTabWidget;

class RecallDialog : public QDialog {
    Q_OBJECT
public:
    ~RecallDialog() override;

protected:
    RecallDialog(const QString &objectName, QWidget *parent);

    // Adds a page of documents as the tab `caption`.
    RecallPage addPage(const QString &caption, const RecallPageSpec &spec);
    // Adds another page (no list of documents) as the tab `caption`.
    void addOtherPage(QWidget *page, const QString &caption);
    // What F1 presses on a page without a query of its own.
    void setQueryElsewhere(QPushButton *query) { m_queryElsewhere = query; }

    // True when `grid` exists, is open and has a row.
    static bool hasRow(const ListGrid *grid);
    // "是否确定转入业务单号为【ywdh】的单据?" for the chosen row of `grid`:
    // its number once confirmed, else an empty text.
    static QString confirmedRecall(const ListGrid *grid);

    bool eventFilter(QObject *watched, QEvent *event) override;

    QTabWidget *m_tabs;

private:
    QHash<QWidget *, QPushButton *> m_queries; // page -> its query
    QPushButton *m_queryElsewhere = nullptr;
};
