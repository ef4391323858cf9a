#pragma once
// The lines of a repair order: labour (WXGL002), parts (WXGL003) and fees
// (WXGL004) added, changed and deleted by the line dialogs and the order
// screens, the urgent parts with their register row (XSGL003), the issue
// of an order's parts and the void of a whole order.
//
// Every statement names the shop and the number (OrderKey); every action
// runs in one transaction; a line dialog that moves the head names the
// state its screen read (RepairOrderOps::changeState), so a change made on
// another workstation meanwhile is refused and nothing of the action stays.
// Every write names the head state its screen shows (`shownState`,
// RepairOrderView::repairHeadState) and locks the head first
// (RepairOrderOps::lockHead): a head in another state is refused with
// OrderChangedElsewhere before any line changes.
// Stock moves only through StockPosting (issue and give-back). All raise
// DbError (OrderChangedElsewhere for a head changed elsewhere).

#include "repair/RepairOrderView.h"
#include "stock/StockPosting.h"

#include <optional>

// A labour line as the labour dialogs save it.
struct LabourLineValues {
    qint64 glxm_id = 0; // the catalogue item (line entry only)
    QString xmbh, xmmc, gz, splb;
    Decimal bzgs, bzdj, kddj, nbgs, nbdj;
    bool faceOnly = false; // "虚增": shown only on the face document (line entry only)
};

struct FeeLineValues {
    QString fymc;
    Decimal je;
    QString splb;
};

// The stock row a part line is taken from, as the stock-part picker read it.
struct StockPick {
    qint64 id = 0;
    QString pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cd, dw, ck, hw;
    Decimal sl, jhdj, xsdj;
};

// The face (开单) values of a replacement line.
struct PartFace {
    QString pjbm, pjmc, cx, cd, splb;
    Decimal sl, xsdj;
};

// What the part dialogs save on a part line.
struct PartLineValues {
    QString cx, cd, splb, lly;
    Decimal sl, xsdj;
    bool replacement = false; // "替换配件": the face values are printed instead
    bool faceOnly = false;    // "虚增配件" (add dialog only): kind "2"
    PartFace face;            // used with `replacement`
};

// A stored part line.
struct StoredPartLine {
    qint64 id = 0;
    std::optional<qint64> glkc_id;
    QString dd_bs, pjbm, pjmc, cx, cd, splb, lly, rk_bs;
    Decimal sl, sl_1, xsdj;
    PartFace face;
};

// An urgent part fetched from a supplier for the order.
struct UrgentPartValues {
    QString pjbm, pjmc, cx, cd, dw, splb;
    Decimal sl_nh; // fetched
    Decimal sl;    // used on the order
    Decimal jhdj, xsdj;
    QString nhr, nhrq, fkfs, gysmc, bz;
};

// A stock row's quantity and cost at the moment of a check.
struct StockLevel {
    Decimal sl, jhdj;
};

// The checks of a part line against its stock row by the parameters
// ckslsz and ckjgsz: "N" refuses, anything else asks.
enum class StockCheck { Pass, Refuse, Ask };
// `toIssue` is the quantity the next issue would take: the whole quantity of
// a new line, sl - sl_1 of an edited one.
StockCheck QuantityCheck(const Decimal &toIssue, const Decimal &onHand, const QString &ckslsz);
// A price equal to the cost passes.
StockCheck PriceCheck(const Decimal &price, const Decimal &cost, const QString &ckjgsz);

namespace RepairLineOps {

// Labour. Adding from the quick order moves the head from `shownState` to
// "1"; the new state is returned (`shownState` when the head was not moved).
bool hasLabourItem(const OrderKey &key, qint64 glxm_id);
// Every add (and the fee save) stores `newHead` on the head with the line
// (RepairOrderOps::markHead), in the same transaction.
QString addLabourLine(const OrderKey &key, RepairOpener opener, const QString &shownState, const LabourLineValues &v,
                      const HeadMarks &newHead = {});
// Changes the line's texts, hours, prices and class; never the head.
void updateLabourLine(const OrderKey &key, const QString &shownState, qint64 id, const LabourLineValues &v);
// The standard price of the newest labour line of the catalogue item on
// the plate (any order of the shop, current or archived).
std::optional<Decimal> lastLabourPrice(const QString &shop, const QString &plate, qint64 glxm_id);

// Fees: a new line (id 0) or a change; from the quick order and the
// reception sheet both move the head from `shownState` to "1".
QString saveFeeLine(const OrderKey &key, RepairOpener opener, const QString &shownState, qint64 id, const FeeLineValues &v,
                    const HeadMarks &newHead = {});

// Parts.
bool hasStockLine(const OrderKey &key, qint64 glkc_id);
// The stock row of the shop; nullopt when there is none.
std::optional<StockLevel> stockLevel(const QString &shop, qint64 glkc_id);
// The selling price of the newest part line of the stock row on the plate.
std::optional<Decimal> lastPartPrice(const QString &shop, const QString &plate, qint64 glkc_id);
// Inserts a line of kind "0", "1" (replacement) or "2" (face only) taken
// from `pick`; not issued. Returns its id.
qint64 addPartLine(const OrderKey &key, const QString &shownState, const StockPick &pick, const PartLineValues &v,
                   const HeadMarks &newHead = {});
std::optional<StoredPartLine> loadPartLine(const OrderKey &key, qint64 id);
// Changes a line: kinds "2" and "3" keep their kind, the others become "1"
// or "0" by `replacement`. Issue columns and stock are never touched here.
void updatePartLine(const OrderKey &key, const QString &shownState, qint64 id, const PartLineValues &v);
// Raises DbError with the refusal when the values hold what the urgent-part
// dialog refuses (quantities of 0 or less, more used than fetched, negative
// prices, texts longer than their boxes, amounts beyond the limit).
void checkUrgentPart(const UrgentPartValues &v);
// The order line of kind "3" and its register row, together. Returns the
// line's id.
qint64 addUrgentPart(const OrderKey &key, const QString &shownState, const UrgentPartValues &v,
                     const HeadMarks &newHead = {});

// Issues the order's parts (StockPosting::postRepairIssue); `issueDate`
// "yyyy-MM-dd", or empty to leave the issue dates alone.
RepairIssueResult issueParts(const OrderKey &key, const QString &shownState, const QString &issueDate);
// The quick order's issue for the face settlement: the issue without a
// date and the registration of the plate with its owner (PR_KHGL003_CP),
// in one transaction.
RepairIssueResult issuePartsAndRegisterVehicle(const OrderKey &key, const QString &shownState, const QString &cphm,
                                               const QString &khbh, const QString &khmc);

// Deletes one line and writes the system log, together; a part line gives
// back what it had issued. False when the line was gone already.
bool deleteLabourLine(const OrderKey &key, const QString &shownState, qint64 id);
bool deletePartLine(const OrderKey &key, const QString &shownState, qint64 id);
bool deleteFeeLine(const OrderKey &key, const QString &shownState, qint64 id);

// Gives back every issued quantity of the order, deletes the head (still in
// `shownState`, else OrderChangedElsewhere) with all its lines and
// checklist rows, and writes the system log, in one transaction. The
// urgent-parts register is left as it is. `logText` replaces the log's
// description "作废单据[number]" when given.
void voidOrder(const OrderKey &key, const QString &shownState, const QString &logText = QString());

} // namespace RepairLineOps
