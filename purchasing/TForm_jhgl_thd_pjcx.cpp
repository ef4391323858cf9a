/*
 * Runs the shared return-line search with the party box preset to the supplier on the screen's
 * head, and hands the lines found straight back to that screen.
 */
#include "purchasing/TForm_jhgl_thd_pjcx.h"

#include "core/common/LoginContext.h"
#include "purchasing/PurchaseEntryScreen.h"
#include "purchasing/ReturnLineOps.h"

TForm_jhgl_thd_pjcx::TForm_jhgl_thd_pjcx(PurchaseEntryScreen *screen, QWidget *parent)
    : ReturnLineSearch({.objectName = QStringLiteral("TForm_jhgl_thd_pjcx"), .caption = QStringLiteral("入库退货查询"),
                        .partyName = QStringLiteral("gysmc"), .partyCaption = QStringLiteral("供应商名:"),
                        .party = screen->head().gysmc, .partyReadOnly = true},
                       parent ? parent : screen),
      m_screen(screen)
{
}

void TForm_jhgl_thd_pjcx::search(const ReturnLineSearchValues &v)
{
    auto f = SharedReturnLineFilter<ReceivedLineFilter>(v);
    // The supplier is added on top of what the shared helper fills from the typed values.
    f.supplier = v.party;
    m_screen->showReceived(ReturnLineOps::receivedLines(LoginContext().ShopCode, f));
}
