/*
 * Runs the receipt settlement modally from the stack, handing it the lines' total before it opens.
 */
#include "purchasing/TForm_jhgl_rkd.h"

#include "core/common/Seams.h"
#include "purchasing/TForm_jhgl_rkd_js.h"

TForm_jhgl_rkd::TForm_jhgl_rkd(QWidget *parent) : PurchaseEntryScreen(PurchaseFamily::receipt(), parent) {}

void TForm_jhgl_rkd::openSettlement()
{
    TForm_jhgl_rkd_js js(this);
    js.setTotal(linesTotal());
    Seams::execModal(&js);
}
