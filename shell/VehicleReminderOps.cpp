/*
 * Decides which of the shop's vehicles are due for a reminder and gives the answer as a count or
 * as a list source. Four kinds compare a stored reminder date with today in SQL. Birthdays come
 * round each year, so their candidates are judged in code and the matching ids go into the
 * condition. count and listSource rest on the same rules, so a counter and its list agree for the
 * same day and data.
 */
#include "shell/VehicleReminderOps.h"

#include "core/common/LoginContext.h"
#include "core/data/Sql.h"

namespace VehicleReminders {
namespace {
// With the year first and zeros filled in, text order is date order: 2024-03-09 sorts before
// 2024-03-10.
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// A 29 February counts as the 28th in common years, where the real date would be invalid.
QDate anniversary(int year, int month, int dayOfMonth)
{
    if (month == 2 && dayOfMonth == 29 && !QDate::isLeapYear(year))
        return QDate(year, 2, 28);
    return QDate(year, month, dayOfMonth);
}
} // namespace

// True when the next birthday is at most that many days away; a negative number counts as 0, the
// day itself. Born 1980-01-02, today 2024-12-30, days 5: 2024-01-02 has passed, so next is
// 2025-01-02, 3 days off, and it is due.
bool BirthdayDue(const QString &birthday, int days, const QDate &today)
{
    // Only the first ten characters are read, so a time behind the date does no harm; text that is
    // no date is never due.
    const QDate born = QDate::fromString(birthday.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!born.isValid() || !today.isValid())
        return false;
    QDate next = anniversary(today.year(), born.month(), born.day());
    if (next < today)
        next = anniversary(today.year() + 1, born.month(), born.day());
    return today.daysTo(next) <= qMax(days, 0);
}

QPair<QString, QString> dateColumns(Kind kind)
{
    switch (kind) {
    case Kind::Insurance:
        return {QStringLiteral("bxrq"), QStringLiteral("bxrq_tx")};
    case Kind::Compulsory:
        return {QStringLiteral("jqx"), QStringLiteral("jqx_tx")};
    case Kind::Inspection:
        return {QStringLiteral("cjrq"), QStringLiteral("cjrq_tx")};
    case Kind::Licence:
        return {QStringLiteral("jzns"), QStringLiteral("jzns_tx")};
    case Kind::Birthday:
        break;
    }
    return {QStringLiteral("sr"), QStringLiteral("sr_tx")};
}

QList<qint64> dueBirthdays(const QDate &today)
{
    // The candidates are read once (the index on shop, switch and birthday
    // serves it); the calendar rule is the same on both engines only in code.
    SqlQuery q;
    q.run(QStringLiteral("SELECT id, sr, sr_ts FROM KHGL003 WHERE SOFT_ZFDMC = ? AND sr_bs = '1' AND sr <> ''"),
          {LoginContext().ShopCode});
    QList<qint64> ids;
    while (q.next()) {
        if (BirthdayDue(q.text(1), q.value(2).toInt(), today))
            ids << q.integer(0);
    }
    return ids;
}

SqlCondition dueCondition(Kind kind, const QDate &today)
{
    const SqlCondition shop = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode);
    if (kind == Kind::Birthday) {
        QVariantList ids;
        for (qint64 id : dueBirthdays(today))
            ids << id;
        return shop && SqlCondition::in(QStringLiteral("id"), ids);
    }
    const QString remind = dateColumns(kind).second;
    // Swaps the ending _tx for _bs, so bxrq_tx gives bxrq_bs; the columns of a new kind must
    // follow this pattern.
    const QString flag = remind.left(remind.size() - 3) + QStringLiteral("_bs");
    // An empty text sorts before every date and would count as due, so it is excluded. There is no
    // lower limit: overdue dates stay in the list.
    return shop && SqlCondition::equals(flag, QStringLiteral("1"))
        && SqlCondition::raw(QStringLiteral("%1 <> '' AND %1 <= ?").arg(remind), {day(today)});
}

int count(Kind kind, const QDate &today)
{
    if (kind == Kind::Birthday)
        return int(dueBirthdays(today).size());
    const SqlCondition c = dueCondition(kind, today);
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM KHGL003 WHERE ") + c.text(), c.values()).toInt();
}

ListSource listSource(Kind kind, const QDate &today)
{
    const auto [event, remind] = dateColumns(kind);
    ListSource s;
    s.select = QStringLiteral("id, cphm, khbm, khmc, dh, lxr, %1, %2").arg(event, remind);
    s.from = QStringLiteral("KHGL003");
    s.where = dueCondition(kind, today);
    s.orderBy = QStringLiteral("id ASC");
    return s;
}

} // namespace VehicleReminders
