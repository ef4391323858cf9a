#pragma once
// Follow-up calls after a settled repair order (回访): the list of settled
// orders with a planned visit, the call records WXGL026 of an order, their
// text as the follow-up screen shows it, and the visited mark.

#include "toolkit/ListSource.h"

#include <QDate>
#include <optional>

enum class FollowUpStatus { Open, Visited, All }; // "未回访", "己回访", "全部"

struct FollowUpFilter {
    FollowUpStatus status = FollowUpStatus::Open;
    QString cphm;                  // plate or its initials contain it
    std::optional<QDate> from, to; // planned visit date, each when ticked
};

// One call as the dialog records it.
struct FollowUpCall {
    qint64 orderId = 0;  // WXGL001.id
    QString cphm, cphm_jm;
    QString hfrq;        // "yyyy-MM-dd"
    QString hfy, hfnr;
};

namespace FollowUpOps {

// Settled orders of the login's shop with a planned visit, newest first.
ListSource listSource(const FollowUpFilter &f);

// Records one call (time of saving as "H:mm:ss", the login's shop and user).
void addCall(const FollowUpCall &call);
// The calls of an order in the order recorded: for the n-th,
// " n、[回访日期]：date   [回访员]：visitor", "    [回访内容]：text" and two
// lines of a single blank; empty without calls.
QString callsText(qint64 orderId);
// Deletes every call of the order; the number deleted.
int clearCalls(qint64 orderId);
// Marks a settled order of the shop with a planned visit as visited;
// OrderChangedElsewhere when it is no longer one (or already visited).
void markVisited(qint64 orderId, const QString &ywdh);

} // namespace FollowUpOps
