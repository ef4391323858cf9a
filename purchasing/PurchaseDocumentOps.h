#pragma once
// Operations on one purchase document (head JHGL001, lines JHGL002), shared
// by the four kinds RK, RD, DH and RT. Each runs in one transaction on the
// document's connection and raises DbError with the database's text, or
// with the refusal the user is to see.
//
// Heads are written only from the states a screen may still change: "0"
// (reserved), "1" (parked) and "3" (awaiting approval). The state is part of
// every UPDATE's WHERE and the row count is checked, so a document that
// another workstation settled or approved meanwhile is refused with
// "此单据己被审核..." and never turned back into a parked one.

#include "core/common/Decimal.h"
#include "core/data/Sql.h"
#include "purchasing/PurchaseFamily.h"
#include "report/Report.h"
#include "stock/StockPosting.h"

#include <QList>
#include <QString>
#include <optional>
#include <functional>

// Which document, for whom, on which connection.
struct PurchaseDocumentRef {
    QString shop;
    QString number;
    QString operatorCode;
    QString operatorName;
    QString conn = Db::kConn;
    // The document `number` of the logged-in user's shop on Conn.
    static PurchaseDocumentRef current(const QString &number);
};

// The head fields every save writes.
struct PurchaseHead {
    QString ywrq;                                       // yyyy-MM-dd
    QString gysmc, gysmc_jm, gysmc_wbjm, gysdm, lxr, lxdh; // supplier and its picked values
    QString fkfs, fkfs_bs, fplx;
    Decimal taxRate;                                    // head sl: rate of the invoice type in percent
    QString zdy, ywy, bz;
    // A return also keeps its reason, transport and packing with the head;
    // the other kinds leave those columns to their own settlement.
    bool withReturnFields = false;
    QString thyy, ysfs, bzfs;
};

// One line as the entry screen collects it.
struct PurchaseLine {
    QString pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, tycx, cd, dw, pjfl, gg, ycbm, hhm, ck, hw, pjbz;
    Decimal kcsx = Decimal(50), kcxx = Decimal(1);
    Decimal sl, jhdj, xsdj, ycdj, pfdj, dbdj, wbdj;
};

// What the settlement dialog hands over.
struct PurchaseSettlement {
    Decimal freight;    // yfyf
    Decimal payment;    // sfje and dsfke
    Decimal writeOff;   // hxje
    bool forApproval = false; // state "3" instead of "2"; no stock moves
    QString time;       // ywsj, hh:mm:ss
    // zjje as the dialog showed it (the sum of the lines' jhje); when given,
    // a different sum of the lines under the lock refuses the settlement.
    std::optional<Decimal> shownTotal;
};

// What the order's settlement dialog hands over.
struct OrderSettlement {
    QString dhdd, ysfs, bzfs, yjdhrq; // arrival place, transport, packing, expected date yyyy-MM-dd
    bool forApproval = false;          // state "3" instead of "2"
    QString time;                      // ywsj, hh:mm:ss
    std::optional<Decimal> shownTotal; // zjje as the dialog showed it, as PurchaseSettlement's
};

// The parameters a posting reads.
struct PurchasePostingRules {
    CostingMode mode = CostingMode::MovingAverage;
    StockMatchRule rule;
    static PurchasePostingRules fromParameters(); // rkjgbz, rkppbz of the loaded parameters
};

namespace PurchaseDocumentOps {

// Texts of the refusals.
QString approvedText();   // "此单据己被审核,不能再修改!"
QString missingText(const QString &number);
// The stored head of a document of the shop still open or awaiting approval
// ("1", "3") that the entry screen takes up; nothing when there is none.
// Only the columns the screen shows are read. Raises DbError.
std::optional<PurchaseHead> openHead(const QString &shop, const QString &number);

// Head state rk_bs, empty when the head does not exist.
QString state(const PurchaseDocumentRef &doc);
// Sum of jhje over the lines (the document total).
Decimal linesTotal(const PurchaseDocumentRef &doc);
int lineCount(const PurchaseDocumentRef &doc);

// Writes the head fields and zjje = the lines' total; the state becomes "1"
// ("3" stays "3"). `time`, when given, is written to ywsj (park, close).
// Every operation that writes the head refuses (DbError with the box's
// refusal) a head text longer than its box.
void saveHead(const PurchaseDocumentRef &doc, const PurchaseHead &head, const QString &time = QString());

// Raises DbError with the refusal when the line holds what the entry screen
// refuses: a quantity of 0 or less, a negative price, a text longer than
// its box, an amount beyond the limit. Every line written is checked.
void checkLine(const PurchaseLine &line);

// Adds a line and saves the head in one transaction. With `completeCatalogue`
// a part the catalogue JCDA001 lacks (compared by name and the code, model
// and origin the rule names) is added to it. Returns the line's id.
qint64 addLine(const PurchaseDocumentRef &doc, const PurchaseHead &head, const PurchaseLine &line,
               bool completeCatalogue, const StockMatchRule &rule);

// The steps of an import, in order, as its progress reports them.
enum class ImportStep {
    Lines,     // the lines being written: done of total
    Catalogue, // the parts the catalogue lacks being added (one statement)
    Head,      // the head being saved
};
using ImportProgress = std::function<void(ImportStep step, int done, int total)>;

// Imports lines (a spreadsheet's rows) in one transaction: every line as
// addLine writes it (a few hundred per statement), the catalogue completed
// for the document's unposted lines (the first line of each part the
// catalogue lacks, found in one grouped pass), the head saved ("0" becomes
// "1"). All or nothing. `progress` hears of every step as it begins and of
// the lines as they are written. Returns the number of lines.
int importLines(const PurchaseDocumentRef &doc, const PurchaseHead &head, const QList<PurchaseLine> &lines,
                const StockMatchRule &rule, const ImportProgress &progress = {});

// Deletes one line of the document (and writes the system log). The head
// must still be changeable.
void deleteLine(const PurchaseDocumentRef &doc, qint64 lineId, const QString &partName);

// Deletes the head (only from "0", "1" or "3") and all its lines, and logs.
void voidDocument(const PurchaseDocumentRef &doc, const PurchaseFamily &family);

// Closing a screen: with lines the head is saved with the time; a head still
// in state "0" is deleted. A document settled elsewhere meanwhile is left alone.
void closeDocument(const PurchaseDocumentRef &doc, const PurchaseHead &head, const QString &time);

// Settles: writes the head with the settlement values, zjje computed from
// the lines under the lock (refused with HeadLock::changedText() when it is
// not the dialog's shownTotal: another desk changed a line since) and state "2" (or
// "3" for approval), sets the lines' zzsl to the tax rate, posts the lines
// into stock when the family moves goods in and the document is not sent
// for approval, and registers the supplier (PR_KHGL002_RK with the head's
// name and initials). All or nothing; a document no
// longer in "0", "1" or "3" is refused, so a retry never posts twice.
// Amounts beyond the money limit are refused as the dialog refuses them.
PostingResult settle(const PurchaseDocumentRef &doc, const PurchaseFamily &family, const PurchaseHead &head,
                     const PurchaseSettlement &settlement, const PurchasePostingRules &rules);

// Settles a purchase order: the head with the delivery values and state "2"
// (or "3" for approval, which also registers the supplier), the lines' zzsl
// set to the tax rate. No stock moves and no money column is written; the
// lines stay unposted. A document no longer in "0", "1" or "3" is refused,
// as are texts longer than the dialog's boxes.
void settleOrder(const PurchaseDocumentRef &doc, const PurchaseHead &head, const OrderSettlement &settlement);

// The print query of the document's lines (pjbm, pjmc, cx, cd, dw, sl, jhdj,
// jhje, se, zzsl, zzsl_tz, ck, hw in id order); with `archivedToo` its
// current and archived lines together.
ReportQuery printLines(const QString &shop, const QString &number, bool archivedToo = false);

} // namespace PurchaseDocumentOps
