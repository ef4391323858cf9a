/*
 * Sets up the shared catalogue window with the write-off captions.
 */
#include "stock/TForm_kcgl_pjbs.h"

TForm_kcgl_pjbs::TForm_kcgl_pjbs(QWidget *parent)
    : StockCatalogueWindow(QStringLiteral("TForm_kcgl_pjbs"), QStringLiteral("配件报损"), QStringLiteral("报损"), QStringLiteral("报损历史"), parent)
{
}
