/*
 * Works out closing dates and periods from its arguments alone, without reading the clock.
 */
#include "core/common/MonthEndCalendar.h"

#include <QString>

#include <algorithm>

namespace MonthEndCalendar {

QDate closingDate(int year, int month, int closingDay)
{
    const QDate first(year, month, 1);
    // Must come before the clamp: an invalid month has 0 days, which would put the upper bound
    // below the lower one.
    if (!first.isValid())
        return {};
    const int day = std::clamp(closingDay, 1, first.daysInMonth());
    return QDate(year, month, day);
}

ClosingPeriod nextPeriod(const std::optional<ClosingPeriod> &newest, const QDate &today)
{
    // A month outside 1 to 12 is treated like no closing.
    if (!newest || newest->month < 1 || newest->month > 12)
        return {today.year(), today.month()};
    if (newest->month == 12)
        return {newest->year + 1, 1};
    return {newest->year, newest->month + 1};
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace MonthEndCalendar
