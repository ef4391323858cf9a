#pragma once
// Stocktaking sheets ("PD"): heads KCGL004 ("0" number reserved, "1"
// temporary, "2" counted) and their lines KCGL005, one per stock row
// counted. Every step that writes runs in one transaction and first writes
// the counts and remarks typed on the screen (CountEdit), so parking,
// adding, printing and starting a new sheet never drop what was typed.
//
// Completion applies to stock the difference between the count and the
// book quantity the line recorded when it was added, through
// StockPosting::changeQuantities (the relative change of changeQuantity, one
// statement per chunk of rows): movements posted while the count went on
// are kept, and with nothing posted in between the row ends at the count.
// So a stock row is on at most one open sheet ("0" or "1"): adding it to a
// second is refused naming the sheet that holds it, and a completion that
// updates stock refuses a row another open sheet also counts.

#include "core/common/Decimal.h"
#include "core/data/Sql.h"
#include "report/Report.h"
#include "toolkit/SqlCondition.h"

#include <QList>
#include <QString>
#include <optional>

// The stock rows a sheet takes lines from (配件查询): code and name (or
// its pinyin initials) contained, model, origin and warehouse equal, bin and
// class contained; the rows of the shop only.
struct StocktakeSearch {
    QString pjbm, pjmc, cx, cd, ck, hw, pjfl;
    SqlCondition condition() const; // without the shop
};

// What the screen shows of the sheet's head.
struct StocktakeSheet {
    QString shop;    // SOFT_ZFDMC
    QString number;  // ywdh
    QString date;    // 盘点日期, "yyyy-MM-dd"
    QString clerk;   // zdy
    QString counter; // pdy
    QString summary; // zy
};

// A line's count and remark as typed; an empty count is no count (NULL).
struct CountEdit {
    qint64 line = 0;
    QString count;
    QString remark;
};

struct StocktakeCompletion {
    QString approver; // shy
    QString date;     // shrq
    QString note;     // shbz
    bool updateStock = false; // gxkc
};

namespace StocktakingOps {

enum class AddResult { Added, AlreadyOnSheet };

// Writes the typed counts and remarks of lines of the sheet. A count that is
// not a number, or is below zero, raises DbError naming the part.
void writeCounts(const StocktakeSheet &sheet, const QList<CountEdit> &edits, const QString &conn = Db::kConn);

// Puts stock row `row` on the sheet (book quantity and count both its
// quantity now) and makes a reserved head temporary; a row already on the
// sheet is not added again. The edits are written either way.
AddResult addRow(const StocktakeSheet &sheet, qint64 row, const QList<CountEdit> &edits,
                 const QString &conn = Db::kConn);

// Puts every stock row of the shop that `search` finds and that is not on
// the sheet yet on it, in one statement, and makes a reserved head
// temporary (also when nothing matched). Returns the lines added.
int addFound(const StocktakeSheet &sheet, const StocktakeSearch &search, const QList<CountEdit> &edits,
             const QString &conn = Db::kConn);

// Deletes line `line` of the sheet after writing the edits.
void deleteLine(const StocktakeSheet &sheet, qint64 line, const QList<CountEdit> &edits,
                const QString &conn = Db::kConn);

// 暂存: writes the edits and the head (state "1", date, time now, book
// total, clerk, counter, summary). A sheet already counted is refused.
void park(const StocktakeSheet &sheet, const QList<CountEdit> &edits, const QString &conn = Db::kConn);

// Before a print: writes the edits and copies each typed count into the
// final count sl_pd (lines with a count only).
void fixCounts(const StocktakeSheet &sheet, const QList<CountEdit> &edits, const QString &conn = Db::kConn);

// 盘点: writes the edits, fixes the counts, sets the head to "2" with the
// completion's data (only from "0" or "1": a sheet counted meanwhile is
// refused) and, when asked, applies each counted line's difference to its
// stock row; a row that is on the sheet twice takes its newest counted
// line, a line whose row is gone changes nothing. All or nothing. Returns
// the stock rows changed.
int complete(const StocktakeSheet &sheet, const QList<CountEdit> &edits, const StocktakeCompletion &c,
             const QString &conn = Db::kConn);

// Deletes the head when it is still only reserved (state "0").
void dropReserved(const QString &shop, const QString &number, const QString &conn = Db::kConn);

// The head's state ("0", "1", "2"); empty when there is no head.
QString state(const QString &shop, const QString &number, const QString &conn = Db::kConn);
// The stored date, counter and summary of a sheet (the other fields empty);
// nothing when the head is gone. Raises DbError.
std::optional<StocktakeSheet> storedHead(const QString &shop, const QString &number, const QString &conn = Db::kConn);

// The print query of the shop's lines of sheet `number` ("pdb.grf",
// section "detail"), in id order.
ReportQuery linesQuery(const QString &shop, const QString &number);

} // namespace StocktakingOps
