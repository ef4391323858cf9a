/*
 * Configures the shared party list screen for customers and keeps it in step with its dialog. The
 * settings from customerList are completed with columns and given to the base constructor. The
 * dialog that makeDialog creates also reports prepayment changes, and each report refreshes the
 * list.
 */
#include "masterdata/TForm_khgl_khda.h"

#include "masterdata/TForm_khgl_khda_add.h"

namespace {
ArchiveListSetup customerList()
{
    ArchiveListSetup s;
    s.objectName = QStringLiteral("TForm_khgl_khda");
    s.title = QStringLiteral("客户档案");
    s.table = QStringLiteral("KHGL001");
    s.gridName = QStringLiteral("GridEh_khda");
    s.add = {QStringLiteral("BtnNew"), QStringLiteral("新增"), QStringLiteral("qx265")};
    s.edit = {QStringLiteral("BtnEdit"), QStringLiteral("修改"), QStringLiteral("qx266")};
    s.remove = {QStringLiteral("BtnDel"), QStringLiteral("删除"), QStringLiteral("qx267")};
    s.xls = {QStringLiteral("BtnXls"), QStringLiteral("导出"), QStringLiteral("qx268")};
    s.print = {QStringLiteral("BtnPr"), QStringLiteral("打印"), QStringLiteral("qx269")};
    s.exit = {QStringLiteral("BtnE"), QStringLiteral("关闭"), QString()};
    s.reportName = QStringLiteral("khgl.grf");
    s.reportTitle = QStringLiteral("客户清单");
    return s;
}
} // namespace

// The lambda runs before the base class is constructed, so it can only work on the local setup,
// not on this screen's members. It adds two customer columns, for the credit limit switch and for
// stopped dealings.
TForm_khgl_khda::TForm_khgl_khda(QWidget *parent)
    : PartyListScreen(PartyKind::Customer,
                      [] {
                          ArchiveListSetup s = customerList();
                          s.columns = columnsWith(QStringLiteral("客户"),
                                                  {GridColumn::text(QStringLiteral("xyed_bs"), QStringLiteral("启用信用额度"), 90),
                                                   GridColumn::text(QStringLiteral("tzwl_bs"), QStringLiteral("停止往来"), 70)});
                          return s;
                      }(),
                      QStringLiteral("客户名称:"), QStringLiteral("客户编码:"), parent)
{
}

// The new dialog has this screen as its Qt parent, so it is destroyed with the screen at the
// latest. The screen is also the connection's context object, which ends the connection once
// either side is gone.
PartyDialog *TForm_khgl_khda::makeDialog()
{
    auto *dlg = new TForm_khgl_khda_add(this);
    // A top-up changes the stored customer at once: the list shows it.
    connect(dlg, &TForm_khgl_khda_add::prepaymentChanged, this, [this] { khda_fresh(); });
    return dlg;
}
