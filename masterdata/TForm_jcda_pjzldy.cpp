/*
 * Shows the part catalogue as a searchable list and opens the dialog that edits its entries. The
 * shared behaviour comes from ArchiveListScreen: catalogueList() describes the columns and buttons
 * to it, and the overrides supply the queries, the filter combo, the dialog and the deletion. The
 * filters made in the constructor are read again by searchList() at each search.
 */
#include "masterdata/TForm_jcda_pjzldy.h"

#include "masterdata/ArchiveLists.h"
#include "masterdata/PartCatalogueOps.h"
#include "masterdata/TForm_jcda_pjzldy_add.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Seams.h"
#include "toolkit/FormFields.h"
#include "toolkit/GridHelpers.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
// Builds the whole description by value, since the base class needs it before any member of the
// screen exists. Column names must match the fields the list queries deliver.
ArchiveListSetup catalogueList()
{
    ArchiveListSetup s;
    s.objectName = QStringLiteral("TForm_jcda_pjzldy");
    s.title = QStringLiteral("配件属性定义");
    s.table = QStringLiteral("JCDA001");
    s.gridName = QStringLiteral("GridEh_pjzl");
    const QString money = QStringLiteral("0.00");
    s.columns = {
        GridColumn::rowNumber(),
        GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
        GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 160),
        GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型"), 80),
        GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地"), 70),
        GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位"), 50),
        GridColumn::number(QStringLiteral("ckjj"), QStringLiteral("参考进价"), money),
        GridColumn::number(QStringLiteral("cksj"), QStringLiteral("参考售价"), money),
        GridColumn::number(QStringLiteral("zdsj"), QStringLiteral("最低售价"), money),
        GridColumn::number(QStringLiteral("zgjj"), QStringLiteral("最高进价"), money),
        GridColumn::text(QStringLiteral("pjfl"), QStringLiteral("配件分类"), 80),
        GridColumn::text(QStringLiteral("tycx"), QStringLiteral("通用车型"), 100),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 120),
        GridColumn::text(QStringLiteral("pjmc_jm"), QStringLiteral("配件简码"), 80),
    };
    // Each button is given as object name, caption and right.
    s.add = {QStringLiteral("BtnNew"), QStringLiteral("新增"), QStringLiteral("qx21")};
    s.edit = {QStringLiteral("BtnEdit"), QStringLiteral("修改"), QStringLiteral("qx22")};
    s.remove = {QStringLiteral("BtnDelete"), QStringLiteral("删除"), QStringLiteral("qx23")};
    s.xls = {QStringLiteral("BtnXls"), QStringLiteral("导出"), QStringLiteral("qx24")};
    s.print = {QStringLiteral("BtnPrint"), QStringLiteral("打印"), QStringLiteral("qx25")};
    s.exit = {QStringLiteral("BtnExit"), QStringLiteral("关闭"), QString()};
    s.reportName = QStringLiteral("pjsx.grf");
    return s;
}
} // namespace

// finish() comes last, after the filter boxes exist and the pick list is attached to the name box.
TForm_jcda_pjzldy::TForm_jcda_pjzldy(QWidget *parent) : ArchiveListScreen(catalogueList(), parent)
{
    FormFields &f = filters();
    m_pjbm = f.line(QStringLiteral("pjbm"), QStringLiteral("配件编码:"));
    m_pjmc = f.line(QStringLiteral("pjmc"), QStringLiteral("配件名称:"));
    m_cx = f.combo(QStringLiteral("cx"), QStringLiteral("车型:"));
    attachPickList(m_pjmc, QStringLiteral("pjmc"), true);
    finish();
}

// The braced values are positional: code, name, model, then exact. The model is taken as the text
// in the combo.
ListSource TForm_jcda_pjzldy::searchList(bool exact) const
{
    return ArchiveLists::parts({m_pjbm->text(), m_pjmc->text(), m_cx->currentText(), exact});
}

ListSource TForm_jcda_pjzldy::fullList() const { return ArchiveLists::shopParts(); }

void TForm_jcda_pjzldy::fillFilterCombos() { FillComboFromTable(m_cx, ComboSource::valueList(QStringLiteral("车型"))); }

// The dialog lives on the stack for the length of the modal run. If setRecordId() fails inside
// RunAction, the dialog is not shown at all.
void TForm_jcda_pjzldy::openDialog(qint64 id)
{
    TForm_jcda_pjzldy_add dlg(this);
    if (!RunAction([&] { dlg.setRecordId(id); }))
        return;
    // Connected before the modal run, so the list is refreshed at each save, while the dialog may
    // still be open.
    connect(&dlg, &TForm_jcda_pjzldy_add::saved, this, [this] { pjzl_fresh(); });
    Seams::execModal(&dlg);
}

// Passes the result of the deletion back to the base class, which handles the rest.
bool TForm_jcda_pjzldy::removeRecord(qint64 id) { return PartCatalogueOps::remove(id); }
