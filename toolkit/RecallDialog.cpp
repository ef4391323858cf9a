/*
 * Holds the tabs of a recall dialog and routes its keys. addPage() builds a page and records its
 * query button under the page widget; eventFilter() looks up the current tab in that table to
 * decide what F1 presses. The filter sits on the application from constructor to destructor.
 */
#include "toolkit/RecallDialog.h"

#include "core/common/Messages.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

RecallDialog::RecallDialog(const QString &objectName, QWidget *parent) : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("旧单转入"));
    auto *root = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    root->addWidget(m_tabs);
    resize(760, 480);
    qApp->installEventFilter(this);
}

RecallDialog::~RecallDialog() { qApp->removeEventFilter(this); }

RecallPage RecallDialog::addPage(const QString &caption, const RecallPageSpec &spec)
{
    const RecallPage p = RecallPage::make(this, spec);
    m_tabs->addTab(p.page, caption);
    // A page without a query must stay out of the table: a null entry would be found by value()
    // and hide the m_queryElsewhere fallback.
    if (p.query())
        m_queries.insert(p.page, p.query());
    return p;
}

void RecallDialog::addOtherPage(QWidget *page, const QString &caption) { m_tabs->addTab(page, caption); }

bool RecallDialog::hasRow(const ListGrid *grid) { return grid && grid->hasRows(); }

QString RecallDialog::confirmedRecall(const ListGrid *grid)
{
    // A missing row and a refused question both give an empty text, so callers need only one test.
    if (!hasRow(grid))
        return {};
    const QString number = grid->text(QStringLiteral("ywdh"));
    if (!ShowMessageBox(QStringLiteral("是否确定转入业务单号为【") + number + QStringLiteral("】的单据?"), QStringLiteral("4"),
                        QStringLiteral("2")))
        return {};
    return number;
}

bool RecallDialog::eventFilter(QObject *watched, QEvent *event)
{
    QKeyEvent *key = OwnKeyPress(this, watched, event);
    if (!key)
        return QDialog::eventFilter(watched, event);
    if (key->key() == Qt::Key_F1) {
        if (QPushButton *query = m_queries.value(m_tabs->currentWidget(), m_queryElsewhere))
            query->click();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // This applies only while the list itself has the focus; in a filter box Ctrl+Delete still
    // reaches the text.
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier
        && qobject_cast<ListGrid *>(QApplication::focusWidget()))
        return true;
    return QDialog::eventFilter(watched, event);
}
