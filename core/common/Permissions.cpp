/*
 * Tests right codes against the login's permission string and sets menu items, buttons and radio
 * buttons to match. Button gates store each code on the button itself, where GatedRights reads it
 * back. The string is read at the moment of the call, so controls gated earlier do not follow a
 * later change of it.
 */
#include "core/common/Permissions.h"
#include "core/common/LoginContext.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QRadioButton>

QString PermissionToken(const QString &code)
{
    return QStringLiteral("*") + code + QStringLiteral("@");
}

bool HasPermission(const QString &permissionString, const QString &code)
{
    // For example, the code "qx5" is looked up as "*qx5@" and is found in "*QX1@*QX5@".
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

// Dynamic property that holds the list of codes; recordRight writes it and GatedRights reads it.
static const char *const kGatedRight = "tarnGatedRight";

QStringList GatedRights(const QAbstractButton *button)
{
    return button ? button->property(kGatedRight).toStringList() : QStringList();
}

static void recordRight(QAbstractButton *button, const QString &code)
{
    QStringList codes = GatedRights(button);
    // Gating twice with the same code leaves a single entry.
    if (!codes.contains(code))
        codes << code;
    button->setProperty(kGatedRight, codes);
}

static void disableUnlessHeld(QAbstractButton *button, const QString &code)
{
    if (!button)
        return;
    // Recorded before the test, so a code that is held is listed too.
    recordRight(button, code);
    // There is no enabling branch: a button refused for one code stays disabled when a later code
    // is held.
    if (!HasPermission(code))
        button->setEnabled(false);
}

void GateButton(QAbstractButton *button, const QString &code) { disableUnlessHeld(button, code); }
void GateToolButton(QAbstractButton *button, const QString &code) { disableUnlessHeld(button, code); }
void GateSpeedButton(QAbstractButton *button, const QString &code) { disableUnlessHeld(button, code); }
void GateLbSpeedButton(QAbstractButton *button, const QString &code) { disableUnlessHeld(button, code); }

void GateRadioButton(QRadioButton *button, const QString &code)
{
    if (!button)
        return;
    recordRight(button, code);
    if (HasPermission(code))
        return;
    if (button->isChecked()) {
        // An exclusive set of radio buttons (by parent, or a QButtonGroup)
        // refuses to uncheck its checked button; lift the rule for the moment.
        QButtonGroup *group = button->group();
        // Both settings are remembered, so only a rule that was in force is switched back on. The
        // button must be unchecked while both are off. Afterwards the set may have no checked
        // button, which the screen has to allow for.
        const bool groupExclusive = group && group->exclusive();
        const bool autoExclusive = button->autoExclusive();
        if (groupExclusive)
            group->setExclusive(false);
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(autoExclusive);
        if (groupExclusive)
            group->setExclusive(true);
    }
    button->setEnabled(false);
}
