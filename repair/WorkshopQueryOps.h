#pragma once
// The read-only repair lists of the workshop: the vehicles in repair, the
// vehicles received and waiting for dispatch, and the lost customers
// (vehicles without a settled order in a period). Filters travel as typed
// values; every value is bound.

#include "toolkit/ListSource.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <optional>

// Which orders a workshop vehicle list shows.
enum class WorkshopGroup {
    InRepair, // staged orders dispatched or completed ("3", "4") and parked quick orders ("1")
    Received, // staged orders received and waiting for dispatch ("2")
};

struct WorkshopFilter {
    QString cphm, khmc, khbh, ywdh, sgdh, jcr;
    bool exact = false; // "精确查询": equal; otherwise contained
    std::optional<QDate> from, to; // reception date, each when ticked
};

// The settled-order query ("出厂结算查询"): typed texts and chosen list
// entries by column, each equal (exact) or contained; plate and customer
// also match their pinyin initials.
struct SettledOrderFilter {
    enum class Source { Current, Archive, Both };
    enum class Payment { Any, AllPaid, PartPaid, Unpaid };
    Source source = Source::Current;
    QHash<QString, QString> typed;  // cphm, khmc, khbh, ywdh, sgdh
    QHash<QString, QString> chosen; // jcr, fkfs, zdy, fplx, skr, bxgs, sbcs, wxlb, wxfs, cx
    bool exact = false;
    Payment payment = Payment::Any;
    std::optional<QDate> from, to; // settlement date jsrq, each when ticked
    QStringList columns;            // what the grid shows; the key id is always read
};

namespace WorkshopQueryOps {

// The states of the group, for the lists and the business guide's counters.
SqlCondition groupCondition(WorkshopGroup group);
// The login shop's orders of the group the filter finds, newest first.
ListSource orders(WorkshopGroup group, const WorkshopFilter &f);

// The login shop's vehicles with no order of the shop (current or archived)
// settled from `from` through `to`. A head without a plate never hides a
// vehicle.
ListSource lostCustomers(const QDate &from, const QDate &to);

// The login shop's settled orders the filter finds, newest first. A
// settlement-date range of at most kFewSettledDays days (or the first date
// alone, one day) is read as a short list (ListSource::fewRows).
constexpr int kFewSettledDays = 31;
ListSource settledOrders(const SettledOrderFilter &f);

} // namespace WorkshopQueryOps
