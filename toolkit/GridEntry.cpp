/*
 * One event filter per search box catches a plain Down key and gives the focus to the grid; any
 * other event goes on to the box.
 */
#include "toolkit/GridEntry.h"

#include "toolkit/ListGrid.h"

#include <QKeyEvent>
#include <QPointer>

namespace {

class DownIntoGrid : public QObject {
public:
    DownIntoGrid(ListGrid *grid, QObject *parent) : QObject(parent), m_grid(grid) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !m_grid)
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() != Qt::Key_Down || k->modifiers() != Qt::NoModifier || !m_grid->isOpen() || m_grid->isEmpty())
            return false;
        m_grid->setFocus();
        return true;
    }

private:
    QPointer<ListGrid> m_grid;
};

} // namespace

void EnterGridOnDown(ListGrid *grid, const QList<QWidget *> &boxes)
{
    // The box owns its filter, and the filter's QPointer turns null if the grid is destroyed
    // first.
    for (QWidget *box : boxes)
        box->installEventFilter(new DownIntoGrid(grid, box));
}
