/*
 * Fills the shared set of callbacks through which the sales screens open their companion dialogs.
 * The dialog callbacks build their window on the stack, hand it its inputs, and run it modally
 * through Seams::execModal, so a window lives for one call only. Inputs must be set before load or
 * query runs, because these read them.
 */
#include "sales/SalesCompanions.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "purchasing/TForm_jhgl_rkd_lscx.h"
#include "sales/SalesEntryScreen.h"
#include "sales/TForm_xsgl_xsd_pjjc.h"
#include "sales/TForm_xsgl_xsd_pjjg.h"
#include "sales/TForm_xsgl_xsd_pjjr.h"
#include "toolkit/ListGrid.h"
#include "sales/SalesPrint.h"
#include "sales/SalesRecallDialog.h"
#include "sales/SalesSettlementDialog.h"
#include "sales/TForm_xsgl_xsd_jd_mx.h"
#include "sales/TForm_xsgl_xsd_lscx.h"

// One object for the whole program, created on the first call. It is returned by reference, so
// replacing a member changes it for every later caller.
SalesCompanions &SalesCompanions::installed()
{
    static SalesCompanions c;
    return c;
}

namespace {

// Works for any window class with these members and a query method; no common base is needed. The
// query runs before the window is shown.
template <class Window>
void showHistory(Window &w, const SalesPartRequest &r)
{
    w.PartCode = r.partCode;
    w.PartName = r.partName;
    w.PartModel = r.model;
    w.PartOrigin = r.origin;
    w.query();
    Seams::execModal(&w);
}

// The borrowing and lending dialogs on the sales screen's current stock row;
// the stock list is reloaded after a save.
template <class Dialog>
void borrowOrLend(QWidget *opener)
{
    // The opener arrives as a plain widget. Anything but a sales entry screen has no stock grid to
    // read, so nothing opens.
    auto *screen = qobject_cast<SalesEntryScreen *>(opener);
    if (!screen)
        return;
    Dialog d(screen);
    // An empty or non-numeric id becomes 0 here.
    d.OwnRow = screen->GridEh_kc->value(QStringLiteral("id")).toLongLong();
    d.reload = [screen] { screen->GridEh_kc->reload(); };
    d.load();
    Seams::execModal(&d);
}

} // namespace

void SalesCompanions::installBuilt()
{
    SalesCompanions &c = installed();
    // The settlement of every member with a SalesDialogKind.
    c.settle = [](SalesEntryScreen *screen) {
        // A family without a dialog kind opens nothing.
        if (!SalesDialogKind::of(screen->family()))
            return;
        SalesSettlementDialog dialog(screen);
        Seams::execModal(&dialog);
    };
    // The recall of every member with a SalesDialogKind.
    c.recall = [](SalesEntryScreen *screen) {
        if (!SalesDialogKind::of(screen->family()))
            return;
        SalesRecallDialog dialog(screen);
        Seams::execModal(&dialog);
    };
    // Reprints of the history screens: the stored document, business or finance copy.
    c.printOld = [](QWidget *, const QString &number, bool finance) {
        // The shop code is read at each print, not when the callback is installed.
        SalesPrint::print(SalesPrint::forStored(LoginContext().ShopCode, number, finance));
    };
    c.quotationLines = [](QWidget *opener, const QString &number) {
        TForm_xsgl_xsd_jd_mx w(opener);
        w.DocumentNumber = number;
        // If the lines cannot be loaded, the window is not shown at all.
        if (RunAction([&] { w.load(); }))
            Seams::execModal(&w);
    };
    c.borrowIn = [](QWidget *opener) { borrowOrLend<TForm_xsgl_xsd_pjjr>(opener); };
    c.lendOut = [](QWidget *opener) { borrowOrLend<TForm_xsgl_xsd_pjjc>(opener); };
    c.otherShopPrices = [](QWidget *opener) {
        auto *screen = qobject_cast<SalesEntryScreen *>(opener);
        if (!screen)
            return;
        TForm_xsgl_xsd_pjjg d(screen);
        d.OwnRow = screen->GridEh_kc->value(QStringLiteral("id")).toLongLong();
        d.load();
        Seams::execModal(&d);
    };
    c.salesHistory = [](QWidget *opener, const SalesPartRequest &r) {
        TForm_xsgl_xsd_lscx w(opener);
        // Has to be set before showHistory, which runs the query.
        w.CustomerName = r.customer;
        showHistory(w, r);
    };
    c.receiptHistory = [](QWidget *opener, const SalesPartRequest &r) {
        // The receipt history gets the part fields only; the customer in the request is not passed
        // on.
        TForm_jhgl_rkd_lscx w(opener);
        showHistory(w, r);
    };
}
