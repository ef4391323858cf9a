/*
 * Sets the shared BorrowDialog to the Out direction under its own name.
 */
#include "sales/TForm_xsgl_xsd_pjjc.h"

TForm_xsgl_xsd_pjjc::TForm_xsgl_xsd_pjjc(QWidget *parent) : BorrowDialog(BorrowDirection::Out, parent)
{
    setObjectName(QStringLiteral("TForm_xsgl_xsd_pjjc"));
}
