/*
 * Turns typing in a plate box into a delayed search whose matches drop down in a grid. A text
 * change restarts m_pause, which calls search once typing rests; search opens the grid and shows
 * or hides it. The event filter on the box handles the Down key and the loss of focus. The grid is
 * a child of the screen, not of the box, so it can lie over the widgets below.
 */
#include "services/PlateDropList.h"

#include "core/common/ErrorBoundary.h"
#include "toolkit/ListGrid.h"
#include "masterdata/VehicleOps.h"
#include "toolkit/ListSource.h"
#include "toolkit/TypingPause.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

PlateDropList::PlateDropList(QLineEdit *plate, const QString &gridName, QWidget *screen) : QObject(screen), m_plate(plate)
{
    m_grid = new ListGrid(gridName, screen);
    m_grid->setColumns({GridColumn::text(QStringLiteral("cphm"), QStringLiteral("车牌号码"), 120)});
    m_grid->setFixedHeight(120);
    m_grid->setVisible(false);
    m_plate->installEventFilter(this);
    // Leaving the box forgets a waiting search (eventFilter).
    m_pause = new TypingPause(this, [this] { search(m_plate->text()); });
    connect(m_plate, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!m_plate->hasFocus()) {
            m_pause->cancel();
            m_grid->setVisible(false); // set by the screen (a pick, a save clearing it): nothing to choose
        } else if (t.trimmed().isEmpty()) { // nothing to wait for: the list hides at once
            m_pause->cancel();
            search(t);
        } else {
            m_pause->restart();
        }
    });
    connect(m_grid, &ListGrid::rowActivated, this, [this] {
        emit picked();
        hide();
    });
}

bool PlateDropList::isShown() const { return m_grid->isVisible(); }

void PlateDropList::hide()
{
    m_grid->setVisible(false);
    m_plate->setFocus();
}

void PlateDropList::search(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        m_grid->setVisible(false);
        return;
    }
    RunAction([&] { m_grid->open(VehicleOps::plateSource(t, QStringLiteral("*"))); });
    if (m_grid->hasRows()) {
        // Positions count in the parent's coordinates, so the box's lower left corner is mapped
        // there before each showing. A box 24 pixels high at (100, 40) in that parent puts the
        // list at (100, 64).
        m_grid->move(m_plate->mapTo(m_grid->parentWidget(), QPoint(0, m_plate->height())));
        m_grid->raise();
        m_grid->setVisible(true);
    } else {
        m_grid->setVisible(false);
    }
}

bool PlateDropList::eventFilter(QObject *watched, QEvent *event)
{
    // A waiting search runs now, so the isShown test that follows judges the list for the current
    // text.
    if (watched == m_plate && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down)
        m_pause->flush();
    if (watched == m_plate && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && isShown()) {
        m_grid->setFocus();
        // Keeps this Down from the box. When no list is shown, the key passes on as usual.
        return true;
    }
    // Focus taken by another widget of the screen forgets a waiting search.
    if (watched == m_plate && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        // Switching windows or opening a popup takes the focus only for a while, so a waiting
        // search survives both.
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            m_pause->cancel();
    }
    // Leaving the box for anything but the list closes the list.
    if (watched == m_plate && event->type() == QEvent::FocusOut && isShown()) {
        // The new focus widget may not be settled while FocusOut is handled. The zero timer puts
        // the test off until the event loop runs again; if the grid has the focus by then, it
        // stays open.
        QTimer::singleShot(0, this, [this] {
            if (!m_plate->hasFocus() && !m_grid->hasFocus())
                m_grid->setVisible(false);
        });
    }
    return QObject::eventFilter(watched, event);
}
