#pragma once
// What every repair order screen and dialog shares about an order without
// touching the database: its kinds and states, the claim classes with the
// claim split, the claim class as the printed forms show it, the 34 items
// of the accessory checklist, and the order sums over its lines.
//
// An order is one head row of WXGL001 with its labour lines WXGL002, part
// lines WXGL003, fee lines WXGL004 and checklist rows WXGL005, all keyed by
// shop (SOFT_ZFDMC) and number (ywdh); numbers repeat across shops.

#include "core/common/Decimal.h"

#include <QList>
#include <QString>
#include <array>

namespace RepairOrder {

// Head kind wx_bs.
inline const QString kStaged = QStringLiteral("0"); // reception, dispatch, requisition, completion
inline const QString kQuick = QStringLiteral("1");  // quick order

// Head state rk_bs (digits only: some lists compare it as a number).
inline const QString kReserved = QStringLiteral("0");  // number reserved, no content
inline const QString kSaved = QStringLiteral("1");     // saved, temporary; a staged order before reception
inline const QString kReceived = QStringLiteral("2");  // received, waiting for dispatch
inline const QString kInWork = QStringLiteral("3");    // dispatched, waiting for the parts
inline const QString kPartsOut = QStringLiteral("4");  // parts issued, waiting for settlement
inline const QString kSettled = QStringLiteral("5");   // settled
inline const QString kSettledOld = QStringLiteral("6"); // read like "5", never written

// Labour line xz_bs: a real line, or one that exists only on the face document.
inline const QString kLabourReal = QStringLiteral("0");
inline const QString kLabourFaceOnly = QStringLiteral("1");

// Part line dd_bs.
inline const QString kPartNormal = QStringLiteral("0");
inline const QString kPartReplacement = QStringLiteral("1"); // printed with its _dd face values
inline const QString kPartFaceOnly = QStringLiteral("2");    // face document only, never from stock
inline const QString kPartUrgent = QStringLiteral("3");      // bought outside, no stock row

// Claim classes (splb).
inline const QString kClaimCustomer = QStringLiteral("客付");
inline const QString kClaimInsurer = QStringLiteral("保险");
inline const QString kClaimWarranty = QStringLiteral("三包");
inline const QString kClaimHalf = QStringLiteral("保险客付对半");
inline const QString kClaimFree = QStringLiteral("免费");

// The three shares of a line: what the customer, the insurer and the
// warranty maker pay, each with two decimals.
struct ClaimShares {
    Decimal khjs, bxjs, sbjs;
    friend bool operator==(const ClaimShares &, const ClaimShares &) = default;
};

// The customer is billed in cents: an amount rounded to cents, halves away
// from zero. The labour line's amount (hours times price) is computed once
// from the exact product, as the database's generated columns of the line
// compute it (ROUND(bzgs * bzdj, 2)).
Decimal Cents(const Decimal &amount);
Decimal LabourAmount(const Decimal &hours, const Decimal &price);

// Splits a line amount by its claim class. "客付", "保险", "三包": that
// party pays the amount (rounded to cents). "保险客付对半": the insurer pays
// half the amount rounded to cents (halves away from zero) and the customer
// the rest, so the two always add up to the amount rounded to cents: 10.01
// gives the insurer 5.01 and the customer 5.00. Any other class ("免费"
// included) gives three zeros. Every line dialog uses this one rule.
ClaimShares ClaimSplit(const QString &splb, const Decimal &amount);
// The split of a labour line: its amount is LabourAmount(hours, price), so
// the shares add up to the line's stored bzje.
ClaimShares LabourClaimSplit(const QString &splb, const Decimal &hours, const Decimal &price);

// The claim class as the printed forms show it: "保险" "保险理赔", "三包"
// "三包索赔", "保险客付对半" "客付对半", anything else "客付".
QString PrintedClaimClass(const QString &splb);
// The same mapping as a SQL expression over a column of the statement
// (for the sections a report runs itself); `column` is a name from code.
QString PrintedClaimClassSql(const QString &column);

// The accessory checklist: key ("f1" .. "f34", stored in WXGL005.mc) and label.
struct ChecklistItem {
    const char *key;
    const char *label;
};
extern const std::array<ChecklistItem, 34> kChecklistItems;
// The label of a key, empty for a key that is not on the list.
QString ChecklistLabel(const QString &key);

// Checklist marks (WXGL005.scfj).
inline const QString kMarkPresent = QStringLiteral("√");
inline const QString kMarkAbsent = QStringLiteral("×");
inline const QString kMarkDamaged = QStringLiteral("○");

// One line's amounts as the order sums read them.
struct LabourLine {
    QString xz_bs = kLabourReal;
    Decimal bzje, nbje, kdje, tcje;
    Decimal khjs, bxjs, sbjs;
};
struct PartLine {
    QString dd_bs = kPartNormal;
    Decimal jhje, xsje, xsje_dd;
    Decimal khjs, bxjs, sbjs;
    Decimal khjs_dd, bxjs_dd, sbjs_dd;
};
struct FeeLine {
    Decimal je, khjs, bxjs, sbjs;
};

// The sums of an order's lines. Real labour lines have xz_bs "0"; real
// part lines dd_bs "0", "1" or "3". The face sums (the document shown to
// the customer) take every line, replacement parts with their face values.
// The customer is billed in cents: every line amount (hours or quantity
// times price, kept to four places) counts rounded to cents, halves away
// from zero, the rounding ClaimSplit gives its shares, so the shares of the
// lines always add up to the totals.
struct OrderTotals {
    // Labour, real lines: standard, internal, the three shares, commission.
    Decimal LT, LN, LK, LB, LS, LC;
    // Labour, every line: face amount and the three shares.
    Decimal LF, LFK, LFB, LFS;
    // Parts, real lines: cost, sales, the three shares.
    Decimal PC, PT, PK, PB, PS;
    // Parts, every line: face sales (xsje_dd of replacements, xsje of the
    // others) and the face shares (the _dd shares of replacements).
    Decimal PF, PFK, PFB, PFS;
    // Fees, every line.
    Decimal FT, FK, FB, FS;
    // How many lines of each table the order has.
    int labourLines = 0, partLines = 0, feeLines = 0;

    // The true total LT + PT + FT and the face total LF + PF + FT.
    Decimal total() const { return LT + PT + FT; }
    Decimal faceTotal() const { return LF + PF + FT; }
    bool hasLines() const { return labourLines + partLines + feeLines > 0; }
    friend bool operator==(const OrderTotals &, const OrderTotals &) = default;
};

// Sums lines read from the three tables; no lines give zeros.
OrderTotals SumOrderLines(const QList<LabourLine> &labour, const QList<PartLine> &parts, const QList<FeeLine> &fees);

} // namespace RepairOrder
