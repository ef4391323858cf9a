// Installs the companions of the purchase entry screens: the
// recall dialogs and the purchase history of a part.
#include "purchasing/PurchaseCompanions.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Seams.h"
#include "purchasing/PurchaseEntryScreen.h"
#include "purchasing/TForm_jhgl_dbd_jd.h"
#include "purchasing/TForm_jhgl_dhd_jd.h"
#include "purchasing/TForm_jhgl_rkd_jd.h"
#include "purchasing/TForm_jhgl_rkd_lscx.h"
#include "purchasing/TForm_jhgl_thd_jd.h"

namespace {

// Picks the recall dialog by comparing family prefixes. An opener that is not a
// PurchaseEntryScreen, or a prefix matching none of the four families, ends the call without a
// dialog.
void showRecall(QWidget *opener, const PurchaseFamily &family)
{
    auto *screen = qobject_cast<PurchaseEntryScreen *>(opener);
    if (!screen)
        return;
    // Owned here although the screen is its parent, so each dialog is destroyed on return instead
    // of piling up under the screen.
    std::unique_ptr<PurchaseRecallDialog> dialog;
    if (family.prefix == PurchaseFamily::receipt().prefix)
        dialog = std::make_unique<TForm_jhgl_rkd_jd>(screen);
    else if (family.prefix == PurchaseFamily::order().prefix)
        dialog = std::make_unique<TForm_jhgl_dhd_jd>(screen);
    else if (family.prefix == PurchaseFamily::transferIn().prefix)
        dialog = std::make_unique<TForm_jhgl_dbd_jd>(screen);
    else if (family.prefix == PurchaseFamily::returnOut().prefix)
        dialog = std::make_unique<TForm_jhgl_thd_jd>(screen);
    else
        return;
    Seams::execModal(dialog.get());
}

void showPartHistory(QWidget *opener, const PartHistoryRequest &r)
{
    TForm_jhgl_rkd_lscx history(opener);
    history.PartCode = r.partCode;
    history.PartName = r.partName;
    history.PartModel = r.model;
    history.PartOrigin = r.origin;
    history.PartWarehouse = r.warehouse;
    history.SupplierName = r.supplier;
    // The query runs first, and the window opens only if it succeeds; after a failure the user is
    // not left with an empty history.
    if (RunAction([&] { history.query(); }))
        Seams::execModal(&history);
}

} // namespace

void PurchaseCompanions::installBuilt()
{
    // A reference, not a copy: the assignments must reach the shared instance. A repeated call
    // just sets the same two functions again.
    PurchaseCompanions &c = installed();
    c.recall = showRecall;
    c.partHistory = showPartHistory;
}
