#pragma once
// Corrections of stock rows by hand: the row editor's six modes, the bulk
// price change over the listed rows, and the merge of identical rows of a
// shop. Each runs in one transaction under the stock lock.

#include "core/common/Decimal.h"
#include "core/data/Sql.h"

#include <QList>
#include <QString>

// What the row editor saves; which fields are written depends on the mode.
enum class StockEditMode { All, Quantity, Prices, Model, Origin, Bin };

struct StockRowEdit {
    qint64 id = 0;
    StockEditMode mode = StockEditMode::All;
    Decimal shownQuantity; // sl as the list showed it when the editor opened
    QString pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, tycx, cd, dw, pjfl, gg, ycbm, hhm, ck, hw, bz;
    Decimal kcsx, kcxx, sl, jhdj, xsdj, ycdj, pfdj, dbdj, wbdj;
};

struct BulkPriceChange {
    QString column;   // jgzd of the chosen FZ003 row
    QString caption;  // its jgmc, for the log
    QString op;       // "+" or "*"
    QString valueText;
};

namespace StockMaintenanceOps {

struct PriceColumn {
    QString column;  // jgzd
    QString caption; // jgmc
};
// The price columns a bulk change may set (FZ003), in id order.
QList<PriceColumn> offeredPrices(const QString &conn = Db::kConn);

// Saves the editor. A quantity is written only when it differs from the
// shown one, and only while the stored value still equals the shown one;
// otherwise DbError (the screen reloads). "All" also sets qcsl to the
// quantity the row keeps. Empty name or warehouse: DbError with the message.
void saveRow(const StockRowEdit &e, const QString &conn = Db::kConn);

// The value of the bulk change, or DbError with the message to show.
Decimal bulkValue(const QString &text);
// Sets the chosen price column of the rows `ids` to jhdj + value or
// jhdj * value (a price column of FZ003 and of KCGL001 only); one log entry
// per row. Returns the number of rows changed.
int changePrices(const BulkPriceChange &c, const QList<qint64> &ids, const QString &conn = Db::kConn);

// Merges the rows of the shop that agree in code, name, model, origin,
// warehouse and cost into one: the newest (highest id) or the oldest
// survives; with `addQuantities` it takes the group's total. Rows of other
// shops are untouched. Returns the number of rows deleted.
int mergeSameParts(const QString &shop, bool keepNewest, bool addQuantities, const QString &conn = Db::kConn);

// The condition under which stock row `b` is identical to row `a` (table
// aliases from code): same shop, code, name, model, origin, warehouse and
// cost; a NULL in any of them matches nothing.
QString sameGroupCondition(const QString &b, const QString &a);

// Deletes the row and logs its part name.
void deleteRow(qint64 id, const QString &conn = Db::kConn);

} // namespace StockMaintenanceOps
