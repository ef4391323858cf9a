/*
 * Passes its name to SalesHistoryScreen and adds no behaviour here.
 */
#include "sales/TForm_xsgl_xslscx.h"

TForm_xsgl_xslscx::TForm_xsgl_xslscx(QWidget *parent)
    : SalesHistoryScreen(QStringLiteral("TForm_xsgl_xslscx"), false, parent)
{
}
