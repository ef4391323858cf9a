/*
 * Describes the write-off history as data and leaves its behaviour to StockRecordHistory.
 * writeOffKind() fills in the titles, right codes, messages and grid columns, and the constructor
 * hands the result to the base class.
 */
#include "stock/TForm_kcgl_pjbscx.h"

// "配件报损查询": the write-off records, newest first.
namespace {
// A free function, because the base class takes the result as a constructor argument, before the
// window's own part exists.
StockRecordKind writeOffKind()
{
    StockRecordKind k;
    k.objectName = QStringLiteral("TForm_kcgl_pjbscx");
    k.caption = QStringLiteral("配件报损查询");
    k.gridName = QStringLiteral("GridEh_pjbs");
    k.dateCaption = QStringLiteral("报损日期:");
    // Restore, delete, print and export each have their own code, apart from those of the move
    // history (qx196 to qx199).
    k.restoreRight = QStringLiteral("qx201");
    k.deleteRight = QStringLiteral("qx202");
    k.printRight = QStringLiteral("qx203");
    k.exportRight = QStringLiteral("qx204");
    k.restoreQuestion = QStringLiteral("您确定要将此配件还原回原库存吗？");
    k.restoreDone = QStringLiteral("配件归库成功，请注意库存变化！");
    // The first argument of a column is the field name, the second its heading. Only the date
    // column is given a footer, a count.
    k.columns = {GridColumn::text(QStringLiteral("bsrq"), QStringLiteral("报损日期"), 90).footer(GridFooter::count()),
                 GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
                 GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
                 GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
                 GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地")),
                 GridColumn::number(QStringLiteral("bssl"), QStringLiteral("报损数量"), QStringLiteral("#.##")),
                 GridColumn::number(QStringLiteral("jhdj"), QStringLiteral("进货单价"), QStringLiteral("0.00")),
                 GridColumn::number(QStringLiteral("jhje"), QStringLiteral("进货金额"), QStringLiteral("0.00")),
                 GridColumn::text(QStringLiteral("ck"), QStringLiteral("仓库")),
                 GridColumn::text(QStringLiteral("pzr"), QStringLiteral("批准人")),
                 GridColumn::text(QStringLiteral("czy"), QStringLiteral("操作员")),
                 GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 160)};
    return k;
}
} // namespace

TForm_kcgl_pjbscx::TForm_kcgl_pjbscx(QWidget *parent) : StockRecordHistory(writeOffKind(), parent) {}
