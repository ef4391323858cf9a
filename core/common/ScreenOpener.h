#pragma once
// How a screen opens a screen of another subsystem: by the screen's key
// (its class name, the one the menu and the rights use) and the typed
// ScreenSettings, never by including the other screen or the shell. The
// shell installs its screen registry behind it when the program starts;
// while nothing is installed no screen is available and nothing opens.
// Tests may install a double.

#include "core/common/ScreenSettings.h"

#include <functional>

class QWidget;

struct ScreenOpener {
    // Whether a screen is registered under the key.
    std::function<bool(const QString &key)> has;
    // Creates the screen with the settings handed over (centred when asked,
    // a child window of `parent` when one is given) without showing it; the
    // caller owns it. nullptr when the key is not registered. Raises what the
    // screen's start-up raises, or on settings the screen cannot take.
    std::function<QWidget *(const QString &key, const ScreenSettings &settings, QWidget *parent)> create;
    // Creates, shows modally and frees the screen; a failure while creating
    // is shown. False when nothing was shown.
    std::function<bool(const QString &key, const ScreenSettings &settings, QWidget *parent)> open;
};

namespace Screens {

void installOpener(ScreenOpener opener);
bool available(const QString &key);
QWidget *create(const QString &key, const ScreenSettings &settings = {}, QWidget *parent = nullptr);
bool open(const QString &key, const ScreenSettings &settings = {}, QWidget *parent = nullptr);

} // namespace Screens
