/*
 * Sets up the shared booking dialog for moves, passing true.
 */
#include "stock/TForm_kcgl_kcxg_tc.h"

TForm_kcgl_kcxg_tc::TForm_kcgl_kcxg_tc(const StockRowInfo &row, QWidget *parent)
    : StockBookingDialog(QStringLiteral("TForm_kcgl_kcxg_tc"), QStringLiteral("配件调仓"), true, row, parent)
{
}
