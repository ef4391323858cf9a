/*
 * Configures the shared archive list screen for employees. A setup record with the columns,
 * buttons and report goes to the base constructor, and the filter boxes are then added to the
 * base's form. The overrides supply what differs per archive: the sources for a search and for the
 * full list, the category values, the dialog and the delete.
 */
#include "masterdata/TForm_jcda_ygzldy.h"

#include "masterdata/ArchiveLists.h"
#include "masterdata/EmployeeOps.h"
#include "masterdata/TForm_jcda_ygzldy_add.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Seams.h"
#include "toolkit/FormFields.h"
#include "toolkit/GridHelpers.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
// A free function rather than a method, because its result is needed for the base constructor,
// before this object's own members exist.
ArchiveListSetup employeeList()
{
    ArchiveListSetup s;
    s.objectName = QStringLiteral("TForm_jcda_ygzldy");
    s.title = QStringLiteral("员工资料定义");
    s.gridName = QStringLiteral("GridEh_ygzl");
    s.columns = {
        GridColumn::rowNumber(),
        GridColumn::text(QStringLiteral("ygbh"), QStringLiteral("员工编号"), 80),
        GridColumn::text(QStringLiteral("ygxm"), QStringLiteral("姓名"), 90),
        GridColumn::text(QStringLiteral("bm"), QStringLiteral("部门名称"), 90),
        GridColumn::text(QStringLiteral("yglb"), QStringLiteral("员工类别"), 80),
        GridColumn::text(QStringLiteral("sjhm"), QStringLiteral("手机号码"), 100),
        GridColumn::number(QStringLiteral("jbgz"), QStringLiteral("基本工资"), QStringLiteral("0.00")),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 160),
    };
    s.add = {QStringLiteral("BtnNew"), QStringLiteral("新增"), QStringLiteral("qx31")};
    s.edit = {QStringLiteral("BtnEdit"), QStringLiteral("修改"), QStringLiteral("qx32")};
    s.remove = {QStringLiteral("BtnDelete"), QStringLiteral("删除"), QStringLiteral("qx33")};
    s.xls = {QStringLiteral("BtnXls"), QStringLiteral("导出"), QStringLiteral("qx34")};
    s.print = {QStringLiteral("BtnPrint"), QStringLiteral("打印"), QStringLiteral("qx35")};
    s.exit = {QStringLiteral("BtnExit"), QStringLiteral("关闭"), QString()};
    s.reportName = QStringLiteral("ygzl.grf");
    return s;
}
} // namespace

TForm_jcda_ygzldy::TForm_jcda_ygzldy(QWidget *parent) : ArchiveListScreen(employeeList(), parent)
{
    FormFields &f = filters();
    m_ygxm = f.line(QStringLiteral("ygxm"), QStringLiteral("姓名:"));
    m_ygbh = f.line(QStringLiteral("ygbh"), QStringLiteral("编号:"));
    m_yglb = f.combo(QStringLiteral("yglb"), QStringLiteral("员工类别:"));
    finish();
}

// The values are positional: number, name, category, match mode. The boxes were created name
// first, and swapping two of these strings would still compile.
ListSource TForm_jcda_ygzldy::searchList(bool exact) const
{
    return ArchiveLists::employees({m_ygbh->text(), m_ygxm->text(), m_yglb->currentText(), exact});
}

ListSource TForm_jcda_ygzldy::fullList() const { return ArchiveLists::shopEmployees(); }

void TForm_jcda_ygzldy::fillFilterCombos()
{
    FillComboFromTable(m_yglb, ComboSource::valueList(QStringLiteral("员工类别")));
}

// An id of 0 opens the dialog for a new employee. Loading a stored one raises DbError when the
// record is gone, and the dialog is then not shown.
void TForm_jcda_ygzldy::openDialog(qint64 id)
{
    TForm_jcda_ygzldy_add dlg(this);
    if (!RunAction([&] { dlg.setRecordId(id); }))
        return;
    // Connected before the modal loop starts, because adding keeps the dialog open and the list
    // has to refresh after each save, not just on closing.
    connect(&dlg, &TForm_jcda_ygzldy_add::saved, this, [this] { refreshList(); });
    Seams::execModal(&dlg);
}

bool TForm_jcda_ygzldy::removeRecord(qint64 id) { return EmployeeOps::remove(id); }
