/*
 * Gives the shared payment dialog its name and caption, and moves the reload callback on instead
 * of copying it.
 */
#include "repair/TForm_wxgl_yskjs_bxsb_js.h"

TForm_wxgl_yskjs_bxsb_js::TForm_wxgl_yskjs_bxsb_js(const ReceivableSelection &selection, std::function<void()> reload, QWidget *parent)
    : ReceivablePaymentDialog(QStringLiteral("TForm_wxgl_yskjs_bxsb_js"), QStringLiteral("维修应收款(保险三包)结算"), selection, std::move(reload), parent)
{
}
