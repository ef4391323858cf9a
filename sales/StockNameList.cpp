/*
 * Offers part names under a text box and copies the chosen one back. A change of the box runs the
 * lookup, and rows found move the focus into the list. The key filter therefore passes letters,
 * digits and Backspace from the list on to the box, which starts the next lookup.
 */
#include "sales/StockNameList.h"

#include "sales/SalesLists.h"
#include "core/data/DbError.h"
#include "toolkit/ListGrid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

StockNameList::StockNameList(QLineEdit *box, QWidget *form) : QObject(form), m_box(box)
{
    m_grid = new ListGrid(QStringLiteral("Grid_pjmc"), form);
    m_grid->setColumns({GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 200)});
    m_grid->setFixedHeight(173);
    m_grid->hide();
    m_grid->installEventFilter(this);
    m_box->installEventFilter(this);
    connect(m_box, &QLineEdit::textChanged, this, [this] { list(); });
    connect(m_grid, &ListGrid::rowActivated, this, [this] { choose(); });
}

bool StockNameList::isShown() const { return m_grid->isVisible(); }

bool StockNameList::hide()
{
    // isHidden looks at the list's own state, while isVisible is also false when the form around
    // it is not shown.
    if (m_grid->isHidden())
        return false;
    m_grid->hide();
    m_box->setFocus();
    return true;
}

void StockNameList::list()
{
    const QString typed = m_box->text();
    if (typed.isEmpty()) {
        m_grid->hide();
        m_box->setFocus();
        return;
    }
    try {
        m_grid->open(SalesLists::stockNames(typed));
        // Without rows, visibility and focus stay as they were.
        if (!m_grid->isEmpty()) {
            m_grid->show();
            m_grid->setFocus();
        }
    } catch (const DbError &) {
        // the name list is a help while typing; the list stays as it was
    }
}

void StockNameList::choose()
{
    if (!m_grid->isOpen() || m_grid->isEmpty())
        return;
    const QString name = m_grid->text(QStringLiteral("pjmc"));
    {
        // Without the blocker, setText would start another lookup for the name just chosen.
        const QSignalBlocker block(m_box);
        m_box->setText(name);
    }
    m_grid->hide();
    m_box->setFocus();
    emit chosen(name);
}

bool StockNameList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Esc is used up only when there was a list to hide; otherwise it goes on to the focused
    // widget.
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
        return hide();
    if (watched == m_box) {
        if (key->key() == Qt::Key_Down && m_grid->isVisible()) {
            m_grid->setFocus();
            return true;
        }
        return false;
    }
    if (watched != m_grid)
        return false;
    if (key->key() == Qt::Key_Backspace) {
        // chopped must not get more than the length, so an empty box is cut by 0.
        m_box->setText(m_box->text().chopped(qMin<qsizetype>(1, m_box->text().size())));
        return true;
    }
    const QString t = key->text();
    // isLetterOrNumber also accepts letters outside ASCII, so the code limit is tested as well.
    // The character goes to the end of the text, wherever the cursor stands.
    if (t.size() == 1 && t.at(0).isLetterOrNumber() && t.at(0).unicode() < 128) {
        m_box->setText(m_box->text() + t);
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        choose();
        return true;
    }
    // The grid keeps the Left arrow and Ctrl+Delete to itself and does nothing with them.
    return key->key() == Qt::Key_Left || (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier));
}
