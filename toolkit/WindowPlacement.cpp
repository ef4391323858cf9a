/*
 * Wanted positions are clamped to a screen's available area, in global coordinates.
 */
#include "toolkit/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

QPoint KeptOnScreen(const QPoint &wanted, const QSize &size, const QRect &available)
{
    // right() is the last column inside, hence the + 1: for columns 0 to 1919 and width 400, x is
    // at most 1520.
    int x = qMin(wanted.x(), available.right() + 1 - size.width());
    int y = qMin(wanted.y(), available.bottom() + 1 - size.height());
    // Applied last, so an oversized window keeps its top-left corner visible.
    return {qMax(x, available.left()), qMax(y, available.top())};
}

void PlaceBeside(QWidget *window, const QWidget *anchor, const QPoint &offset)
{
    if (!window || !anchor)
        return;
    window->adjustSize();
    const QPoint wanted = anchor->mapToGlobal(QPoint(0, 0)) + offset;
    const QScreen *screen = anchor->screen();
    window->move(screen ? KeptOnScreen(wanted, window->size(), screen->availableGeometry()) : wanted);
}
