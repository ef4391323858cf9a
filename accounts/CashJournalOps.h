#pragma once
// The cash journal (资金流水帐): every money movement of the shop within a
// span of business dates in six sections, each with its subtotal, then the
// six totals and the operating profit. Amounts are exact decimals; returns
// count negative (their signed amounts come from the source view).

#include "core/common/Decimal.h"
#include "report/Report.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <optional>

struct CashSection {
    QString key;        // wx, mr, xs, rk, sr, zc: the sub-report gr_<key>
    QString title;      // 维修收入, ...
    QString dateHead, nameHead, amountHead;
    int nameGap = 48;   // blanks between the name heading and 结算方式
    ReportRows rows;    // ywrq, mc, fkfs, je in date order
    Decimal sum;
};

struct CashJournal {
    QList<CashSection> sections; // in the order wx, mr, xs, rk, sr, zc
    const CashSection &section(const QString &key) const;
    // Repair + car wash and beauty + sales + other income - (purchases + other spending).
    Decimal profit() const;
};

namespace CashJournalOps {

// The six sections, empty, in their order.
CashJournal emptyJournal();
// Reads the movements of the span: both dates, from..to inclusive; only
// the first, that day; only the second, up to it; none, everything. The
// card money is not limited to the shop, the other sections are. Raises
// DbError.
CashJournal build(std::optional<QDate> from, std::optional<QDate> to);
// The memo text, one entry a line; widths in GBK bytes.
QStringList memoLines(const CashJournal &journal);
// The printout: zjlsz.grf with the six section templates in its
// sub-report controls gr_wx ... gr_zc and the totals as parameters.
Report printReport(const CashJournal &journal);

} // namespace CashJournalOps
