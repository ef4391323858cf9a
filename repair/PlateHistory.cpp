/*
 * Creates the registered history screen, has it query the plate and only then shows it modally.
 */
#include "repair/PlateHistory.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/ScreenOpener.h"
#include "core/common/Seams.h"

#include <QWidget>
#include <memory>

bool PlateHistory::available() { return Screens::available(kPlateHistoryScreen); }

bool PlateHistory::open(const QString &plate)
{
    // Declared outside the action so that the screen lives through execModal() and is freed on
    // each way out, also when the query fails.
    std::unique_ptr<QWidget> w;
    bool ok = RunAction([&] {
        ScreenSettings s;
        s.centred = true;
        w.reset(Screens::create(kPlateHistoryScreen, s));
        if (auto *history = dynamic_cast<PlateHistoryScreen *>(w.get()))
            history->queryPlate(plate);
        else
            w.reset(); // a screen that cannot take a plate is not opened on the wrong rows
    });
    if (!ok || !w)
        return false;
    Seams::execModal(w.get());
    return true;
}
