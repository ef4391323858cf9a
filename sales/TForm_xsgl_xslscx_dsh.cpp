/*
 * Gives OpenSalesScreen its name, the code "3" and a title.
 */
#include "sales/TForm_xsgl_xslscx_dsh.h"

TForm_xsgl_xslscx_dsh::TForm_xsgl_xslscx_dsh(QWidget *parent)
    : OpenSalesScreen(QStringLiteral("TForm_xsgl_xslscx_dsh"), QStringLiteral("3"), parent)
{
    setWindowTitle(QStringLiteral("未审核出库单据"));
}
