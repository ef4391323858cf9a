#pragma once
// Beauty consumption under "MR" numbers (XCMR010): the lines of a normal
// consumption, the settlement with or without a value card, the counted-card
// settlement, the deletion of single lines, and the points of the cards.
// Every change of a card goes through CardLedger, in the transaction that
// writes the consumption rows.

#include "core/common/Decimal.h"

#include "core/data/Sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace ConsumptionOps {

// The reservation row of `ywdh` of the login's shop is deleted (a screen
// that closes, or gives up its number).
void releaseNumber(const QString &ywdh, const QString &connection = Db::kConn);

struct Line {
    qint64 id = 0;   // 0: a new line
    QString ywdh, kh;
    qint64 glid = 0; // XCMR005 id
    QString xmbm, xmmc, xmmc_jm;
    Decimal je;
};
enum class LineOutcome { Saved, ItemTwice };
// Adds a line (refused when the number already has a line of that item) or
// changes code, name and amount of a line. Amounts below 0 raise DbError.
LineOutcome saveLine(Line &line);

// Sum of the unsettled lines of a number (before discount).
Decimal linesTotal(const QString &ywdh);

// The discounted amount of a sum: sum x zk when zk is not 0, else the sum.
Decimal discounted(const Decimal &sum, const std::optional<Decimal> &zk);

struct Settlement {
    QString ywdh;
    QDate ywrq;
    QString kh;  // as typed; names a value card for a card consumption
    QString cph;
    std::optional<Decimal> zk;
    Decimal ss;  // the amount shown, charged to the card
    bool byCard = false;
};
enum class SettleOutcome {
    Settled,
    NoLines,     // nothing to settle under the number
    Short,       // "卡余额不足,不能刷卡消费!"
    CountedCard, // a counted card is never charged money
    NoCard,      // the card is gone
};
// Settles the open lines of the number in one transaction: every line gets
// rk_bs "1", the date, card number, plate and multiplier (and wx_bs "1" when
// a card pays), the reservation row is deleted, and a card consumption
// takes `ss` from the card when its balance covers it (one conditional
// update). Any outcome but Settled writes nothing. `ss` must be above 0
// (rounded to cents), else DbError.
// Runs on the named connection (tests use a second workstation).
SettleOutcome settle(const Settlement &s, const QString &connection = Db::kConn);

struct CountedSettlement {
    QString ywdh;
    QDate ywrq;
    QString kh, cph;
    std::optional<Decimal> zk;
    QList<qint64> items; // XCMR008 ids ticked on the screen
};
enum class CountedOutcome { Settled, NothingChosen, NotCounted, NoUsesLeft };
// Spends one use of every chosen item of the counted card and writes a
// settled line for each, all or nothing: an item without a use left (also
// one spent meanwhile by another workstation) rolls everything back and
// `failedItem` names it. The card's balance is not touched.
CountedOutcome settleCounted(const CountedSettlement &s, QString *failedItem = nullptr,
                             const QString &connection = Db::kConn);

// Deletes one consumption line and logs it; no balance or use is given back.
bool removeLine(qint64 id);

// Points of the cards `cardNumbers`: sum of zhje of every XCMR010 row of the
// number (settled or not), trunc(sum / rule je) x rule jf, written to jf, all
// in one transaction. Without a rule, or with a rule amount of 0, the points
// are 0. Sums are exact decimals.
void computePoints(const QStringList &cardNumbers);
// The points of one sum under a rule (for the screens and tests).
Decimal pointsFor(const Decimal &sum, const Decimal &ruleAmount, const Decimal &rulePoints);

// Changes the type and multiplier of a card (by id). False when it is gone.
bool changeCardType(qint64 cardId, const QString &klx, const Decimal &zk);

} // namespace ConsumptionOps
