#pragma once
// Operations on one sales document (head XSGL001, lines XSGL002), shared by
// the family's kinds (sales order, quotation, transfer, return). Each runs
// in one transaction on the document's connection and raises DbError with
// the database's text or the refusal the user is to see.
//
// The head state follows SalesStates (sales reopen done documents on
// purpose). The one guard: a screen names the state it last saw
// (`expected`); a head that moved meanwhile (the financial audit approving
// "3" into "4") is refused with "此单据己被审核,不能再修改!" and left alone.
// Every head UPDATE names the state it read in its WHERE and checks the
// row count.

#include "core/common/Decimal.h"
#include "core/data/Sql.h"
#include "report/Report.h"
#include "sales/SalesFamily.h"

#include <QString>

struct SalesDocumentRef {
    QString shop;
    QString number;
    QString operatorCode;
    QString operatorName;
    QString conn = Db::kConn;
    // The document `number` of the logged-in user's shop on Conn.
    static SalesDocumentRef current(const QString &number);
};

// The head fields a save writes.
struct SalesHead {
    QString ywrq;                                   // yyyy-MM-dd
    QString khmc, khmc_jm, khmc_wbjm, khdm, lxr, lxdh; // customer and its remembered values
    QString fkfs, fkfs_bs, fplx;
    Decimal taxRate;                                // head sl, the invoice type's rate in percent
    QString zdy, ywy, bz, ysfs, bzfs;
    QString hkrq;                                   // yyyy-MM-dd or empty
    bool chase = false;                             // hkbs "1"
    QString thyy;                                   // return reason (returns only)
};

// What a line dialog writes. On an edit only the line's own values count
// (the stock row columns stay as they were copied).
struct SalesLine {
    qint64 stockRowId = 0;  // glkc_id
    QString pjbm, pjmc, cx, cd;
    Decimal sl, xsdj;
    bool face = false;      // ck_dd "1": printed face values
    QString pjbm_dd, pjmc_dd, cx_dd, cd_dd, bz_dd;
    Decimal sl_dd, xsdj_dd;
};

// An urgent part fetched from a supplier (line kind "2", no stock row).
struct SalesUrgentLine {
    QString pjbm, pjmc, cx, cd, dw;
    Decimal sl, xsdj;
    // Add only: the register row's own values and the line's remark.
    Decimal sl_nh, jhdj;
    QString nhrq, nhr, fkfs, bz, gysmc;
};

// A stored document's head as a reprint reads it (VIEW_XSGL001_JOIN_XSGL006):
// the real totals zjje / ysje and the printed ones zjje_dd / ysje_dd.
struct SalesReprintHead {
    QString khmc, lxdh, fkfs, fplx, ywrq, ywsj, bz, ywy;
    Decimal taxRate; // sl
    Decimal yhje, yfyf, zjje, ysje, zjje_dd, ysje_dd;
};

// What a settlement dialog hands over.
struct SalesSettlement {
    Decimal total;     // zjje as the dialog showed it (the sum of the lines' xsje)
    Decimal discount;  // yhje
    Decimal freight;   // yfyf
    Decimal received;  // bcsk: received at this settlement
    Decimal writeOff;  // hxje
    bool forApproval = false; // state "3" instead of "2"
    QString time;      // ywsj, hh:mm:ss
};

// The outcome of the stock and price checks of a line dialog.
enum class LineCheck { Pass, Ask, Refuse };

namespace SalesDocumentOps {

QString approvedText(); // "此单据己被审核,不能再修改!"
QString missingText(const QString &number);
QString returnedVoidText();   // a void after posted returns
QString postedVoidText();     // a void of a return whose goods came into stock
QString returnedDeleteText(); // a line delete after posted returns
QString belowReturnedText();  // an edit below the quantity returned
QString belowConvertedText(); // a quotation line edited below the quantity converted

// Head state rk_bs, empty when the head does not exist.
QString state(const SalesDocumentRef &doc);
int lineCount(const SalesDocumentRef &doc);
Decimal linesTotal(const SalesDocumentRef &doc); // sum of xsje

// Saves the head by `action` (LineChange or Park); with `time` ywsj too.
// Returns the new state.
// Every operation that writes the head refuses (DbError with the box's
// refusal) a head text longer than its box; the settlement also an amount
// beyond the money limit, before anything is posted.
QString saveHead(const SalesDocumentRef &doc, const SalesHead &head, SalesStates::Action action,
                 const QString &expected, const QString &time = QString());

// Raise DbError with the refusal when a line holds what the line dialogs
// refuse: a quantity of 0 or less, a negative price, a text longer than its
// box, an amount beyond the limit (for an urgent part being added also the
// fetched quantity and cost). Every line written is checked.
void checkLine(const SalesLine &line);
void checkUrgentLine(const SalesUrgentLine &line, bool adding);

// Adds a line sold from stock row `line.stockRowId` (unit, warehouse, bin,
// initials and cost copied from that row) and saves the head by the
// line-change rule, in one transaction. `state` receives the new head state.
qint64 addLine(const SalesDocumentRef &doc, const SalesHead &head, const SalesLine &line, const QString &expected,
               QString *state = nullptr);

// Changes a line's model, origin, quantity, price and face values. The
// returnable quantity moves by the difference (sl_kt += new sl - old sl);
// a quantity below what was already returned is refused, and so is a
// quotation line below what was already converted (sl_yr). Saves the head
// by the line-change rule. Returns the new head state.
QString editLine(const SalesDocumentRef &doc, const SalesHead &head, qint64 lineId, const SalesLine &line,
                 const QString &expected);

// Deletes one line, gives its posted quantity back to stock (not on a
// quotation, which never moves stock), logs, and
// saves the head by the line-change rule. Refused when returns were posted
// against the line. Returns the new head state.
QString deleteLine(const SalesDocumentRef &doc, const SalesHead &head, qint64 lineId, const QString &expected);

// Gives back the posted quantities, deletes the head and its lines, logs.
// Refused when returns were posted against any of its lines, and for a
// return whose lines were posted (its goods are in stock).
void voidDocument(const SalesDocumentRef &doc, const SalesFamily &family, const QString &expected);

// Closing a screen: with lines the head is saved as by a park (with the
// time); without lines a head still in "0" is deleted.
void closeDocument(const SalesDocumentRef &doc, const SalesHead &head, const QString &time, const QString &expected);

// Adds an urgent line (glkc_id "0", ck "急件库", hw "*JJ*", the head's tax
// rate, the supplier on the line) and its register row (XSGL003), and saves
// the head by the line-change rule, in one transaction: a document holding
// only urgent lines is a document with lines. Returns the new head state.
QString addUrgentLine(const SalesDocumentRef &doc, const SalesHead &head, const SalesUrgentLine &line,
                      const QString &expected);
// Changes an urgent line's part, model, origin, unit, quantity and price
// (sl_yk follows sl, sl_kt moves by the difference) and saves the head by
// the line-change rule; the register row and the line's initials stay. A
// quantity below what was returned is refused; a quotation line keeps at
// least what was already converted. Returns the new head state.
QString editUrgentLine(const SalesDocumentRef &doc, const SalesHead &head, qint64 lineId, const SalesUrgentLine &line,
                       const QString &expected);

// The customer's open debt: the signed amount still owed (sqje_fh, returns
// negative) of the shop's done documents ("2", "4") that are not quotations.
Decimal customerDebt(const QString &shop, const QString &customer, const QString &conn = Db::kConn);
// True when a customer with that debt may not be sold to: the limit is on
// ("己启用") and the debt is above it (equal passes).
bool creditRefused(const Decimal &debt, const QString &limitFlag, const Decimal &limit);

// The stock check of a line: `toIssue` is the quantity still to take out
// (the new quantity less what the line already posted), `available` the
// stock row's quantity; ckslsz "N" refuses, any other value asks.
LineCheck quantityCheck(const Decimal &toIssue, const Decimal &available, const QString &ckslsz);
// The price check: a price below the cost; ckjgsz "N" refuses, else asks.
LineCheck priceCheck(const Decimal &price, const Decimal &cost, const QString &ckjgsz);

// Settlement -----------------------------------------------------------------
//
// Settles the document in one transaction: the head is locked in the state
// the screen saw; done at once, a sales order or transfer posts its stock
// (StockPosting::postSalesIssue: only sl - sl_1 of each line moves) and a
// quotation marks its lines; the customer is registered (PR_KHGL001_XS);
// the head takes the settlement values and its totals computed from the
// lines under the lock, rounded to four places: zjje, the printed total
// zjje_dd and (not on quotations) the cost total jhje, in both branches;
// every line gets the tax rate. A total other than the one the dialog showed
// (another desk changed a line since) is refused with
// HeadLock::changedText() before anything is written. Amounts received: yisje = yisje - dsjke + received (receipts
// booked since the last settlement stay), dsjke = received; refused with
// overpayText() when the family refuses more than is still open.
// Quotations take no payment: yisje, dsjke, hxje untouched, no repayment.
// A return (kind "TH") settled at once brings its goods back
// (StockPosting::postSalesReturn, by the shop's costing mode and match rule,
// the warehouse term comparing where the goods were sold from) in the same
// transaction; for approval it posts nothing (the financial audit does).
// Returns the new head state. Printing follows the commit.
QString settle(const SalesDocumentRef &doc, const SalesFamily &family, const SalesHead &head,
               const SalesSettlement &settlement, const QString &expected);
QString overpayText(); // "本次收款不能大于应收金额!"
// The stored head of the document (for a recall): its values and state.
// Raises DbError with missingText() when there is none.
SalesHead readHead(const SalesDocumentRef &doc, QString *state = nullptr);
// The print query of a document's lines (current or archived) in the face
// or the real form (a return always real), with the columns pjbm, pjmc, cx,
// cd, dw, sl, xsdj, xsje, se, zzsl, zzsl_tz, ck, hw in id order.
ReportQuery printLines(const QString &shop, const QString &number, bool face);
// The stored head of a document (current or archived) as a reprint prints
// it. Raises DbError with missingText() when there is none.
SalesReprintHead reprintHead(const QString &shop, const QString &number);
// Locks the head inside the caller's transaction and returns its state;
// refuses a head that is gone or that moved away from `expected`.
QString lockForChange(const SalesDocumentRef &doc, const QString &expected);
// What was received on the document since its last settlement (yisje - dsjke).
Decimal receivedElsewhere(const SalesDocumentRef &doc);

} // namespace SalesDocumentOps

// The stock figures a line dialog checks against.
struct LineStockFigures {
    Decimal available; // the stock row's quantity now
    Decimal cost;      // the stock row's jhdj
    Decimal posted;    // the line's sl_1 (0 for a new line)
};

namespace SalesDocumentOps {
// The figures of an existing line: its stock row (none for urgent parts:
// zero) and its posted quantity.
LineStockFigures lineStock(const SalesDocumentRef &doc, qint64 lineId);
} // namespace SalesDocumentOps
