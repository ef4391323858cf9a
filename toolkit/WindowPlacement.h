#pragma once
// Placing a dialog at a distance from a field of its opener (the mechanics
// dialog opens below and right of the plate box), kept wholly on the screen
// the field is on.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Top-left corner for a window of `size` wanted at `wanted`: moved left and
// up as far as needed to end inside `available`, but never past its
// top-left corner.
QPoint KeptOnScreen(const QPoint &wanted, const QSize &size, const QRect &available);

// Moves `window` so its top-left corner is `offset` right of and below the
// top-left corner of `anchor` (in screen coordinates), kept on the anchor's
// screen. The window's size is settled first.
void PlaceBeside(QWidget *window, const QWidget *anchor, const QPoint &offset);
