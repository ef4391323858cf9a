/*
 * Sets the shared receivables screen to insurer and warranty shares and opens payments modally,
 * passing the dialog a callback that reloads this list.
 */
#include "repair/TForm_wxgl_yskjs_bxsb.h"

#include "core/common/Seams.h"
#include "repair/TForm_wxgl_yskjs_bxsb_js.h"

TForm_wxgl_yskjs_bxsb::TForm_wxgl_yskjs_bxsb(QWidget *parent) : ReceivablesScreen(Kind::InsurerWarranty, QStringLiteral("TForm_wxgl_yskjs_bxsb"), parent) {}

void TForm_wxgl_yskjs_bxsb::openPayment(const ReceivableSelection &selection)
{
    TForm_wxgl_yskjs_bxsb_js dlg(selection, [this] { reloadList(); }, this);
    Seams::execModal(&dlg);
}
