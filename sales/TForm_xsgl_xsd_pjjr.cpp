/*
 * Sets the shared BorrowDialog to the In direction under its own name.
 */
#include "sales/TForm_xsgl_xsd_pjjr.h"

TForm_xsgl_xsd_pjjr::TForm_xsgl_xsd_pjjr(QWidget *parent) : BorrowDialog(BorrowDirection::In, parent)
{
    setObjectName(QStringLiteral("TForm_xsgl_xsd_pjjr"));
}
