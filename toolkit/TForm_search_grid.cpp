/*
 * Offers stored values matching what is typed in a line edit and writes the chosen one into a
 * target box. Typing in an attached box runs showFor(), which matches against a PickIndex held in
 * memory and opens the list below the box without taking the keyboard from it. The event filter
 * watches the screen, the attached boxes and the grid: it hides the list, renews old values on
 * focus and handles the keys that enter, choose or cancel. Several boxes can share one list, with
 * m_edit and m_target naming the pair it was last asked to serve.
 */
#include "toolkit/TForm_search_grid.h"

#include "core/common/ErrorBoundary.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

// Uses a temporary index, so each call loads the source again and leaves the values held by any
// list untouched.
QStringList PickListValues(const PickSource &source, const QString &typed, int limit)
{
    PickIndex index;
    index.load(source);
    return index.match(typed, limit);
}

namespace {
// The values offered, under the one column title "名称" (a plain string
// list model keeps no titles and would show the column number).
class PickValuesModel : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
            return QStringLiteral("名称");
        return QStringListModel::headerData(section, orientation, role);
    }
};

// Sources that differ only in the initials they search get separate indexes: table KHGL001, field
// mc with both flags on gives "KHGL001.mc+jm+wbjm".
QString keyOf(const PickSource &s)
{
    return s.table + QLatin1Char('.') + s.field + (s.pinyin ? QStringLiteral("+jm") : QString())
        + (s.wubi ? QStringLiteral("+wbjm") : QString());
}
} // namespace

PickIndex &TForm_search_grid::indexFor(const PickSource &source)
{
    // The operator creates an unloaded entry for a new key. The returned reference points into the
    // hash, so do not keep it across refresh() or a lookup that may add another source.
    PickIndex &index = m_indexes[keyOf(source)];
    if (!index.isLoaded())
        index.load(source);
    return index;
}

void TForm_search_grid::refresh()
{
    m_indexes.clear();
}

TForm_search_grid::TForm_search_grid(QWidget *screen)
    : QWidget(screen, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_screen(screen),
      m_grid(new QTableView(this)), m_model(new PickValuesModel(this))
{
    setObjectName(QStringLiteral("Form_search_grid"));
    setWindowTitle(QStringLiteral("查询"));
    // Showing the list must not activate it, or the next keystroke would miss the box.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(316, 190);

    m_grid->setObjectName(QStringLiteral("GridEh_search_grid"));
    m_grid->setModel(m_model);
    m_grid->setFont(QFont(QStringLiteral("宋体"), 9));
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 295);
    // Lets eventFilter() take Enter and Esc before the table handles them.
    m_grid->installEventFilter(this);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { choose(); });

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_grid);

    // The list goes away with its screen.
    screen->installEventFilter(this);
    hide();
}

void TForm_search_grid::showFor(QLineEdit *edit, const PickSource &source, QLineEdit *target)
{
    // choose() sets this flag while it writes the value, so a text change handler that calls
    // showFor() cannot reopen the list.
    if (m_choosing)
        return;
    // Recorded before the early returns below, so the list refers to this box even when it stays
    // hidden.
    m_edit = edit;
    m_target = target ? target : edit;
    const QString typed = edit->text();
    if (typed.isEmpty()) {
        hide();
        return;
    }
    const QStringList found = indexFor(source).match(typed, kMaxValues);
    m_model->setStringList(found);
    if (found.isEmpty()) {
        hide();
        return;
    }
    // The list is a top-level window, so the box's lower left corner is converted to screen
    // coordinates.
    move(edit->mapToGlobal(QPoint(0, edit->height())));
    show();
    raise();
    // Typing goes on in the box; platforms that activate a shown window
    // hand the activation back to the screen.
    if (!edit->window()->isActiveWindow())
        edit->window()->activateWindow();
    edit->setFocus(Qt::OtherFocusReason);
}

void TForm_search_grid::attach(QLineEdit *edit, const PickSource &source, QLineEdit *target)
{
    // Only user edits raise textEdited, so text set by the program does not open the list. The
    // source is captured by copy, and RunAction wraps the call because showFor() can raise
    // DbError. Attach a box once, since a second call would connect it twice.
    connect(edit, &QLineEdit::textEdited, this, [this, edit, source, target] {
        RunAction([&] { showFor(edit, source, target); });
    });
    // A box emptied by the program hides the list as well.
    connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString &t) {
        // Another attached box may own the open list, so emptying this one hides it only when it
        // is the current box.
        if (t.isEmpty() && m_edit == edit)
            hide();
    });
    m_sources.insert(edit, source);
    edit->installEventFilter(this);
    // The key is a bare pointer; a stale entry could match a later box created at the same
    // address.
    connect(edit, &QObject::destroyed, this, [this, edit] { m_sources.remove(edit); });
}

void TForm_search_grid::choose()
{
    const int rows = m_model->rowCount();
    // The target is a QPointer and turns null if its box was destroyed while the list was open.
    if (rows == 0 || !m_target)
        return;
    const QModelIndex cur = m_grid->currentIndex();
    // With no current row the first value is taken. It is copied before setText(), whose handlers
    // might change the model.
    const QString v = m_model->index(cur.isValid() ? cur.row() : 0, 0).data().toString();
    m_choosing = true;
    m_target->setText(v);
    m_choosing = false;
    hide();
    if (m_target->window())
        m_target->window()->activateWindow();
    m_target->setFocus(Qt::OtherFocusReason);
    // Emitted last, when the list is hidden and the target has been given the focus, so a slot can
    // move the focus on.
    emit chosen(v);
}

void TForm_search_grid::enter()
{
    if (!isVisible() || m_model->rowCount() == 0)
        return;
    // The list was shown without activation, so its window must become active before the grid can
    // receive keys.
    activateWindow();
    m_grid->setFocus(Qt::OtherFocusReason);
    m_grid->setCurrentIndex(m_model->index(0, 0));
}

QStringList TForm_search_grid::values() const
{
    return m_model->stringList();
}

bool TForm_search_grid::hideVisibleOf(QWidget *screen)
{
    bool hid = false;
    // The search covers nested children too, so lists owned by widgets inside the screen are
    // hidden as well.
    const auto lists = screen->findChildren<TForm_search_grid *>();
    for (TForm_search_grid *l : lists) {
        if (l->isVisible()) {
            l->hide();
            hid = true;
        }
    }
    return hid;
}

bool TForm_search_grid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_screen) {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            hide();
        // The screen is only observed, so its events go on to it.
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        // Entering a box reads its values again when they have grown old.
        auto *edit = qobject_cast<QLineEdit *>(watched);
        const auto it = edit ? m_sources.constFind(edit) : m_sources.constEnd();
        if (it != m_sources.constEnd()) {
            PickIndex &index = m_indexes[keyOf(*it)];
            // With the default 10000 ms, values read 12 seconds ago are loaded again and values
            // read 3 seconds ago are kept. The grid also reports focus here, but it is not a line
            // edit and so finds no source.
            if (!index.isLoaded() || index.age() >= m_freshness)
                RunAction([&] { index.load(*it); });
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == m_grid) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            choose();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            hide();
            // Cancelling returns to the box typed in, which can differ from the target that a
            // choice would go to.
            if (m_edit) {
                m_edit->window()->activateWindow();
                m_edit->setFocus(Qt::OtherFocusReason);
            }
            return true;
        }
        return false;
    }
    // Down is taken only from the box the open list belongs to; elsewhere it keeps its usual
    // effect.
    if (key->key() == Qt::Key_Down && isVisible() && watched == m_edit) {
        enter();
        return true;
    }
    return false;
}

void ShowPickList(TForm_search_grid *list, QLineEdit *edit, const PickSource &source, QLineEdit *target)
{
    list->showFor(edit, source, target);
}
