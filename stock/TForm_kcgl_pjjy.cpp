/*
 * Sets up the shared limit list for overstock, passing false.
 */
#include "stock/TForm_kcgl_pjjy.h"

TForm_kcgl_pjjy::TForm_kcgl_pjjy(QWidget *parent)
    : StockLimitList(QStringLiteral("TForm_kcgl_pjjy"), QStringLiteral("库存积压查询"), QStringLiteral("GridEh_kcjy"), false, parent)
{
}
