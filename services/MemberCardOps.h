#pragma once
// The definitions and the issue of member cards: card types (XCMR002 rows
// with lb "卡"), the points rule (XCMR006), the beauty items (XCMR005), the
// items of counted cards (XCMR008) and the card issue (XCMR007). Money and
// uses of issued cards change only through CardLedger.
//
// Amounts, prices, uses and multipliers are numbers of 0 or more: the
// operations refuse anything else with a DbError naming the value, so no
// negative card, item price or multiplier reaches the database.

#include "core/common/Decimal.h"

#include <QDate>
#include <QString>
#include <optional>

struct PointsRule {
    qint64 id = 0;
    Decimal je; // consumption amount of one step
    Decimal jf; // points per step
};

struct BeautyItem {
    qint64 id = 0; // 0: a new item
    QString xmbm, xmmc, xmmc_jm, cxfl;
    Decimal je;
};

struct CardItem {
    qint64 id = 0; // XCMR008.id; 0: a new row
    QString kh;
    qint64 glid = 0; // XCMR005.id
    QString xmbm, xmmc, xmmc_jm;
    Decimal je, cs;
};

struct CardIssue {
    QString kh, klx;
    std::optional<Decimal> zk;
    Decimal je;
    QDate fkrq;
    QString cph, dw, lxr, lxdh, dz, sj, cz, czah, bz;
    bool counted = false;
};

namespace MemberCardOps {

// Refuses a negative value: DbError "<caption>不能为负数!".
void requireNotNegative(const Decimal &value, const QString &caption);

// Card types of the login's shop.
qint64 addCardType(const QString &klx, const std::optional<Decimal> &zk);
// False when the type is gone.
bool changeCardType(qint64 id, const QString &klx, const std::optional<Decimal> &zk);
// Deletes the type and logs it; cards of that type keep their copy.
bool removeCardType(qint64 id);
// The multiplier of the card type named `klx` (any shop); 0 when there is
// no such type or it carries none.
Decimal multiplierOf(const QString &klx);

// The rule in force (highest id), or nullopt.
std::optional<PointsRule> currentRule();
// Updates the rule `id` or, with id 0, inserts a new one; returns its id.
qint64 saveRule(const PointsRule &rule);

// Inserts (id 0) or updates the item with its pinyin initials as given and
// its Wubi initials computed here; returns its id. Raises DbError when the
// item to change is gone.
qint64 saveItem(const BeautyItem &item);
BeautyItem loadItem(qint64 id);
// True when at least one beauty item is defined.
bool hasItems();
// Deletes the item and logs it; cards and consumption keep their copies.
bool removeItem(qint64 id);

enum class AddItemOutcome { Added, AlreadyOnCard };
// Puts an item on a card number (the card may not be issued yet).
AddItemOutcome addCardItem(CardItem &item);
// Changes code, name, initials, amount and uses of a card item.
void changeCardItem(const CardItem &item);
bool removeCardItem(qint64 id);
// Number of items and their amount sum under a card number.
Decimal cardItemsTotal(const QString &kh, int *count = nullptr);

bool cardExists(const QString &kh);

enum class IssueOutcome { Issued, NumberTaken };
// Issues the card: the XCMR007 row (je and ss = the amount, kbs by
// `counted`) and the registration of its plate and customer
// (PR_KHGL003_CP) in one transaction. A number already present, also one
// another workstation issued a moment earlier, gives NumberTaken and
// writes nothing. Raises DbError on a negative amount or multiplier.
IssueOutcome issue(const CardIssue &card);

} // namespace MemberCardOps
