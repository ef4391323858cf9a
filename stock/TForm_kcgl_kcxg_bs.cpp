/*
 * Sets up the shared booking dialog for write-offs, passing false.
 */
#include "stock/TForm_kcgl_kcxg_bs.h"

TForm_kcgl_kcxg_bs::TForm_kcgl_kcxg_bs(const StockRowInfo &row, QWidget *parent)
    : StockBookingDialog(QStringLiteral("TForm_kcgl_kcxg_bs"), QStringLiteral("配件报损"), false, row, parent)
{
}
