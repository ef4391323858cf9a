/*
 * Shows an order's lines above the receipt lines made from them, both found by the one
 * DocumentNumber. The constructor builds the two grids from their own leading columns plus a
 * shared tail. The queries run on every show, so the number must be set before the dialog opens,
 * and showing it again refreshes both grids.
 */
#include "purchasing/TForm_jhgl_rkd_jd_mx.h"
#include "purchasing/PurchaseLists.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "toolkit/ListGrid.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
// The trailing columns of both grids. A change here appears in the upper and the lower one, so
// orderLines and receiptLinesOfOrder both have to deliver these fields.
QList<GridColumn> tail()
{
    return {GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位")),
            GridColumn::number(QStringLiteral("jhdj"), QStringLiteral("进货单价")),
            GridColumn::number(QStringLiteral("jhje"), QStringLiteral("进货金额")),
            GridColumn::number(QStringLiteral("xsdj"), QStringLiteral("销售单价")),
            GridColumn::number(QStringLiteral("xsje"), QStringLiteral("销售金额")),
            GridColumn::text(QStringLiteral("ycbm"), QStringLiteral("原厂编码")),
            GridColumn::text(QStringLiteral("hhm"), QStringLiteral("互换码")),
            GridColumn::text(QStringLiteral("pjfl"), QStringLiteral("配件分类")),
            GridColumn::text(QStringLiteral("gg"), QStringLiteral("规格")),
            GridColumn::text(QStringLiteral("pjbz"), QStringLiteral("备注"))};
}
} // namespace

TForm_jhgl_rkd_jd_mx::TForm_jhgl_rkd_jd_mx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_jhgl_rkd_jd_mx"));
    setWindowTitle(QStringLiteral("订货配件明细"));
    auto *root = new QVBoxLayout(this);
    GridEh_dhmx = new ListGrid(QStringLiteral("GridEh_dhmx"), this);
    // The order side alone has sl_yr and sl_wr, which set the received and the open quantity
    // beside the ordered one in sl.
    QList<GridColumn> upper = {GridColumn::text(QStringLiteral("ywdh"), QStringLiteral("订货单号"), 130),
                               GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
                               GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
                               GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
                               GridColumn::number(QStringLiteral("sl"), QStringLiteral("订货数量"), QStringLiteral("#.##")),
                               GridColumn::number(QStringLiteral("sl_yr"), QStringLiteral("己入库数"), QStringLiteral("#.##")),
                               GridColumn::number(QStringLiteral("sl_wr"), QStringLiteral("未入库数"), QStringLiteral("#.##")),
                               GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地"))};
    GridEh_dhmx->setColumns(upper + tail());
    GridEh_rkmx = new ListGrid(QStringLiteral("GridEh_rkmx"), this);
    // The field ywdh appears in both grids with different meanings: the order's number above, the
    // receipt's number here.
    QList<GridColumn> lower = {GridColumn::text(QStringLiteral("ywdh"), QStringLiteral("入库单号"), 130),
                               GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
                               GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
                               GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
                               GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地")),
                               GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("#.##"))};
    GridEh_rkmx->setColumns(lower + tail());
    // Equal stretch factors share the height evenly between the grids, also when the dialog is
    // resized.
    root->addWidget(GridEh_dhmx, 1);
    root->addWidget(GridEh_rkmx, 1);
    resize(900, 520);
}

void TForm_jhgl_rkd_jd_mx::load()
{
    // The upper query takes the number as the document's own, the lower one as the order its
    // receipts came from. If the first throws, the second is not run and the lower grid keeps what
    // it had.
    GridEh_dhmx->open(PurchaseLists::orderLines(DocumentNumber));
    GridEh_rkmx->open(PurchaseLists::receiptLinesOfOrder(DocumentNumber));
}

void TForm_jhgl_rkd_jd_mx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // An exception must not escape from a Qt event handler, so the loading runs inside RunAction.
    RunAction([this] { load(); });
}

void TForm_jhgl_rkd_jd_mx::keyPressEvent(QKeyEvent *event)
{
    // Esc closes through close() rather than the base class's reject(); other keys keep their
    // usual dialog behaviour.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
