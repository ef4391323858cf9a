/*
 * Configures the shared party list screen for suppliers. The buttons, table and report settings
 * come from supplierList, the columns are added while the base constructor's arguments are built,
 * and makeDialog supplies the matching add and edit dialog.
 */
#include "masterdata/TForm_khgl_gysda.h"

#include "masterdata/TForm_khgl_gysda_add.h"

namespace {
// Leaves s.columns unset; the constructor fills it in before the setup reaches the base class.
ArchiveListSetup supplierList()
{
    ArchiveListSetup s;
    s.objectName = QStringLiteral("TForm_khgl_gysda");
    s.title = QStringLiteral("供应商档案");
    s.table = QStringLiteral("KHGL002");
    s.gridName = QStringLiteral("GridEh_gysda");
    s.add = {QStringLiteral("BtnNew"), QStringLiteral("新增"), QStringLiteral("qx271")};
    s.edit = {QStringLiteral("BtnEdit"), QStringLiteral("修改"), QStringLiteral("qx272")};
    s.remove = {QStringLiteral("BtnDelete"), QStringLiteral("删除"), QStringLiteral("qx273")};
    s.xls = {QStringLiteral("BtnXls"), QStringLiteral("导出"), QStringLiteral("qx274")};
    s.print = {QStringLiteral("BtnPrint"), QStringLiteral("打印"), QStringLiteral("qx275")};
    s.exit = {QStringLiteral("BtnExit"), QStringLiteral("关闭"), QString()};
    s.reportName = QStringLiteral("khgl.grf");
    s.reportTitle = QStringLiteral("供应商清单");
    return s;
}
} // namespace

TForm_khgl_gysda::TForm_khgl_gysda(QWidget *parent)
    : PartyListScreen(PartyKind::Supplier,
                      [] {
                          ArchiveListSetup s = supplierList();
                          // The base class takes the finished setup as an argument, so the lambda
                          // must complete it before any part of this object is constructed. 停止往来
                          // is the one column added here to those columnsWith supplies.
                          s.columns = columnsWith(QStringLiteral("供应商"),
                                                  {GridColumn::text(QStringLiteral("tzwl_bs"), QStringLiteral("停止往来"), 70)});
                          return s;
                      }(),
                      QStringLiteral("供应商名:"), QStringLiteral("编码:"), parent)
{
}

PartyDialog *TForm_khgl_gysda::makeDialog() { return new TForm_khgl_gysda_add(this); }
