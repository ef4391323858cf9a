#pragma once
// The one way the money and the uses of member cards change. Every change
// is a relative, conditional update of the stored value (RelativeUpdate) in
// one transaction with its log row, so two workstations working on one card
// never overdraw it or lose each other's change:
//   balance:  XCMR007.je, logged in XCMR009 (top-ups) or XCMR011 (charges);
//   uses:     XCMR008.cs, logged in XCMR009 (top-ups) or by the consumption
//             lines the caller writes in the same transaction.
// Each operation runs on the named connection (the business connection by
// default; tests use a second workstation). A guard opened by the caller is joined, so a settlement's lines, its
// charge and its log commit or roll back together.

#include "core/common/Decimal.h"

#include "core/data/Sql.h"

#include <QString>
#include <optional>

struct MemberCard {
    qint64 id = 0;
    QString kh;
    bool counted = false; // kbs "1"
    QString klx;
    std::optional<Decimal> zk;
    Decimal je; // balance
    Decimal ss; // amount at issue
    QString cph, dw;
};

namespace CardLedger {

// Money is kept to the cent on every change of a balance.
constexpr int kMoneyPlaces = 2;
// Places of the stored values (REAL columns on SQLite are rounded to these).
constexpr int kStoredPlaces = 4;

// The card with that number, or nullopt. Raises DbError.
std::optional<MemberCard> find(const QString &kh, const QString &connection = Db::kConn);
std::optional<MemberCard> load(qint64 id, const QString &connection = Db::kConn);

// Raises the balance of card `cardId` by `amount` (> 0, rounded to cents)
// and logs the top-up (XCMR009: kh, je, now, the operator). Raises DbError
// for an amount of 0 or less and when the card is gone; writes nothing then.
void topUpMoney(qint64 cardId, const Decimal &amount, const QString &connection = Db::kConn);

// Raises the uses of the card item `itemId` (XCMR008) by `uses` (> 0) and
// logs it (XCMR009: kh, cs). Only items of counted cards. Raises DbError.
void topUpUses(qint64 itemId, const Decimal &uses);

enum class ChargeOutcome {
    Charged,
    Short,     // the balance is below the amount: nothing taken
    WrongKind, // a counted card is never charged money
    Gone,      // no card with that id
};
// Takes `amount` (> 0, rounded to cents) from the balance of value card
// `cardId` when the balance covers it, and writes the charge row (XCMR011)
// for the consumption `ywdh`. The test and the change are one statement.
// Raises DbError for an amount of 0 or less.
ChargeOutcome chargeMoney(qint64 cardId, const Decimal &amount, const QString &ywdh,
                          const QString &connection = Db::kConn);

enum class SpendOutcome { Spent, NoUsesLeft, WrongKind, Gone };
// Spends one use of the card item `itemId` when it has one left
// (cs = cs - 1 WHERE cs >= 1) and the item belongs to a counted card.
SpendOutcome spendUse(qint64 itemId, const QString &connection = Db::kConn);

// Writes the charge row of a counted-card settlement (the uses it spent).
void recordUses(const QString &kh, const Decimal &uses, const QString &ywdh, const QString &connection = Db::kConn);

// ss + top-ups - charges of the card: what the balance must be.
Decimal reconciledBalance(const QString &kh);

// "yyyy-MM-dd h:mm:ss" of the clock, the stamp of the top-up log.
QString logStamp();

} // namespace CardLedger
