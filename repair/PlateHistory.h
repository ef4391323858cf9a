#pragma once
// The settled-order history of one plate, opened from the order screens'
// "维修历史". The history screen is opened through the screen opener under
// kPlateHistoryScreen when the button is pressed: while no such screen is
// registered the buttons stay disabled. The registered screen implements
// PlateHistoryScreen, which puts the plate into its plate filter and runs
// its query before it is shown.

#include <QString>

inline const QString kPlateHistoryScreen = QStringLiteral("TForm_wxgl_ls_ccjs");

class PlateHistoryScreen {
public:
    virtual ~PlateHistoryScreen() = default;
    virtual void queryPlate(const QString &plate) = 0;
};

namespace PlateHistory {

// Whether the history screen is registered.
bool available();
// Creates the history screen (centred), hands it the plate, shows it
// modally and frees it; a failure is shown. False when nothing was shown.
bool open(const QString &plate);

} // namespace PlateHistory
