#pragma once
// The vehicle reminders of the shop: commercial insurance, compulsory
// insurance, inspection, driving-licence review (each due from its remind
// date `_tx` on, while its switch `_bs` is "1") and the owner's birthday
// (due while the next anniversary of `sr` falls within today ... today +
// `sr_ts` days). The business guide counts them and the reminder window
// lists them with the same conditions.

#include "toolkit/ListSource.h"

#include <QDate>
#include <QList>
#include <QString>

namespace VehicleReminders {

enum class Kind { Insurance = 1, Compulsory, Inspection, Licence, Birthday };
inline constexpr int kKindCount = 5;

// The birthday rule. `birthday` is "yyyy-MM-dd" (anything after the tenth
// character is ignored); a text that is no valid date is never due. The
// next anniversary is this year's when it is today or later, else next
// year's; 29 February falls on 28 February in common years. Due when it is
// at most `days` days away (a negative number counts as 0).
bool BirthdayDue(const QString &birthday, int days, const QDate &today);

// The shop's vehicles due for that reminder: their ids for the birthday,
// the condition for the others.
QList<qint64> dueBirthdays(const QDate &today);
SqlCondition dueCondition(Kind kind, const QDate &today);

// How many vehicles of the shop are due.
int count(Kind kind, const QDate &today);
// The list of the reminder window's tab: id, cphm, khbm, khmc, dh, lxr and
// the reminder's two date columns.
ListSource listSource(Kind kind, const QDate &today);
// The reminder's event and remind-date columns ("bxrq", "bxrq_tx").
QPair<QString, QString> dateColumns(Kind kind);

} // namespace VehicleReminders
