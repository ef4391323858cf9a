/*
 * Lets a double click, an activated grid row or a shortcut press an existing button under that
 * button's own conditions. The RouteToButton overloads only connect signals; PressThrough checks
 * state and rights each time one fires.
 */
#include "toolkit/ButtonRoute.h"
#include "toolkit/ListGrid.h"
#include "core/common/Permissions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QPointer>
#include <QShortcut>

bool PressThrough(QAbstractButton *button)
{
    if (!button || !button->isEnabled() || button->isHidden())
        return false;
    // One missing right refuses the press; a button with no gated rights passes.
    for (const QString &right : GatedRights(button))
        if (!HasPermission(right))
            return false;
    button->click();
    return true;
}

void RouteToButton(QAbstractItemView *view, QAbstractButton *button)
{
    // If the button is destroyed first, this becomes null and PressThrough returns false.
    QPointer<QAbstractButton> b(button);
    QObject::connect(view, &QAbstractItemView::doubleClicked, button, [b] { PressThrough(b); });
}

void RouteToButton(ListGrid *grid, QAbstractButton *button)
{
    QPointer<QAbstractButton> b(button);
    QObject::connect(grid, &ListGrid::rowActivated, button, [b] { PressThrough(b); });
}

void RouteToButton(QShortcut *shortcut, QAbstractButton *button)
{
    QPointer<QAbstractButton> b(button);
    QObject::connect(shortcut, &QShortcut::activated, button, [b] { PressThrough(b); });
}
