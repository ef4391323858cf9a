/*
 * Sets the shared receivables screen to customers and opens payments modally, passing the dialog a
 * callback that reloads this list.
 */
#include "repair/TForm_wxgl_yskjs.h"

#include "core/common/Seams.h"
#include "repair/TForm_wxgl_yskjs_js.h"

TForm_wxgl_yskjs::TForm_wxgl_yskjs(QWidget *parent) : ReceivablesScreen(Kind::Customer, QStringLiteral("TForm_wxgl_yskjs"), parent) {}

void TForm_wxgl_yskjs::openPayment(const ReceivableSelection &selection)
{
    TForm_wxgl_yskjs_js dlg(selection, [this] { reloadList(); }, this);
    Seams::execModal(&dlg);
}
