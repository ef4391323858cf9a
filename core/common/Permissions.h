#pragma once
// Permission codes ("qx59") and the routines that switch controls by them.
// A code is held when its token "*qx59@" occurs in
// LoginContext().PermissionString, compared without regard to case; the "*"
// and "@" make the test exact (qx1 is not inside *qx11@).

#include <QString>
#include <QStringList>

class QAction;
class QAbstractButton;
class QRadioButton;

QString PermissionToken(const QString &code);
bool HasPermission(const QString &code);
bool HasPermission(const QString &permissionString, const QString &code);

// Menu routines enable and disable.
void GateMenuItem(QAction *item, const QString &code);
void GateMenuItemPair(QAction *shortcutItem, QAction *menuItem, const QString &code);
// Button routines only ever disable. They also record the code on the button
// (GatedRights), so a second route into its action (double click, key) can
// ask for the same right even when the screen enables the button again.
// Gating a button again adds the code: every code given must be held.
void GateButton(QAbstractButton *button, const QString &code);
void GateToolButton(QAbstractButton *button, const QString &code);
void GateSpeedButton(QAbstractButton *button, const QString &code);
void GateLbSpeedButton(QAbstractButton *button, const QString &code);
// Unchecks and disables the radio button when the code is not held.
void GateRadioButton(QRadioButton *button, const QString &code);
// The codes the Gate routines were given for the button; empty when none.
QStringList GatedRights(const QAbstractButton *button);
