#pragma once
// The monthly stock closing: a copy of every stock row of the shop in
// KCJC001, stamped with the closing date jcrq, the year nf and the month yf
// ("01".."12"). The period closed follows the newest closing
// (MonthEndCalendar::nextPeriod), and the closing date is the closing day of
// that month, or its last day in a shorter month. The settings (closing day
// kcjc, first closing month kcjc_scy) live in the shop's latest SJWH003 row.

#include "core/common/MonthEndCalendar.h"
#include "core/data/Sql.h"

#include <optional>

struct MonthEndSettings {
    std::optional<int> closingDay; // kcjc, 1..31; none without a parameter row or value
    std::optional<int> firstMonth; // kcjc_scy, 1..12
};

struct NewestClosing {
    QString closingDate; // jcrq
    ClosingPeriod period;
};

struct ClosingResult {
    bool closed = false; // false: the period was closed already, nothing written
    int rows = 0;        // stock rows copied
    QString closingDate; // jcrq written
};

namespace MonthEndOps {

MonthEndSettings readSettings(const QString &shop, const QString &conn = Db::kConn);
// Writes both values ("05", "03") into the shop's latest SJWH003 row;
// returns the rows changed (0 without a parameter row).
int saveSettings(const QString &shop, int closingDay, int firstMonth, const QString &conn = Db::kConn);

// The shop's newest closing (highest id); none before the first.
std::optional<NewestClosing> newest(const QString &shop, const QString &conn = Db::kConn);

// Closes `period` for the shop on `closingDay`: under the stock lock and in
// one transaction, refuses a period the shop has closed already, else copies
// every stock row of the shop with its stamps in one statement.
ClosingResult close(const QString &shop, const ClosingPeriod &period, int closingDay, const QString &conn = Db::kConn);

} // namespace MonthEndOps
