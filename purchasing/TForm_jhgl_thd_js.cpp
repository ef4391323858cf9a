/*
 * Gives the receipt's settlement dialog its return captions and an editable amount due; the values
 * must follow the field order of Face.
 */
#include "purchasing/TForm_jhgl_thd_js.h"

TForm_jhgl_thd_js::TForm_jhgl_thd_js(PurchaseEntryScreen *screen, QWidget *parent)
    : TForm_jhgl_rkd_js(screen,
                        Face{QStringLiteral("TForm_jhgl_thd_js"), QStringLiteral("入库退货开单"), QStringLiteral("ysje"),
                             QStringLiteral("应收金额:"), true, QStringLiteral("bcsk"), QStringLiteral("本次收款:"),
                             QStringLiteral("入库退货[F1]"), QStringLiteral("审核退货[F1]")},
                        parent)
{
}
