/*
 * Runs the settlement dialog modally from the stack, handing it the lines' total before it opens.
 */
#include "purchasing/TForm_jhgl_dbd.h"

#include "core/common/Seams.h"
#include "purchasing/TForm_jhgl_dbd_js.h"

TForm_jhgl_dbd::TForm_jhgl_dbd(QWidget *parent) : PurchaseEntryScreen(PurchaseFamily::transferIn(), parent) {}

void TForm_jhgl_dbd::openSettlement()
{
    TForm_jhgl_dbd_js js(this);
    js.setTotal(linesTotal());
    Seams::execModal(&js);
}
