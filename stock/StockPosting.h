#pragma once
// The one stock posting: every movement of goods into or out of the stock
// table KCGL001 goes through here: receipts and transfers in, purchase and
// sales returns, sales and repair issues and their returns, moves,
// write-offs, borrowing and lending, and stocktaking.
//
// Rules every posting keeps:
// - It runs inside the caller's Transaction on the caller's connection (a
//   guard of its own joins the caller's) and takes the stock lock first, so
//   postings of several workstations follow one another and never deadlock.
// - Quantities and costs change inside the UPDATE (sl = sl + q), so a writer
//   that does not take the lock still adds up.
// - Each document line goes to exactly one stock row: the lowest id among
//   the rows that match it. The lines are then summed per row, so duplicate
//   stock rows never each receive the whole line and no quantity is lost.
// - It takes only lines still in line state "0" and marks exactly those it
//   posted; a second posting of the same document finds nothing to do.

#include "core/common/Decimal.h"
#include "core/data/Sql.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// How a receipt changes the cost jhdj of the stock row it adds to
// (parameter rkjgbz).
enum class CostingMode {
    MovingAverage, // "JJRK": (value on hand + received value) / (quantity on hand + received), 2 places
    FirstIn,       // "XRWZ": the cost stays
    LastIn,        // "HRWZ": the received price
    ByCost,        // "FJJRK" and any other value: only rows of the same cost match
};
CostingMode CostingModeFromParameter(const QString &rkjgbz);

// Which attributes a document line and a stock row must share besides the
// part name and the shop (parameter rkppbz). The stored parameter is the old
// condition text; it is read as flags and never executed.
struct StockMatchRule {
    bool pjbm = true;
    bool cx = false;
    bool cd = false;
    bool ck = false;
    // Empty text (a new database): code and name.
    static StockMatchRule fromParameter(const QString &rkppbz);
    // The condition under which row `row` (a table alias written in code)
    // is the same part as line `line`: the shop, the name and the flagged
    // columns, the warehouse only when `withWarehouse`. Fixed text only.
    QString condition(const QString &row, const QString &line, bool withWarehouse = true) const;
    bool operator==(const StockMatchRule &) const = default;
};

struct ReceiptPostingRequest {
    QString shop;          // SOFT_ZFDMC of the document and of the stock rows
    QString number;        // ywdh of the receipt or transfer in
    Decimal taxRate;       // written into zzsl of every posted line
    CostingMode mode = CostingMode::MovingAverage;
    StockMatchRule rule;
};

struct PostingResult {
    int linesPosted = 0;   // lines taken from state "0" to "1"
    int rowsUpdated = 0;   // stock rows that received lines
    int rowsInserted = 0;  // stock rows made for lines without a match
};

// The issue of a repair order's part lines.
struct RepairIssueRequest {
    QString shop;      // SOFT_ZFDMC of the order, its lines and the stock rows
    QString number;    // ywdh of the repair order
    QString issueDate; // "yyyy-MM-dd" for lines without an issue date; empty: cksj untouched
};

struct RepairIssueResult {
    int linesIssued = 0; // lines of the order marked issued
    int rowsMoved = 0;   // stock rows whose quantity changed
};

// The posting of a sales order or transfer.
struct SalesIssueRequest {
    QString shop;    // SOFT_ZFDMC of the document, its lines and the stock rows
    QString number;  // ywdh
    Decimal taxRate; // written into zzsl of every line
};

struct RepairReturnResult {
    QStringList deletedParts; // pjmc of every deleted line, in id order
    int rowsMoved = 0;        // stock rows that received quantities back
};

struct ReturnPostingRequest {
    QString shop;          // SOFT_ZFDMC of the return, its received lines and the stock rows
    QString number;        // ywdh of the purchase return
    Decimal taxRate;       // written into zzsl of every posted line
    CostingMode mode = CostingMode::MovingAverage;
    StockMatchRule rule;   // the warehouse is always compared, against the line's ck
};

// Which warehouse of a sales return line the match rule's warehouse term
// compares with the stock row's: the one the goods were sold from (ck_y_th,
// the direct return) or the line's target warehouse (ck, the audit).
enum class SalesReturnWarehouse { SoldFrom, Target };

struct SalesReturnPostingRequest {
    QString shop;          // SOFT_ZFDMC of the return, its sold lines and the stock rows
    QString number;        // ywdh of the sales return
    Decimal taxRate;       // written into zzsl of every posted line
    CostingMode mode = CostingMode::MovingAverage;
    StockMatchRule rule;
    SalesReturnWarehouse warehouse = SalesReturnWarehouse::SoldFrom;
};

namespace StockPosting {

// Advisory lock key of the stock (PostgreSQL; SQLite write transactions are
// serialised already).
constexpr int kStockLock = 727118;

// Posts the unposted lines (JHGL002, rk_bs "0") of a receipt or transfer in
// into KCGL001 (parts-store rows, ck_bs "0", only): matched lines raise
// their row's quantity and set its cost by
// the mode; each unmatched line becomes a row of its own with the line's
// attributes, quantity, prices and remark. Every posted line gets line state
// "1" and zzsl = the tax rate. Raises DbError; the caller's transaction
// then rolls everything back.
PostingResult postReceipt(const ReceiptPostingRequest &request, const QString &conn = Db::kConn);

// Issues the part lines (WXGL003) of one repair order of the shop. The
// order's lines are locked (after the stock lock) and read once; each line's
// delta sl - sl_1 is computed once from that reading and is both taken from
// its stock row (lines of kind "0" and "1" with a stock row of the shop;
// lines sharing a row are summed, a negative delta gives back) and added to
// the line's sl_1. Every line of the order, kinds "2" and "3" included, is
// marked issued (rk_bs "1"); with an issue date, lines without one get it in
// cksj. A second issue of the same order finds every delta 0 and moves
// nothing. The stock is not checked: it may go below zero. A stock row that
// is gone raises DbError, so nothing is half issued.
RepairIssueResult postRepairIssue(const RepairIssueRequest &request, const QString &conn = Db::kConn);

// Posts a sales order or sales transfer of the shop (XSGL002): each line
// moves sl - sl_1 out of its stock row glkc_id (urgent-part lines, kind "2",
// have none), then sl_1 = sl, rk_bs "1" and zzsl = the tax rate on every
// line of the document, all read once under the stock lock as the repair
// issue does. A second posting moves only what changed since. The sales
// settlement and the financial audit of sales call this.
RepairIssueResult postSalesIssue(const SalesIssueRequest &request, const QString &conn = Db::kConn);

// Deletes part lines of a repair order of the shop (the line `lineId`, or
// with 0 every line of the order) and, in the same transaction, gives back
// to their stock rows exactly the quantity sl_1 the deleted rows had issued
// (issued lines of kind "0" and "1" only). A line another workstation
// deleted first is not found and gives nothing back.
RepairReturnResult returnRepairLines(const QString &shop, const QString &number, qint64 lineId,
                                     const QString &conn = Db::kConn);

// Deletes lines of a sales document of the shop (XSGL002: the line
// `lineId`, or with 0 every line of the document) and, in the same
// transaction, gives back to their stock rows exactly the quantity sl_1 the
// deleted rows had posted (posted lines with a stock row; urgent-part lines
// have none). Returns the same as returnRepairLines. With `giveBack`
// false (documents that never move stock: quotations) it only deletes.
RepairReturnResult returnSalesLines(const QString &shop, const QString &number, qint64 lineId,
                                    const QString &conn = Db::kConn, bool giveBack = true);
// Posts the unposted lines (JHGL002, rk_bs "0") of a purchase return, all
// in the caller's transaction: every line must take out more than 0; each
// received line named by the return lines (glth_id, ywdh_dh) has its
// returnable quantity sl_kt lowered by their sum, and that sum may not be
// more than sl_kt holds now, so pending returns together never take out more
// than was received; each line lowers the stock row of its warehouse that
// matches it (lowest id), and under the moving average the row's cost
// becomes (value - returned value) / (quantity - returned quantity), kept
// when nothing remains; a line without a row makes a row of its warehouse
// with the negated quantity. Exactly the lines read are marked posted with
// the tax rate. Any refusal raises DbError and the caller rolls back, so a
// retry lowers sl_kt once.
PostingResult postReturn(const ReturnPostingRequest &request, const QString &conn = Db::kConn);
// Posts the unposted lines (XSGL002, rk_bs "0") of a sales return, in the
// caller's transaction: every line must bring back more than 0 and name the
// sold line it returns (glth_id, ywdh_bj), whose returnable quantity sl_kt
// is lowered by the lines' sum only while it still covers it (so two
// returns can never take the same goods); lines of kind ck_dd "0" raise the
// stock row they were sold from (the cost stays), other lines the lowest
// stock row of their store kind (ck_bs) that matches by the rule, with the
// cost by the mode; a line without such a row (the sold row gone, or no
// match) becomes a stock row of its own in its target warehouse with the
// line's cost and the price paid back. Exactly the lines read are marked
// posted with the tax rate. Any refusal raises DbError.
PostingResult postSalesReturn(const SalesReturnPostingRequest &request, const QString &conn = Db::kConn);
// Takes the stock lock inside the caller's transaction (both calls below
// expect it taken; they take it themselves, which is harmless twice).
void lockStock(const QString &conn = Db::kConn);

// Adds `delta` (negative lowers) to sl of exactly the stock row `row`,
// relative to the stored value. A row that is gone raises DbError, so the
// caller's transaction rolls back whatever it did before.
void changeQuantity(qint64 row, const Decimal &delta, const QString &conn = Db::kConn);

// Adds each delta (negative lowers) to sl of its stock row of the shop, in
// set-based statements under the stock lock: the many-row sibling of
// changeQuantity. A row that is gone (or of another shop) raises DbError
// naming its part (`parts`: pjmc by row id) and the action `what` ("盘点").
void changeQuantities(const QString &shop, const QMap<qint64, Decimal> &deltas, const QMap<qint64, QString> &parts,
                      const QString &what, const QString &conn = Db::kConn);

// Inserts a stock row copying from the row `source` its part data, prices,
// bin, limits, remark, shop and operator stamp (not gg, qcsl, ck_bs), with
// sl = `quantity`, ck = `warehouse` and glkc_id = `source`. Returns the new
// row's id; a source row that is gone raises DbError.
qint64 createRowFrom(qint64 source, const Decimal &quantity, const QString &warehouse,
                     const QString &conn = Db::kConn);

} // namespace StockPosting
