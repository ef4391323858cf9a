/*
 * Fixes the shared history screen's name and passes its flag true.
 */
#include "sales/TForm_xsgl_bjlscx.h"

TForm_xsgl_bjlscx::TForm_xsgl_bjlscx(QWidget *parent)
    : SalesHistoryScreen(QStringLiteral("TForm_xsgl_bjlscx"), true, parent)
{
}
