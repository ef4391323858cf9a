/*
 * Each function builds its window on the stack, loads it with setCard and runs it modally only if
 * loading succeeded.
 */
#include "services/CardWindows.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Seams.h"
#include "services/TForm_xcmr_cs.h"
#include "services/TForm_xcmr_czls_2.h"

void ShowCardTopUps(QWidget *parent, const QString &kh, bool counted)
{
    TForm_xcmr_czls_1 plain(parent);
    TForm_xcmr_czls_2 withUses(parent);
    // Both windows are built, but only the one referred to here is loaded and shown.
    TForm_xcmr_czls_1 &window = counted ? static_cast<TForm_xcmr_czls_1 &>(withUses) : plain;
    if (RunAction([&] { window.setCard(kh); }))
        Seams::execModal(&window);
}

void ShowCardItems(QWidget *parent, const QString &kh)
{
    TForm_xcmr_cs window(parent);
    if (RunAction([&] { window.setCard(kh); }))
        Seams::execModal(&window);
}
