/*
 * Runs the order settlement modally from the stack, handing it the lines' total before it opens.
 */
#include "purchasing/TForm_jhgl_dhd.h"

#include "core/common/Seams.h"
#include "purchasing/TForm_jhgl_dhd_js.h"

TForm_jhgl_dhd::TForm_jhgl_dhd(QWidget *parent) : PurchaseEntryScreen(PurchaseFamily::order(), parent) {}

void TForm_jhgl_dhd::openSettlement()
{
    TForm_jhgl_dhd_js js(this);
    js.setTotal(linesTotal());
    Seams::execModal(&js);
}
