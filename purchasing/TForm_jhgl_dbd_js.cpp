/*
 * Builds the receipt's settlement dialog first, then renames it and relabels its direct button,
 * found by object name.
 */
#include "purchasing/TForm_jhgl_dbd_js.h"

#include <QPushButton>

TForm_jhgl_dbd_js::TForm_jhgl_dbd_js(PurchaseEntryScreen *screen, QWidget *parent) : TForm_jhgl_rkd_js(screen, parent)
{
    setObjectName(QStringLiteral("TForm_jhgl_dbd_js"));
    setWindowTitle(QStringLiteral("入库调拨开单"));
    findChild<QPushButton *>(QStringLiteral("Btn_1"))->setText(QStringLiteral("调拨入库[F1]"));
}
