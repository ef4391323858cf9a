#pragma once
// The wash card (XCMR001) with its washes (XCMR003) and top-ups (XCMR004).
// A wash charges the card by its id with every check (balance, washes
// left, expiry) inside the one update that charges it, in the transaction
// that records the wash; an edit writes balance and washes only when they
// were changed on the screen, and only while the card still holds what the
// screen read.

#include "core/common/Decimal.h"

#include <QDate>
#include <QString>
#include <optional>

struct WashCard {
    qint64 id = 0;
    QString kh, cph, klx;
    Decimal je;
    bool counted = false; // ck_bs "1"
    Decimal zcs, cs;
    QDate fkrq;
    std::optional<QDate> yxqz; // the expiry date when the card has one
    QString xm, xb, csrq, dh, dz, sj, yb, bz;
};

struct Wash {
    QString kh, cph;
    QDate xcrq;
    QString zsxm;
    Decimal xfje;
    QString bz;
    qint64 cardId = 0; // 0: paid without a card
};

namespace WashCardOps {

std::optional<WashCard> find(const QString &kh);
std::optional<WashCard> load(qint64 id);

enum class IssueOutcome { Issued, NumberTaken };
// Inserts the card (zcs and cs = the count) and registers its plate with the
// holder's name, in one transaction under a lock, so two workstations
// cannot issue one number twice. What the card dialog refuses (no card
// number, a long text, a negative amount or count) raises DbError.
IssueOutcome issue(const WashCard &card);

enum class EditOutcome { Saved, NumberTaken, ChangedElsewhere, Gone };
// Writes the edited card. The number must not be held by another card.
// Balance and washes left are written only when they differ from `read`
// (the card as the screen showed it), and only when the stored values are
// still those read (a wash or top-up meanwhile gives ChangedElsewhere and
// nothing is written).
EditOutcome edit(const WashCard &card, const WashCard &read);

// Adds `amount` (> 0) to the balance and `count` (>= 0) to the total and
// remaining washes, with the top-up row, in one transaction.
void topUp(qint64 cardId, const Decimal &amount, const Decimal &count);

enum class WashOutcome {
    Done,
    NoBalance,    // "此卡剩余金额为零,不能刷卡消费!"
    NoWashesLeft, // "此卡使用次数己到,不能刷卡消费!"
    Expired,      // "此卡有效期己到,不能刷卡消费!"
    Short,        // "卡余额不足,请先充值再消费!"
    NoCard,
};
// The message of an outcome that refused the wash.
QString refusalText(WashOutcome outcome);
// Records the wash (plate registration, XCMR003 row) and, with a card,
// charges it: one wash off a counted card, the amount off any other card;
// the checks are part of the charging update; `today` decides the expiry
// (the expiry day itself passes). Anything but Done writes nothing.
WashOutcome wash(const Wash &wash, const QDate &today);

// Deletes a card (its washes and top-ups stay) or one wash (the card is not
// credited back), each logged in one transaction with it.
bool removeCard(qint64 id);
bool removeWash(qint64 id);

// Gift items of the wash: XCMR002 rows with lb "赠送" of the shop.
qint64 addGift(const QString &name);
bool changeGift(qint64 id, const QString &name);
bool removeGift(qint64 id);

} // namespace WashCardOps
