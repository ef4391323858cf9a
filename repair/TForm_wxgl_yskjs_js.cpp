/*
 * Gives the shared payment dialog the name, caption and reload callback for customer receivables.
 */
#include "repair/TForm_wxgl_yskjs_js.h"

TForm_wxgl_yskjs_js::TForm_wxgl_yskjs_js(const ReceivableSelection &selection, std::function<void()> reload, QWidget *parent)
    : ReceivablePaymentDialog(QStringLiteral("TForm_wxgl_yskjs_js"), QStringLiteral("维修应收款结算"), selection, std::move(reload), parent)
{
}
