/*
 * Gives the settlement list its sales side, opening the matching receipt, history and line dialogs
 * modally over it.
 */
#include "accounts/TForm_zwgl_yskjs.h"

#include "accounts/TForm_zwgl_yskjs_js.h"
#include "accounts/TForm_zwgl_ysklscx.h"
#include "core/common/Seams.h"
#include "sales/TForm_xsgl_pjmx.h"

TForm_zwgl_yskjs::TForm_zwgl_yskjs(QWidget *parent) : SettlementListScreen(SettlementSide::Kind::Sales, parent) {}

void TForm_zwgl_yskjs::openPayment(const SettlementSelection &selection)
{
    TForm_zwgl_yskjs_js dialog(selection, [this] { reloadKeepingTicks(); }, this);
    Seams::execModal(&dialog);
}

void TForm_zwgl_yskjs::openHistory(const QString &number)
{
    TForm_zwgl_ysklscx history(this);
    // Set before the modal run, so the history knows its document when it first shows.
    history.setDocumentNumber(number);
    Seams::execModal(&history);
}

void TForm_zwgl_yskjs::openDetail(const QString &number)
{
    TForm_xsgl_pjmx lines(this);
    lines.DocumentNumber = number;
    Seams::execModal(&lines);
}
