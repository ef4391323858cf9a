/*
 * Sets up the sales history of a part by handing the shared PartHistoryWindow its names, its party
 * field and its columns. The rows come from the lines() override in the class, and party()
 * supplies the customer. The only logic here is the small function that turns a state code into a
 * circle for one column.
 */
#include "sales/TForm_xsgl_xsd_lscx.h"

#include "toolkit/GridColumn.h"

namespace {
// Maps "1" to a half-filled circle and "2" to a full one. Whatever else arrives, including a null
// or empty value, gives the empty circle, so a new code would look like "no state" until it is
// added here.
QString returnState(const QVariant &v)
{
    const QString s = v.toString();
    return s == QLatin1String("1") ? QStringLiteral("◐") : s == QLatin1String("2") ? QStringLiteral("●") : QStringLiteral("○");
}
} // namespace

// The ck_dd column has no title and is just wide enough for the circle. Several fields appear
// twice: pjbm, pjmc, cx, cd, sl, xsdj and xsje as they stand on the line, and the same names
// ending in "_dd" under the 开单 captions. cx_dd and cd_dd carry the same captions as cx and cd, so
// only their position tells them apart.
TForm_xsgl_xsd_lscx::TForm_xsgl_xsd_lscx(QWidget *parent)
    : PartHistoryWindow(QStringLiteral("TForm_xsgl_xsd_lscx"), QStringLiteral("出库历史"), QStringLiteral("khmc"),
                        QStringLiteral("客户名称:"),
                        {GridColumn::rowNumber(),
                         GridColumn::text(QStringLiteral("ck_dd"), QString(), 24).shownAs(returnState),
                         GridColumn::text(QStringLiteral("ywrq"), QStringLiteral("业务日期"), 90),
                         GridColumn::text(QStringLiteral("khmc"), QStringLiteral("客户名称"), 160),
                         GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
                         GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
                         GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("#.##")),
                         GridColumn::number(QStringLiteral("xsdj"), QStringLiteral("销售单价")),
                         GridColumn::number(QStringLiteral("xsje"), QStringLiteral("销售金额")),
                         GridColumn::text(QStringLiteral("ck"), QStringLiteral("仓库")),
                         GridColumn::text(QStringLiteral("hw"), QStringLiteral("货位")),
                         GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
                         GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地")),
                         GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位")),
                         GridColumn::text(QStringLiteral("pjbm_dd"), QStringLiteral("开单编码"), 100),
                         GridColumn::text(QStringLiteral("pjmc_dd"), QStringLiteral("开单名称"), 140),
                         GridColumn::text(QStringLiteral("cx_dd"), QStringLiteral("车型")),
                         GridColumn::text(QStringLiteral("cd_dd"), QStringLiteral("产地")),
                         GridColumn::number(QStringLiteral("sl_dd"), QStringLiteral("开单数量"), QStringLiteral("#.##")),
                         GridColumn::number(QStringLiteral("xsdj_dd"), QStringLiteral("开单单价")),
                         GridColumn::number(QStringLiteral("xsje_dd"), QStringLiteral("开单金额")),
                         GridColumn::text(QStringLiteral("pjbz"), QStringLiteral("备注")),
                         GridColumn::text(QStringLiteral("ywdh"), QStringLiteral("业务单号"), 130)},
                        parent)
{
}
