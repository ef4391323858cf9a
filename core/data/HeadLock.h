#pragma once
// The head-lock rule: every write to a document's head or lines (add, edit
// or delete a line; issue; settle; void; dispatch; approve) runs in one
// transaction that first locks the document's head row, re-reads its state
// and refuses when the state is not one the caller expects. A screen shows
// what it read some time ago; another workstation may have settled,
// approved, voided or parked the document since, so the write decides on
// the head as it is now, and nothing of a refused write stays.
//
//   Transaction tx(conn);
//   const QString state = HeadLock::lock({HeadLock::Table::XSGL001, shop, number, conn}, {"0", "1"});
//   ... write the lines and the head ...
//   tx.commit();
//
// The lock is the row lock of SELECT ... FOR UPDATE on PostgreSQL, held to
// the end of the transaction; on SQLite the write transaction (BEGIN
// IMMEDIATE) already keeps every other writer out. Lines never change
// before their head is locked.

#include "core/common/Decimal.h"
#include "core/data/Sql.h"

#include <QStringList>
#include <functional>

// The document was changed or removed on another workstation since the
// screen read it. The text is the one to show.
class DocumentChangedElsewhere : public DbError {
public:
    using DbError::DbError;
};

namespace HeadLock {

// The document head tables (fixed names: the statement is built from them).
enum class Table { WXGL001, JHGL001, XSGL001, KCGL004 };
QString tableName(Table table);

struct Head {
    Table table = Table::XSGL001;
    QString shop;   // SOFT_ZFDMC
    QString number; // ywdh
    QString conn = Db::kConn;
};

// "此单据己被其他工作站修改,请重新查询!"
QString changedText();

// Called with the state found (empty: no head) when the head is gone or not
// in an expected state; it raises the module's own refusal. When it returns,
// DocumentChangedElsewhere(changedText()) is raised.
using Refusal = std::function<void(const QString &found)>;

// Locks the head inside the caller's transaction on head.conn (DbError when
// none is open), re-reads its state rk_bs and returns it. Refuses (see
// Refusal) a head that is gone, or whose state is not one of `expected`; an
// empty `expected` accepts any state of an existing head.
QString lock(const Head &head, const QStringList &expected, const Refusal &refuse = {});

// A write that stores totals derived from the lines computes them itself,
// after the lock, from the lines as they are; the dialog only previews.
// `shown` is the figure the dialog showed, `now` the same figure computed
// under the lock: when another workstation added, changed or deleted a line
// since, they differ and DocumentChangedElsewhere(changedText()) is raised
// before anything is written.
void requireShown(const Decimal &shown, const Decimal &now);

// The sum of `expression` over the lines of `lineTable` of one document,
// rounded to four places as every stored amount is (a sum of REALs on
// SQLite leaves binary noise such as 238.70000000000002), read inside the
// caller's transaction.
Decimal linesSum(const QString &lineTable, const QString &expression, const Head &head);

} // namespace HeadLock
