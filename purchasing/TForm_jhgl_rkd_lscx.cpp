/*
 * Sets up the supplier-side history of one part by handing the base window its title, its party
 * label and its column list. The overrides in the header then supply the rest: party() gives the
 * supplier and lines() the rows. All texts and columns go in as constructor arguments, because a
 * base constructor cannot reach the overrides of a class that is not built yet.
 */
#include "purchasing/TForm_jhgl_rkd_lscx.h"

#include "toolkit/GridColumn.h"

namespace {
// Turns the ck_dd value into a mark: "1" gives ◐, "2" gives ●, and everything else, a null
// included, gives ○. The comparison is on text, so a number 2 and a string "2" show the same mark.
QString returnState(const QVariant &v)
{
    const QString s = v.toString();
    return s == QLatin1String("1") ? QStringLiteral("◐") : s == QLatin1String("2") ? QStringLiteral("●") : QStringLiteral("○");
}
} // namespace

// The ck_dd column has no title and shows only the mark from returnState.
TForm_jhgl_rkd_lscx::TForm_jhgl_rkd_lscx(QWidget *parent)
    : PartHistoryWindow(QStringLiteral("TForm_jhgl_rkd_lscx"), QStringLiteral("入库历史"), QStringLiteral("gysmc"),
                        QStringLiteral("供应商名称:"),
                        {GridColumn::rowNumber(),
                         GridColumn::text(QStringLiteral("ck_dd"), QString(), 24).shownAs(returnState),
                         GridColumn::text(QStringLiteral("ywrq"), QStringLiteral("业务日期"), 90),
                         GridColumn::text(QStringLiteral("gysmc"), QStringLiteral("供应商名称"), 160),
                         GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
                         GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
                         GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("#.##")),
                         GridColumn::number(QStringLiteral("jhdj"), QStringLiteral("进货单价")),
                         GridColumn::number(QStringLiteral("jhje"), QStringLiteral("进货金额")),
                         GridColumn::text(QStringLiteral("ck"), QStringLiteral("仓库")),
                         GridColumn::text(QStringLiteral("hw"), QStringLiteral("货位")),
                         GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
                         GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地")),
                         GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位")),
                         GridColumn::number(QStringLiteral("xsdj"), QStringLiteral("销售单价")),
                         GridColumn::number(QStringLiteral("xsje"), QStringLiteral("销售金额")),
                         GridColumn::text(QStringLiteral("pjbz"), QStringLiteral("备注")),
                         GridColumn::text(QStringLiteral("ywdh"), QStringLiteral("业务单号"), 130)},
                        parent)
{
}
