/*
 * Gives the settlement list its purchase side: the overrides open the payment, history and line
 * dialogs modally over it.
 */
#include "accounts/TForm_zwgl_yfkjs.h"

#include "accounts/TForm_zwgl_yfkjs_js.h"
#include "accounts/TForm_zwgl_yfklscx.h"
#include "core/common/Seams.h"
#include "purchasing/TForm_jhgl_pjmx.h"

TForm_zwgl_yfkjs::TForm_zwgl_yfkjs(QWidget *parent) : SettlementListScreen(SettlementSide::Kind::Purchase, parent) {}

void TForm_zwgl_yfkjs::openPayment(const SettlementSelection &selection)
{
    // The callback captures this list, so the dialog can have it reloaded with the ticks kept.
    TForm_zwgl_yfkjs_js dialog(selection, [this] { reloadKeepingTicks(); }, this);
    Seams::execModal(&dialog);
}

void TForm_zwgl_yfkjs::openHistory(const QString &number)
{
    TForm_zwgl_yfklscx history(this);
    history.setDocumentNumber(number);
    Seams::execModal(&history);
}

void TForm_zwgl_yfkjs::openDetail(const QString &number)
{
    TForm_jhgl_pjmx lines(this);
    lines.DocumentNumber = number;
    Seams::execModal(&lines);
}
