/*
 * Sets up the shared catalogue window with the warehouse-move captions.
 */
#include "stock/TForm_kcgl_pjtc.h"

TForm_kcgl_pjtc::TForm_kcgl_pjtc(QWidget *parent)
    : StockCatalogueWindow(QStringLiteral("TForm_kcgl_pjtc"), QStringLiteral("配件调仓"), QStringLiteral("调仓"), QStringLiteral("调仓历史"), parent)
{
}
