/*
 * Gives OpenSalesScreen its name, the code "1" and a title.
 */
#include "sales/TForm_xsgl_xslscx_zc.h"

TForm_xsgl_xslscx_zc::TForm_xsgl_xslscx_zc(QWidget *parent)
    : OpenSalesScreen(QStringLiteral("TForm_xsgl_xslscx_zc"), QStringLiteral("1"), parent)
{
    setWindowTitle(QStringLiteral("暂存未出库单据"));
}
