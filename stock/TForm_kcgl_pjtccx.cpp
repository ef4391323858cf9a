/*
 * Describes the history of warehouse moves as data for StockRecordHistory. moveKind() collects the
 * texts, right codes, columns and the move flag, and the constructor passes them on to the base
 * class, which does the work.
 */
#include "stock/TForm_kcgl_pjtccx.h"

// "配件调仓查询": the warehouse-move records, newest first.
namespace {
StockRecordKind moveKind()
{
    StockRecordKind k;
    k.objectName = QStringLiteral("TForm_kcgl_pjtccx");
    k.caption = QStringLiteral("配件调仓查询");
    k.gridName = QStringLiteral("GridEh_pjtc");
    k.dateCaption = QStringLiteral("调仓日期:");
    // These four codes are separate from those of the write-off history, so the rights of the two
    // windows do not overlap.
    k.restoreRight = QStringLiteral("qx196");
    k.deleteRight = QStringLiteral("qx197");
    k.printRight = QStringLiteral("qx198");
    k.exportRight = QStringLiteral("qx199");
    k.restoreQuestion = QStringLiteral("您确定要将此配件还原回原仓库吗？");
    k.restoreDone = QStringLiteral("配件归仓成功，请注意库存中原仓库数量变化！");
    // Marks the records as moves. The write-off kind leaves this flag at its default, so it is the
    // one setting besides texts, codes and columns in which the two differ.
    k.move = true;
    // The date field is bsrq here too, under a different heading. trsl and trck are the quantity
    // and warehouse moved to; sl and ck are those of the original warehouse.
    k.columns = {GridColumn::text(QStringLiteral("bsrq"), QStringLiteral("调仓日期"), 90).footer(GridFooter::count()),
                 GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
                 GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
                 GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
                 GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地")),
                 GridColumn::number(QStringLiteral("trsl"), QStringLiteral("调入数量"), QStringLiteral("#.##")),
                 GridColumn::text(QStringLiteral("trck"), QStringLiteral("调入仓库")),
                 GridColumn::number(QStringLiteral("sl"), QStringLiteral("原库存数"), QStringLiteral("#.##")),
                 GridColumn::text(QStringLiteral("ck"), QStringLiteral("原仓库")),
                 GridColumn::number(QStringLiteral("jhdj"), QStringLiteral("进货单价"), QStringLiteral("0.00")),
                 GridColumn::number(QStringLiteral("jhje"), QStringLiteral("进货金额"), QStringLiteral("0.00")),
                 GridColumn::text(QStringLiteral("pzr"), QStringLiteral("批准人")),
                 GridColumn::text(QStringLiteral("czy"), QStringLiteral("操作员")),
                 GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 160)};
    return k;
}
} // namespace

TForm_kcgl_pjtccx::TForm_kcgl_pjtccx(QWidget *parent) : StockRecordHistory(moveKind(), parent) {}
