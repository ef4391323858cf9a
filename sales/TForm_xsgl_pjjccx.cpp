/*
 * Opens the shared borrow list with the direction fixed to Out.
 */
#include "sales/TForm_xsgl_pjjccx.h"

TForm_xsgl_pjjccx::TForm_xsgl_pjjccx(QWidget *parent)
    : BorrowListScreen(QStringLiteral("TForm_xsgl_pjjccx"), BorrowDirection::Out, parent)
{
}
