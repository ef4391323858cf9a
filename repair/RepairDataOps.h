#pragma once
// The repair value lists WXGL006: entries grouped by list name (lb), one
// list per shop. What the repair data window does to them.
//
// Lists and what their columns hold:
//   "附加费用"  mc fee name, bs its usual amount ("0.00")
//   "维修班组"  mc work team, bs its commission ratio as typed
//   "税率", "工时费率", "管理费率"  mc the rate (a fraction), mr "1" default
//   "车型分类"  mc vehicle class; "车型" mc model, glid its class's id
//   "维修类别", "维修方式", "维修工种", "车辆厂牌", "使用性质", "车身颜色",
//   "保险公司", "三包厂商"  mc alone

#include "core/common/Decimal.h"

#include <QList>
#include <QString>
#include <optional>

namespace RepairDataOps {

// The list names, as stored in lb.
inline const QString kFees = QStringLiteral("附加费用");
inline const QString kTeams = QStringLiteral("维修班组");
inline const QString kTaxRates = QStringLiteral("税率");
inline const QString kLabourRates = QStringLiteral("工时费率");
inline const QString kManagementRates = QStringLiteral("管理费率");
inline const QString kClasses = QStringLiteral("车型分类");
inline const QString kModels = QStringLiteral("车型");

// A number typed into an amount, ratio or rate box: blanks around it are
// ignored; a text that is empty once its "." are removed, or that does not
// read as a number, gives nothing.
std::optional<Decimal> NumberEntry(const QString &typed);

// Adds an entry of the login's shop with its operator stamp; glid 0 stores
// no class. Returns the new id. Raises DbError.
qint64 addEntry(const QString &list, const QString &mc, const QString &bs = QString(), qint64 glid = 0);
// Changes the text (and, for fees and teams, the value) of an entry.
void renameEntry(qint64 id, const QString &mc);
void updateEntry(qint64 id, const QString &mc, const QString &bs);
void deleteEntry(qint64 id);
// Deletes a vehicle class and the shop's models of that class, together.
void deleteClass(qint64 classId);

// Whether the shop's rate list has a default entry other than `exceptId`.
bool hasDefault(const QString &list, qint64 exceptId = 0);
// Adds a rate; as the default, the list's other defaults are cleared in the
// same transaction, under a lock that makes other workstations wait, so the
// list never holds two defaults. Returns the new id. Raises DbError.
qint64 addRate(const QString &list, const QString &rate, bool makeDefault);
// Sets the text and default flag of a rate entry, clearing the other
// defaults of its list first when it becomes the default.
void updateRate(qint64 id, const QString &list, const QString &rate, bool makeDefault);

struct ListEntry {
    QString mc;
    QString bs; // the value of a fee or team
    QString mr; // "1" marks the default rate
};
// The entries of one list of the login's shop in id order. Raises DbError.
QList<ListEntry> entries(const QString &list);

} // namespace RepairDataOps
