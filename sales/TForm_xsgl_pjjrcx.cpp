/*
 * Opens the shared borrow list with the direction fixed to In.
 */
#include "sales/TForm_xsgl_pjjrcx.h"

TForm_xsgl_pjjrcx::TForm_xsgl_pjjrcx(QWidget *parent)
    : BorrowListScreen(QStringLiteral("TForm_xsgl_pjjrcx"), BorrowDirection::In, parent)
{
}
