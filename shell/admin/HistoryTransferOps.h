#pragma once
// The history transfer: moves old documents of the shop, heads and lines,
// from the current tables into their archive twins (docs/schema), one kind
// of document per transaction. Within a kind the documents chosen once are
// copied, their lines (by shop and number) copied and deleted, and the heads
// deleted last; a failure anywhere leaves the kind as it was.
//
// Documents that stay where they are whatever the dates:
// - one held by a living program session's lock (open on a workstation);
// - one awaiting approval (sales and purchase documents in "3");
// - one with money still owed (a settled sales or purchase document, or a
//   settled repair order, with an open amount), since the debt chases,
//   approvals and settlements read the current tables only.
// With a date ticked only settled documents move (sales and purchase
// documents in "2" or "4", repair orders in "5" or "6" with a settlement
// date); an empty date never passes a date limit.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace HistoryTransfer {

enum class Group { Sales, Purchase, Repair };

// The two dates of a group, each given only when its box is ticked.
struct DateFilter {
    std::optional<QDate> first;
    std::optional<QDate> second;
    bool any() const { return first || second; }
};

struct KindResult {
    int moved = 0; // heads moved
    int held = 0;  // heads that passed the dates but stay (lock, approval, money owed)
};

// How far a kind's transfer is: the step under way ("选择单据" while the
// documents are chosen, "转移单据" while they move) and the documents moved
// of those chosen.
struct TransferStep {
    QString step;
    int done = 0;
    int total = 0;
};
using TransferProgress = std::function<void(const TransferStep &)>;

// Moves the documents of one kind ("XS", "DB", "BJ", "TH" for sales; "RK",
// "RD", "DH", "RT" for purchase; ignored for repair, which moves every
// order) of the login's shop in one transaction, writing the system log entry
// in it. The documents move a thousand at a time (heads copied, lines copied
// and deleted, heads deleted), and `progress` hears of each step and each
// thousand. Raises DbError; then nothing of the kind moved.
KindResult transferKind(Group group, const QString &kind, const DateFilter &dates, const TransferProgress &progress = {});

// The progress window's text: the kind's log description, the step and the
// documents moved ("转移销售历史记录: 转移单据 1000/2500").
QString progressText(Group group, const QString &kind, const TransferStep &step);

// The log description of a kind ("转移销售历史记录", ...).
QString logText(Group group, const QString &kind);

// The kinds of a group in the order they are moved.
QStringList kinds(Group group);

} // namespace HistoryTransfer
