/*
 * Shows two lists for one quotation number: its own lines above and the sales lines belonging to
 * it below. load() opens both from DocumentNumber and runs at every show, so the number must be
 * set beforehand and a dialog shown again reads fresh rows.
 */
#include "sales/TForm_xsgl_xsd_jd_mx.h"
#include "sales/SalesLists.h"

#include "core/common/ErrorBoundary.h"
#include "toolkit/ListGrid.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
// The closing columns of both grids. A change here reaches the two lists at once, so both sources
// must supply these fields.
QList<GridColumn> prices()
{
    const QString money = QStringLiteral("0.00");
    return {GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位")),
            GridColumn::number(QStringLiteral("jhdj"), QStringLiteral("进货单价"), money),
            GridColumn::number(QStringLiteral("jhje"), QStringLiteral("进货金额"), money),
            GridColumn::number(QStringLiteral("xsdj"), QStringLiteral("销售单价"), money),
            GridColumn::number(QStringLiteral("xsje"), QStringLiteral("销售金额"), money),
            GridColumn::text(QStringLiteral("pjbz"), QStringLiteral("备注"))};
}
// Quantities use "#.##", which drops trailing zeros, unlike the fixed two decimals of the prices.
GridColumn quantity(const char *field, const char *title)
{
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(title), QStringLiteral("#.##"));
}
} // namespace

TForm_xsgl_xsd_jd_mx::TForm_xsgl_xsd_jd_mx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xsgl_xsd_jd_mx"));
    setWindowTitle(QStringLiteral("报价配件明细"));
    auto *root = new QVBoxLayout(this);
    GridEh_bjmx = new ListGrid(QStringLiteral("GridEh_bjmx"), this);
    // The list type is written out because a bare braced list cannot be the left side of +, which
    // appends the shared columns.
    GridEh_bjmx->setColumns(QList<GridColumn>{GridColumn::text(QStringLiteral("ywdh"), QStringLiteral("报价单号"), 130),
                                              GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
                                              GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
                                              GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
                                              quantity("sl", "订货数量"), quantity("sl_yr", "己入库数"),
                                              quantity("sl_wr", "未入库数"), GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地"))}
                            + prices());
    GridEh_xsmx = new ListGrid(QStringLiteral("GridEh_xsmx"), this);
    GridEh_xsmx->setColumns(QList<GridColumn>{GridColumn::text(QStringLiteral("ywdh"), QStringLiteral("销售单号"), 130),
                                              GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
                                              GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
                                              GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
                                              GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地")), quantity("sl", "数量")}
                            + prices());
    // Equal stretch factors share the spare height evenly between the two grids.
    root->addWidget(GridEh_bjmx, 1);
    root->addWidget(GridEh_xsmx, 1);
    resize(900, 520);
}

void TForm_xsgl_xsd_jd_mx::load()
{
    // The quotation's lines are opened first; if that throws, the sales lines are not opened
    // either.
    GridEh_bjmx->open(SalesLists::quotationLines(DocumentNumber));
    GridEh_xsmx->open(SalesLists::salesLinesOfQuotation(DocumentNumber));
}

void TForm_xsgl_xsd_jd_mx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // There is no test for an open grid, so both statements run again each time the dialog is
    // shown.
    RunAction([this] { load(); });
}

void TForm_xsgl_xsd_jd_mx::keyPressEvent(QKeyEvent *event)
{
    // Escape is handled here with close(), before QDialog would answer it with reject(); other
    // keys are passed on.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
