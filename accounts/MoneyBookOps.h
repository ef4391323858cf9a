#pragma once
// Entries of the expense and other-income books (ZYGL005).

#include "accounts/MoneyBook.h"
#include "core/common/Decimal.h"
#include "toolkit/ListSource.h"

#include <QDate>
#include <optional>

struct MoneyEntry {
    qint64 id = 0; // 0: a new entry
    QString fymc;
    Decimal je;
    QString zffs, jbr;
    QDate rq;
    QString bz;
};

struct MoneyBookQuery {
    QString name;   // fymc or its initials contain it
    QString method; // zffs contains it
    std::optional<QDate> dateFrom, dateTo;
};

namespace MoneyBookOps {

// The entry of the book; raises DbError when it is gone.
MoneyEntry load(const MoneyBook &book, qint64 id);
// Inserts (id 0) or changes the entry; the name's pinyin initials are
// written each time. Returns the id. Refuses what the entry dialog refuses
// (no name, texts longer than their boxes, an amount beyond the limit) with
// its texts.
qint64 save(const MoneyBook &book, const MoneyEntry &entry);
// Deletes the entry and logs its name.
void remove(const MoneyBook &book, qint64 id);
// The kind's rows (the caller adds the shop) narrowed by the query.
SqlCondition condition(const MoneyBook &book, const MoneyBookQuery &query);
SqlCondition kindCondition(const MoneyBook &book);
// The shop's entries of the book narrowed by the query, newest first.
ListSource list(const MoneyBook &book, const MoneyBookQuery &query);
// Every entry of the shop's book, newest first (the list after a save).
ListSource list(const MoneyBook &book);

} // namespace MoneyBookOps
