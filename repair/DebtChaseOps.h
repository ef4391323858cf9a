#pragma once
// The chase of settled repair orders that still owe money: the repayment
// date hkrq and the chase mark hkrq_bs ("1" chased, "0" stopped) of WXGL001.

#include "toolkit/ListSource.h"

#include <QDate>
#include <optional>

struct DebtChaseFilter {
    QString cphm; // plate or its initials contain the text
    std::optional<QDate> from, to; // settlement date jsrq
};

namespace DebtChaseOps {

// Settled orders ("5") of the shop under chase that still owe anything,
// newest first. The repayment date does not limit the list.
ListSource listSource(const DebtChaseFilter &filter);

// Who sets a repayment date: the chase list only moves the date of an order
// under chase; a receivables list also switches the chase on.
enum class DateSetter { ChaseList, Receivables };

// Sets the repayment date of order `id` of the shop and writes the system
// log, in one transaction. False (nothing written) when the order is gone,
// or, from the chase list, no longer chased. Raises DbError.
bool setChaseDate(qint64 id, const QDate &date, DateSetter setter);
// Stops the chase of order `id` (still chased) and writes the system log,
// in one transaction. False when it was gone or stopped already.
bool stopChase(qint64 id);

} // namespace DebtChaseOps
