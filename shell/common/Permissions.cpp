/*
 * Enables or disables menu items and buttons by the rights string of the logged-in user. The gates
 * ask HasPermission(), which looks for the code's token in LoginContext().PermissionString. Menu
 * gates set the state both ways; button gates only disable, so a button switched off for another
 * reason stays off. Null pointers are skipped.
 */
#include "shell/common/Permissions.h"
#include "shell/common/LoginContext.h"

#include <QAbstractButton>
#include <QAction>
#include <QRadioButton>

QString PermissionToken(const QString &code)
{
    return QStringLiteral("*") + code + QStringLiteral("@");
}

// The "*" and "@" mark both ends of a code, so a search for "*qx1@" does not match "*qx10@".
bool HasPermission(const QString &permissionString, const QString &code)
{
    return permissionString.contains(PermissionToken(code), Qt::CaseInsensitive);
}

bool HasPermission(const QString &code)
{
    return HasPermission(LoginContext().PermissionString, code);
}

void GateMenuItem(QAction *item, const QString &code)
{
    if (item)
        item->setEnabled(HasPermission(code));
}

void GateMenuItemPair(QAction *shortcutItem, QAction *menuItem, const QString &code)
{
    if (menuItem)
        menuItem->setEnabled(true);
    const bool held = HasPermission(code);
    if (shortcutItem)
        shortcutItem->setEnabled(held);
    if (menuItem)
        menuItem->setEnabled(held);
}

static void disableUnlessHeld(QAbstractButton *button, const QString &code)
{
    if (button && !HasPermission(code))
        button->setEnabled(false);
}

void GateButton(QAbstractButton *button, const QString &code) { disableUnlessHeld(button, code); }
void GateToolButton(QAbstractButton *button, const QString &code) { disableUnlessHeld(button, code); }
void GateSpeedButton(QAbstractButton *button, const QString &code) { disableUnlessHeld(button, code); }
void GateLbSpeedButton(QAbstractButton *button, const QString &code) { disableUnlessHeld(button, code); }

void GateRadioButton(QRadioButton *button, const QString &code)
{
    if (!button || HasPermission(code))
        return;
    // A checked button is cleared before it is disabled; otherwise the forbidden choice would stay
    // selected.
    if (button->isChecked()) {
        // An exclusive group refuses to uncheck its last checked button.
        const bool exclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(exclusive);
    }
    button->setEnabled(false);
}
