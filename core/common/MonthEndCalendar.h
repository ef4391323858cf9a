#pragma once
// The calendar of the monthly stock closing: which month the next closing
// records and which date a closing (or its reminder) falls on. Used by the
// month-end screen and by the business guide's closing reminder, so both
// agree on short months and on the turn of the year.

#include <QDate>

#include <optional>

struct ClosingPeriod {
    int year = 0;   // "nf"
    int month = 0;  // "yf", 1 to 12
    bool operator==(const ClosingPeriod &) const = default;
};

namespace MonthEndCalendar {

// The date a closing on `closingDay` falls on in the given month: the day
// itself, or the month's last day when the month is shorter (31 in April is
// 30 April). A closing day below 1 counts as 1.
QDate closingDate(int year, int month, int closingDay);

// The period the next closing records: the month after the newest closing,
// the year rolling over after December (a December closed in January is
// still December of the old year); with no closing yet, today's month.
ClosingPeriod nextPeriod(const std::optional<ClosingPeriod> &newest, const QDate &today);

// Two-digit text of a month or day ("05").
QString twoDigits(int value);

} // namespace MonthEndCalendar
