#pragma once
// Warehouse moves (KCGL003) and write-offs (KCGL002) of stock rows, and
// their undoing from the history screens. Each booking and each restore is
// one transaction under the stock lock; every quantity change goes through
// StockPosting and names exactly one stock row.

#include "core/common/Decimal.h"
#include "core/data/Sql.h"

#include <QString>

struct StockBooking {
    qint64 row = 0;       // the stock row moved from or written off
    Decimal shownQuantity; // its quantity as the list showed it
    QString quantityText; // the quantity typed
    QString targetWarehouse; // moves only
    QString date;         // "yyyy-MM-dd"
    QString approver;
    QString remark;
};

namespace StockMoveOps {

// The typed quantity as a number greater than zero and not above the shown
// stock; otherwise DbError with the message to show (`what` is "调入" or "报损").
Decimal checkedQuantity(const QString &text, const Decimal &shown, const QString &what);

// Books a move: the record, the source row lowered, a new row in the target
// warehouse. Returns the record's id.
qint64 bookMove(const StockBooking &b, const QString &conn = Db::kConn);
// Books a write-off: the record and the row lowered. Returns the record's id.
qint64 bookWriteOff(const StockBooking &b, const QString &conn = Db::kConn);

// Undo a booking: the record is deleted first (a record another desk
// restored already is not found: DbError), then the quantity goes back. A
// stock row that is gone refuses the restore and the record stays.
void restoreMove(qint64 record, const QString &conn = Db::kConn);
void restoreWriteOff(qint64 record, const QString &conn = Db::kConn);

// Deletes a move (`move`) or write-off record without touching stock and
// logs "删除配件调仓中配件名称为[...]的配件" or "删除配件报损中配件名称为[...]的配件".
// False when the record was gone.
bool removeRecord(bool move, qint64 record);

} // namespace StockMoveOps
