#pragma once
// Where the lists a shop fills before its first day are kept, as the main
// menu names them ("维修管理→12.维修数据定义"), so a refusal on an empty list
// can tell the user where to add the missing entry.

#include <QString>
#include <QStringList>

class QComboBox;
struct ComboSource;

namespace WhereKept {

// The menu paths, menu-bar caption then item caption.
QString repairData();    // fee names, 维修类别, 维修方式, insurers ... (WXGL006)
QString repairStaff();   // staff and their roles: 接车员, 结算/出纳, 领料员 ... (WXGL009)
QString basicValues();   // value lists: 结算方式, 付款方式, 发票类型 ... (JCDA002)
QString cardTypes();     // member-card types (XCMR002)
QString beautyItems();   // wash and beauty items (XCMR001)
QString labourItems();   // labour items and their rates
QString suppliers();     // supplier archive
QString customers();     // customer archive
// Every path above, for the check that each names an item of the menu.
QStringList all();

// Where the rows of a drop-down's source are kept; empty when no menu item
// of the shop's first day keeps them.
QString of(const ComboSource &source);

// "请先在[" + path + "]中添加" + what + "!"
QString addFirst(const QString &path, const QString &what);

// Marks a drop-down filled from a list kept at `path`: while the box has no
// entries it says where to add them (placeholder and tooltip).
void mark(QComboBox *box, const QString &path);
// A list-only drop-down with nothing chosen: when its list is empty and
// marked, tells where to add `what` (addFirst), else shows `otherwise`;
// focuses the box either way. True when something was shown.
bool refuseEmpty(QComboBox *box, const QString &what, const QString &otherwise);

} // namespace WhereKept
