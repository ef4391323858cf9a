/*
 * Sets up the shared limit list for shortages, passing true.
 */
#include "stock/TForm_kcgl_pjqh.h"

TForm_kcgl_pjqh::TForm_kcgl_pjqh(QWidget *parent)
    : StockLimitList(QStringLiteral("TForm_kcgl_pjqh"), QStringLiteral("库存缺货查询"), QStringLiteral("GridEh_kcqh"), true, parent)
{
}
