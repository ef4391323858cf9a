#pragma once
// The workshop staff WXGL009: one row per person with team, commission
// ratio, personal data and roles. The role text lb decides in which
// drop-down lists a person is offered (receivers, mechanics, storemen,
// salesmen, cashiers, claim clerks: ComboSource::staffWithRole).

#include "core/common/Decimal.h"

#include <QList>
#include <QString>
#include <array>

struct StaffRole {
    const char *box;  // the tick box lb1 .. lb8
    const char *text; // the role as stored in lb
};
// The roles in the order they are joined.
extern const std::array<StaffRole, 8> kStaffRoles;

// One person as the entry dialog shows it.
struct StaffRow {
    qint64 id = 0; // 0: not stored yet
    QString gh, xm, xb, csrq, jg, sfzh, dh, sj, zz, wxbz, lb, bz;
    Decimal dx, jt, tcbl;
};

// A repair team with its default commission ratio (WXGL006 list "维修班组").
struct RepairTeam {
    QString name;
    QString ratio; // bs as stored
};

namespace StaffOps {

// The captions of the ticked roles (one flag per role of kStaffRoles)
// joined by "," in the fixed order; empty when none is ticked.
QString JoinRoles(const QList<bool> &ticked);
// Which roles a role text holds (each role tested as "contains").
QList<bool> RolesOf(const QString &lb);

// Inserts a row with id 0 (the login's shop and operator stamp; the id is
// set) or updates the row of that id. The name's pinyin initials are made
// here. Returns false when the row to update is gone. Raises DbError.
bool save(StaffRow &row);
// The stored row; id 0 when it is gone.
StaffRow load(qint64 id);
// Deletes the row and logs "删除员工资料,员工姓名为[name]" ("删除") in one
// transaction. False when the row was gone already.
bool remove(qint64 id);

// The shop's repair teams in the order the database keeps them.
QList<RepairTeam> teams();

} // namespace StaffOps
