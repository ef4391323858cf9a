/*
 * Ties drop-downs to the menu path where their entries are kept. A source's table, and for one
 * table its filters, selects the path; mark() stores it on the box as a dynamic property, and
 * refuseEmpty() reads it back to word the message. A box must therefore be marked before
 * refuseEmpty() can name a path.
 */
#include "toolkit/WhereKept.h"

#include "core/common/Messages.h"
#include "toolkit/GridHelpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

namespace {
const char *const kPath = "whereKept";
}

QString WhereKept::repairData() { return QStringLiteral("维修管理→12.维修数据定义"); }
QString WhereKept::repairStaff() { return QStringLiteral("维修管理→13.员工资料定义"); }
QString WhereKept::basicValues() { return QStringLiteral("基础档案→3.基本信息设置"); }
QString WhereKept::cardTypes() { return QStringLiteral("洗车美容→7.卡类型定义"); }
QString WhereKept::beautyItems() { return QStringLiteral("洗车美容→6.美容项目定义"); }
QString WhereKept::labourItems() { return QStringLiteral("维修管理→11.维修项目定义"); }
QString WhereKept::suppliers() { return QStringLiteral("客户管理→3.供应商档案"); }
QString WhereKept::customers() { return QStringLiteral("客户管理→2.客户档案"); }

QStringList WhereKept::all()
{
    return {repairData(), repairStaff(), basicValues(), cardTypes(), beautyItems(), labourItems(), suppliers(), customers()};
}

QString WhereKept::of(const ComboSource &source)
{
    const QString t = source.table.toUpper();
    if (t == QLatin1String("WXGL006"))
        return repairData();
    if (t == QLatin1String("WXGL009"))
        return repairStaff();
    if (t == QLatin1String("JCDA002"))
        return basicValues();
    // This table alone does not settle the path: only a filter with lb equal to "卡" does, and
    // without one the result is empty.
    if (t == QLatin1String("XCMR002")) {
        for (const ComboSource::Filter &f : source.filters) {
            if (f.column == QLatin1String("lb") && f.value.toString() == QStringLiteral("卡"))
                return cardTypes();
        }
    }
    return {};
}

QString WhereKept::addFirst(const QString &path, const QString &what)
{
    return QStringLiteral("请先在[") + path + QStringLiteral("]中添加") + what + QStringLiteral("!");
}

void WhereKept::mark(QComboBox *box, const QString &path)
{
    if (!box || path.isEmpty())
        return;
    box->setProperty(kPath, path);
    const QString hint = QStringLiteral("在[") + path + QStringLiteral("]中添加");
    // The count is read only at this moment, so a box filled or emptied later keeps its old hint
    // until mark() is called again.
    if (box->count() == 0) {
        box->setPlaceholderText(hint);
        // A tooltip the box already has is kept, while the placeholder is replaced.
        if (box->toolTip().isEmpty())
            box->setToolTip(hint);
        if (box->isEditable() && box->lineEdit())
            box->lineEdit()->setPlaceholderText(hint);
    } else {
        // Hints are cleared only where they equal the text built from this path, so other
        // placeholders and tooltips survive.
        if (box->placeholderText() == hint)
            box->setPlaceholderText(QString());
        if (box->toolTip() == hint)
            box->setToolTip(QString());
        if (box->isEditable() && box->lineEdit() && box->lineEdit()->placeholderText() == hint)
            box->lineEdit()->setPlaceholderText(QString());
    }
}

bool WhereKept::refuseEmpty(QComboBox *box, const QString &what, const QString &otherwise)
{
    // An unmarked box yields an empty string here and so gets the otherwise text. The box must not
    // be null.
    const QString path = box->property(kPath).toString();
    if (box->count() == 0 && !path.isEmpty())
        ShowMessageBox(addFirst(path, what));
    else
        ShowMessageBox(otherwise);
    box->setFocus();
    return true;
}
